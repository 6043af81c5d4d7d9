#include "host/Z5CallSelfAndroid.h"

#include <filesystem>
#include <string_view>

#include "platform/core/Files.h"
#include "platform/core/Utf.h"
#include "platform/java/Java.h"
#include "platform/lua/Error.h"

namespace host {

namespace {

constexpr const char* kDeviceClass = "com.android.callandroid.CallMethod";

struct Bridge {
  bool ready = false;
  bool closed = false;
  java::Class player;
  java::Class androidCall;
  java::Object currentActivity;
  std::int32_t operatorType = -1;
  std::string obbPath;
};

Bridge& bridge() {
  static Bridge b;
  return b;
}

// The set-up of the first use, in its order; kept only when every step succeeded.
Bridge& Open() {
  Bridge& b = bridge();
  if (b.closed) throw lua::Error("Z5CallSelfAndroid: the device bridge was closed by Restart");
  if (b.ready) return b;
  java::Class player = java::Class::Find(java::kPlayerClass);
  java::Class device = java::Class::Find(kDeviceClass);
  java::Object activity = player.GetStatic<java::Object>(java::kCurrentActivityField);
  device.CallStatic("init", activity);
  b.player = std::move(player);
  b.androidCall = std::move(device);
  b.currentActivity = std::move(activity);
  b.ready = true;
  return b;
}

// The statics for a use that makes no Java call: set up unless Restart closed them.
Bridge& Statics() {
  Bridge& b = bridge();
  return b.closed ? b : Open();
}

const java::Class& Device() { return Open().androidCall; }
const java::Object& Activity() { return Open().currentActivity; }

// A name or target path holding a NUL byte names no file: refused as Java's file
// classes refuse it, before anything is made or called.
void RequireNamed(const std::string& path) {
  if (!core::files::NamesFile(path)) throw java::Exception("java.io.FileNotFoundException", "Invalid file path");
}

// The target's folder and its parents, before a copy.
void MakeTargetFolder(const std::string& target) {
  std::filesystem::path folder = std::filesystem::path(target).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
}

// The activity's own package information, with flags 0.
java::Object PackageInfo() {
  Bridge& b = Open();
  java::Object activity = b.player.GetStatic<java::Object>(java::kCurrentActivityField);
  java::Object manager = activity.Call<java::Object>("getPackageManager");
  std::string name = activity.Call<std::string>("getPackageName");
  return manager.Call<java::Object>("getPackageInfo", name, 0);
}

}  // namespace

Z5CallSelfAndroid::Z5CallSelfAndroid() { Open(); }

std::string Z5CallSelfAndroid::readFromStreamAsset(const std::string& path) {
  RequireNamed(path);
  java::ByteArray bytes = Device().CallStatic<java::ByteArray>("readFromStreamAsset", path);
  std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return core::ToUtf8(core::ToUtf16(raw));
}

void Z5CallSelfAndroid::CopyFromSteamAsset(const std::string& name, const std::string& target) {
  CopyFileFromZip(name, target);
}

void Z5CallSelfAndroid::CopyFileFromZip(const std::string& name, const std::string& target) {
  const java::Class& device = Device();
  RequireNamed(name);
  RequireNamed(target);
  MakeTargetFolder(target);
  device.CallStatic("CopyFileFromZip", name, target);
}

bool Z5CallSelfAndroid::CopyFromSteamAsset_S(const std::string& name, const std::string& target) {
  const java::Class& device = Device();
  if (!core::files::NamesFile(name) || !core::files::NamesFile(target)) return false;
  MakeTargetFolder(target);
  return device.CallStatic<bool>("CopyFromSteamAsset_S", name, target);
}

bool Z5CallSelfAndroid::CopyFileFromZip_S(const std::string& name, const std::string& target) {
  const java::Class& device = Device();
  if (!core::files::NamesFile(name) || !core::files::NamesFile(target)) return false;
  MakeTargetFolder(target);
  return device.CallStatic<bool>("CopyFileFromZip_S", "assets/" + name, target);
}

bool Z5CallSelfAndroid::MoveFileFromStreamingAssetPath_S(const std::string& name, const std::string& target) {
  if (CopyFromSteamAsset_S(name, target)) return true;
  return CopyFileFromZip_S(name, target);
}

float Z5CallSelfAndroid::MonitorBatteryState() { return Device().CallStatic<float>("MonitorBatteryState"); }
std::string Z5CallSelfAndroid::GetSystemVersion() { return Device().CallStatic<std::string>("GetSystemVersion"); }
std::string Z5CallSelfAndroid::GetSystemModel() { return Device().CallStatic<std::string>("GetSystemModel"); }
std::string Z5CallSelfAndroid::GetDeviceBrand() { return Device().CallStatic<std::string>("GetDeviceBrand"); }

std::int32_t Z5CallSelfAndroid::GetOperatorType() {
  Bridge& b = Open();
  if (b.operatorType == -1) b.operatorType = b.androidCall.CallStatic<std::int32_t>("GetOperatorType");
  return b.operatorType;
}

std::string Z5CallSelfAndroid::GetIniConfig() { return Device().CallStatic<std::string>("GetiniConfig"); }
std::string Z5CallSelfAndroid::GetIMEI() { return Device().CallStatic<std::string>("GetIMEI"); }
std::string Z5CallSelfAndroid::GetCpuName() { return Device().CallStatic<std::string>("GetCpuName"); }

std::string Z5CallSelfAndroid::GetMainObbFilePath() {
  Bridge& b = Open();
  if (b.obbPath.empty()) b.obbPath = b.androidCall.CallStatic<std::string>("GetMainObbFilePath");
  return b.obbPath;
}

std::int32_t Z5CallSelfAndroid::GetMetaData(const std::string& name) {
  return Activity().CallStatic<std::int32_t>("GetMetaData", name);
}

std::string Z5CallSelfAndroid::GetChannelInfo() { return Activity().CallStatic<std::string>("GetChannelInfo"); }

std::int32_t Z5CallSelfAndroid::CheckPermission(const std::string& permission) {
  return Activity().CallStatic<std::int32_t>("CheckPermission", permission);
}

std::int32_t Z5CallSelfAndroid::GetVersionCode() { return PackageInfo().Get<std::int32_t>("versionCode"); }
std::string Z5CallSelfAndroid::GetVersionName() { return PackageInfo().Get<std::string>("versionName"); }

void Z5CallSelfAndroid::Restart(std::int32_t delay) {
  Bridge& b = Open();
  b.androidCall.CallStatic("DoRestart", delay);
  b.androidCall.Dispose();
  b.currentActivity.Dispose();
  b.player.Dispose();
  b.ready = false;
  b.closed = true;
}

const std::string& Z5CallSelfAndroid::OBB_PATH() { return Statics().obbPath; }
void Z5CallSelfAndroid::set_OBB_PATH(std::string path) { Statics().obbPath = std::move(path); }
std::int32_t Z5CallSelfAndroid::operatorType() { return bridge().operatorType; }

void Z5CallSelfAndroid::ResetStatics() { bridge() = Bridge{}; }

}  // namespace host
