#pragma once
// The stand-in of the developer's device class "com.android.callandroid.CallMethod"
// and of the activity's device methods, answering as an Android phone would from a
// set of device facts. The facts come from the "device" object of the player's
// --device file; every key is optional:
//
//   {"systemVersion": "13", "systemModel": "Pixel 7", "deviceBrand": "google",
//    "operatorType": 1, "iniConfig": "", "imei": "", "cpuName": "...",
//    "mainObbFilePath": "", "batteryState": 0.87, "channelInfo": "google",
//    "metaData": {"GAME_ID": 7}, "packageName": "com.z5engine.demo",
//    "versionCode": 1, "versionName": "1.0.0", "clipboard": ""}
//
// Device class statics: "init"(Object), "readFromStreamAsset"(String) -> byte[],
// "CopyFileFromZip"(String, String), "CopyFromSteamAsset_S"(String, String) -> boolean,
// "CopyFileFromZip_S"(String, String) -> boolean, "MonitorBatteryState"() -> float,
// "GetSystemVersion", "GetSystemModel", "GetDeviceBrand", "GetiniConfig", "GetIMEI",
// "GetCpuName", "GetMainObbFilePath" -> String, "GetOperatorType"() -> int,
// "DoRestart"(int).
//
// The package is modelled on the read-only data folder (engine::Paths::StreamingAssets):
// an asset name "a/b.txt" and the package entry "assets/a/b.txt" are both the file
// <folder>/a/b.txt. "readFromStreamAsset" and "CopyFileFromZip" raise
// java.io.FileNotFoundException for a missing asset; the "_S" copies answer false.
//
// Activity class statics "GetMetaData"(String) -> int (0 for a missing name, as a
// Bundle does) and "GetChannelInfo"() -> String; activity methods "systemCopyBuffer"(),
// "getPackageName"() and "getPackageManager"(); the package manager's
// "getPackageInfo"(String, int) gives an "android.content.pm.PackageInfo" with the
// fields "packageName", "versionCode" and "versionName", or raises
// NameNotFoundException for another package. "CheckPermission" is StandInDevice's.

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace java {

inline constexpr const char* kDeviceClass = "com.android.callandroid.CallMethod";
inline constexpr const char* kPackageManagerClass = "android.content.pm.PackageManager";
inline constexpr const char* kPackageInfoClass = "android.content.pm.PackageInfo";

struct DeviceFacts {
  std::string systemVersion = "13";
  std::string systemModel = "Pixel 7";
  std::string deviceBrand = "google";
  int operatorType = 1;  // 1 mobile, 2 unicom, 3 telecom; 0 none
  std::string iniConfig;
  std::string imei;  // an app gets no IMEI on Android 10 and later
  std::string cpuName = "Qualcomm Technologies, Inc SM8450";
  std::string mainObbFilePath;  // "" when the package has no expansion file
  float batteryState = 0.87f;   // charge as a fraction of full
  std::string channelInfo = "google";
  std::map<std::string, int> metaData;
  std::string packageName = "com.z5engine.demo";
  int versionCode = 1;
  std::string versionName = "1.0.0";
  std::string clipboard;
};

namespace StandInCallMethod {
// Registers the device class, the activity's device methods and the package manager
// classes as a registry definer (they come back after every Registry::Reset). Once.
void Install();

DeviceFacts Facts();
void SetFacts(DeviceFacts facts);
void ResetFacts();

// Facts from a JSON object (the "device" value of a device file), starting from the
// defaults. Unknown keys and wrong kinds raise java::DeviceProfileError naming
// `source` and the key.
DeviceFacts ParseFacts(const nlohmann::json& object, const std::string& source);
DeviceFacts ParseFacts(const std::string& jsonText, const std::string& source);

// How often "init" ran, and the restart requests ("DoRestart").
int InitCount();
int RestartCount();
int LastRestartDelay();
// Called by "DoRestart" with its delay (the player may replace the process); none by default.
void SetRestartHandler(std::function<void(int delay)> handler);
// Counters and the handler back to the start (the facts stay).
void ResetRecords();
}  // namespace StandInCallMethod

}  // namespace java
