#pragma once
// The stand-in phone's profile: how the stand-in Java classes answer. The default is a
// granted, online phone; a JSON file (the player's --device FILE) changes the answers:
//
//   {"storageGranted": false,          both storage permissions (0 granted, -1 denied)
//    "writeGranted": true,             or each one alone
//    "readGranted": false,
//    "permissionAnswerFrames": 30,     frames before "onRequestPermissionsResult" is sent
//    "grantOnAnswer": true,            the request grants both permissions
//    "receiverObject": "AndroidReceiver",   the engine object the Java side sends to
//    "replies": {"GetChannel": "channel:google"},  static calls answered through
//                                      CalledFromAndroid with that text
//    "accept": ["OpenUrl"],            more static method names accepted silently
//    "galleryPermission": "Denied",    the gallery's permission answer: "Granted" (the
//                                      default), "Denied" or "ShouldAsk"
//    "galleryPick": "cat.png"}         the file of the gallery folder the user picks;
//                                      "" cancels; absent: the first image that fits
//
// The activity class gets the permission checks: static "CheckPermission"(String) and
// instance "checkSelfPermission"(String), each 0 when granted and -1 when denied; and
// "runOnUiThread"(Runnable), which runs the runnable's "run" later on the Android
// interface thread (StandInThreads' "main").

#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace java {

struct DeviceProfile {
  bool writeGranted = true;
  bool readGranted = true;
  int permissionAnswerFrames = 2;
  bool grantOnAnswer = true;
  std::string receiverObject = "AndroidReceiver";
  std::map<std::string, std::string> replies;
  std::vector<std::string> accept;
  // The "device" object: facts of the device class (StandInCallMethod::ParseFacts);
  // empty when the file has none.
  std::string deviceFacts;
  // The device-gallery plugin's answers (platform/gallery).
  std::string galleryPermission = "Granted";
  std::optional<std::string> galleryPick;
};

// A device file that cannot be read or holds a bad value; the message names the file
// and the key or byte position at fault.
class DeviceProfileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace StandInDevice {
// Registers the stand-in classes (the activity's permission checks and runOnUiThread,
// the developer's receiver class, the push wrapper of StandInPush and the media scanner
// of StandInMedia) as registry definers, so they come back after every
// Registry::Reset. Once.
void Install();

DeviceProfile Profile();
void SetProfile(DeviceProfile profile);
// Reads a profile from a JSON text or file (at most kMaxProfileBytes); unknown keys,
// wrong kinds and malformed JSON are errors.
inline constexpr std::size_t kMaxProfileBytes = 1u << 20;
DeviceProfile ParseProfile(const std::string& text, const std::string& source);
DeviceProfile LoadProfile(const std::string& path);
// The default profile again.
void ResetProfile();

// The platform's answer for one permission: 0 granted, -1 denied.
int PermissionState(const std::string& permission);
void SetStorageGranted(bool write, bool read);
}  // namespace StandInDevice

}  // namespace java
