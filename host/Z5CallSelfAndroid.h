#pragma once
// The device bridge: the developer's device class "com.android.callandroid.CallMethod",
// static methods of the activity's class and the activity itself. The Java handles are
// opened on the first use (player class, device class, the current activity, then
// device class "init"(activity)); a failure there reaches that caller and the next use
// tries again. Java failures are not caught: they reach the caller (a script sees a
// Lua error). After Restart the handles are closed and every Java call raises
// lua::Error "Z5CallSelfAndroid: the device bridge was closed by Restart".
// Any use counts as the first use: a call, constructing one, or OBB_PATH.
// Main thread only.

#include <cstdint>
#include <string>

namespace host {

class Z5CallSelfAndroid {
 public:
  // Scripts may construct one; it holds nothing, but it runs the set-up.
  Z5CallSelfAndroid();

  static std::string readFromStreamAsset(const std::string& path);
  static void CopyFromSteamAsset(const std::string& name, const std::string& target);
  static void CopyFileFromZip(const std::string& name, const std::string& target);
  static bool CopyFromSteamAsset_S(const std::string& name, const std::string& target);
  static bool CopyFileFromZip_S(const std::string& name, const std::string& target);
  // CopyFromSteamAsset_S, and only when it answers false, CopyFileFromZip_S.
  static bool MoveFileFromStreamingAssetPath_S(const std::string& name, const std::string& target);

  static float MonitorBatteryState();
  static std::string GetSystemVersion();
  static std::string GetSystemModel();
  static std::string GetDeviceBrand();
  // Cached once the answer is not -1.
  static std::int32_t GetOperatorType();
  static std::string GetIniConfig();
  static std::string GetIMEI();
  static std::string GetCpuName();
  // Cached once the answer is not "".
  static std::string GetMainObbFilePath();

  static std::int32_t GetMetaData(const std::string& name);
  static std::string GetChannelInfo();
  // 0 granted, -1 denied.
  static std::int32_t CheckPermission(const std::string& permission);
  static std::int32_t GetVersionCode();
  static std::string GetVersionName();

  // Device class "DoRestart"(delay), then every handle is closed.
  static void Restart(std::int32_t delay);

  // The cached expansion-file path (read and written by scripts); runs the set-up
  // first, except after Restart.
  static const std::string& OBB_PATH();
  static void set_OBB_PATH(std::string path);
  // The cached carrier type, without the set-up (tests).
  static std::int32_t operatorType();

  // Back to a fresh process: no handles, caches empty, not restarted (tests).
  static void ResetStatics();
};

}  // namespace host
