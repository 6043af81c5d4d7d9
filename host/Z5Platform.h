#pragma once
// Platform facts answered natively, with fixed answers for the iOS-only facts.
//
// The engine stand-in has no reachability, device identifier or network address of
// its own, so they are settings here (a phone on a local network by default); the
// battery file is a setting too, so tests can point it elsewhere.

#include <cstddef>
#include <string>

namespace host {

class Z5Platform {
 public:
  static constexpr const char* kDefaultBatteryFile = "/sys/class/power_supply/battery/capacity";
  // The most of the battery file read; a longer file is not a battery level.
  static constexpr std::size_t kMaxBatteryFileBytes = 64 * 1024;

  static bool IsEditor() { return false; }
  static std::string GetPlatformName() { return "android"; }
  // The engine's name of the running platform ("Android").
  static std::string GetRuntimePlatform();
  // 0 not reachable, 1 through the carrier's data network, 2 through a local network.
  static int GetNetworkStatus();
  // The whole number in the battery file, as a float; on a failure the error
  // "Failed to read battery power : " and the failure's message, and -1.
  static float GetBatteryLevel();
  static void SetBatteryMonitorEnabled(bool enabled) {}
  static std::string GetDeviceId();
  // Logs an error and gives -1: the carrier comes from Z5CallSelfAndroid.GetOperatorType.
  static int GetCarrierType();
  static std::string GetIpAddress();
  // Logs an error and gives "Error".
  static std::string GetNetType();
  static std::string GetIDFA() { return ""; }
  static std::string GetIDFV() { return ""; }
  static std::string GetiOSVersion() { return ""; }
  static bool GetMicState() { return true; }
  static bool Is64Bit() { return s_Is64Bit; }

  static const bool s_Is64Bit;

  // --- Settings (player and tests) ---
  static void SetBatteryFile(std::string path);
  static std::string BatteryFile();
  static void SetNetworkStatus(int status);
  static void SetDeviceId(std::string id);
  // An address to answer instead of the machine's first non-loopback IPv4 address.
  static void SetIpAddress(std::string address);
  // Every setting back to its default.
  static void ResetStatics();
};

}  // namespace host
