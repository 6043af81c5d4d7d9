#pragma once
// Phone verification (agent "7"): binds a phone number to the player's account with a
// verification code. Requests are instance calls on one Java object, made with the
// no-argument constructor of "com.quvane.tolva.platform.TelephoneVerifyPlatform" on
// first use. The platform checks the number's form itself and keeps the verification
// state with its deadlines, so it decides whether a request may go to the plugin.
//
// Times are whole seconds of the engine's real-time clock (Time::realtimeSinceStartup
// truncated toward zero); a deadline is that clock plus the seconds of a status
// message, a remaining time the deadline minus the clock. Only status messages set
// deadlines. Deadlines and counts from the plugin saturate at the int range instead
// of overflowing.
//
// Codes: "1" status (six integers: bound flag, lock, code and pass seconds, fail count,
// fail history), "2" bind result, "3" pass result, "4" send-code result. A missing or
// non-integer argument ends the message without effect.
//
// Secrets: the verification code goes only to the Java side (the journal prints it as
// "***"); the phone number reaches a log line only masked (MaskedTelephoneNumber).
//
// Five slots are the ones the script facade subscribes (sdk/PhoneDelegates.h);
// RegisterLinks() fills the facade's requests.

#include <cstdint>
#include <string>

#include "sdk/JavaHandle.h"
#include "sdk/PhoneDelegates.h"
#include "sdk/PlatformTable.h"

namespace sdk {

class TelephoneVerifyPlatform : public PlatformSingleton<TelephoneVerifyPlatform> {
 public:
  // The slots take no argument.
  using dEventProcess = Delegate<>;

  static constexpr const char* kJavaClass = "com.quvane.tolva.platform.TelephoneVerifyPlatform";

  static constexpr int MAX_FAIL_COUNT = 3;
  static constexpr int STATUS_BIND_SUCCESS = 1;
  static constexpr int STATUS_BIND_FAIL = 0;
  static constexpr int STATUS_REQUEST_VERIFY_CODE_SUCCESS = 0;
  static constexpr int STATUS_REQUEST_VERIFY_CODE_FAIL = 1;
  static constexpr int STATUS_TELEPHONE_NUMBER_REPEAT = 2;
  static constexpr int Action_RequestVerifyCode = 1;
  static constexpr int Action_DoVerify = 2;

  static constexpr const char* TELEPHONE_VERIFY_PLATFORM_SEND_STATUS_MSG = "1";
  static constexpr const char* TELEPHONE_VERIFY_PLATFORM_BIND_RESULT_MSG = "2";
  static constexpr const char* TELEPHONE_VERIFY_PLATFORM_REQUEST_PASS_RESLULT_MSG = "3";
  static constexpr const char* TELEPHONE_VERIFY_PLATFORM_SEND_VERIFY_CODE_RESULT_MSG = "4";

  // In declaration order; the first, second, third, fifth and sixth are the facade's.
  static inline dEventProcess& doEventHasBinded = TelephoneVerifyResults::doEventHasBinded;
  static inline dEventProcess& doEventBindSucceeded = TelephoneVerifyResults::doEventBindSucceeded;
  static inline dEventProcess& doEventBindFailed = TelephoneVerifyResults::doEventBindFailed;
  static inline dEventProcess doEventTelephoneNumberRepeat{"TelephoneVerifyPlatform.doEventTelephoneNumberRepeat"};
  static inline dEventProcess& doEventVerifyCodeTimeout = TelephoneVerifyResults::doEventVerifyCodeTimeout;
  static inline dEventProcess& doEventBindFailLock = TelephoneVerifyResults::doEventBindFailLock;
  static inline dEventProcess doEventRequestPassSucceeded{"TelephoneVerifyPlatform.doEventRequestPassSucceeded"};
  static inline dEventProcess doEventRequestPassFailed{"TelephoneVerifyPlatform.doEventRequestPassFailed"};
  static inline dEventProcess doEventVerifyCodeReady{"TelephoneVerifyPlatform.doEventVerifyCodeReady"};

  TelephoneVerifyPlatform();

  // --- The number ---
  // Begins with "09" and has 10 characters, "+852" or "+853" and 12, "+886" or "+82"
  // and 13 (UTF-16 code units, the prefix included). No other character is examined.
  bool CheckTelephoneNumberFormat(const std::string& telephoneNumber) const;
  // A number beginning "+88609": every "+88609" becomes "+8869". Otherwise unchanged.
  std::string FixTaiwanTelephoneNumber(const std::string& telephoneNumber) const;
  // A number beginning "+8201": every "+8201" becomes "+821". Otherwise unchanged.
  std::string FixKoreanTelephoneNumber(const std::string& telephoneNumber) const;

  // --- Binding ---
  // The Taiwan fix, the format check (logs "telephone number(<masked>) format error"),
  // then doEventHasBinded when bound, doEventBindFailLock when locked, nothing while a
  // code is valid; otherwise Java "StartTelephoneBind" with the fixed number.
  void StartTelephoneBind(const std::string& telephoneNumber);
  // doEventVerifyCodeTimeout when no code is valid (a waiting code counts one
  // failure); otherwise Java "DoTelephoneBind" with the code.
  void DoTelephoneBind(const std::string& verifyCode);
  // The remaining code time, or 0 once it has run out; running out with a code waiting
  // clears the wait and counts one failure.
  int GetVerifyCodeExpiryTime();

  // --- Status and verification pass ---
  void GetTelephoneVerifyStatus();
  void RequestTelephoneVerifyPass();
  void DoTelephoneVerifyPass(const std::string& verifyCode);

  // --- State ---
  int GetBindFailTime() const;  // remaining, never below 0
  int GetPassTime() const;      // remaining, never below 0
  bool IsBind() const { return _isBind; }
  int GetBindFailCount() const { return _bindFailCount; }
  int GetBindFailHistory() const { return _bindFailHistory; }
  bool IsWaitToVerify() const { return _isWaitToVerify; }
  bool IsWaitingStatus() const { return _isWaitingStatus; }

  // The clock: whole seconds since the application started.
  static int Now();

  // mJo: the Java object, made on first use by each platform object (outside Android
  // it stays absent and the requests change nothing).
  JavaObjectHandle& GetTelephoneVerifyObject();

  // Fills the facade's requests (kept across sdk::ResetStatics). Called by
  // sdk::Register; again is harmless.
  static void RegisterLinks();

 private:
  void MsgProcessSendTelephoneVerifyStatus(const MessageArgs& args);
  void SetWaitToVerify(bool waiting) { _isWaitToVerify = waiting; }
  void CountFailure();
  static int Remaining(int end);

  bool _isBind = false;
  int _bindFailTime = 0;
  int _verifyCodeExpiryTime = 0;
  int _passTime = 0;
  int _bindFailCount = 0;
  int _bindFailHistory = 0;
  bool _isWaitToVerify = false;
  bool _isWaitingStatus = false;
  bool mLookedUp = false;
};

}  // namespace sdk
