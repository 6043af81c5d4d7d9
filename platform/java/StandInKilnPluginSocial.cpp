// The social and account-service side of the plugin stand-in: Facebook, Twitter,
// Instagram, e-mail accounts and phone verification.

#include "platform/java/StandInKilnPluginSocial.h"

#include <mutex>
#include <utility>

#include "platform/java/Registry.h"
#include "platform/java/StandInKilnPluginAccount.h"

namespace java {

namespace StandInKilnPlugin {

namespace {

using K = Kind;

// The mail account and the phone code the plugin was given.
struct ServiceState {
  std::mutex mutex;
  std::string account;
  bool bound = false;
  std::string verifyCode;
};

ServiceState& services() {
  static ServiceState s;
  return s;
}

// Keeps the call's account (argument 0); `bound` when set.
StaticFn KeepAccount(std::optional<bool> bound) {
  return [bound](const Args& a) -> Value {
    std::lock_guard lock(services().mutex);
    services().account = a[0].AsString();
    if (bound) services().bound = *bound;
    return {};
  };
}

bool FacebookBound() { return IsBound("Facebook"); }

PluginCall Facebook(const char* method, Signature sig = {}, Value result = {}, StaticFn body = {}) {
  return {kFacebookPlatform, method, std::move(sig), std::move(result), std::move(body)};
}
PluginCall Mail(const char* method, Signature sig = {}, Value result = {}, StaticFn body = {}) {
  return {kMobileMailPlatform, method, std::move(sig), std::move(result), std::move(body)};
}
PluginCall Phone(const char* method, Signature sig = {}, StaticFn body = {}) {
  return {kTelephoneVerifyPlatform, method, std::move(sig), {}, std::move(body)};
}

Value KeepVerifyCode(const Args& a) {
  std::lock_guard lock(services().mutex);
  services().verifyCode = a[0].AsString();
  return {};
}

// "7@@@1@@@bound###lock###code###pass###fails###history"
std::string Status(int bound, int codeSeconds, int passSeconds) {
  return "7@@@1@@@" + std::to_string(bound) + "###0###" + std::to_string(codeSeconds) + "###" +
         std::to_string(passSeconds) + "###0###0";
}

}  // namespace

std::string MailAccount() {
  std::lock_guard lock(services().mutex);
  return services().account;
}

bool MailBound() {
  std::lock_guard lock(services().mutex);
  return services().bound;
}

std::string LastVerifyCode() {
  std::lock_guard lock(services().mutex);
  return services().verifyCode;
}

const std::vector<PluginCall>& SocialCalls() {
  static const std::vector<PluginCall> calls = [] {
    const Signature none{};
    const Signature str{K::String};
    const Signature str2{K::String, K::String};
    const Signature str3{K::String, K::String, K::String};
    return std::vector<PluginCall>{
        // Facebook (static): signed in to Facebook once the account is bound through it.
        Facebook("SharePhoto", {K::Bytes}),
        Facebook("SetGameFacebookAppId", str),
        Facebook("SetGameFacebookAppName", str),
        Facebook("IsBindFacebook", none, {}, [](const Args&) { return Value(FacebookBound()); }),
        Facebook("GetGameFBUserID", none, {},
                 [](const Args&) { return Value(FacebookBound() ? kGameFacebookUserId : ""); }),
        Facebook("LogOut"),
        Facebook("GameRequest", str),
        Facebook("ShareLink", str),
        Facebook("RequestFriendList"),
        Facebook("GetFriendList", none, Value(StringArray{kFriendUserId})),
        Facebook("GetFriendName", str, {},
                 [](const Args& a) { return Value(a[0].AsString() == kFriendUserId ? kFriendName : ""); }),
        Facebook("SendGameRequest", {K::String, K::String, K::Bool}),
        Facebook("GetGameRequestList"),
        Facebook("DeleteGameRequest", str),
        Facebook("GetFacebookDisplayName", none, {},
                 [](const Args&) { return Value(FacebookBound() ? kFacebookDisplayName : ""); }),
        Facebook("GetFacebookPhotoUri", none, Value("")),
        Facebook("GetFacebookUID", none, {},
                 [](const Args&) { return Value(FacebookBound() ? kFacebookUserId : ""); }),
        Facebook("GetBindFacebookUID", none, {},
                 [](const Args&) { return Value(FacebookBound() ? kFacebookUserId : ""); }),
        Facebook("LogEvent", str3),
        // Twitter and Instagram (static).
        {kTwitterPlatform, "LogOut", none, {}, {}},
        {kTwitterPlatform, "Compose", str2, {}, {}},
        {kInstagramPlatform, "SharePhoto", str, {}, {}},
        // E-mail accounts (static).
        Mail("IsBindEmail", none, {}, [](const Args&) { return Value(MailBound()); }),
        Mail("BindEmailAccount", str2, {}, KeepAccount(true)),
        Mail("UnBindEmailAccount", str2, {}, KeepAccount(false)),
        Mail("CreateEmailAccount", str2, {}, KeepAccount(std::nullopt)),
        Mail("LoginEmailAccount", str2, {}, KeepAccount(std::nullopt)),
        Mail("ModifyEmailAccountPassword", str3),
        Mail("ForgotEmailAccountPassword", str),
        Mail("GetMobileMailAccount", none, {},
             [](const Args&) {
               const std::string a = MailAccount();
               return a.empty() ? Value() : Value(a);
             }),
        Mail("SetMobileMailAccount", str, {},
             [](const Args& a) {
               KeepAccount(std::nullopt)(a);
               return Value(a[0].AsString());
             }),
        Mail("GetBindMailUID", none, {},
             [](const Args&) { return Value(MailBound() ? "mail-500000001" : ""); }),
        Mail("OpenLoginPanel"),
        Mail("OpenCreatePanel"),
        Mail("OpenModifyPanel"),
        Mail("OpenForgotPanel"),
        // Phone verification (instance methods of a new object).
        Phone("StartTelephoneBind", str),
        Phone("DoTelephoneBind", str, &KeepVerifyCode),
        Phone("GetTelephoneVerifyStatus"),
        Phone("RequestTelephoneVerifyPass"),
        Phone("DoTelephoneVerifyPass", str, &KeepVerifyCode),
    };
  }();
  return calls;
}

Scenario SocialScenario() {
  const std::string requests = std::string("4@@@1@@@Send_Request_Data###") + kGameRequestList;
  return {
      // Binding through Facebook: the Facebook login, its permissions, the pending
      // game requests (the binding's own result is the account side's).
      {kLoginMgr,
       "BindByFacebook",
       {{4, std::string("4@@@1@@@Login###") + kFacebookUserId},
        {6, std::string("4@@@1@@@Request_Pemissions###") + kGameFacebookUserId},
        {12, requests}}},
      {kFacebookPlatform, "GetGameRequestList", {{5, requests}}},
      {kFacebookPlatform, "SendGameRequest", {{8, std::string("4@@@1@@@Send_Game_Request###") + kSentGameRequestId}}},
      {kFacebookPlatform, "GameRequest", {{8, std::string("4@@@1@@@Send_Game_Request###") + kSentGameRequestId}}},
      {kFacebookPlatform, "DeleteGameRequest", {{5, "4@@@1@@@Delete_Request###{0}"}}},
      {kFacebookPlatform, "ShareLink", {{8, "4@@@1@@@ShareLink"}}},
      {kFacebookPlatform, "SharePhoto", {{8, "4@@@1@@@SharePhoto"}}},
      {kFacebookPlatform, "RequestFriendList", {{5, std::string("4@@@1@@@FriendList###") + kFriendUserId}}},
      {kTwitterPlatform, "Compose", {{8, "6@@@1@@@Compose"}}},
      {kInstagramPlatform, "SharePhoto", {{8, "8@@@1@@@SharePhoto"}}},
      // The phone: a code is sent and stays valid; the entered code is accepted.
      {kTelephoneVerifyPlatform, "StartTelephoneBind", {{3, "7@@@4@@@0"}, {4, Status(0, kCodeSeconds, 0)}}},
      {kTelephoneVerifyPlatform, "DoTelephoneBind", {{5, "7@@@2@@@1"}, {6, Status(1, 0, 0)}}},
      {kTelephoneVerifyPlatform, "RequestTelephoneVerifyPass", {{3, "7@@@4@@@0"}, {4, Status(1, kCodeSeconds, 0)}}},
      {kTelephoneVerifyPlatform, "DoTelephoneVerifyPass", {{5, "7@@@3@@@1"}, {6, Status(1, 0, 600)}}},
      // E-mail accounts: every request succeeds.
      {kMobileMailPlatform, "LoginEmailAccount", {{5, "9@@@1@@@Login###1"}}},
      {kMobileMailPlatform, "CreateEmailAccount", {{5, "9@@@1@@@CreateAccount###1"}}},
      {kMobileMailPlatform, "ModifyEmailAccountPassword", {{5, "9@@@1@@@ModifyPassword###1"}}},
      {kMobileMailPlatform, "ForgotEmailAccountPassword", {{5, "9@@@1@@@ForgotPassword###1"}}},
      {kMobileMailPlatform, "BindEmailAccount", {{5, "9@@@1@@@BindEmailAccount###1"}}},
      {kMobileMailPlatform, "UnBindEmailAccount", {{5, "9@@@1@@@UnBindEmailAccount###1"}}},
  };
}

void DefineSocial() {
  {
    std::lock_guard lock(services().mutex);
    services().account.clear();
    services().bound = false;
    services().verifyCode.clear();
  }
  ClassDef m = Registry::Define(kMobileMailPlatform);
  for (const char* method : {"BindEmailAccount", "UnBindEmailAccount", "CreateEmailAccount", "LoginEmailAccount"})
    m.Secret(method, {1});
  m.Secret("ModifyEmailAccountPassword", {1, 2});
  ClassDef p = Registry::Define(kTelephoneVerifyPlatform);
  p.Secret("DoTelephoneBind", {0});
  p.Secret("DoTelephoneVerifyPass", {0});
}

}  // namespace StandInKilnPlugin

}  // namespace java
