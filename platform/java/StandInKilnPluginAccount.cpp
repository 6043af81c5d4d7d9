#include "platform/java/StandInKilnPluginAccount.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "platform/java/Registry.h"

namespace java::StandInKilnPlugin {

namespace {

using K = Kind;

struct AccountState {
  std::mutex mutex;
  std::optional<Account> stored;
  std::optional<Account> current;
  bool fresh = false;
  bool guestMade = false;
  std::vector<std::string> bound;  // platform names, in binding order
  std::optional<std::optional<std::string>> bindListText;
  std::string serviceUrl = "https://tolva.example.com/api";
  std::string dssDownloadUrl = "https://dss.example.com/download";
  std::string lastNewPassword;
  std::map<std::string, std::string> settings;
  int volume = 10;
};

AccountState& account() {
  static AccountState s;
  return s;
}

void Reset() {
  AccountState& s = account();
  std::lock_guard lock(s.mutex);
  s.stored.reset();
  s.current.reset();
  s.fresh = false;
  s.guestMade = false;
  s.bound.clear();
  s.bindListText.reset();
  s.serviceUrl = "https://tolva.example.com/api";
  s.dssDownloadUrl = "https://dss.example.com/download";
  s.lastNewPassword.clear();
  s.settings.clear();
  s.volume = 10;
}

// Logs `a` in; `fresh` when the login made the account. Holds the lock.
void LogIn(AccountState& s, Account a, bool fresh) {
  s.current = a;
  s.stored = std::move(a);
  s.fresh = fresh;
}

// The guest login (one-click, or the login panel's guest button).
Value GuestLogin(const Args&) {
  AccountState& s = account();
  std::lock_guard lock(s.mutex);
  const bool fresh = !s.guestMade;
  s.guestMade = true;
  Account a = s.stored && s.stored->playerId == kGuestPlayerId ? *s.stored : GuestAccount();
  LogIn(s, std::move(a), fresh);
  return {};
}

// The stored account again; without one, the device's guest account.
Value HashLogin(const Args&) {
  AccountState& s = account();
  std::lock_guard lock(s.mutex);
  Account a = s.stored ? *s.stored : GuestAccount();
  s.guestMade = s.guestMade || a.playerId == kGuestPlayerId;
  LogIn(s, std::move(a), false);
  return {};
}

Value PlayerIdLogin(const Args& args) {
  AccountState& s = account();
  std::lock_guard lock(s.mutex);
  Account a;
  a.playerId = args[0].AsString();
  a.password = args[1].AsString();
  a.session = "session-" + a.playerId;
  a.passKey = "passkey-" + a.playerId;
  a.accessToken = "token-" + a.playerId;
  LogIn(s, std::move(a), false);
  return {};
}

// A getter of the logged-in account's field; null before a login. Secret when `secret`.
template <class F>
StaticFn Field(F field, bool secret, bool nullBefore) {
  return [field, secret, nullBefore](const Args&) -> Value {
    AccountState& s = account();
    std::lock_guard lock(s.mutex);
    if (!s.current) return nullBefore ? Value() : Value("");
    Value v(field(*s.current));
    return secret ? Value::Secret(std::move(v)) : v;
  };
}

StaticFn Bind(std::string platform) {
  return [platform = std::move(platform)](const Args&) -> Value {
    AccountState& s = account();
    std::lock_guard lock(s.mutex);
    if (std::find(s.bound.begin(), s.bound.end(), platform) == s.bound.end()) s.bound.push_back(platform);
    return {};
  };
}

StaticFn UnBind(std::string platform) {
  return [platform = std::move(platform)](const Args&) -> Value {
    AccountState& s = account();
    std::lock_guard lock(s.mutex);
    std::erase(s.bound, platform);
    return {};
  };
}

Value BindListText(const Args&) {
  AccountState& s = account();
  std::lock_guard lock(s.mutex);
  if (s.bindListText) return *s.bindListText ? Value(**s.bindListText) : Value();
  std::string out = "{";
  for (const std::string& p : s.bound) {
    if (out.size() > 1) out += ",";
    out += "\"" + p + "\":\"" + (s.current ? s.current->playerId : std::string()) + "\"";
  }
  return Value(out + "}");
}

StaticFn Store(std::string AccountState::*field) {
  return [field](const Args& args) -> Value {
    AccountState& s = account();
    std::lock_guard lock(s.mutex);
    s.*field = args[0].AsString();
    return {};
  };
}

StaticFn Read(std::string AccountState::*field) {
  return [field](const Args&) -> Value {
    AccountState& s = account();
    std::lock_guard lock(s.mutex);
    return Value(s.*field);
  };
}

PluginCall Login(const char* method, Signature sig, StaticFn body) {
  return {kLoginMgr, method, std::move(sig), {}, std::move(body)};
}
PluginCall Tolva(const char* method, Signature sig = {}, Value result = {}, StaticFn body = {}) {
  return {kTolvaPlatform, method, std::move(sig), std::move(result), std::move(body)};
}
PluginCall Quvane(const char* method, Signature sig = {}) { return {kQuvanePlatform, method, std::move(sig), {}, {}}; }

}  // namespace

Account GuestAccount() {
  return {kGuestPlayerId, "Gq7xR2mP", "session-100000001", "passkey-100000001", "token-100000001"};
}

std::optional<Account> StoredAccount() {
  std::lock_guard lock(account().mutex);
  return account().stored;
}

void SetStoredAccount(std::optional<Account> a) {
  std::lock_guard lock(account().mutex);
  if (a && a->playerId == kGuestPlayerId) account().guestMade = true;
  account().stored = std::move(a);
}

std::optional<Account> CurrentAccount() {
  std::lock_guard lock(account().mutex);
  return account().current;
}

bool CurrentIsNew() {
  std::lock_guard lock(account().mutex);
  return account().current && account().fresh;
}

void SetBindPlatformListText(std::optional<std::string> text) {
  std::lock_guard lock(account().mutex);
  account().bindListText = std::move(text);
}

bool IsBound(const std::string& platform) {
  std::lock_guard lock(account().mutex);
  const auto& bound = account().bound;
  return std::find(bound.begin(), bound.end(), platform) != bound.end();
}

std::string ServiceUrl() {
  std::lock_guard lock(account().mutex);
  return account().serviceUrl;
}

std::string LastNewPassword() {
  std::lock_guard lock(account().mutex);
  return account().lastNewPassword;
}

std::vector<PluginCall> AccountCalls() {
  const Signature none{};
  const Signature str{K::String};
  const Signature str2{K::String, K::String};
  const Signature permsFlag{K::Strings, K::Bool};
  return {
      // The login manager (instance methods of its Instance() object).
      Login("GetServiceURL", none, Read(&AccountState::serviceUrl)),
      Login("SetServiceURL", str, Store(&AccountState::serviceUrl)),
      Login("GetDSSDownloadURL", none, Read(&AccountState::dssDownloadUrl)),
      Login("SetDSSDownloadURL", str, Store(&AccountState::dssDownloadUrl)),
      Login("SetDSSUploadURL", str, {}),
      Login("SetImagePersonalUploadURL", str, {}),
      Login("SetImageMessageUploadURL", str, {}),
      Login("ClearInfoForLogin", none,
            [](const Args&) {
              std::lock_guard lock(account().mutex);
              account().stored.reset();
              return Value();
            }),
      Login("ClearTolvaInfoForLogin", none,
            [](const Args&) {
              std::lock_guard lock(account().mutex);
              account().stored.reset();
              account().current.reset();
              account().fresh = false;
              return Value();
            }),
      Login("LoginByOneClick", none, &GuestLogin),
      Login("LoginByOneClickV2", none, &GuestLogin),
      Login("LoginByHashAccountId", none, &HashLogin),
      Login("HasInfoForLogin", none,
            [](const Args&) {
              std::lock_guard lock(account().mutex);
              return Value(account().stored.has_value());
            }),
      Login("LoginByPlayerIDWithPassword", str2, &PlayerIdLogin),
      Login("LoginByFacebook", permsFlag, {}),
      Login("LoginByQuvaneFacebook", permsFlag, {}),
      Login("BindByFacebook", none, Bind("Facebook")),
      Login("BindByFacebook", permsFlag, Bind("Facebook")),
      Login("BindByQuvaneFacebook", none, Bind("QuvaneFacebook")),
      Login("BindByQuvaneFacebook", permsFlag, Bind("QuvaneFacebook")),
      Login("GetPlayerID", none, Field([](const Account& a) { return a.playerId; }, false, false)),
      Login("GetDeviceID", none, [](const Args&) { return Value("stand-in-device-0001"); }),
      Login("GetOneClickPassword", none, Field([](const Account& a) { return a.password; }, true, false)),
      Login("GetLoginSession", none, Field([](const Account& a) { return a.session; }, true, true)),
      Login("GetPassKey", none, Field([](const Account& a) { return a.passKey; }, true, false)),
      Login("GetAccessToken", none, Field([](const Account& a) { return a.accessToken; }, true, false)),
      Login("IsNewAccount", none, [](const Args&) { return Value(CurrentIsNew()); }),
      Login("RequestSetNickname", none, {}),
      Login("CheckRequestSetNickname", str2, {}),
      Login("IsBindAnyPlatform", none,
            [](const Args&) {
              std::lock_guard lock(account().mutex);
              return Value(!account().bound.empty());
            }),
      Login("GetBindPlatformListString", none, &BindListText),
      Login("LoginByGooglePlay", none, {}),
      Login("BindByGooglePlay", none, Bind("GooglePlay")),
      Login("UnBindGooglePlay", none, UnBind("GooglePlay")),
      Login("UnBindFacebook", none, UnBind("Facebook")),

      // The SDK's own platform (static methods).
      Tolva("OpenLoginAccountPanel", none, {}, &GuestLogin),
      Tolva("OpenUserCenterPanel"),
      Tolva("ModifyTolvaPassword", str2, {},
            [](const Args& a) {
              std::lock_guard lock(account().mutex);
              account().lastNewPassword = a[0].AsString();
              if (account().current) account().current->password = a[0].AsString();
              if (account().stored) account().stored->password = a[0].AsString();
              return Value();
            }),
      Tolva("AdditionalTolvaProtocol", {K::Int, K::Strings}),
      Tolva("AdditionalGameProtocol", {K::Int, K::Strings}),
      Tolva("AdditionalApiProtocol", {K::Int, K::Strings}),
      Tolva("UseSystemData", {K::Bool}),
      Tolva("WebBillingTest_SendTradeData"),
      Tolva("OpenPrivacyPanel"),
      Tolva("OpenReadmePanel"),
      Tolva("OpenModifyPasswordPanel"),
      Tolva("OpenLoginPasswordPanel"),
      Tolva("OpenTelephoneVertifyPanel"),
      Tolva("OpenPlatformBindingPanel"),
      Tolva("OpenFanPagePanel"),
      Tolva("OpenNewsPanel"),
      Tolva("OpenFaqPanel"),
      Tolva("OpenURL", {K::String, K::Bool, K::String}),
      Tolva("OpenURLwithFullScreen", {K::String, K::Bool, K::String}),
      Tolva("RecordStart_SyncLock", {K::Int, K::Bool}),
      Tolva("RecordStart_SyncLock", {K::Bool}),
      Tolva("RecordPersonalVoiceStart_SyncLock", {K::String, K::String, K::Int, K::Int, K::Bool}),
      Tolva("RecordPersonalVoiceStart_SyncLock", {K::String, K::String, K::Int, K::Bool}),
      Tolva("RecordStop_SyncLock"),
      Tolva("RecordCancel_SyncLock"),
      Tolva("PlayTemporaryVoice"),
      Tolva("StopTemporaryVoice"),
      Tolva("UploadTemporaryVoice"),
      Tolva("GiveUpTemporaryVoice"),
      Tolva("IsPlayingTemporaryVoice", none, Value(false)),
      Tolva("AdjustVolumeShowUI"),
      Tolva("DownloadAndPlayFile", str),
      Tolva("StopPlayingFile", str),
      Tolva("IsPlayingFile", str, Value(false)),
      Tolva("StopAllPlayingFiles"),
      Tolva("SetEnableMultiVoicePlayer", {K::Bool}),
      Tolva("SetValue_SystemSetting", str2, {},
            [](const Args& a) {
              std::lock_guard lock(account().mutex);
              account().settings[a[0].AsString()] = a[1].AsString();
              return Value();
            }),
      Tolva("GetValue_SystemSetting", str, {},
            [](const Args& a) {
              std::lock_guard lock(account().mutex);
              auto it = account().settings.find(a[0].AsString());
              return it == account().settings.end() ? Value("") : Value(it->second);
            }),
      Tolva("GetMAXVolume", none, Value(15)),
      Tolva("GetVolume", none, {},
            [](const Args&) {
              std::lock_guard lock(account().mutex);
              return Value(account().volume);
            }),
      Tolva("SetVolume", {K::Int}, {},
            [](const Args& a) {
              std::lock_guard lock(account().mutex);
              account().volume = a[0].AsInt();
              return Value();
            }),
      Tolva("SetVoiceVolume", {K::Int}),
      Tolva("UploadPersonalImage", {K::String, K::String, K::String, K::Bytes}),
      Tolva("UploadMessageImage", {K::Bytes, K::Bytes}),
      Tolva("GetEnvironment", none, Value("release")),

      // The publisher-account class (static methods).
      Quvane("OpenDevLoginPanel"),
      Quvane("StartQVWeb", {K::String, K::String, K::String, K::String, K::String, K::String}),
      Quvane("KilnFC_OpenMainFrame"),
      Quvane("KilnFC_OpenWebFrame"),
      Quvane("OpenFirstLoginPanel"),
      Quvane("OpenLoginQVAccountPanel"),
      Quvane("OpenCreateQVAccountPanel"),
      Quvane("OpenModifyQVPasswordPanel"),
      Quvane("OpenForgotWebview"),
      Quvane("OpenGetBackPanel"),
      Quvane("CloseAllPanell"),
      Quvane("StartWebBilling", {K::String, K::String, K::String, K::String}),
      Quvane("StartQVWebExtend", {K::String, K::String, K::String, K::String, K::String, K::String, K::Int}),
      Quvane("DoPurchase", {K::String, K::String, K::String, K::String, K::String}),
  };
}

Scenario AccountScenario() {
  return {
      // The login panel: the player picks the guest login (a new account the first time).
      {kTolvaPlatform, "OpenLoginAccountPanel", {{10, kLoginReply}}},
      {kLoginMgr, "LoginByOneClickV2", {{5, kLoginReply}}},
      {kLoginMgr, "LoginByOneClick", {{5, kLoginReply}}},
      // A returning account: the stored hash account, or a player id and password.
      {kLoginMgr, "LoginByHashAccountId", {{5, kLoginReply}}},
      {kLoginMgr, "LoginByPlayerIDWithPassword", {{5, "1@@@1@@@{0}"}}},
      {kTolvaPlatform, "ModifyTolvaPassword", {{5, "1@@@5"}}},
      {kLoginMgr, "BindByFacebook", {{8, "1@@@4@@@Facebook"}}},
      {kLoginMgr, "UnBindFacebook", {{8, "1@@@21@@@Facebook"}}},
  };
}

void DefineAccount() {
  Reset();
  Registry::Define(kLoginMgr).Secret("LoginByPlayerIDWithPassword", {1});
  Registry::Define(kTolvaPlatform).Secret("ModifyTolvaPassword", {0, 1});
}

}  // namespace java::StandInKilnPlugin
