#pragma once
// The phone-verification platform's result delegates that the script facade
// subscribes, and the phone requests the facade makes, declared apart from the
// platform class so that the facade needs none of its code. TelephoneVerifyPlatform
// keeps these delegates as its own fields and fills telephoneVerifyRequests() when the
// SDK is registered.
//
// The phone results carry no data.

#include <functional>
#include <string>
#include <string_view>

#include "sdk/Delegate.h"

namespace sdk {

struct TelephoneVerifyResults {
  static inline Delegate<> doEventHasBinded{"TelephoneVerifyPlatform.doEventHasBinded"};
  static inline Delegate<> doEventBindSucceeded{"TelephoneVerifyPlatform.doEventBindSucceeded"};
  static inline Delegate<> doEventBindFailed{"TelephoneVerifyPlatform.doEventBindFailed"};
  static inline Delegate<> doEventVerifyCodeTimeout{"TelephoneVerifyPlatform.doEventVerifyCodeTimeout"};
  static inline Delegate<> doEventBindFailLock{"TelephoneVerifyPlatform.doEventBindFailLock"};
};

// What the facade asks of TelephoneVerifyPlatform.Instance(). Without the platform
// (unset entries) the facade's phone operations send nothing and raise no event, and
// the account reads as not bound. Kept across sdk::ResetStatics: it is wiring, like the agent table.
struct TelephoneVerifyRequests {
  std::function<bool(const std::string& telephoneNumber)> checkTelephoneNumberFormat;
  std::function<void(const std::string& telephoneNumber)> startTelephoneBind;
  std::function<void(const std::string& verifyCode)> doTelephoneBind;
  std::function<bool()> isBind;

  // Whether the platform is there to be asked.
  bool present() const { return checkTelephoneNumberFormat && startTelephoneBind; }
};
TelephoneVerifyRequests& telephoneVerifyRequests();

// A phone number as a log line may show it: the first three and the last two
// characters when they are digits or '+', every other character as '*' (all of them
// for a number of 6 characters or fewer); a text of more than 24 characters shows only
// its length ("<40 characters>").
std::string MaskedTelephoneNumber(std::string_view number);

}  // namespace sdk
