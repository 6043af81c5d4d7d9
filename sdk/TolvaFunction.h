#pragma once
// The account functions: the static facade that the script facade, the PC login panel,
// the floating button and the other platform classes call. Most operations forward to
// LoginMgr, the core platform or QuvanePlatform; logins by player id and the password
// changes check their input (FormatChecker) or the login session first, and on a
// failed check log, maybe toast, answer false and send nothing.
//
// The Facebook, Google and mail platforms are reached through Links, which sdk::Register
// fills (LinkPlatforms in sdk/Sdk.cpp, one line per link); an operation whose link is
// unset answers the default value.
//
// Passwords, the one-click password, the login session and the pass key never reach a
// log line; URL log lines show the URL with its credentials redacted (RedactUrl).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/PlatformDefinition.h"
#include "sdk/TolvaAdditionalProtocols.h"

namespace sdk {

class TolvaFunction {
 public:
  // The platforms built beside this class, filled by LinkPlatforms (sdk/Sdk.cpp).
  struct Links {
    std::function<bool()> isBindFacebook;  // FacebookPlatform.IsBindFacebook
    std::function<bool()> isBindGoogle;    // GooglePlatform.IsBindGoogle
    // The mail platform.
    std::function<bool()> isBindEmail;
    std::function<bool(const std::string& mailaccount, const std::string& password)> bindEmailAccount;
    std::function<bool(const std::string& mailaccount, const std::string& password)> createEmailAccount;
    std::function<bool(const std::string& mailaccount, const std::string& password)> loginEmailAccount;
    std::function<bool(const std::string& mailaccount, const std::string& password)> unBindEmailAccount;
    std::function<bool(const std::string& mailaccount)> forgotEmailAccountPassword;
    std::function<std::optional<std::string>()> getMobileMailAccount;  // nullopt: null
    std::function<bool(const std::string& mailaccount)> setMobileMailAccount;
    std::function<bool(const std::string& mailaccount, const std::string& password, const std::string& newpassword)>
        modifyEmailAccountPassword;
    std::function<void()> openLoginPanel, openCreatePanel, openModifyPanel, openForgotPanel;
    // GooglePlatform.RequestQVOrderList (for QuvanePlatform.RequestQVOrderList).
    std::function<void(const std::string& serverID, const std::string& characterID, const std::string& characterName)>
        requestQVOrderList;
  };
  // Made again by sdk::ResetStatics; a test may replace a link.
  static Links& links();

  static constexpr const char* kLoginFirstToast = "請先進行登入";

  static void ClearInfoForLogin();
  static std::string GetPlayerId();
  // The one-click password (a secret).
  static std::string GetPassword();
  // nullopt when there is none.
  static std::optional<std::string> GetLoginSession();
  static std::string GetLoginPasskey();
  // ["<pass key>"].
  static std::string GetJsonLoginPasskey();
  static std::string GetDeviceId();
  static std::string GetServerUrl();
  static bool IsBindAnyPlatform();
  static bool IsNewAccount();
  static nlohmann::ordered_json GetBindPlatformList();
  // Logs "Not Need Get AccountId by Tolva SDK " and answers "".
  static std::string GetAccountId();
  // Logs "Not support: GetArgeement" and answers false.
  static bool GetArgeementStatus();

  static bool HasInfoForLogin();
  static void LoginByHashAccountId();
  static void LoginByOneClickV2();
  static void LoginByOneClick();
  // False, with a warning and no request, when the player id or then the password has
  // the wrong format; else asks for the login and answers true.
  static bool LoginByPlayerIDWithPassword(const std::string& playerid, const std::string& password);
  static void LoginByQVAccount();
  static void LoginBySNSToken(PlatformDefinition platform, const std::string& token);
  // False, with an error and the toast "請先進行登入", without a login session.
  static bool ModifyPassword(const std::string& newpass, const std::string& confirmnewpass);

