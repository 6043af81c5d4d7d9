#include "host/Z5AndroidReceiver.h"

#include <unordered_map>

#include "platform/engine/Log.h"

namespace host {

namespace {
engine::Ref<Z5AndroidReceiver>& instance() {
  static engine::Ref<Z5AndroidReceiver> r;
  return r;
}
std::unordered_map<std::string, std::function<void()>>& calledFromAndroidMap() {
  static std::unordered_map<std::string, std::function<void()>> map;
  return map;
}
}  // namespace

Z5AndroidReceiver::Z5AndroidReceiver() : on_android_call(std::make_shared<Z5CommonEvent>()) {}

Z5AndroidReceiver* Z5AndroidReceiver::GetInstance() { return instance().get(); }

void Z5AndroidReceiver::AddAndroidCallback(const std::string& name, std::function<void()> callback) {
  auto& map = calledFromAndroidMap();
  if (map.contains(name)) {
    engine::Debug::Log("cannot AddAndroidCallback, have same name" + name);
    return;
  }
  map.emplace(name, std::move(callback));
}

void Z5AndroidReceiver::RemoveAndroidCallback(const std::string& name) {
  auto& map = calledFromAndroidMap();
  auto it = map.find(name);
  if (it == map.end()) {
    engine::Debug::Log("do not have this key in android callback map");
    return;
  }
  map.erase(it);
}

bool Z5AndroidReceiver::HasAndroidCallback(const std::string& name) { return calledFromAndroidMap().contains(name); }

void Z5AndroidReceiver::ClearAndroidCallbacks() { calledFromAndroidMap().clear(); }

void Z5AndroidReceiver::ResetStatics() {
  instance().reset();
  ClearAndroidCallbacks();
}

void Z5AndroidReceiver::checkInstance() {
  Z5AndroidReceiver* current = instance().get();
  if (current == this) return;
  if (current) {
    engine::Debug::LogWarning("mutiple Z5AndroidReceiver finded, replace old instance");
    current->DetachTable();
  }
  instance() = engine::Ref<Z5AndroidReceiver>(this);
}

void Z5AndroidReceiver::DetachTable() {
  if (!on_android_call) return;
  on_android_call->RemoveAllListeners();
  on_android_call.reset();
}

void Z5AndroidReceiver::Awake() { checkInstance(); }

void Z5AndroidReceiver::OnDestroy() { DetachTable(); }

void Z5AndroidReceiver::CalledFromAndroid(const std::string& message) {
  checkInstance();
  if (message.empty()) return;
  if (!on_android_call) return;
  // The table may be detached by a listener; keep it alive for the pass.
  std::shared_ptr<Z5CommonEvent> table = on_android_call;
  table->Invoke(lua::Value(message));
}

void Z5AndroidReceiver::CalledFromAndroidTwo(const std::string& name) {
  auto& map = calledFromAndroidMap();
  auto it = map.find(name);
  if (it == map.end()) return;
  std::function<void()> callback = std::move(it->second);
  map.erase(it);
  if (callback) callback();
}

void Z5AndroidReceiver::RegisterMessages() {
  engine::RegisterMessage<Z5AndroidReceiver>("CalledFromAndroid", &Z5AndroidReceiver::CalledFromAndroid);
  engine::RegisterMessage<Z5AndroidReceiver>("CalledFromAndroidTwo", &Z5AndroidReceiver::CalledFromAndroidTwo);
}

}  // namespace host
