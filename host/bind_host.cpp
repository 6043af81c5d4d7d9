// Script surfaces of the host's classes: the callback forms, the host component and
// its companions, the Java bridge and the device bridge. One wrapper per class; each
// only converts arguments and forwards to the class.

#include "host/bind_host.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/Host.h"
#include "host/AnimationEventHandler.h"
#include "host/AnimatorStateReceiver.h"
#include "host/C2QVKrSdk.h"
#include "host/CallLuaFunc.h"
#include "host/LuaScript.h"
#include "host/OutLog.h"
#include "host/PhotoPicker.h"
#include "host/ShareManager.h"
#include "host/Z5AndroidInterface.h"
#include "host/Z5AndroidReceiver.h"
#include "host/Z5AndroidSender.h"
#include "host/Z5CallSelfAndroid.h"
#include "host/Z5ClipBoard.h"
#include "host/Z5CommonEvent.h"
#include "host/Z5DynamicObject.h"
#include "host/Z5GameMain.h"
#include "host/Z5InitialScene.h"
#include "host/Z5InputManager.h"
#include "host/Z5ListenerAdapter.h"
#include "host/Z5MediaPlayer.h"
#include "host/Z5MemoryManager.h"
#include "host/Z5PhotoManger.h"
#include "host/Z5ShareManager.h"
#include "host/Z5Platform.h"
#include "host/Z5UILuaScriptLoadingProgress.h"
#include "host/Z5Util.h"
#include "host/Z6DeviceUtil.h"
#include "host/Z6IOSUtil.h"
#include "host/Z6Notification.h"
#include "platform/core/Numbers.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Texture.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/UIEvents.h"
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

