// Script surfaces of the callback-form classes. One wrapper per class; each only
// converts arguments and forwards to the class.

#include "host/bind_host.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/AnimationEventHandler.h"
#include "host/AnimatorStateReceiver.h"
#include "host/C2QVKrSdk.h"
#include "host/CallLuaFunc.h"
#include "host/LuaScript.h"
#include "host/Z5CommonEvent.h"
#include "host/Z5DynamicObject.h"
#include "host/Z5ListenerAdapter.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UIEvents.h"
#include "platform/lua/Lua.h"

namespace host {

namespace {

// The array part of a table (1..#t) as values.
std::vector<lua::Value> ArrayOf(const lua::Table& t) {
  std::vector<lua::Value> out;
  const lua_Integer n = t.Length();
  out.reserve(static_cast<size_t>(n));
  for (lua_Integer i = 1; i <= n; ++i) out.push_back(t.Get<lua::Value>(i));
  return out;
}

// A rest argument that must be a function or nil.
lua::Function FunctionArg(const lua::Value& v, const char* method, int position) {
  if (v.IsNil()) return {};
  if (!v.IsFunction())
    lua::RaiseError(std::string(method) + ": argument " + std::to_string(position) + ": expected function, got " +
                    v.TypeName());
  return v.AsFunction();
}

// Adds the engine base class when the engine's classes are bound; the class works
// without it (only the base's members are missing then).
template <class B, class T>
void TryBase(lua::ClassBuilder<T>& b) {
  try {
    b.template Base<B>();
  } catch (const lua::Error&) {
  }
}

void BindCommonEvent(lua::Registrar& r) {
  using E = Z5CommonEvent;
  r.Class<E>("Z5CommonEvent")
      .Constructor<>()
      .Constructor<std::string>()
      .Method("AddListener", [](E& e, lua::Function f) { e.AddListener(std::move(f)); })
      .Method("AddListener", [](E& e, lua::Function f, std::string key) { e.AddListener(std::move(f), key); })
      .Method("AddUniqueListener",
              [](E& e, lua::Function f, std::string key) { e.AddUniqueListener(std::move(f), key); })
      .Method("HasListener", [](const E& e, std::string key) { return e.HasListener(key); })
      .Method("GetListener", [](const E& e, std::string key) { return e.GetListener(key); })
      .Method("GetRegistedFuncKey", [](const E& e, lua::Function f) { return e.GetRegistedFuncKey(f); })
      .Method("RemoveListener", [](E& e, std::string key) { e.RemoveListener(key); })
      .Method("RemoveListener", [](E& e, lua::Function f) { e.RemoveListener(f); })
      .Method("RemoveAllListeners", [](E& e) { e.RemoveAllListeners(); })
      // One value; a table is an array whose elements are spread (wrap a table in
      // another to pass it as one value). Several values are spread as given.
      .Method("Invoke",
              [](E& e, lua::Args args) {
                if (args.empty()) {
                  e.Invoke(lua::Value{});
                } else if (args.size() == 1 && args[0].IsTable()) {
                  e.Invoke(ArrayOf(args[0].AsTable()));
                } else if (args.size() == 1) {
                  e.Invoke(args[0]);
                } else {
                  e.Invoke(static_cast<const std::vector<lua::Value>&>(args));
                }
              })
      .MapProperty("callbacks", &E::callbacks);
}

void BindCallLuaFunc(lua::Registrar& r) {
  r.Class<CallLuaFunc>("CallLuaFunc")
      .Constructor<>()
      .StaticMethod("RegAllLuaFunc", [](lua::Function f) { CallLuaFunc::RegAllLuaFunc(std::move(f)); })
      .StaticMethod("RemoveAllLuaFunc", [] { CallLuaFunc::RemoveAllLuaFunc(); })
      .StaticMethod("Call",
                    [](std::optional<std::vector<lua::Value>> args) {
                      if (args) CallLuaFunc::Call(*args);
                    })
      .StaticProperty(
          "onCommonCallBack", [] { return CallLuaFunc::onCommonCallBack(); },
          [](lua::Function f) { CallLuaFunc::RegAllLuaFunc(std::move(f)); });
}

void BindLuaScript(lua::Registrar& r) {
  auto b = r.Class<LuaScript>("LuaScript");
  TryBase<engine::MonoBehaviour>(b);
  b.Method("SetLuaObject",
              [](LuaScript& s, lua::Table table, lua::Args fns) {
                constexpr const char* kName = "LuaScript.SetLuaObject";
                if (fns.size() > 13)
                  lua::RaiseError(std::string(kName) + ": expected 1 to 14 arguments, got " +
                                  std::to_string(fns.size() + 1));
                lua::Function f[13];
                for (size_t i = 0; i < fns.size(); ++i) f[i] = FunctionArg(fns[i], kName, static_cast<int>(i) + 2);
                s.SetLuaObject(std::move(table), f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10],
                               f[11], f[12]);
              })
      .Method("DeleteUpdate", [](LuaScript& s) { s.DeleteUpdate(); })
      .Method("DeleteLateUpdate", [](LuaScript& s) { s.DeleteLateUpdate(); });
}

// The UI event and event data classes, as far as the callback forms pass them. A
// class bound already (by the engine's binding) is reopened, not replaced.
void BindEventTypes(lua::Registrar& r) {
  r.Class<engine::UIEventBase>("UnityEvent");
  r.Class<engine::BaseEventData>("BaseEventData");
  r.Class<engine::PointerEventData>("PointerEventData").Base<engine::BaseEventData>();
}

// A kept reference to a destroyed adapter reads as null: it is in its cleared state.
Z5ListenerAdapter& LiveAdapter(const engine::Ref<Z5ListenerAdapter>& self) {
  if (!self) lua::RaiseError("func_pairs null");
  return *self;
}

void BindListenerAdapter(lua::Registrar& r) {
  using A = Z5ListenerAdapter;
  auto b = r.Class<A>("Z5ListenerAdapter");
  TryBase<engine::MonoBehaviour>(b);
  b.StaticMethod("GetInstance", [] { return A::GetInstance(); })
      .StaticMethod("GetInstanceWithoutCreation", [] { return A::GetInstanceWithoutCreation(); })
      .Method("AddListener",
              [](engine::Ref<A> self, engine::UIEventBase* event, lua::Function f) {
                LiveAdapter(self).AddListener(event, std::move(f));
              })
      .Method("RemoveListener",
              [](engine::Ref<A> self, engine::UIEventBase* event, lua::Function f) {
                LiveAdapter(self).RemoveListener(event, f);
              })
      .Method("ReleaseSelf", [](engine::Ref<A>) {})  // does nothing, also once destroyed
      .Method("ReleaseSelfIfEmpty", [](engine::Ref<A> self) { LiveAdapter(self).ReleaseSelfIfEmpty(); });
}

// The animation records the animation forms pass to scripts. Classes bound already
// are reopened.
void BindAnimationTypes(lua::Registrar& r) {
  using Info = engine::AnimatorStateInfo;
  r.Class<Info>("AnimatorStateInfo")
      .Property("fullPathHash", [](const Info& i) { return i.fullPathHash; })
      .Property("shortNameHash", [](const Info& i) { return i.shortNameHash; })
      .Property("normalizedTime", [](const Info& i) { return i.normalizedTime; })
      .Property("length", [](const Info& i) { return i.length; })
      .Property("speed", [](const Info& i) { return i.speed; })
      .Property("loop", [](const Info& i) { return i.loop; })
      .Property("tagHash", [](const Info& i) { return i.tagHash; })
      .Method("IsName", [](const Info& i, std::string name) { return i.IsName(name); })
      .Method("IsTag", [](const Info& i, std::string tag) { return i.IsTag(tag); });
  auto animator = r.Class<engine::Animator>("Animator");
  TryBase<engine::MonoBehaviour>(animator);
  using Event = engine::AnimationEvent;
  r.Class<Event>("AnimationEvent")
      .Constructor<>()
      .Field("functionName", &Event::functionName)
      .Field("stringParameter", &Event::stringParameter)
      .Field("floatParameter", &Event::floatParameter)
      .Field("intParameter", &Event::intParameter)
      .Field("time", &Event::time);
}

void BindAnimationForms(lua::Registrar& r) {
  auto receiver = r.Class<AnimatorStateReceiver>("AnimatorStateReceiver");
  TryBase<engine::MonoBehaviour>(receiver);
  receiver.Method("SetLuaObject", [](AnimatorStateReceiver& s, lua::Table t, lua::Function enter, lua::Function exit) {
    s.SetLuaObject(std::move(t), std::move(enter), std::move(exit));
  });

  using H = AnimationEventHandler;
  auto handler = r.Class<H>("AnimationEventHandler");
  TryBase<engine::MonoBehaviour>(handler);
  handler.Method("Register", [](H& h, lua::Function f) { h.Register(std::move(f)); })
      .Method("RemoveEvent", [](H& h) { h.RemoveEvent(); })
      .Method("Enter", [](H& h, const engine::AnimationEvent& e) { h.Enter(e); })
      .Property(
          "luaFunc", [](const H& h) { return h.luaFunc; }, [](H& h, lua::Function f) { h.luaFunc = std::move(f); });
}

}  // namespace

void BindCallbackForms(lua::Registrar& r) {
  BindEventTypes(r);
  BindAnimationTypes(r);
  BindCommonEvent(r);
  BindListenerAdapter(r);
  BindCallLuaFunc(r);
  BindLuaScript(r);
  BindAnimationForms(r);
  r.Class<Z5DynamicObject>("Z5DynamicObject").Constructor<>().Field("bytes", &Z5DynamicObject::bytes);
  r.Class<C2QVKrSdk>("C2QVKrSdk").Constructor<>();
}

void RegisterCallbackFormComponents() {
  engine::ComponentRegistry::Register<LuaScript>("LuaScript");
  engine::ComponentRegistry::Register<Z5ListenerAdapter>("Z5ListenerAdapter");
  engine::ComponentRegistry::Register<AnimatorStateReceiver>("AnimatorStateReceiver");
  engine::ComponentRegistry::Register<AnimationEventHandler>("AnimationEventHandler");
  AnimationEventHandler::RegisterEventMethods();
}

}  // namespace host
