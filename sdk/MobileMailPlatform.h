#pragma once
// E-mail accounts (agent "9"): bind, unbind, create, log in, change and reset the
// password, and the plugin's account panels, as static calls on the plugin's
// "com.quvane.tolva.platform.MobileMailPlatform". A request answering true was passed
// on; its outcome comes later as "1" success or "2" error, each relayed with the
// message's argument array. Every message first logs "DoMessageProcess, " and its code.
//
// Passwords go to the Java side only (the journal prints them as "***"); nothing here
// logs or keeps them.
//
// RegisterLinks() fills the account functions' links (TolvaFunction's mail operations).

#include <optional>
#include <string>

#include "sdk/JavaHandle.h"
#include "sdk/PlatformTable.h"

namespace sdk {

class MobileMailPlatform : public PlatformSingleton<MobileMailPlatform> {
 public:
  using dMsgProcess = Delegate<MessageArgs>;

  static constexpr const char* kJavaClass = "com.quvane.tolva.platform.MobileMailPlatform";

  static constexpr const char* MOBILEMAIL_PLATFORM_MSG_SUCCESS = "1";
  static constexpr const char* MOBILEMAIL_PLATFORM_MSG_ERROR = "2";

  static constexpr const char* LOGIN = "Login";
  static constexpr const char* CREATE_ACCOUNT = "CreateAccount";
  static constexpr const char* MODIFY_PASSWORD = "ModifyPassword";
  static constexpr const char* FORGOT_PASSWORD = "ForgotPassword";

  static constexpr const char* kLoginFirst = "Please Login before Modify email account's password!!";

  static inline dMsgProcess doMobileMailCallbackOnSuccess{"MobileMailPlatform.doMobileMailCallbackOnSuccess"};
  static inline dMsgProcess doMobileMailCallbackOnError{"MobileMailPlatform.doMobileMailCallbackOnError"};

  MobileMailPlatform();

  // Logs "DoMessageProcess, <code>", then runs the code's handler; false without one. A
  // code that is not a short decimal number is not written out (it may be a misparsed
  // argument block): the line names its length instead.
  bool DoMessageProcess(const std::string& msg, const MessageArgs& args);

  // The handlers of "1" and "2" (also reached by MobileMailReplyResolver).
  void MsgProcessSuccess(const MessageArgs& args) const;
  void MsgProcessError(const MessageArgs& args) const;

  static bool IsBindEmail();
  static bool BindEmailAccount(const std::string& account, const std::string& password);
  static bool UnBindEmailAccount(const std::string& account, const std::string& password);
  static bool CreateEmailAccount(const std::string& account, const std::string& password);
  static bool LoginEmailAccount(const std::string& account, const std::string& password);
  // Only with a login session (TolvaFunction::GetLoginSession() present and not ""):
  // otherwise logs the error kLoginFirst, sends nothing and answers false.
  static bool ModifyEmailAccountPassword(const std::string& account, const std::string& password,
                                         const std::string& newpassword);
  static bool ForgotEmailAccountPassword(const std::string& account);
  // nullopt when the Java side answers null.
  static std::optional<std::string> GetMobileMailAccount();
  static bool SetMobileMailAccount(const std::string& mailaccount);
  static std::string GetBindMailUID();
  static void OpenLoginPanel();
  static void OpenCreatePanel();
  static void OpenModifyPanel();
  static void OpenForgotPanel();

  // "DoMessageProcess, <code>" as logged for `code`.
  static std::string MessageLine(const std::string& code);

  // mJc: the Java class, opened on first use and kept.
  static JavaStatics& GetMobileMailClass();

  // Fills the account functions' links (set again after every sdk::ResetStatics).
  // Called by sdk::Register; again is harmless.
  static void RegisterLinks();

 private:
  MessageProcess success_;
  MessageProcess error_;
};

}  // namespace sdk