  static void OpenLoginAccountPanel();
  static void OpenUserCenterPanel();
  static void BindByFacebook();
  static void SetServiceUrl(const std::string& url);
  static std::string GetDSSDownloadURL();
  static void SetDSSDownloadURL(const std::string& url);
  static void SetDSSUploadURL(const std::string& url);
  static void SetImagePersonalUploadURL(const std::string& url);
  static void SetImageMessageUploadURL(const std::string& url);

  static void LoginByFacebook();
  static void LoginByFacebook(bool updateToken);
  static void LoginByFacebook(const std::vector<std::string>& permission);
  static void LoginByFacebook(const std::vector<std::string>& permission, bool updateToken);
  // The token is not used; the token-update flag passed on is false.
  static void LoginByQuvaneFacebook(const std::string& token);
  static void LoginByQuvaneFacebook(const char* token) { LoginByQuvaneFacebook(std::string(token ? token : "")); }
  static void LoginByQuvaneFacebook(bool updateToken);
  static void LoginByQuvaneFacebook(const std::vector<std::string>& permission);
  static void LoginByQuvaneFacebook(const std::vector<std::string>& permission, bool updateToken);
  static void BindByFacebook(const std::vector<std::string>& permission, bool replace);
  // The token is not used.
  static void BindByQuvaneFacebook(const std::string& token);
  static void BindByQuvaneFacebook(const std::vector<std::string>& permission, bool replace);

  static bool IsBindFacebook();
  static bool IsBindEmail();
  static bool IsBindNativePlatform();
  static void LoginByNativePlatform();
  static void BindNativePlatform();
  static void UnBindNativePlatform();
  static void UnBindFacebook();

  // The nickname is not passed on.
  static void RequestSetNickname(const std::string& nickname);
  static void CheckRequestSetNickname(const std::string& nickname);
  static void WebBillingTest_SendTradeData();
  static void UseSystemData(bool enabled);

  static bool BindEmailAccount(const std::string& mailaccount, const std::string& password);
  static bool CreateEmailAccount(const std::string& mailaccount, const std::string& password);
  static bool LoginEmailAccount(const std::string& mailaccount, const std::string& password);
  static bool UnBindEmailAccount(const std::string& mailaccount, const std::string& password);
  static bool ForgotEmailAccountPassword(const std::string& mailaccount);
  static std::optional<std::string> GetMobileMailAccount();
  // False with "Set email account with wrong email format!!" unless IsEmail.
  static bool SetMobileMailAccount(const std::string& mailaccount);
  // Checks the session, the mail account and that the passwords differ (Algorithms).
  static bool ModifyEmailAccountPassword(const std::string& password, const std::string& newpassword);
  static void OpenLoginMailPanel();
  static void OpenCreateMailPanel();
  static void OpenModifyMailPanel();
  static void OpenForgotMailPanel();

  // Registers `action` for `addition_cmd_reply`, then sends the command.
  static void AdditionalTolvaProtocol(eNetCmd_Extended addition_cmd, const std::vector<std::string>& args,
                                      eNetCmd_Extended addition_cmd_reply, ReplyAction action);
  // Send the command; the reply command and action are not registered.
  static void AdditionalGameProtocol(eNetCmd_Extended addition_cmd, const std::vector<std::string>& args,
                                     eNetCmd_Extended addition_cmd_reply, ReplyAction action);
  static void AdditionalApiProtocol(eNetCmd_Extended addition_cmd, const std::vector<std::string>& args,
                                    eNetCmd_Extended addition_cmd_reply, ReplyAction action);

  // The URL for a log line, read by its parts: the user information ("user:pass@", also
  // without a scheme or "//") and the values of query, fragment and path parameters
  // ("&" or ";" between them) whose percent-decoded name is a secret name (token, key,
  // pass, password, session, sid, secret, code, auth, sig, jwt, otp, pin and the like)
  // read "***".
  static std::string RedactUrl(std::string_view url);
};

}  // namespace sdk
