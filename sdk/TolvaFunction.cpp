#include "sdk/TolvaFunction.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/engine/Log.h"
#include "sdk/FormatChecker.h"
#include "sdk/LoginMgr.h"
#include "sdk/QuvanePlatform.h"
#include "sdk/Statics.h"
#include "sdk/TolvaPlatform.h"
#include "sdk/TolvaTools.h"

namespace sdk {

namespace {

template <class R, class F, class... A>
R CallLink(const F& fn, A&&... args) {
  if (!fn) {
    if constexpr (std::is_void_v<R>) return;
    else return R{};
  }
  return fn(std::forward<A>(args)...);
}

bool HasSession() {
  std::optional<std::string> session = TolvaFunction::GetLoginSession();
  return session && !session->empty();
}

bool IsCredentialName(std::string_view name) {
  static constexpr std::array<std::string_view, 10> kWords = {"token", "key",  "pass", "pwd", "session",
                                                               "secret", "code", "auth", "sig", "ticket"};
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::any_of(kWords.begin(), kWords.end(),
                     [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

// "a=1&token=x" with the credential values as "***".
std::string RedactParameters(std::string_view params) {
  std::string out;
  std::size_t start = 0;
  while (start <= params.size()) {
    std::size_t end = params.find('&', start);
    if (end == std::string_view::npos) end = params.size();
    std::string_view pair = params.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    if (eq != std::string_view::npos && IsCredentialName(pair.substr(0, eq))) {
      out += pair.substr(0, eq + 1);
      out += "***";
    } else {
      out += pair;
    }
    if (end == params.size()) break;
    out += '&';
    start = end + 1;
  }
  return out;
}

}  // namespace

TolvaFunction::Links& TolvaFunction::links() {
  static Links l;
  static const int resetId = statics::Add([] { l = Links(); });
  static_cast<void>(resetId);
  return l;
}

std::string TolvaFunction::RedactUrl(std::string_view url) {
  std::string out;
  std::size_t pos = 0;
  const std::size_t scheme = url.find("://");
  if (scheme != std::string_view::npos && url.find_first_of("/?#") > scheme) {
    pos = scheme + 3;
    const std::size_t authorityEnd = std::min(url.find_first_of("/?#", pos), url.size());
    const std::size_t at = url.substr(pos, authorityEnd - pos).rfind('@');
    out += url.substr(0, pos);
    if (at != std::string_view::npos) {
      out += "***";
      pos += at;  // keeps the '@'
    }
  }
  const std::size_t query = url.find_first_of("?#", pos);
  out += url.substr(pos, query == std::string_view::npos ? std::string_view::npos : query - pos);
  if (query == std::string_view::npos) return out;
  // The query, then the fragment, each with its parameters redacted.
  std::size_t p = query;
  while (p < url.size()) {
    const char mark = url[p];
    std::size_t next = mark == '?' ? url.find('#', p + 1) : std::string_view::npos;
    if (next == std::string_view::npos) next = url.size();
    out += mark;
    out += RedactParameters(url.substr(p + 1, next - p - 1));
    p = next;
  }
  return out;
}

// --- Login information ---

void TolvaFunction::ClearInfoForLogin() { LoginMgr::ClearTolvaInfoForLogin(); }
std::string TolvaFunction::GetPlayerId() { return LoginMgr::GetPlayerID(); }
std::string TolvaFunction::GetPassword() { return LoginMgr::GetOneClickPassword(); }
std::optional<std::string> TolvaFunction::GetLoginSession() { return LoginMgr::GetLoginSession(); }
std::string TolvaFunction::GetLoginPasskey() { return LoginMgr::GetPassKey(); }
std::string TolvaFunction::GetJsonLoginPasskey() {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  list.push_back(LoginMgr::GetPassKey());
  return list.dump();
}
std::string TolvaFunction::GetDeviceId() { return LoginMgr::GetDeviceID(); }
std::string TolvaFunction::GetServerUrl() { return LoginMgr::GetServiceURL(); }
bool TolvaFunction::IsBindAnyPlatform() { return LoginMgr::IsBindAnyPlatform(); }
bool TolvaFunction::IsNewAccount() { return LoginMgr::IsNewAccount(); }
nlohmann::ordered_json TolvaFunction::GetBindPlatformList() { return LoginMgr::GetBindPlatformList(); }

std::string TolvaFunction::GetAccountId() {
  engine::Debug::LogError("Not Need Get AccountId by Tolva SDK ");
  return "";
}

bool TolvaFunction::GetArgeementStatus() {
  engine::Debug::LogWarning("Not support: GetArgeement");
  return false;
}

// --- Logins ---

bool TolvaFunction::HasInfoForLogin() { return LoginMgr::HasInfoForLogin(); }
void TolvaFunction::LoginByHashAccountId() { LoginMgr::LoginByHashAccountId(); }
void TolvaFunction::LoginByOneClickV2() { LoginMgr::LoginByOneClickV2(); }
void TolvaFunction::LoginByOneClick() { LoginMgr::LoginByOneClick(); }

bool TolvaFunction::LoginByPlayerIDWithPassword(const std::string& playerid, const std::string& password) {
  if (!FormatChecker::IsPlayerId(playerid)) {
    engine::Debug::LogWarning("LoginByPlayerIDWithPassword with wrong playerId format!!");
    return false;
  }
  if (!FormatChecker::IsPassword(password)) {
    engine::Debug::LogWarning("LoginByPlayerIDWithPassword with wrong password format!!");
    return false;
  }
  LoginMgr::LoginByPlayerIDWithPassword(playerid, password);
  return true;
}

void TolvaFunction::LoginByQVAccount() { QuvanePlatform::OpenDevLoginPanel(); }

void TolvaFunction::LoginBySNSToken(PlatformDefinition /*platform*/, const std::string& /*token*/) {
  engine::Debug::LogError("Not support");
}

bool TolvaFunction::ModifyPassword(const std::string& newpass, const std::string& confirmnewpass) {
  if (HasSession()) {
    TolvaPlatform::ModifyPassword(newpass, confirmnewpass);
    return true;
  }
  engine::Debug::LogError("Please Login before Modify password!!");
  TolvaTools::SafeToast(kLoginFirstToast);
  return false;
}

// --- Panels, bindings and URLs ---

void TolvaFunction::OpenLoginAccountPanel() { TolvaPlatform::OpenLoginAccountPanel(); }
void TolvaFunction::OpenUserCenterPanel() { TolvaPlatform::OpenUserCenterPanel(); }
void TolvaFunction::BindByFacebook() { LoginMgr::BindByFacebook(); }

void TolvaFunction::SetServiceUrl(const std::string& url) {
  engine::Debug::Log("[Override Tolva ServiceURL] url => " + RedactUrl(url));
  LoginMgr::SetServiceURL(url);
}
std::string TolvaFunction::GetDSSDownloadURL() { return LoginMgr::GetDSSDownloadURL(); }
void TolvaFunction::SetDSSDownloadURL(const std::string& url) {
  engine::Debug::Log("[Override DSS DownloadURL] url => " + RedactUrl(url));
  LoginMgr::SetDSSDownloadURL(url);
}
void TolvaFunction::SetDSSUploadURL(const std::string& url) {
  engine::Debug::Log("[Override DSS UploadURL] url => " + RedactUrl(url));
  LoginMgr::SetDSSUploadURL(url);
}
void TolvaFunction::SetImagePersonalUploadURL(const std::string& url) { LoginMgr::SetImagePersonalUploadURL(url); }
void TolvaFunction::SetImageMessageUploadURL(const std::string& url) { LoginMgr::SetImageMessageUploadURL(url); }

void TolvaFunction::LoginByFacebook() { LoginMgr::LoginByFacebook(); }
void TolvaFunction::LoginByFacebook(bool updateToken) { LoginMgr::LoginByFacebook(updateToken); }
void TolvaFunction::LoginByFacebook(const std::vector<std::string>& permission) {
  LoginMgr::LoginByFacebook(permission, false);
}
void TolvaFunction::LoginByFacebook(const std::vector<std::string>& permission, bool updateToken) {
  LoginMgr::LoginByFacebook(permission, updateToken);
}
void TolvaFunction::LoginByQuvaneFacebook(const std::string& /*token*/) { LoginMgr::LoginByQuvaneFacebook(); }
void TolvaFunction::LoginByQuvaneFacebook(bool /*updateToken*/) { LoginMgr::LoginByQuvaneFacebook(false); }
void TolvaFunction::LoginByQuvaneFacebook(const std::vector<std::string>& permission) {
  LoginMgr::LoginByQuvaneFacebook(permission, false);
}
void TolvaFunction::LoginByQuvaneFacebook(const std::vector<std::string>& permission, bool /*updateToken*/) {
  LoginMgr::LoginByQuvaneFacebook(permission, false);
}
void TolvaFunction::BindByFacebook(const std::vector<std::string>& permission, bool replace) {
  LoginMgr::BindByFacebook(permission, replace);
}
void TolvaFunction::BindByQuvaneFacebook(const std::string& /*token*/) { LoginMgr::BindByQuvaneFacebook(); }
void TolvaFunction::BindByQuvaneFacebook(const std::vector<std::string>& permission, bool replace) {
  LoginMgr::BindByQuvaneFacebook(permission, replace);
}

bool TolvaFunction::IsBindFacebook() { return CallLink<bool>(links().isBindFacebook); }
bool TolvaFunction::IsBindEmail() { return CallLink<bool>(links().isBindEmail); }
bool TolvaFunction::IsBindNativePlatform() { return CallLink<bool>(links().isBindGoogle); }
void TolvaFunction::LoginByNativePlatform() { LoginMgr::LoginByGooglePlay(); }
void TolvaFunction::BindNativePlatform() { LoginMgr::BindByGooglePlay(); }
void TolvaFunction::UnBindNativePlatform() { LoginMgr::UnBindGooglePlay(); }
void TolvaFunction::UnBindFacebook() { LoginMgr::UnBindFacebook(); }

void TolvaFunction::RequestSetNickname(const std::string& /*nickname*/) { LoginMgr::RequestSetNickname(); }
void TolvaFunction::CheckRequestSetNickname(const std::string& nickname) {
  LoginMgr::CheckRequestSetNickname(LoginMgr::GetPlayerID(), nickname);
}
void TolvaFunction::WebBillingTest_SendTradeData() { TolvaPlatform::WebBillingTest_SendTradeData(); }
void TolvaFunction::UseSystemData(bool enabled) { TolvaPlatform::UseSystemData(enabled); }

// --- Mail accounts ---

bool TolvaFunction::BindEmailAccount(const std::string& mailaccount, const std::string& password) {
  return CallLink<bool>(links().bindEmailAccount, mailaccount, password);
}
bool TolvaFunction::CreateEmailAccount(const std::string& mailaccount, const std::string& password) {
  return CallLink<bool>(links().createEmailAccount, mailaccount, password);
}
bool TolvaFunction::LoginEmailAccount(const std::string& mailaccount, const std::string& password) {
  return CallLink<bool>(links().loginEmailAccount, mailaccount, password);
}
bool TolvaFunction::UnBindEmailAccount(const std::string& mailaccount, const std::string& password) {
  return CallLink<bool>(links().unBindEmailAccount, mailaccount, password);
}
bool TolvaFunction::ForgotEmailAccountPassword(const std::string& mailaccount) {
  return CallLink<bool>(links().forgotEmailAccountPassword, mailaccount);
}
std::optional<std::string> TolvaFunction::GetMobileMailAccount() {
  return CallLink<std::optional<std::string>>(links().getMobileMailAccount);
}

bool TolvaFunction::SetMobileMailAccount(const std::string& mailaccount) {
  if (!FormatChecker::IsEmail(mailaccount)) {
    engine::Debug::LogWarning("Set email account with wrong email format!!");
    return false;
  }
  return CallLink<bool>(links().setMobileMailAccount, mailaccount);
}

bool TolvaFunction::ModifyEmailAccountPassword(const std::string& password, const std::string& newpassword) {
  if (!HasSession()) {
    engine::Debug::LogError("Please Login before Modify email account's password!!");
    TolvaTools::SafeToast(kLoginFirstToast);
    return false;
  }
  std::optional<std::string> account = GetMobileMailAccount();
  if (!account || !FormatChecker::IsEmail(*account) || !IsBindEmail()) {
    static constexpr const char* kNotMail = "Current account is not email account!!";
    engine::Debug::LogError(kNotMail);
    TolvaTools::SafeToast(kNotMail);
    return false;
  }
  if (password == newpassword) {
    engine::Debug::LogError("password count not equals new password!!");
    return false;
  }
  return CallLink<bool>(links().modifyEmailAccountPassword, *account, password, newpassword);
}

void TolvaFunction::OpenLoginMailPanel() { CallLink<void>(links().openLoginPanel); }
void TolvaFunction::OpenCreateMailPanel() { CallLink<void>(links().openCreatePanel); }
void TolvaFunction::OpenModifyMailPanel() { CallLink<void>(links().openModifyPanel); }
void TolvaFunction::OpenForgotMailPanel() { CallLink<void>(links().openForgotPanel); }

// --- Additional protocols ---

void TolvaFunction::AdditionalTolvaProtocol(eNetCmd_Extended addition_cmd, const std::vector<std::string>& args,
                                            eNetCmd_Extended addition_cmd_reply, ReplyAction action) {
  TolvaAdditionalProtocols::OnReplyRegister(addition_cmd_reply, std::move(action));
  TolvaPlatform::Instance().AdditionalTolvaProtocol(static_cast<int>(addition_cmd), args);
}
void TolvaFunction::AdditionalGameProtocol(eNetCmd_Extended addition_cmd, const std::vector<std::string>& args,
                                           eNetCmd_Extended /*addition_cmd_reply*/, ReplyAction /*action*/) {
  TolvaPlatform::Instance().AdditionalGameProtocol(static_cast<int>(addition_cmd), args);
}
void TolvaFunction::AdditionalApiProtocol(eNetCmd_Extended addition_cmd, const std::vector<std::string>& args,
                                          eNetCmd_Extended /*addition_cmd_reply*/, ReplyAction /*action*/) {
  TolvaPlatform::Instance().AdditionalApiProtocol(static_cast<int>(addition_cmd), args);
}

}  // namespace sdk
