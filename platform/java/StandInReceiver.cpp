#include "platform/java/StandInReceiver.h"

#include <atomic>
#include <memory>

#include "platform/engine/Messages.h"
#include "platform/java/Host.h"
#include "platform/java/Registry.h"
#include "platform/java/StandInDevice.h"

namespace java {

namespace StandInReceiver {

namespace {
std::atomic<int> g_hideSplash{0};
std::atomic<int> g_permissionRequests{0};
std::atomic<int> g_restarts{0};

// Sends the permission answer once `frames` more frames have begun.
void AnswerAfter(int frames, std::string receiver, bool grant) {
  if (frames <= 0) {
    if (grant) StandInDevice::SetStorageGranted(true, true);
    SendToHost(receiver, "CalledFromAndroidTwo", kPermissionAnswer);
    return;
  }
  engine::MainThread::Post([frames, receiver = std::move(receiver), grant]() mutable {
    AnswerAfter(frames - 1, std::move(receiver), grant);
  });
}
}  // namespace

void Define() {
  const DeviceProfile profile = StandInDevice::Profile();
  ClassDef c = Registry::Define(kClassName);
  c.Static("CheckPermissionByString", [](std::string, std::string) {
    ++g_permissionRequests;
    DeviceProfile p = StandInDevice::Profile();
    AnswerAfter(p.permissionAnswerFrames, p.receiverObject, p.grantOnAnswer);
  });
  c.Static("HideSplash", [] { ++g_hideSplash; });
  c.Static("Echo", [](std::string text) {
    SendToHost(StandInDevice::Profile().receiverObject, "CalledFromAndroid", text);
  });
  c.Static("Ping", [] { SendToHost(StandInDevice::Profile().receiverObject, "CalledFromAndroid", "pong"); });
  c.Static("RestartApplication", [] { ++g_restarts; });
  for (const auto& [method, text] : profile.replies) {
    c.StaticAny(method, [text](const Args&) -> Value {
      SendToHost(StandInDevice::Profile().receiverObject, "CalledFromAndroid", text);
      return Value();
    });
  }
  for (const auto& method : profile.accept) {
    c.StaticAny(method, [](const Args&) -> Value { return Value(); });
  }
}

int HideSplashCount() { return g_hideSplash.load(); }
int PermissionRequestCount() { return g_permissionRequests.load(); }
int RestartRequestCount() { return g_restarts.load(); }

void ResetCounts() {
  g_hideSplash = 0;
  g_permissionRequests = 0;
  g_restarts = 0;
}

}  // namespace StandInReceiver
}  // namespace java