namespace host {

namespace {

// A value's text as the overlay shows it.
std::string TextOf(const lua::Value& v) {
  using T = lua::Value::Type;
  switch (v.type()) {
    case T::Nil:
      return "";
    case T::Boolean:
      return core::FormatBool(v.AsBool());
    case T::Integer:
      return core::FormatInt(v.AsInteger());
    case T::Number:
      return core::FormatDouble(v.AsNumber());
    case T::String:
      return v.AsString();
    default:
      return v.TypeName();
  }
}

std::vector<java::Value> JavaValues(const std::vector<lua::Value>& values) {
  std::vector<java::Value> out;
  out.reserve(values.size());
  for (const auto& v : values) out.push_back(Z5AndroidInterface::ToJava(v));
  return out;
}

void BindGameMain(lua::Registrar& r) {
  using H = Z5GameMain;
  r.Class<H>("Z5GameMain")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("GetInstance", [] { return H::GetInstance(); })
      .Method("HideSplash", [](H& h) { h.HideSplash(lua::Function()); })
      .Method("HideSplash", [](H& h, lua::Function f) { h.HideSplash(f); })
      .Method("Delay", [](H& h, float seconds, lua::Function f) { h.Delay(seconds, std::move(f)); })
      .Method("DelayX",
              [](H& h, float seconds, std::function<void()> cb) { h.DelayX(seconds, std::move(cb)); })
      .Method("PlayMovie",
              [](H& h, engine::GameObject* canvas, lua::Path path, bool loop, bool canSkip, lua::Function onEnd,
                 int aspect) { h.PlayMovie(canvas, path, loop, canSkip, std::move(onEnd), aspect); })
      .Method("PlayMovieRenderTexture",
              [](H& h, engine::GameObject* target, lua::Path path, bool loop, lua::Function onEnd, int aspect) {
                h.PlayMovieRenderTexture(target, path, loop, std::move(onEnd), aspect);
              })
      .StaticMethod("RegisterPauseAndResumeFunc",
                    [](H* h, lua::Function pause, lua::Function resume) {
                      H::RegisterPauseAndResumeFunc(h, std::move(pause), std::move(resume));
                    })
      .StaticMethod("GC_Collect", [] { H::GC_Collect(); })
      .StaticMethod("GetIsObb", [] { return H::GetIsObb(); })
      .StaticMethod("PauseEditor", [] { H::PauseEditor(); })
      .StaticMethod("ResumeEditor", [] { H::ResumeEditor(); })
      .StaticProperty("MovieAndSplashStage", [] { return H::MovieAndSplashStage(); },
                      [](int stage) { H::SetMovieAndSplashStage(stage); });
}

void BindLoadingPanel(lua::Registrar& r) {
  using P = Z5UILuaScriptLoadingProgress;
  r.Class<P>("Z5UILuaScriptLoadingProgress")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("GetInstance", [] { return P::GetInstance(); })
      .StaticMethod("DestroyInstance", [] { P::DestroyInstance(); })
      .Method("SetText", [](P& p, std::string text) { p.SetText(text); })
      .Method("SetProgress", [](P& p, float value) { p.SetProgress(value); });
}

void BindOutLog(lua::Registrar& r) {
  r.Class<OutLog>("OutLog")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("Log", [](lua::Args values) {
        std::vector<std::string> texts;
        texts.reserve(values.size());
        for (const auto& v : values) texts.push_back(TextOf(v));
        OutLog::Log(texts);
      });
}

void BindJavaBridge(lua::Registrar& r) {
  r.Class<Z5AndroidSender>("Z5AndroidSender")
      .StaticMethod("GetInstance", [] { return &Z5AndroidSender::GetInstance(); })
      .StaticMethod("DisposeStatic", [] { Z5AndroidSender::DisposeStatic(); })
      .Method("CallJavaFunction",
              [](Z5AndroidSender& s, std::string name) { s.CallJavaFunction(name, std::nullopt); })
      .Method("CallJavaFunction",
              [](Z5AndroidSender& s, std::string name, std::optional<std::vector<lua::Value>> values) {
                if (!values) {
                  s.CallJavaFunction(name, std::nullopt);
                  return;
                }
                s.CallJavaFunction(name, values->size(), [&values] { return JavaValues(*values); });
              })
      .Method("Dispose", [](Z5AndroidSender& s) { s.Dispose(); });

  using R = Z5AndroidReceiver;
  r.Class<R>("Z5AndroidReceiver")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("GetInstance", [] { return R::GetInstance(); })
      .StaticMethod("AddAndroidCallback",
                    [](std::string name, std::function<void()> cb) { R::AddAndroidCallback(name, std::move(cb)); })
      .StaticMethod("RemoveAndroidCallback", [](std::string name) { R::RemoveAndroidCallback(name); })
      .Method("CalledFromAndroid", [](R& rc, std::string message) { rc.CalledFromAndroid(message); })
      .Method("CalledFromAndroidTwo", [](R& rc, std::string name) { rc.CalledFromAndroidTwo(name); })
      .Property("onAndroidCall", [](const R& rc) { return rc.onAndroidCall(); },
                [](R& rc, std::shared_ptr<Z5CommonEvent> t) { rc.set_onAndroidCall(std::move(t)); });

  using I = Z5AndroidInterface;
  r.Class<I>("Z5AndroidInterface")
      .Constructor<>()
      .StaticMethod("CallJavaFunction",
                    [](std::string name, lua::Args values) {
                      I::CallJavaFunction(name, static_cast<const std::vector<lua::Value>&>(values));
                    })
      .StaticMethod("RegisterJavaCallback", [](lua::Function f) { I::RegisterJavaCallback(std::move(f)); })
      .StaticMethod("RegisterJavaCallback", [](lua::Function f, std::optional<std::string> key) {
        I::RegisterJavaCallback(std::move(f), key);
      })
      .StaticMethod("RemoveJavaCallback", [](lua::Function f) { I::RemoveJavaCallback(f); })
      .StaticMethod("GetJavaListener", [] { return I::GetJavaListener(); })
      .StaticMethod("DisposeAll", [] { I::DisposeAll(); })
      .StaticMethod("DebugLog", [](std::string text) { I::DebugLog(text); });
}

}  // namespace

void BindHostMain(lua::Registrar& r) {
  BindGameMain(r);
  BindLoadingPanel(r);
  BindOutLog(r);
  BindJavaBridge(r);
}

}  // namespace host

