#include "platform/java/StandInCallMethod.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "platform/engine/Paths.h"
#include "platform/java/Exception.h"
#include "platform/java/Host.h"
#include "platform/java/Registry.h"
#include "platform/java/StandInDevice.h"

namespace java {

namespace fs = std::filesystem;

namespace {

struct Records {
  std::mutex mutex;
  DeviceFacts facts;
  int inits = 0;
  int restarts = 0;
  int lastDelay = 0;
  std::function<void(int)> restartHandler;
};

Records& records() {
  static Records r;
  return r;
}

template <class F>
auto WithFacts(F&& f) {
  std::lock_guard lock(records().mutex);
  return f(records().facts);
}

constexpr std::string_view kAssetsPrefix = "assets/";
// The largest packaged file read or copied.
constexpr std::size_t kMaxAssetBytes = 256u << 20;

// The file of an asset name inside the modelled package, or nothing for a name that
// leaves it.
std::optional<fs::path> AssetFile(const std::string& name) {
  if (!core::files::NamesFile(name)) return std::nullopt;
  fs::path rel = fs::path(name).lexically_normal();
  if (name.empty() || rel.is_absolute() || rel.empty() || *rel.begin() == "..") return std::nullopt;
  return fs::path(engine::Paths::StreamingAssets()) / rel;
}

[[noreturn]] void NotFound(const std::string& name) {
  throw Exception("java.io.FileNotFoundException", name + " (No such file or directory)");
}

// A packaged file: a regular file of the read-only data folder, read up to the bound.
ByteArray ReadAsset(const std::string& name) {
  auto file = AssetFile(name);
  if (!file) NotFound(name);
  std::string bytes;
  std::error_code ec = core::files::ReadFile(file->string(), kMaxAssetBytes, bytes);
  if (ec == std::errc::file_too_large) throw Exception("java.io.IOException", name + " (File too large)");
  if (ec) NotFound(name);
  return ByteArray(bytes.begin(), bytes.end());
}

// Copies an asset to `target` through a temporary beside it, so a failed copy leaves
// any old target whole. Raises java.io exceptions.
void CopyAsset(const std::string& name, const std::string& target) {
  if (!core::files::NamesFile(target)) throw Exception("java.io.FileNotFoundException", "Invalid file path");
  ByteArray bytes = ReadAsset(name);
  std::error_code ec = core::files::ReplaceFile(target, bytes);
  if (ec == std::errc::no_such_file_or_directory || ec == std::errc::permission_denied ||
      ec == std::errc::is_a_directory || ec == std::errc::not_a_directory)
    throw Exception("java.io.FileNotFoundException", target + " (" + ec.message() + ")");
  if (ec) throw Exception("java.io.IOException", "write failed: " + target + " (" + ec.message() + ")");
}

bool TryCopy(const std::string& name, const std::string& target) {
  try {
    CopyAsset(name, target);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void DefineDeviceClass() {
  Registry::Define(kDeviceClass)
      .Static("init",
              [](Object) {
                std::lock_guard lock(records().mutex);
                ++records().inits;
              })
      .Static("readFromStreamAsset", [](std::string path) { return ReadAsset(path); })
      .Static("CopyFileFromZip", [](std::string name, std::string target) { CopyAsset(name, target); })
      .Static("CopyFromSteamAsset_S", [](std::string name, std::string target) { return TryCopy(name, target); })
      .Static("CopyFileFromZip_S",
              [](std::string entry, std::string target) {
                if (!entry.starts_with(kAssetsPrefix)) return false;
                return TryCopy(entry.substr(kAssetsPrefix.size()), target);
              })
      .Static("MonitorBatteryState", [] { return WithFacts([](DeviceFacts& f) { return f.batteryState; }); })
      .Static("GetSystemVersion", [] { return WithFacts([](DeviceFacts& f) { return f.systemVersion; }); })
      .Static("GetSystemModel", [] { return WithFacts([](DeviceFacts& f) { return f.systemModel; }); })
      .Static("GetDeviceBrand", [] { return WithFacts([](DeviceFacts& f) { return f.deviceBrand; }); })
      .Static("GetOperatorType", [] { return WithFacts([](DeviceFacts& f) { return f.operatorType; }); })
      .Static("GetiniConfig", [] { return WithFacts([](DeviceFacts& f) { return f.iniConfig; }); })
      .Static("GetIMEI", [] { return WithFacts([](DeviceFacts& f) { return f.imei; }); })
      .Static("GetCpuName", [] { return WithFacts([](DeviceFacts& f) { return f.cpuName; }); })
      .Static("GetMainObbFilePath", [] { return WithFacts([](DeviceFacts& f) { return f.mainObbFilePath; }); })
      .Static("DoRestart", [](int delay) {
        std::function<void(int)> handler;
        {
          std::lock_guard lock(records().mutex);
          ++records().restarts;
          records().lastDelay = delay;
          handler = records().restartHandler;
        }
        if (handler) handler(delay);
      });
}

void DefineActivityMethods() {
  Registry::Define(kActivityClass)
      .Static("GetMetaData",
              [](std::string name) {
                return WithFacts([&](DeviceFacts& f) {
                  auto it = f.metaData.find(name);
                  return it == f.metaData.end() ? 0 : it->second;
                });
              })
      .Static("GetChannelInfo", [] { return WithFacts([](DeviceFacts& f) { return f.channelInfo; }); })
      .Method("systemCopyBuffer",
              [](const Object&) { return WithFacts([](DeviceFacts& f) { return f.clipboard; }); })
      .Method("getPackageName",
              [](const Object&) { return WithFacts([](DeviceFacts& f) { return f.packageName; }); })
      .Method("getPackageManager", [](const Object&) { return Object::Make(kPackageManagerClass); });

  Registry::Define(kPackageInfoClass)
      .InstanceField("packageName", Kind::String, Value(std::string()))
      .InstanceField("versionCode", Value(0))
      .InstanceField("versionName", Kind::String, Value(std::string()));

  Registry::Define(kPackageManagerClass).Method("getPackageInfo", [](const Object&, std::string name, int flags) {
    DeviceFacts f = StandInCallMethod::Facts();
    if (name != f.packageName) throw Exception("android.content.pm.PackageManager$NameNotFoundException", name);
    Object info = Object::Make(kPackageInfoClass);
    info.Set("packageName", Value(f.packageName));
    info.Set("versionCode", Value(f.versionCode));
    info.Set("versionName", Value(f.versionName));
    return info;
  });
}

void Define() {
  DefineDeviceClass();
  DefineActivityMethods();
}

}  // namespace

namespace StandInCallMethod {

void Install() {
  static std::once_flag once;
  std::call_once(once, [] { Registry::AddDefiner(&Define); });
}

DeviceFacts Facts() {
  return WithFacts([](DeviceFacts& f) { return f; });
}

void SetFacts(DeviceFacts facts) {
  std::lock_guard lock(records().mutex);
  records().facts = std::move(facts);
}

void ResetFacts() { SetFacts(DeviceFacts{}); }

DeviceFacts ParseFacts(const nlohmann::json& j, const std::string& source) {
  if (!j.is_object()) throw DeviceProfileError("device file " + source + ": \"device\" expects a JSON object");
  DeviceFacts f;
  auto fail = [&](const std::string& key, const char* want) {
    return DeviceProfileError("device file " + source + ": \"device." + key + "\" expects " + want);
  };
  auto text = [&](const std::string& key, const nlohmann::json& v, std::string& out) {
    if (!v.is_string()) throw fail(key, "a string");
    out = v.get<std::string>();
  };
  auto integer = [&](const std::string& key, const nlohmann::json& v, int& out) {
    if (!v.is_number_integer()) throw fail(key, "a whole number");
    long long n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) throw fail(key, "a 32-bit whole number");
    out = static_cast<int>(n);
  };
  const std::map<std::string, std::string DeviceFacts::*> texts = {
      {"systemVersion", &DeviceFacts::systemVersion}, {"systemModel", &DeviceFacts::systemModel},
      {"deviceBrand", &DeviceFacts::deviceBrand},     {"iniConfig", &DeviceFacts::iniConfig},
      {"imei", &DeviceFacts::imei},                   {"cpuName", &DeviceFacts::cpuName},
      {"mainObbFilePath", &DeviceFacts::mainObbFilePath}, {"channelInfo", &DeviceFacts::channelInfo},
      {"packageName", &DeviceFacts::packageName},     {"versionName", &DeviceFacts::versionName},
      {"clipboard", &DeviceFacts::clipboard}};
  for (auto& [key, v] : j.items()) {
    if (auto it = texts.find(key); it != texts.end()) {
      text(key, v, f.*(it->second));
    } else if (key == "operatorType") {
      integer(key, v, f.operatorType);
    } else if (key == "versionCode") {
      integer(key, v, f.versionCode);
    } else if (key == "batteryState") {
      if (!v.is_number() || !(std::fabs(v.get<double>()) <= FLT_MAX)) throw fail(key, "a number");
      f.batteryState = v.get<float>();
    } else if (key == "metaData") {
      if (!v.is_object()) throw fail(key, "an object of names to whole numbers");
      for (auto& [name, n] : v.items()) integer(key + "." + name, n, f.metaData[name]);
    } else {
      throw DeviceProfileError("device file " + source + ": unknown key \"device." + key + "\"");
    }
  }
  return f;
}

DeviceFacts ParseFacts(const std::string& jsonText, const std::string& source) {
  nlohmann::json j;
  core::JsonError e;
  if (!core::ParseJson(jsonText, j, &e))
    throw DeviceProfileError("device file " + source + ": not valid JSON" +
                             (e.byte ? " at byte " + std::to_string(*e.byte) : ": " + e.message));
  return ParseFacts(j, source);
}

int InitCount() {
  std::lock_guard lock(records().mutex);
  return records().inits;
}
int RestartCount() {
  std::lock_guard lock(records().mutex);
  return records().restarts;
}
int LastRestartDelay() {
  std::lock_guard lock(records().mutex);
  return records().lastDelay;
}
void SetRestartHandler(std::function<void(int)> handler) {
  std::lock_guard lock(records().mutex);
  records().restartHandler = std::move(handler);
}
void ResetRecords() {
  std::lock_guard lock(records().mutex);
  records().inits = 0;
  records().restarts = 0;
  records().lastDelay = 0;
  records().restartHandler = nullptr;
}

}  // namespace StandInCallMethod
}  // namespace java
