#pragma once
// Sign in with Apple results (agent "13"): code "1" carries the outcome as its first
// argument and selects one delegate, called with the whole argument array. The
// requests do nothing on Android and the queries answer fixed values.

#include <string>

#include "sdk/PlatformTable.h"

namespace sdk {

class ApplePlatform : public PlatformSingleton<ApplePlatform> {
 public:
  using dEventProcess = Delegate<MessageArgs>;

  static constexpr const char* APPLE_PLATFORM_MSG_SIWA_RESULT = "1";

  static constexpr int AppleAuthorizationResult_Succeeded = 0;
  static constexpr int AppleAuthorizationResult_password_Succeeded = 1;
  static constexpr int AppleAuthorizationResult_Failed = 2;
  static constexpr int AppleAuthorizationResult_Canceled = 3;

  static inline dEventProcess doAppleEventSIWASucceeded{"ApplePlatform.doAppleEventSIWASucceeded"};
  static inline dEventProcess doAppleEventpasswordSucceeded{"ApplePlatform.doAppleEventpasswordSucceeded"};
  static inline dEventProcess doAppleEventSIWAFailed{"ApplePlatform.doAppleEventSIWAFailed"};
  static inline dEventProcess doAppleEventSIWACanceled{"ApplePlatform.doAppleEventSIWACanceled"};

  ApplePlatform();

  // Outcomes outside 0 to 3, a missing or unreadable one, are ignored without a log line.
  void MsgProcessSIWAResult(const MessageArgs& args) const;

  static void LoginByApple() {}
  static void BindByApple() {}
  static void UnBindByApple() {}
  static bool IsSupportSIWA() { return false; }
  static bool IsBindApple() { return false; }
  static std::string GetAppleUserID() { return ""; }
  static std::string GetAppleDisplayName() { return ""; }

 private:
  MessageProcess siwaResult_;
};

}  // namespace sdk