namespace host {

namespace {

using S = const std::string&;

void BindCallSelfAndroid(lua::Registrar& r) {
  using C = Z5CallSelfAndroid;
  r.Class<C>("Z5CallSelfAndroid")
      .Constructor<>()
      .StaticMethod("readFromStreamAsset", [](lua::Path p) { return C::readFromStreamAsset(p); })
      .StaticMethod("CopyFromSteamAsset", [](lua::Path n, lua::Path t) { C::CopyFromSteamAsset(n, t); })
      .StaticMethod("CopyFileFromZip", [](lua::Path n, lua::Path t) { C::CopyFileFromZip(n, t); })
      .StaticMethod("CopyFromSteamAsset_S", [](lua::Path n, lua::Path t) { return C::CopyFromSteamAsset_S(n, t); })
      .StaticMethod("CopyFileFromZip_S", [](lua::Path n, lua::Path t) { return C::CopyFileFromZip_S(n, t); })
      .StaticMethod("MoveFileFromStreamingAssetPath_S",
                    [](lua::Path n, lua::Path t) { return C::MoveFileFromStreamingAssetPath_S(n, t); })
      .StaticMethod("MonitorBatteryState", [] { return C::MonitorBatteryState(); })
      .StaticMethod("GetSystemVersion", [] { return C::GetSystemVersion(); })
      .StaticMethod("GetSystemModel", [] { return C::GetSystemModel(); })
      .StaticMethod("GetDeviceBrand", [] { return C::GetDeviceBrand(); })
      .StaticMethod("GetOperatorType", [] { return C::GetOperatorType(); })
      .StaticMethod("GetIniConfig", [] { return C::GetIniConfig(); })
      .StaticMethod("GetIMEI", [] { return C::GetIMEI(); })
      .StaticMethod("GetCpuName", [] { return C::GetCpuName(); })
      .StaticMethod("GetMainObbFilePath", [] { return C::GetMainObbFilePath(); })
      .StaticMethod("GetMetaData", [](std::string name) { return C::GetMetaData(name); })
      .StaticMethod("GetChannelInfo", [] { return C::GetChannelInfo(); })
      .StaticMethod("CheckPermission", [](std::string p) { return C::CheckPermission(p); })
      .StaticMethod("GetVersionCode", [] { return C::GetVersionCode(); })
      .StaticMethod("GetVersionName", [] { return C::GetVersionName(); })
      .StaticMethod("Restart", [](std::int32_t delay) { C::Restart(delay); })
      .StaticProperty("OBB_PATH", [] { return C::OBB_PATH(); }, [](std::string p) { C::set_OBB_PATH(std::move(p)); });
}

void BindClipBoard(lua::Registrar& r) {
  r.StaticClass("Z5ClipBoard")
      .StaticMethod("GetFromClipBoard", [] { return Z5ClipBoard::GetFromClipBoard(); })
      .StaticMethod("CopyToClipBoard", [](std::string text) { Z5ClipBoard::CopyToClipBoard(text); });
}

void BindPlatform(lua::Registrar& r) {
  using P = Z5Platform;
  r.StaticClass("Z5Platform")
      .StaticMethod("IsEditor", [] { return P::IsEditor(); })
      .StaticMethod("GetPlatformName", [] { return P::GetPlatformName(); })
      .StaticMethod("GetRuntimePlatform", [] { return P::GetRuntimePlatform(); })
      .StaticMethod("GetNetworkStatus", [] { return P::GetNetworkStatus(); })
      .StaticMethod("GetBatteryLevel", [] { return P::GetBatteryLevel(); })
      .StaticMethod("SetBatteryMonitorEnabled", [](bool on) { P::SetBatteryMonitorEnabled(on); })
      .StaticMethod("GetDeviceId", [] { return P::GetDeviceId(); })
      .StaticMethod("GetCarrierType", [] { return P::GetCarrierType(); })
      .StaticMethod("GetIpAddress", [] { return P::GetIpAddress(); })
      .StaticMethod("GetNetType", [] { return P::GetNetType(); })
      .StaticMethod("GetIDFA", [] { return P::GetIDFA(); })
      .StaticMethod("GetIDFV", [] { return P::GetIDFV(); })
      .StaticMethod("GetiOSVersion", [] { return P::GetiOSVersion(); })
      .StaticMethod("GetMicState", [] { return P::GetMicState(); })
      .StaticMethod("Is64Bit", [] { return P::Is64Bit(); });
}

void BindDeviceUtil(lua::Registrar& r) {
  r.StaticClass("Z6DeviceUtil")
      .StaticMethod("GetDeivceName", [] { return Z6DeviceUtil::GetDeivceName(); })
      .StaticMethod("GetAndroidNotchInfo", [] { return Z6DeviceUtil::GetAndroidNotchInfo(); })
      .StaticMethod("GetIOSNotchInfo", [] { return Z6DeviceUtil::GetIOSNotchInfo(); });
}

void BindComponents(lua::Registrar& r) {
  r.Class<Z6IOSUtil>("Z6IOSUtil")
      .Base<engine::MonoBehaviour>()
      .StaticProperty("Instance", [] { return Z6IOSUtil::Instance(); })
      .Method("HandleMidasSdkCallBack", [](Z6IOSUtil& u, std::string m) { u.HandleMidasSdkCallBack(m); });
  r.Class<Z5MemoryManager>("Z5MemoryManager")
      .Base<engine::MonoBehaviour>()
      .Method("SetMemoryWarningCb", [](Z5MemoryManager& m, lua::Function f) { m.SetMemoryWarningCb(std::move(f)); })
      .Method("ReceivedMemoryWarning", [](Z5MemoryManager& m, std::string text) { m.ReceivedMemoryWarning(text); });
}

}  // namespace

void BindDevice(lua::Registrar& r) {
  BindCallSelfAndroid(r);
  BindClipBoard(r);
  BindPlatform(r);
  BindDeviceUtil(r);
  BindComponents(r);
}

void RegisterDeviceComponents() {
  engine::ComponentRegistry::Register<Z6IOSUtil>("Z6IOSUtil");
  engine::ComponentRegistry::Register<Z5MemoryManager>("Z5MemoryManager");
  Z6IOSUtil::RegisterMessages();
  Z5MemoryManager::RegisterMessages();
}

}  // namespace host

