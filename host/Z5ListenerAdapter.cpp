#include "host/Z5ListenerAdapter.h"

#include <exception>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/lua/Error.h"
#include "platform/lua/Stack.h"

namespace host {

namespace {

constexpr const char* kPairsNull = "func_pairs null";

// Subscribes a native listener calling `func` with the event's value; 0 when the
// event is not of the value type T.
template <class T>
engine::ListenerId Subscribe(engine::UIEventBase* event, const lua::Function& func) {
  auto* typed = dynamic_cast<engine::UIEvent<T>*>(event);
  if (!typed) return 0;
  lua::Function call = func;
  return typed->AddListener([call](T value) {
    if (call) call.Call(value);
  });
}

engine::ListenerId SubscribeByType(const std::string& type, engine::UIEventBase* event, const lua::Function& func) {
  if (type == "bool") return Subscribe<bool>(event, func);
  if (type == "float") return Subscribe<float>(event, func);
  if (type == "int") return Subscribe<int>(event, func);
  if (type == "string") return Subscribe<std::string>(event, func);
  if (type == "BaseEventData") return Subscribe<engine::BaseEventData*>(event, func);
  if (type == "Vector2") return Subscribe<engine::Vector2>(event, func);
  return 0;
}

}  // namespace

engine::Ref<Z5ListenerAdapter>& Z5ListenerAdapter::Instance() {
  static engine::Ref<Z5ListenerAdapter> instance;
  return instance;
}

Z5ListenerAdapter::Z5ListenerAdapter() = default;

Z5ListenerAdapter::~Z5ListenerAdapter() { Clear(); }

Z5ListenerAdapter* Z5ListenerAdapter::GetInstance() {
  if (Z5ListenerAdapter* live = Instance().get()) return live;
  engine::GameObject* go = engine::GameObject::Create("Z5ListenerAdapter");
  Z5ListenerAdapter* adapter = go->AddComponent<Z5ListenerAdapter>();
  Instance() = adapter;
  engine::Object::DontDestroyOnLoad(go);
  return adapter;
}

Z5ListenerAdapter* Z5ListenerAdapter::GetInstanceWithoutCreation() { return Instance().get(); }

void Z5ListenerAdapter::ResetStatics() { Instance().reset(); }

bool Z5ListenerAdapter::IsBindableType(std::string_view t) {
  return t == "bool" || t == "float" || t == "int" || t == "string" || t == "BaseEventData" || t == "Vector2";
}

void Z5ListenerAdapter::Awake() {
  // An adapter placed by scene data is the one GetInstance finds.
  if (!Instance()) Instance() = this;
}

void Z5ListenerAdapter::CheckNotCleared() const {
  if (!func_pairs_) throw lua::Error(kPairsNull);
}

void Z5ListenerAdapter::AddListener(engine::UIEventBase* event, lua::Function func) {
  CheckNotCleared();
  if (!event || event->IsDestroyed()) throw lua::Error("cs_listener is null");
  std::string type = event->ValueTypeName();
  if (!IsBindableType(type)) throw lua::Error("invalid type name");
  func_pairs_->push_back(Z5EventPair{engine::Ref<engine::UIEventBase>(event), func, 0, type});
  const size_t slot = func_pairs_->size() - 1;
  const engine::ListenerId id = SubscribeByType(type, event, func);
  // The list may only have grown meanwhile (nothing above calls scripts).
  (*func_pairs_)[slot]->cs_closure = id;
}

void Z5ListenerAdapter::RemoveListener(engine::UIEventBase* event, const lua::Function& func) {
  CheckNotCleared();
  if (!event) return;
  PairList& pairs = *func_pairs_;
  for (size_t i = 0; i < pairs.size(); ++i) {
    std::optional<Z5EventPair>& slot = pairs[i];
    if (!slot || slot->cs_listener.get() != event || !(slot->lua_func == func)) continue;
    Z5EventPair pair = std::move(*slot);
    pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
    if (pair.cs_closure != 0) event->RemoveListener(pair.cs_closure);
    if (pair.lua_func) pair.lua_func.Release();
    return;
  }
}

void Z5ListenerAdapter::ReleaseSelfIfEmpty() const { CheckNotCleared(); }

void Z5ListenerAdapter::ReleaseOwnedFunctions(engine::UIEventBase* event, std::vector<lua::Function>& funcs) noexcept {
  Z5ListenerAdapter* adapter = GetInstanceWithoutCreation();
  if (adapter && adapter->IsCleared()) adapter = nullptr;
  std::vector<lua::Function> owned = std::move(funcs);
  funcs.clear();
  for (lua::Function& f : owned) {
    try {
      if (adapter && f && event && !event->IsDestroyed()) adapter->RemoveListener(event, f);
    } catch (const lua::Error& e) {
      engine::Debug::LogException(e.what());
    }
    f.Release();
  }
  if (adapter) {
    try {
      adapter->ReleaseSelfIfEmpty();
    } catch (const lua::Error& e) {
      engine::Debug::LogException(e.what());
    }
  }
}

void Z5ListenerAdapter::OnDestroy() { Clear(); }

void Z5ListenerAdapter::Clear() noexcept {
  if (!func_pairs_) return;
  try {
    PairList pairs = std::move(*func_pairs_);
    func_pairs_.reset();
    for (std::optional<Z5EventPair>& slot : pairs) {
      if (!slot) continue;
      const char* fault = nullptr;
      if (!IsBindableType(slot->m_type))
        fault = "invalid type name";
      else if (!slot->cs_listener.life())
        fault = "cs_listener is null";
      else if (slot->cs_closure == 0)
        fault = "cs_closure is null";
      if (fault) {
        engine::Debug::LogException(fault);
        continue;
      }
      // An event destroyed before the adapter has dropped its listeners already.
      if (engine::UIEventBase* event = slot->cs_listener.get()) event->RemoveListener(slot->cs_closure);
      slot.reset();  // the function handle is dropped, not released
    }
  } catch (const std::exception& e) {
    engine::Debug::LogException(e.what());
  }
}

}  // namespace host
