#pragma once
// The stand-in of the developer's Java class "com.quillfengame.util.Z5CSReceiver", the
// one the host calls by method name. It answers as a granted phone would:
//   "CheckPermissionByString"(String, String): after the profile's number of frames,
//       sends CalledFromAndroidTwo "onRequestPermissionsResult" to the receiver object
//       (and grants storage when the profile says so);
//   "HideSplash"(): recorded;
//   "Echo"(String): sends the text back through CalledFromAndroid;
//   "Ping"(): sends "pong" back through CalledFromAndroid;
//   "RestartApplication"(): recorded (the Java side would restart the process);
//   every name in the profile's "replies" and "accept" lists, with any arguments.
// Every call is journaled by the registry.

#include <string>

namespace java {

namespace StandInReceiver {
inline constexpr const char* kClassName = "com.quillfengame.util.Z5CSReceiver";
inline constexpr const char* kPermissionAnswer = "onRequestPermissionsResult";

// (Re)defines the class from the current profile (a registry definer).
void Define();

// What the stand-in saw, for tests and the player's log.
int HideSplashCount();
int PermissionRequestCount();
int RestartRequestCount();
void ResetCounts();
}  // namespace StandInReceiver

}  // namespace java