namespace host {

namespace {

void BindGallery(lua::Registrar& r) {
  // The textures a pick hands over; the resource and world bindings add their members.
  r.Class<engine::Texture>("Texture")
      .Base<engine::Object>()
      .Property("width", [](const engine::Texture& t) { return t.width(); })
      .Property("height", [](const engine::Texture& t) { return t.height(); });
  r.Class<engine::Texture2D>("Texture2D").Base<engine::Texture>();

  r.StaticClass("PhotoPicker")
      .StaticMethod("PickImage", [](std::int32_t maxSize, std::string title, std::string mime, lua::Path savePath,
                                    std::string saveType, lua::Function fn) {
        PhotoPicker::PickImage(maxSize, title, mime, savePath, saveType, std::move(fn));
      });

  using M = Z5PhotoManger;
  r.Class<M>("Z5PhotoManger")
      .Base<engine::MonoBehaviour>()
      .StaticProperty("Instance", [] { return M::Instance(); })
      .StaticMethod("SetSaveResultHandle", [](lua::Function fn) { M::SetSaveResultHandle(std::move(fn)); })
      .StaticMethod("ScanFile", [](std::vector<std::string> paths) { M::ScanFile(paths); })
      .Method("SaveToAlbum", [](M& m, lua::Path path) { m.SaveToAlbum(path); })
      .WriteOnly("CallBack_PickImage_With_Base64",
                 [](M& m, std::function<void(std::string)> cb) { m.CallBack_PickImage_With_Base64 = std::move(cb); })
      .WriteOnly("CallBack_ImageSavedToAlbum",
                 [](M& m, std::function<void(std::string)> cb) { m.CallBack_ImageSavedToAlbum = std::move(cb); });

  using P = Z5MediaPlayer;
  r.Class<P>("Z5MediaPlayer")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("SetMediaPlayerBeginHandle", [](lua::Function fn) { P::SetMediaPlayerBeginHandle(std::move(fn)); })
      .StaticMethod("SetMediaPlayerEndHandle", [](lua::Function fn) { P::SetMediaPlayerEndHandle(std::move(fn)); })
      .StaticMethod("MediaPlayerBeginCallback", [](std::string file) { P::MediaPlayerBeginCallback(file); })
      .StaticMethod("MediaPlayerEndCallback", [](std::string file) { P::MediaPlayerEndCallback(file); });
}

// The sends do nothing: any argument, missing ones included, is taken.
void BindSharing(lua::Registrar& r) {
  using S = ShareManager;
  using V = std::optional<lua::Value>;
  r.Class<S>("ShareManager")
      // One userdata for the one manager: shared with scripts, never freed.
      .StaticMethod("Instance", [] { return std::shared_ptr<S>(&S::Instance(), [](S*) {}); })
      .Method("init", [](S& s) { s.init(); })
      .Method("SetLuaCallBack", [](S& s, lua::Function fn) { s.SetLuaCallBack(std::move(fn)); })
      .Method("SendToWeixin", [](S& s, V title, V description, V mediaTagName, V imagePath, V messageExt) {
        s.SendToWeixin();
      })
      .Method("SendToQQ", [](S& s, V scene, V title, V description, V targetUrl, V imagePath) { s.SendToQQ(); })
      .Method("SendToWeixinWithPhoto", [](S& s, V scene, V mediaTagName, V imagePath, V messageExt,
                                          V messageAction) { s.SendToWeixinWithPhoto(); })
      .Method("SendToQQWithPhoto", [](S& s, V scene, V imagePath) { s.SendToQQWithPhoto(); })
      .Method("SendToWXGameFriend", [](S& s, V friendOpenId, V title, V description, V mediaId, V messageExt,
                                       V mediaTagName, V extInfo) { s.SendToWXGameFriend(); })
      .Method("SendToQQGameFriend", [](S& s, std::optional<int> action, V friendOpenId, V title, V summary, V targetUrl,
                                       V imageUrl, V previewText, V gameTag,
                                       V extInfo) { return s.SendToQQGameFriend(action.value_or(0)); });

  using Z = Z5ShareManager;
  r.Class<Z>("Z5ShareManager")
      .Base<engine::MonoBehaviour>()
      .StaticProperty("Instance", [] { return Z::Instance(); }, [](Z* z) { Z::set_Instance(z); })
      .StaticMethod("SetShareResultHandle", [](lua::Function fn) { Z::SetShareResultHandle(std::move(fn)); })
      .Method("ShareTexture", [](Z& z, V imagePath, V platform) { z.ShareTexture(); });
}

void BindPush(lua::Registrar& r) {
  r.StaticClass("Z6Notification")
      .StaticMethod("AddTag", [](std::string tag, lua::Function fn) { Z6Notification::AddTag(tag, fn); })
      .StaticMethod("DeleteTag", [](std::string tag, lua::Function fn) { Z6Notification::DeleteTag(tag, fn); })
      .StaticMethod("GetTags", [] { Z6Notification::GetTags(); });
}

}  // namespace

void BindDeviceServices(lua::Registrar& r) {
  BindGallery(r);
  BindSharing(r);
  BindPush(r);
}

void RegisterDeviceServiceComponents() {
  engine::ComponentRegistry::Register<Z5PhotoManger>("Z5PhotoManger");
  engine::ComponentRegistry::Register<Z5MediaPlayer>("Z5MediaPlayer");
  engine::ComponentRegistry::Register<Z5ShareManager>("Z5ShareManager");
  Z5MediaPlayer::RegisterMessages();
}

}  // namespace host

