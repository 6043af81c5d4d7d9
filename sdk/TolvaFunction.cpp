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

// The names of parameters whose values are secrets (lower case). A parameter is secret
// when its decoded name, or one word of it (split at punctuation, between letters and
// digits, and before a capital after a small letter), is on the list, or when the name
// ends with an entry of five letters or more ("authtoken", "jsessionid").
constexpr std::string_view kSecretNames[] = {
    "auth",    "authorization", "code",      "cookie", "credential", "credentials", "jwt",
    "key",     "apikey",        "otp",       "pass",   "passkey",    "passwd",      "password",
    "pin",     "pwd",           "secret",    "session", "sessionid", "sessid",      "sid",
    "sig",     "signature",     "ticket",    "token",
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  c = Lower(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "%74oken" and "to+ken" as "token" and "to ken"; a broken escape stays as it is.
std::string PercentDecoded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i] == '+' ? ' ' : s[i];
    }
  }
  return out;
}

bool IsSecretWord(std::string_view word) {
  for (std::string_view n : kSecretNames)
    if (word == n) return true;
  return false;
}

bool IsSecretName(std::string_view rawName) {
  const std::string name = PercentDecoded(rawName);
  std::string lower;
  for (char c : name) lower += Lower(c);
  if (lower.empty()) return false;
  if (IsSecretWord(lower)) return true;
  for (std::string_view n : kSecretNames)
    if (n.size() >= 5 && lower.ends_with(n)) return true;
  std::string word;
  auto wordEnds = [&] {
    const bool secret = IsSecretWord(word);
    word.clear();
    return secret;
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (!IsAlpha(c) && !IsDigit(c)) {
      if (wordEnds()) return true;
      continue;
    }
    if (!word.empty()) {
      const char prev = name[i - 1];
      const bool camel = c >= 'A' && c <= 'Z' && prev >= 'a' && prev <= 'z';
      if (camel || IsDigit(c) != IsDigit(prev)) {
        if (wordEnds()) return true;
      }
    }
    word += Lower(c);
  }
  return wordEnds();
}

// Parameters "a=1&token=x;b" (separated by '&' or ';') with the secret values as
// "***". A name is read after its last '?' or '/', so a fragment's "/cb?token=x" counts.
std::string RedactParameters(std::string_view params) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(params.find_first_of("&;", start), params.size());
    const std::string_view pair = params.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    std::string_view name = pair.substr(0, eq);
    if (const std::size_t cut = name.find_last_of("?/"); cut != std::string_view::npos) name.remove_prefix(cut + 1);
    if (eq != std::string_view::npos && IsSecretName(name)) {
      out += pair.substr(0, eq + 1);
      out += "***";
    } else {
      out += pair;
    }
    if (end == params.size()) return out;
    out += params[end];
    start = end + 1;
  }
}

// A path with the secret values of its segments' parameters ("/app;jsessionid=x") as
// "***".
std::string RedactPath(std::string_view path) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    const std::size_t semi = segment.find(';');
    if (semi == std::string_view::npos) {
      out += segment;
    } else {
      out += segment.substr(0, semi + 1);
      out += RedactParameters(segment.substr(semi + 1));
    }
    if (end == path.size()) return out;
    out += '/';
    start = end + 1;
  }
}

// The length of the scheme and its ':' at the start of `url` ("https:"), 0 when none.
std::size_t SchemeLength(std::string_view url) {
  if (url.empty() || !IsAlpha(url[0])) return 0;
  for (std::size_t i = 1; i < url.size(); ++i) {
    const char c = url[i];
    if (c == ':') return i + 1;
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

}  // namespace

TolvaFunction::Links& TolvaFunction::links() {
  static Links l;
  static const int resetId = statics::Add([] { l = Links(); });
  static_cast<void>(resetId);
  return l;
}

std::string TolvaFunction::RedactUrl(std::string_view url) {
  // scheme ":" "//" [userinfo "@"] host path ["?" query] ["#" fragment] (RFC 3986); the
  // scheme and the "//" may be missing.
  std::string out;
  std::size_t pos = SchemeLength(url);
  const bool authority = url.substr(pos).starts_with("//");
  if (authority) pos += 2;
  out += url.substr(0, pos);
  // Without "//" a start like "user:pass@host/..." is read as an authority too.
  const std::size_t authStart = authority ? pos : 0;
  const std::size_t authEnd = std::min(url.find_first_of("/?#", authStart), url.size());
  const std::size_t at = url.substr(authStart, authEnd - authStart).rfind('@');
  if (at != std::string_view::npos) {
    out.resize(authStart);
    out += "***";
    pos = authStart + at;  // keeps the '@'
  }
  const std::size_t query = std::min(url.find_first_of("?#", pos), url.size());
  const std::size_t pathStart = std::max(pos, std::min(authEnd, query));
  out += url.substr(pos, pathStart - pos);
  out += RedactPath(url.substr(pathStart, query - pathStart));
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
