#pragma once
// Additional server commands sent through the SDK's own platform, and the registry of
// actions for their replies. A reply comes back as the core platform's code "9" with a
// JSON text {"reply": n, ...} as its first argument; ReplyDispatcher(n, args) calls the
// action registered for the reply command with the whole argument array.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/OrderedMap.h"
#include "sdk/MessageArgs.h"

namespace sdk {

// Each request has a reply value.
enum class eNetCmd_Extended : int {
  RequestSettings = 11,
  RequestSettings_reply = 12,
  BillingActionV2 = 67,
  BillingActionV2_reply = 68,
  RequestPlayerBindSnsData = 73,
  RequestPlayerBindSnsData_reply = 74,
  RequestMobileMailAccount = 80,
  RequestMobileMailAccountbySns = 81,
  LoginByMobileMailAccount = 82,
  ForgotMobileMailAccount = 83,
  ModifyMobileMailAccountPassword = 84,
  QVWEB_BILLING_GETTOKEN = 86,
  QVWEB_BILLING_GETTOKEN_REPLY = 87,
  RequestTelephoneVerifyStatus = 88,
  RequestTelephoneVerifyStatus_reply = 89,
  RequestTelephoneBindAction = 90,
  RequestTelephoneBindAction_reply = 91,
  RequestTelephonePassAction = 92,
  RequestTelephonePassAction_reply = 93,
  RequestUploadSessionKey = 94,
  RequestUploadSessionKey_reply = 95,
  RequestPlayerInfos = 98,
  RequestPlayerInfos_reply = 99,
  HostInfoAction = 103,
  HostInfoAction_reply = 104,
  SteamAction = 105,
  SteamAction_reply = 106,
  DmmAction = 300,
  DmmAction_reply = 301,
  RequestMobileMailAccount_reply = 801,
  RequestMobileMailAccountbySns_reply = 811,
  LoginByMobileMailAccount_reply = 821,
  ForgotMobileMailAccount_reply = 831,
  ModifyMobileMailAccountPassword_reply = 841,
};

// The command's name ("BillingActionV2_reply"); nullopt for a number that is none.
std::optional<const char*> NameOf(int cmd);
// A value outside the enumeration reads as its number.
inline std::string NameOf(eNetCmd_Extended cmd) {
  const int n = static_cast<int>(cmd);
  if (std::optional<const char*> name = NameOf(n)) return *name;
  return std::to_string(n);
}
// Whether `cmd` is a value of eNetCmd_Extended.
inline bool IsDefined(int cmd) { return NameOf(cmd).has_value(); }

// An action on a reply's argument array. Copies are the same action; two actions made
// separately are different, whatever they do. Its text form names it in the registry's
// log lines.
class ReplyAction {
 public:
  using Fn = std::function<void(const MessageArgs& args)>;

  ReplyAction() = default;
  // `name` is the text form; empty gives "Action#<n>".
  ReplyAction(Fn fn, std::string name = {});

  explicit operator bool() const { return fn_ && *fn_; }
  void operator()(const MessageArgs& args) const {
    if (*this) (*fn_)(args);
  }
  const std::string& ToString() const { return name_; }

  friend bool operator==(const ReplyAction& a, const ReplyAction& b) { return a.fn_ == b.fn_; }

 private:
  std::shared_ptr<const Fn> fn_;
  std::string name_;
};

class TolvaAdditionalProtocols {
 public:
  // Stores `action` for `cmd`: "Added new command ..." when new, "command ... override
  // action from ... to ..." when it replaces another action, nothing when it is the
  // same action again.
  static void OnReplyRegister(eNetCmd_Extended cmd, ReplyAction action);
  // Calls the action of `cmd_reply` with `args`; undefined and unregistered replies
  // are logged as errors (but RequestSettings_reply and RequestPlayerBindSnsData_reply
  // are dropped silently).
  static void ReplyDispatcher(int cmd_reply, const MessageArgs& args);

  // The action registered for `cmd`, or an empty one.
  static ReplyAction Registered(eNetCmd_Extended cmd);

 private:
  static core::OrderedMap<eNetCmd_Extended, ReplyAction>& replyAction();
};

}  // namespace sdk