namespace host {

namespace {

void BindInputManager(lua::Registrar& r) {
  using M = Z5InputManager;
  using engine::Vector2;
  using engine::Vector3;
  r.Class<M>("Z5InputManager")
      .Constructor<>()
      .Constant("TYPE_TOUCH", M::TYPE_TOUCH)
      .Constant("TYPE_MOUSE", M::TYPE_MOUSE)
      .Constant("TYPE_KEYBOARD", M::TYPE_KEYBOARD)
      .Constant("TYPE_TOUCHUI", M::TYPE_TOUCHUI)
      .Constant("TYPE_MOUSEUI", M::TYPE_MOUSEUI)
      .Constant("ACTION_MOUSE_DOWN", M::ACTION_MOUSE_DOWN)
      .Constant("ACTION_MOUSE_UP", M::ACTION_MOUSE_UP)
      .Constant("ACTION_MOUSE_MOVE", M::ACTION_MOUSE_MOVE)
      .Constant("ACTION_MOUSE_WHEEL", M::ACTION_MOUSE_WHEEL)
      .Constant("ACTION_KEYBOARD_DOWN", M::ACTION_KEYBOARD_DOWN)
      .Constant("ACTION_KEYBOARD_UP", M::ACTION_KEYBOARD_UP)
      .StaticProperty("MAX_SUPPORT_FINGERID", [] { return M::MAX_SUPPORT_FINGERID; })
      .StaticMethod("SetInputHandleFunc", [](lua::Function f) { M::SetInputHandleFunc(std::move(f)); })
      .StaticMethod("SetJoyStickHandle", [](lua::Function f) { M::SetJoyStickHandle(std::move(f)); })
      .StaticMethod("SetInputEnabled", [](bool on) { M::SetInputEnabled(on); })
      // The frame time is not used; a call without it is taken too.
      .StaticMethod("Update", [](std::optional<float> dt) { M::Update(dt.value_or(0.0f)); })
      // A screen position as a 2D vector, or a 3D one whose z is dropped.
      .StaticMethod("IsOverGUI", [](const Vector2& p) { return M::IsOverGUI(p); })
      .StaticMethod("IsOverGUI", [](const Vector3& p) { return M::IsOverGUI(Vector2(p)); })
      .StaticMethod("IsOverGUIGameObj",
                    [](engine::GameObject* go, const Vector2& p) { return M::IsOverGUIGameObj(go, p); })
      .StaticMethod("IsOverGUIGameObj",
                    [](engine::GameObject* go, const Vector3& p) { return M::IsOverGUIGameObj(go, Vector2(p)); })
      .StaticProperty(
          "inputHandle", [] { return M::inputHandle; }, [](lua::Function f) { M::SetInputHandleFunc(std::move(f)); })
      .StaticProperty(
          "touchEnabled", [] { return M::touchEnabled; }, [](bool on) { M::SetInputEnabled(on); })
      // Copies: the fingers down now, id -> true.
      .StaticProperty("touchMap", [] { return M::touchMap; })
      .StaticProperty("touchUIMap", [] { return M::touchUIMap; })
      .StaticProperty("tempRaycastResults", [] { return M::tempRaycastResults; });

  auto scene = r.Class<Z5InitialScene>("Z5InitialScene");
  TryBase<engine::MonoBehaviour>(scene);
}

}  // namespace

void BindTouch(lua::Registrar& r) { BindInputManager(r); }

void RegisterTouchComponents() { Z5InitialScene::RegisterComponent(); }

void BindSceneHelpers(lua::Registrar& r) {
  using engine::Component;
  using engine::GameObject;
  using engine::Transform;
  using U = Z5Util;
  using GO = GameObject*;
  r.Class<Z5Util>("Z5Util")
      .Constructor<>()
      .StaticProperty("bProjectorShadowOptimized", [] { return U::bProjectorShadowOptimized; },
                      [](bool on) { U::bProjectorShadowOptimized = on; })
      .StaticProperty("bUIResolutionOptimized", [] { return U::bUIResolutionOptimized; },
                      [](bool on) { U::bUIResolutionOptimized = on; })
      .StaticProperty("hitInfo", [] { return U::hitInfo; },
                      [](const engine::RaycastHit& hit) { U::hitInfo = hit; })
      // world values
      .StaticMethod("SetPosition", [](GO go, float x, float y, float z) { U::SetPosition(go, x, y, z); })
      .StaticMethod("SetPosition", [](GO go, GO source) { U::SetPosition(go, source); })
      .StaticMethod("GetPosition", [](GO go) { return U::GetPosition(go); })
      .StaticMethod("SetRotation", [](GO go, GO source) { U::SetRotation(go, source); })
      .StaticMethod("CopyPosAndRot", [](GO d, GO s) { U::CopyPosAndRot(d, s); })
      .StaticMethod("GetEulerAngles", [](GO go) { return U::GetEulerAngles(go); })
      .StaticMethod("GetEulerAnglesY", [](GO go) { return U::GetEulerAnglesY(go); })
      .StaticMethod("GetLossyScale", [](GO go) { return U::GetLossyScale(go); })
      .StaticMethod("GetRight", [](GO go) { return U::GetRight(go); })
      .StaticMethod("GetForward", [](GO go) { return U::GetForward(go); })
      .StaticMethod("SetForward", [](GO go, float x, float y, float z) { U::SetForward(go, x, y, z); })
      .StaticMethod("CopyForward", [](GO d, GO s) { U::CopyForward(d, s); })
      .StaticMethod("SetLookAt", [](GO go, GO target) { U::SetLookAt(go, target); })
      // local values
      .StaticMethod("SetLocalPosition", [](GO go, float x, float y, float z) { U::SetLocalPosition(go, x, y, z); })
      .StaticMethod("SetLocalPosition", [](GO go, GO source) { U::SetLocalPosition(go, source); })
      .StaticMethod("GetLocalPosition", [](GO go) { return U::GetLocalPosition(go); })
      .StaticMethod("SetChildLocalPosition",
                    [](GO go, int index, float x, float y, float z) { U::SetChildLocalPosition(go, index, x, y, z); })
      .StaticMethod("CopyLocalPosAndLocalRot", [](GO d, GO s) { U::CopyLocalPosAndLocalRot(d, s); })
      .StaticMethod("SetLocalScale", [](GO go, float x, float y, float z) { U::SetLocalScale(go, x, y, z); })
      .StaticMethod("SetLocalScale", [](GO go, GO source) { U::SetLocalScale(go, source); })
      .StaticMethod("SetLocalScale1", [](GO go, float s) { U::SetLocalScale1(go, s); })
      .StaticMethod("GetLocalScale", [](GO go) { return U::GetLocalScale(go); })
      .StaticMethod("GetLocalEulerAnglesY", [](GO go) { return U::GetLocalEulerAnglesY(go); })
      .StaticMethod("SetLocalRotation", [](GO go, float x, float y, float z) { U::SetLocalRotation(go, x, y, z); })
      .StaticMethod("SetLocalRotation", [](GO go, GO source) { U::SetLocalRotation(go, source); })
      .StaticMethod("SetLocalRotationIdentity", [](GO go) { U::SetLocalRotationIdentity(go); })
      .StaticMethod("TransformReset", [](GO go) { U::TransformReset(go); })
      // on transforms
      .StaticMethod("SetPositionT", [](Transform* t, float x, float y, float z) { U::SetPositionT(t, x, y, z); })
      .StaticMethod("GetPositionT", [](Transform* t) { return U::GetPositionT(t); })
      .StaticMethod("SetLocalPositionT",
                    [](Transform* t, float x, float y, float z) { U::SetLocalPositionT(t, x, y, z); })
      .StaticMethod("GetLocalPositionT", [](Transform* t) { return U::GetLocalPositionT(t); })
      .StaticMethod("SetLocalScaleT", [](Transform* t, float x, float y, float z) { U::SetLocalScaleT(t, x, y, z); })
      .StaticMethod("SetLocalScaleT1", [](Transform* t, float s) { U::SetLocalScaleT1(t, s); })
      .StaticMethod("CopyLocalPosRotT", [](Transform* d, Transform* s) { U::CopyLocalPosRotT(d, s); })
      // rectangle transforms
      .StaticMethod("GetAnchoredPosition", [](GO go) { return U::GetAnchoredPosition(go); })
      .StaticMethod("SetAnchoredPosition", [](GO go, float x, float y) { U::SetAnchoredPosition(go, x, y); })
      .StaticMethod("SetAnchoredPosition", [](GO go, GO source) { U::SetAnchoredPosition(go, source); })
      .StaticMethod("GetPivot", [](GO go) { return U::GetPivot(go); })
      .StaticMethod("SetPivot", [](GO go, float x, float y) { U::SetPivot(go, x, y); })
      .StaticMethod("SetPivot", [](GO go, GO source) { U::SetPivot(go, source); })
      .StaticMethod("GetAnchorMax", [](GO go) { return U::GetAnchorMax(go); })
      .StaticMethod("SetAnchorMax", [](GO go, float x, float y) { U::SetAnchorMax(go, x, y); })
      .StaticMethod("SetAnchorMax", [](GO go, GO source) { U::SetAnchorMax(go, source); })
      .StaticMethod("GetAnchorMin", [](GO go) { return U::GetAnchorMin(go); })
      .StaticMethod("SetAnchorMin", [](GO go, float x, float y) { U::SetAnchorMin(go, x, y); })
      .StaticMethod("SetAnchorMin", [](GO go, GO source) { U::SetAnchorMin(go, source); })
      .StaticMethod("GetSizeDelta", [](GO go) { return U::GetSizeDelta(go); })
      .StaticMethod("SetSizeDelta", [](GO go, float x, float y) { U::SetSizeDelta(go, x, y); })
      .StaticMethod("SetSizeDelta", [](GO go, GO source) { U::SetSizeDelta(go, source); })
      .StaticMethod("SetOffsetMin", [](GO go, float x, float y) { U::SetOffsetMin(go, x, y); })
      .StaticMethod("SetOffsetMax", [](GO go, float x, float y) { U::SetOffsetMax(go, x, y); })
      .StaticMethod("IsRectTransform", [](GO go) { return U::IsRectTransform(go); })
      .StaticMethod("GetWidgetSizeAnchorDelta", [](GO go) { return U::GetWidgetSizeAnchorDelta(go); })
      // hierarchy
      .StaticMethod("SetParent", [](GO child, GO parent, bool stays) { U::SetParent(child, parent, stays); })
      .StaticMethod("SetName", [](GO go, std::string name) { U::SetName(go, name); })
      .StaticMethod("GetName", [](GO go) { return U::GetName(go); })
      .StaticMethod("GetChildCount", [](GO go) { return U::GetChildCount(go); })
      .StaticMethod("GetChild", [](GO go, int index) { return U::GetChild(go, index); })
      .StaticMethod("TransformFind", [](GO go, std::string path) { return U::TransformFind(go, path); })
      .StaticMethod("FindChildByName", [](Transform* t, std::string name) { return U::FindChildByName(t, name); })
      .StaticMethod("FindSceneObjectByNameAndTag",
                    [](std::string name, std::string tag) { return U::FindSceneObjectByNameAndTag(name, tag); })
      .StaticMethod("SetAsLastSibling", [](GO go) { U::SetAsLastSibling(go); })
      .StaticMethod("SetAsFirstSibling", [](GO go) { U::SetAsFirstSibling(go); })
      .StaticMethod("SetSiblingIndex", [](GO go, int index) { U::SetSiblingIndex(go, index); })
      .StaticMethod("GetSiblingIndex", [](GO go) { return U::GetSiblingIndex(go); })
      // interface colours
      .StaticMethod("GetUIImageColor", [](Component* c) { return U::GetUIImageColor(c); })
      .StaticMethod("SetUIImageColor",
                    [](Component* c, float r_, float g, float b, float a) { U::SetUIImageColor(c, r_, g, b, a); })
      .StaticMethod("GetUIRawImageColor", [](Component* c) { return U::GetUIRawImageColor(c); })
      .StaticMethod("SetUIRawImageColor",
                    [](Component* c, float r_, float g, float b, float a) { U::SetUIRawImageColor(c, r_, g, b, a); })
      .StaticMethod("GetUITextColor", [](Component* c) { return U::GetUITextColor(c); })
      .StaticMethod("SetUITextColor",
                    [](Component* c, float r_, float g, float b, float a) { U::SetUITextColor(c, r_, g, b, a); })
      // others
      .StaticMethod("GetShaderName", [](GO go) { return U::GetShaderName(go); })
      .StaticMethod("GetTeleportPosition", [](float yaw, float distance, float x, float y, float z) {
        return U::GetTeleportPosition(yaw, distance, x, y, z);
      })
      .StaticMethod("SetBehaviourEnabled", [](Component* c, bool on) { U::SetBehaviourEnabled(c, on); })
      .StaticMethod("SetComponentsEnabled",
                    [](GO go, std::string type, bool on) { U::SetComponentsEnabled(go, type, on); })
      .StaticMethod("SetCapsuleColliderSize", [](Component* c, float centerHeight, float height, float radius) {
        U::SetCapsuleColliderSize(c, centerHeight, height, radius);
      })
      .StaticMethod("GetTextureFromPath",
                    [](lua::Path path, int w, int h) { return U::GetTextureFromPath(path, w, h); })
      .StaticMethod("JudgeSamePos3", [](Transform* t, float x, float y, float z) { return U::JudgeSamePos3(t, x, y, z); })
      .StaticMethod("JudgeSamePos4", [](Transform* t, float x, float y, float z) { return U::JudgeSamePos4(t, x, y, z); })
      .StaticMethod("SetScreenResolutionChanged", [] { U::SetScreenResolutionChanged(); })
      .StaticMethod("SetCameraMountRotateRound", [](GO mount, float x, float y, float z, float dx, float dy) {
        U::SetCameraMountRotateRound(mount, x, y, z, dx, dy);
      })
      .StaticMethod("CalOffsetAngle", [](GO mount, float fx, float fy, float fz, float rx, float ry, float rz) {
        return U::CalOffsetAngle(mount, fx, fy, fz, rx, ry, rz);
      })
      // nil (or nothing) is the main camera
      .StaticMethod("SetCurrentCamera", [](engine::Camera* camera) { U::SetCurrentCamera(camera); })
      .StaticMethod("SetCurrentCamera", [](GO go) { U::SetCurrentCamera(go); })
      .StaticMethod("SetCurrentCamera", [] { U::SetCurrentCamera(static_cast<engine::Camera*>(nullptr)); })
      .StaticMethod("SetInstacedGroupsActive", [](bool active) { U::SetInstacedGroupsActive(active); })
      .StaticMethod("SetInstacedGroupsCullingDistance", [](float distance, float percentage, float min, float max) {
        U::SetInstacedGroupsCullingDistance(distance, percentage, min, max);
      });
}

}  // namespace host
