#include "platform/java/StandInDevice.h"

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Json.h"

#include "platform/java/Host.h"
#include "platform/java/Registry.h"
#include "platform/java/Proxy.h"
#include "platform/java/StandInMedia.h"
#include "platform/java/StandInPush.h"
#include "platform/java/StandInReceiver.h"
#include "platform/java/StandInThreads.h"

namespace java {

namespace {
std::mutex& profileMutex() {
  static std::mutex m;
  return m;
}
DeviceProfile& profile() {
  static DeviceProfile p;
  return p;
}

constexpr const char* kWrite = "android.permission.WRITE_EXTERNAL_STORAGE";
constexpr const char* kRead = "android.permission.READ_EXTERNAL_STORAGE";

void DefineActivity() {
  Registry::Define(kActivityClass)
      .Static("CheckPermission", [](std::string permission) { return StandInDevice::PermissionState(permission); })
      .Method("checkSelfPermission", [](const Object&, std::string permission) {
        return StandInDevice::PermissionState(permission);
      })
      .Method("runOnUiThread", [](const Object&, Object runnable) {
        if (runnable.IsNull()) throw Exception("java.lang.NullPointerException", "runnable is null");
        StandInThreads::Run(StandInThreads::kUiThread, [runnable] {
          if (runnable.IsProxy())
            Proxy::InvokeOn(runnable, "run");
          else
            runnable.Call("run");
        });
      });
}
}  // namespace

namespace StandInDevice {

void Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    Registry::AddDefiner(&DefineActivity);
    Registry::AddDefiner(&StandInReceiver::Define);
    StandInPush::Install();
    StandInMedia::Install();
  });
}

DeviceProfile Profile() {
  std::lock_guard lock(profileMutex());
  return profile();
}

void SetProfile(DeviceProfile p) {
  {
    std::lock_guard lock(profileMutex());
    profile() = std::move(p);
  }
  // The accepted names and replies are methods of the receiver class.
  StandInReceiver::Define();
}

void ResetProfile() { SetProfile(DeviceProfile{}); }

int PermissionState(const std::string& permission) {
  std::lock_guard lock(profileMutex());
  if (permission == kWrite) return profile().writeGranted ? 0 : -1;
  if (permission == kRead) return profile().readGranted ? 0 : -1;
  return 0;  // every other permission is granted
}

void SetStorageGranted(bool write, bool read) {
  std::lock_guard lock(profileMutex());
  profile().writeGranted = write;
  profile().readGranted = read;
}

DeviceProfile ParseProfile(const std::string& text, const std::string& source) {
  nlohmann::json j;
  core::JsonError e;
  if (!core::ParseJson(text, j, &e))
    throw DeviceProfileError("device file " + source + ": not valid JSON" +
                             (e.byte ? " at byte " + std::to_string(*e.byte) : ": " + e.message));
  if (!j.is_object()) throw DeviceProfileError("device file " + source + ": expected a JSON object");
  DeviceProfile p;
  auto fail = [&](const std::string& key, const char* want) {
    return DeviceProfileError("device file " + source + ": \"" + key + "\" expects " + want);
  };
  for (auto& [key, v] : j.items()) {
    if (key == "storageGranted") {
      if (!v.is_boolean()) throw fail(key, "true or false");
      p.writeGranted = p.readGranted = v.get<bool>();
    } else if (key == "writeGranted" || key == "readGranted") {
      if (!v.is_boolean()) throw fail(key, "true or false");
      (key == "writeGranted" ? p.writeGranted : p.readGranted) = v.get<bool>();
    } else if (key == "permissionAnswerFrames") {
      if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000)
        throw fail(key, "a whole number from 0 to 1000000");
      p.permissionAnswerFrames = v.get<int>();
    } else if (key == "grantOnAnswer") {
      if (!v.is_boolean()) throw fail(key, "true or false");
      p.grantOnAnswer = v.get<bool>();
    } else if (key == "receiverObject") {
      if (!v.is_string() || v.get<std::string>().empty()) throw fail(key, "a non-empty string");
      p.receiverObject = v.get<std::string>();
    } else if (key == "replies") {
      if (!v.is_object()) throw fail(key, "an object of method names to texts");
      for (auto& [m, t] : v.items()) {
        if (!t.is_string()) throw fail(key + "." + m, "a string");
        p.replies[m] = t.get<std::string>();
      }
    } else if (key == "accept") {
      if (!v.is_array()) throw fail(key, "an array of method names");
      for (auto& m : v) {
        if (!m.is_string()) throw fail(key, "an array of method names");
        p.accept.push_back(m.get<std::string>());
      }
    } else if (key == "galleryPermission") {
      if (!v.is_string() || (v != "Granted" && v != "Denied" && v != "ShouldAsk"))
        throw fail(key, "\"Granted\", \"Denied\" or \"ShouldAsk\"");
      p.galleryPermission = v.get<std::string>();
    } else if (key == "galleryPick") {
      if (!v.is_string()) throw fail(key, "a file name of the gallery folder, or \"\" to cancel");
      p.galleryPick = v.get<std::string>();
    } else if (key == "device") {
      if (!v.is_object()) throw fail(key, "an object of device facts");
      p.deviceFacts = v.dump();
    } else {
      throw DeviceProfileError("device file " + source + ": unknown key \"" + key + "\"");
    }
  }
  return p;
}

DeviceProfile LoadProfile(const std::string& path) {
  std::string text;
  if (std::error_code ec = core::files::ReadFile(path, kMaxProfileBytes, text)) {
    if (ec == std::errc::file_too_large)
      throw DeviceProfileError("device file " + path + ": larger than " + std::to_string(kMaxProfileBytes) + " bytes");
    throw DeviceProfileError("device file not found: " + path);
  }
  return ParseProfile(text, path);
}

}  // namespace StandInDevice
}  // namespace java
