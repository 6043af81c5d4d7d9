// The account side: logins of a new and a returning account through the plugin
// stand-in's default scenario, the format and session checks (warnings, the toast,
// nothing requested after a rejection), the secrets kept off log lines and the
// journal's printed form, URL redaction, the bound-platform list, and the reply
// registry.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/java/StandInKilnPluginAccount.h"
#include "sdk/LoginMgr.h"
#include "sdk/TolvaAdditionalProtocols.h"
#include "sdk/TolvaFunction.h"
#include "sdk/TolvaPlatform.h"
#include "test_sdk_fixture.h"

namespace sdk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Strings = std::vector<std::string>;
namespace plugin = java::StandInKilnPlugin;
using F = TolvaFunction;

class AccountTest : public PlatformTest {
 protected:

  // Calls of a method (any class of the plugin's account side).
  static int Calls(const char* className, const char* method) { return java::Journal::Count(className, method); }
  // Every request to the login manager, the core platform and the publisher account.
  static int AccountCalls() {
    int n = 0;
    for (const auto& e : java::Journal::Calls())
      if ((e.className == plugin::kLoginMgr || e.className == plugin::kTolvaPlatform ||
           e.className == plugin::kQuvanePlatform) &&
          (e.kind == java::CallKind::Method || e.kind == java::CallKind::Static) && e.name != "Instance")
        n++;
    return n;
  }
  static std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (const auto& e : java::Journal::Find(plugin::kQvTools, "SafeToast")) out.push_back(e.Arg(0).AsString());
    return out;
  }

  // Logs the device's guest account in (a new account) and waits for the answer.
  void GuestLogin() {
    F::LoginByOneClickV2();
    Steps(7);
  }
};

// --- New and returning accounts (the default scenario) ---

TEST_F(AccountTest, FastLoginOpensThePanelForANewAccountThenFindsTheReturningOne) {
  auto success = Record(TolvaPlatform::doMsgProcessDelegateSuccess);

  ASSERT_FALSE(F::HasInfoForLogin());
  EXPECT_EQ(F::GetLoginSession(), std::nullopt);
  F::OpenLoginAccountPanel();  // what the facade's fast login does without stored information
  Steps(9);
  EXPECT_TRUE(success->empty());
  Steps(2);
  ASSERT_EQ(success->size(), 1u);
  EXPECT_EQ(success->back().values(), Strings{plugin::kGuestPlayerId});
  EXPECT_TRUE(F::IsNewAccount());
  EXPECT_EQ(F::GetPlayerId(), plugin::kGuestPlayerId);
  EXPECT_EQ(F::GetPassword(), plugin::GuestAccount().password);
  EXPECT_EQ(F::GetLoginSession(), plugin::GuestAccount().session);

  // The next start: the stored hash account, no longer new.
  ASSERT_TRUE(F::HasInfoForLogin());
  F::LoginByHashAccountId();
  Steps(7);
  ASSERT_EQ(success->size(), 2u);
  EXPECT_EQ(success->back().values(), Strings{plugin::kGuestPlayerId});
  EXPECT_FALSE(F::IsNewAccount());
  EXPECT_EQ(F::GetPlayerId(), plugin::kGuestPlayerId);
}

TEST_F(AccountTest, OneClickMakesTheGuestOnceAndClearingForgetsTheLogin) {
  GuestLogin();
  EXPECT_TRUE(F::IsNewAccount());
  GuestLogin();
  EXPECT_FALSE(F::IsNewAccount());

  F::ClearInfoForLogin();
  EXPECT_EQ(Calls(plugin::kLoginMgr, "ClearTolvaInfoForLogin"), 1);
  EXPECT_FALSE(F::HasInfoForLogin());
  EXPECT_EQ(F::GetLoginSession(), std::nullopt);
  EXPECT_EQ(F::GetPlayerId(), "");
}

TEST_F(AccountTest, AReturningPlayerKeptOnThePhoneLogsInByHash) {
  plugin::SetStoredAccount(plugin::Account{"555555555", "pw", "s-5", "k-5", "t-5"});
  ASSERT_TRUE(F::HasInfoForLogin());
  auto success = Record(TolvaPlatform::doMsgProcessDelegateSuccess);
  F::LoginByHashAccountId();
  Steps(7);
  ASSERT_EQ(success->size(), 1u);
  EXPECT_FALSE(F::IsNewAccount());
  EXPECT_EQ(F::GetPlayerId(), "555555555");
  EXPECT_EQ(F::GetLoginPasskey(), "k-5");
  EXPECT_EQ(F::GetJsonLoginPasskey(), R"(["k-5"])");
}

// --- Login by player id: the checks in front ---

struct IdLoginCase {
  const char* playerid;
  const char* password;
  const char* warning;  // nullptr: accepted
};

void PrintTo(const IdLoginCase& c, std::ostream* os) { *os << c.playerid << " / " << c.password; }

class IdLoginTable : public AccountTest, public ::testing::WithParamInterface<IdLoginCase> {};

constexpr const char* kBadId = "LoginByPlayerIDWithPassword with wrong playerId format!!";
constexpr const char* kBadPassword = "LoginByPlayerIDWithPassword with wrong password format!!";

TEST_P(IdLoginTable, ChecksThenRequests) {
  const IdLoginCase& c = GetParam();
  auto success = Record(TolvaPlatform::doMsgProcessDelegateSuccess);
  const bool accepted = F::LoginByPlayerIDWithPassword(c.playerid, c.password);
  EXPECT_EQ(accepted, c.warning == nullptr);
  if (c.warning) {
    EXPECT_THAT(Warnings(), ElementsAre(c.warning));
    EXPECT_EQ(AccountCalls(), 0);
    Steps(7);
    EXPECT_TRUE(success->empty());
    return;
  }
  EXPECT_TRUE(Warnings().empty());
  auto call = java::Journal::Last(plugin::kLoginMgr, "LoginByPlayerIDWithPassword");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->Arg(0).AsString(), c.playerid);
  EXPECT_EQ(call->Arg(1).AsString(), "***");  // redacted when recorded
  ASSERT_TRUE(plugin::CurrentAccount());
  EXPECT_EQ(plugin::CurrentAccount()->password, c.password);  // the Java side got the real one
  EXPECT_EQ(call->ToString(),
            "call " + std::string(plugin::kLoginMgr) + "@" + std::to_string(call->objectId) +
                ".LoginByPlayerIDWithPassword(\"" + c.playerid + "\", ***)");
  Steps(7);
  ASSERT_EQ(success->size(), 1u);
  EXPECT_EQ(success->back().values(), Strings{c.playerid});
  EXPECT_FALSE(F::IsNewAccount());
  EXPECT_EQ(F::GetPlayerId(), c.playerid);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, IdLoginTable,
    ::testing::Values(IdLoginCase{"12345678", "abc123", kBadId},
                      IdLoginCase{"12345678", "x", kBadId},  // the id is checked first
                      IdLoginCase{"12345678901234567", "abc123", kBadId}, IdLoginCase{"1234567890123456", "abc123", nullptr},
                      IdLoginCase{"123456789", "abc123", nullptr}, IdLoginCase{"123456789", "abc12", kBadPassword},
                      IdLoginCase{"123456789", "Abcdefgh12345678", nullptr},
                      IdLoginCase{"123456789", "Abcdefgh123456789", kBadPassword},
                      IdLoginCase{"123456789", "密碼密碼密碼", kBadPassword},
                      IdLoginCase{"123456789", "abc-123", kBadPassword}));

// --- Password changes ---

TEST_F(AccountTest, PasswordChangeNeedsALoginSession) {
  EXPECT_FALSE(F::ModifyPassword("newpass1", "newpass1"));
  EXPECT_THAT(Errors(), ElementsAre("Please Login before Modify password!!"));
  EXPECT_THAT(Toasts(), ElementsAre("請先進行登入"));
  EXPECT_EQ(Calls(plugin::kTolvaPlatform, "ModifyTolvaPassword"), 0);

  // A present but empty session is no login either.
  java::Registry::Define(plugin::kLoginMgr).Method("GetLoginSession", {},
                                                   [](const java::Object&, const java::Args&) { return java::Value(""); });
  log_.Clear();
  EXPECT_FALSE(F::ModifyPassword("newpass1", "newpass1"));
  EXPECT_THAT(Errors(), ElementsAre("Please Login before Modify password!!"));
  EXPECT_EQ(Calls(plugin::kTolvaPlatform, "ModifyTolvaPassword"), 0);
}

TEST_F(AccountTest, PasswordChangeAfterLoginGoesToTheCorePlatform) {
  GuestLogin();
  auto modified = Record(TolvaPlatform::doMsgProcessDelegateModifySuccess);
  java::Journal::Clear();
  EXPECT_TRUE(F::ModifyPassword("Secret777", "Secret777"));

  auto call = java::Journal::Last(plugin::kTolvaPlatform, "ModifyTolvaPassword");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->ToString(), std::string("static ") + plugin::kTolvaPlatform + ".ModifyTolvaPassword(***, ***)");
  EXPECT_EQ(plugin::LastNewPassword(), "Secret777");
  EXPECT_TRUE(Toasts().empty());
  Steps(7);
  ASSERT_EQ(modified->size(), 1u);
  EXPECT_FALSE(modified->front().present());
}

class MailAccountTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    auto& l = F::links();
    l.getMobileMailAccount = [this] { return mail; };
    l.isBindEmail = [this] { return bound; };
    l.modifyEmailAccountPassword = [this](const std::string& a, const std::string& p, const std::string& n) {
      changes.push_back({a, p, n});
      return true;
    };
    l.setMobileMailAccount = [this](const std::string& a) {
      changes.push_back({a});
      return true;
    };
  }
  std::optional<std::string> mail = "player@example.com";
  bool bound = true;
  std::vector<Strings> changes;
};

TEST_F(MailAccountTest, MailPasswordChangeChecksSessionAccountAndPasswords) {
  EXPECT_FALSE(F::ModifyEmailAccountPassword("oldpass1", "newpass1"));
  EXPECT_THAT(Errors(), ElementsAre("Please Login before Modify email account's password!!"));
  EXPECT_THAT(Toasts(), ElementsAre("請先進行登入"));

  GuestLogin();
  struct Case {
    std::optional<std::string> mail;
    bool bound;
  };
  for (const Case& c : {Case{std::nullopt, true}, Case{"not-a-mail", true}, Case{"player@example.com", false}}) {
    mail = c.mail;
    bound = c.bound;
    log_.Clear();
    java::Journal::Clear();
    EXPECT_FALSE(F::ModifyEmailAccountPassword("oldpass1", "newpass1"));
    EXPECT_THAT(Errors(), ElementsAre("Current account is not email account!!"));
    EXPECT_THAT(Toasts(), ElementsAre("Current account is not email account!!"));
  }
  mail = "player@example.com";
  bound = true;
  log_.Clear();
  java::Journal::Clear();
  EXPECT_FALSE(F::ModifyEmailAccountPassword("samepass1", "samepass1"));
  EXPECT_THAT(Errors(), ElementsAre("password count not equals new password!!"));
  EXPECT_TRUE(Toasts().empty());
  EXPECT_TRUE(changes.empty());

  EXPECT_TRUE(F::ModifyEmailAccountPassword("oldpass1", "newpass1"));
  EXPECT_THAT(changes, ElementsAre(Strings{"player@example.com", "oldpass1", "newpass1"}));
}

TEST_F(MailAccountTest, SettingAMailAccountChecksItsFormat) {
  EXPECT_FALSE(F::SetMobileMailAccount("player.example.com"));
  EXPECT_THAT(Warnings(), ElementsAre("Set email account with wrong email format!!"));
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(F::SetMobileMailAccount("player@example.com"));
  EXPECT_THAT(changes, ElementsAre(Strings{"player@example.com"}));
}

TEST_F(AccountTest, NativePlatformBindingIsTheGooglePlatformsAnswer) {
  // The link is the running program's (sdk::Register, sdk::ResetStatics), not set here.
  EXPECT_FALSE(F::IsBindNativePlatform());
  EXPECT_EQ(java::Journal::Count(plugin::kGooglePlatform, "IsBindGoogle"), 1);
  java::StandInKilnPlugin::Accept({plugin::kGooglePlatform, "IsBindGoogle", {}, java::Value(true), {}});
  EXPECT_TRUE(F::IsBindNativePlatform());
}

TEST_F(AccountTest, UnlinkedPlatformsAnswerDefaults) {
  // The Facebook and mail links are wired by their platforms (tests beside them).
  auto& l = F::links();
  l.isBindFacebook = nullptr;
  l.isBindEmail = nullptr;
  l.bindEmailAccount = nullptr;
  l.getMobileMailAccount = nullptr;
  l.openLoginPanel = nullptr;
  EXPECT_FALSE(F::IsBindFacebook());
  EXPECT_FALSE(F::IsBindEmail());
  EXPECT_FALSE(F::BindEmailAccount("a@b.cd", "pw1234"));
  EXPECT_EQ(F::GetMobileMailAccount(), std::nullopt);
  F::OpenLoginMailPanel();
  EXPECT_TRUE(log_.messages().empty());
  EXPECT_EQ(java::Journal::Count(plugin::kGooglePlatform) + java::Journal::Count(plugin::kFacebookPlatform) +
                java::Journal::Count(plugin::kMobileMailPlatform),
            0);
}

// --- Secrets ---

TEST_F(AccountTest, SecretsReachNoLogLineJournalLineOrMessage) {
  std::vector<std::string> seen;  // everything the engine log and the on-screen log hear
  const int sub = engine::LogEvents::Subscribe(
      [&](const std::string& m, const std::string& st, engine::LogType) { seen.push_back(m + st); });
  GuestLogin();
  F::LoginByPlayerIDWithPassword("123456789", "Hunter2pass");
  Steps(7);
  F::ModifyPassword("Newer9pass", "Newer9pass");
  Steps(7);
  F::SetServiceUrl("https://gm:Adm1nPw@api.example.com/v1?lang=zh&access_token=TOK3N#session=S3SS");
  (void)F::GetPassword();
  (void)F::GetLoginSession();
  (void)F::GetLoginPasskey();
  (void)LoginMgr::GetAccessToken();
  (void)F::GetJsonLoginPasskey();
  engine::LogEvents::Unsubscribe(sub);

  const plugin::Account guest = plugin::GuestAccount();
  const Strings secrets = {"Hunter2pass",    "Newer9pass",   "Adm1nPw",       "TOK3N",       "S3SS",
                           guest.password,   guest.session,  guest.passKey,   guest.accessToken,
                           "session-123456789", "passkey-123456789", "token-123456789"};
  const std::string journal = java::Journal::ToString();
  for (const std::string& s : secrets) {
    for (const std::string& line : seen) EXPECT_THAT(line, Not(HasSubstr(s))) << s;
    EXPECT_THAT(journal, Not(HasSubstr(s))) << s;
    for (const std::string& m : plugin::SentMessages()) EXPECT_THAT(m, Not(HasSubstr(s))) << s;
  }
  // The values themselves did reach the game.
  EXPECT_EQ(F::GetLoginSession(), "session-123456789");
  EXPECT_EQ(plugin::ServiceUrl(), "https://gm:Adm1nPw@api.example.com/v1?lang=zh&access_token=TOK3N#session=S3SS");
}

TEST_F(AccountTest, UrlLogLinesRedactCredentials) {
  F::SetServiceUrl("https://gm:pw@api.example.com/v1?lang=zh&token=abc");
  F::SetDSSDownloadURL("https://dss.example.com/d");
  F::SetDSSUploadURL("https://dss.example.com/u?sessionKey=k1");
  EXPECT_THAT(Logs(),
              ElementsAre("[Override Tolva ServiceURL] url => https://***@api.example.com/v1?lang=zh&token=***",
                          "[Override DSS DownloadURL] url => https://dss.example.com/d",
                          "[Override DSS UploadURL] url => https://dss.example.com/u?sessionKey=***"));
  // A plain URL is passed as it is; one with credentials is a secret argument.
  EXPECT_EQ(java::Journal::Last(plugin::kLoginMgr, "SetDSSDownloadURL")->ToString().find("***"), std::string::npos);
  EXPECT_NE(java::Journal::Last(plugin::kLoginMgr, "SetServiceURL")->ToString().find("(***)"), std::string::npos);
}

struct RedactCase {
  const char* url;
  const char* shown;
};

class RedactTable : public ::testing::TestWithParam<RedactCase> {};

TEST_P(RedactTable, Redacts) { EXPECT_EQ(TolvaFunction::RedactUrl(GetParam().url), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Urls, RedactTable,
    ::testing::Values(RedactCase{"https://api.example.com/v1", "https://api.example.com/v1"},
                      RedactCase{"https://u:p@h.com", "https://***@h.com"},
                      RedactCase{"https://u@h.com/p?q=1", "https://***@h.com/p?q=1"},
                      RedactCase{"https://a:b@c@h.com/x", "https://***@h.com/x"},
                      RedactCase{"https://h.com/p@x", "https://h.com/p@x"},  // an "@" in the path is no user
                      RedactCase{"https://h.com/?Password=1&a=2&PassKey=3", "https://h.com/?Password=***&a=2&PassKey=***"},
                      RedactCase{"https://h.com/?a&code=9&&b=", "https://h.com/?a&code=***&&b="},
                      RedactCase{"https://h.com/#access_token=x&n=1", "https://h.com/#access_token=***&n=1"},
                      RedactCase{"h.com/path?sig=abc", "h.com/path?sig=***"}, RedactCase{"", ""},
                      // ";" between parameters, and percent-encoded or upper-case names
                      RedactCase{"https://h.com/p?a=1;token=abc", "https://h.com/p?a=1;token=***"},
                      RedactCase{"https://h.com/?%74oken=abc&%54OKEN=d", "https://h.com/?%74oken=***&%54OKEN=***"},
                      // user information without a scheme, or without "//"
                      RedactCase{"//user:pass@host/x", "//***@host/x"},
                      RedactCase{"user:pass@host:8080/x?q=1", "***@host:8080/x?q=1"},
                      // short secret names as whole names only
                      RedactCase{"https://h.com/?sid=1&jwt=2&otp=3&pin=4&spin=5&side=6",
                                 "https://h.com/?sid=***&jwt=***&otp=***&pin=***&spin=5&side=6"},
                      // words of a name, and names ending in a long secret name
                      RedactCase{"https://h.com/?accessToken=a&api_key=b&X-Auth-Token=c&authtoken=d&keyword=e&zipcode=f",
                                 "https://h.com/?accessToken=***&api_key=***&X-Auth-Token=***&authtoken=***&keyword=e&"
                                 "zipcode=f"},
                      // path parameters, and a fragment that holds a route with a query
                      RedactCase{"https://h.com/app;jsessionid=S1/x;v=2?y=1", "https://h.com/app;jsessionid=***/x;v=2?y=1"},
                      RedactCase{"https://h.com/#/cb?token=t&n=1", "https://h.com/#/cb?token=***&n=1"},
                      RedactCase{"https://h.com?pin", "https://h.com?pin"}));

// --- Results read from the Java side ---

TEST_F(AccountTest, BoundPlatformListKeepsItsOrderAndSurvivesBadText) {
  EXPECT_EQ(F::GetBindPlatformList(), nlohmann::ordered_json::object());
  GuestLogin();
  LoginMgr::BindByGooglePlay();
  F::BindByFacebook();
  nlohmann::ordered_json list = F::GetBindPlatformList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.begin().key(), "GooglePlay");
  EXPECT_TRUE(F::IsBindAnyPlatform());

  plugin::SetBindPlatformListText(R"({"_GC_":"g1","Facebook":"f1"})");
  EXPECT_EQ(F::GetBindPlatformList().dump(), R"({"_GC_":"g1","Facebook":"f1"})");
  EXPECT_TRUE(Errors().empty());

  for (std::optional<std::string> bad : {std::optional<std::string>("{bad"), std::optional<std::string>(),
                                         std::optional<std::string>("")}) {
    plugin::SetBindPlatformListText(bad);
    log_.Clear();
    EXPECT_EQ(F::GetBindPlatformList(), nlohmann::ordered_json::object());
    EXPECT_EQ(Errors().size(), 1u);
  }
}

TEST_F(AccountTest, FixedAnswersAndForwardedRequests) {
  TolvaPlatform::doMsgProcessDelegateSuccess += [](const MessageArgs&) {};
  EXPECT_EQ(F::GetAccountId(), "");
  EXPECT_THAT(Errors(), ElementsAre("Not Need Get AccountId by Tolva SDK "));
  EXPECT_FALSE(F::GetArgeementStatus());
  EXPECT_THAT(Warnings(), ElementsAre("Not support: GetArgeement"));
  log_.Clear();
  F::LoginBySNSToken(PlatformDefinition::Facebook, "tok");
  EXPECT_THAT(Errors(), ElementsAre("Not support"));
  EXPECT_EQ(AccountCalls(), 0);

  F::LoginByQVAccount();
  EXPECT_EQ(Calls(plugin::kQuvanePlatform, "OpenDevLoginPanel"), 1);
  F::OpenUserCenterPanel();
  EXPECT_EQ(Calls(plugin::kTolvaPlatform, "OpenUserCenterPanel"), 1);

  GuestLogin();
  F::CheckRequestSetNickname("Knight");
  auto nick = java::Journal::Last(plugin::kLoginMgr, "CheckRequestSetNickname");
  ASSERT_TRUE(nick);
  EXPECT_EQ(nick->Arg(0).AsString(), plugin::kGuestPlayerId);
  EXPECT_EQ(nick->Arg(1).AsString(), "Knight");
  F::RequestSetNickname("Knight");
  EXPECT_TRUE(java::Journal::Last(plugin::kLoginMgr, "RequestSetNickname")->args.empty());

  // Facebook logins: the default permission list; the publisher's channel passes false.
  F::LoginByFacebook(true);
  F::LoginByQuvaneFacebook(true);
  F::LoginByQuvaneFacebook("token-not-used");
  auto fb = java::Journal::Last(plugin::kLoginMgr, "LoginByFacebook");
  ASSERT_TRUE(fb);
  EXPECT_EQ(fb->Arg(0).AsStrings(), Strings{"public_profile"});
  EXPECT_TRUE(fb->Arg(1).AsBool());
  for (const auto& e : java::Journal::Find(plugin::kLoginMgr, "LoginByQuvaneFacebook")) {
    EXPECT_EQ(e.Arg(0).AsStrings(), Strings{"public_profile"});
    EXPECT_FALSE(e.Arg(1).AsBool());
  }
  EXPECT_EQ(java::Journal::Count(plugin::kLoginMgr, "LoginByQuvaneFacebook"), 2);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(AccountTest, OutsideAndroidNothingReachesThePlugin) {
  sdk::ResetStatics();
  java::Platform::SetAndroid(false);
  log_.Clear();
  java::Journal::Clear();
  EXPECT_TRUE(F::LoginByPlayerIDWithPassword("123456789", "abc123"));  // the checks pass
  EXPECT_FALSE(F::HasInfoForLogin());
  EXPECT_EQ(F::GetPlayerId(), "");
  EXPECT_EQ(F::GetLoginSession(), std::nullopt);
  EXPECT_EQ(F::GetBindPlatformList(), nlohmann::ordered_json::object());
  EXPECT_FALSE(LoginMgr::initialized());
  EXPECT_EQ(AccountCalls(), 0);
  EXPECT_TRUE(Errors().empty());
  java::Platform::SetAndroid(true);
}

TEST_F(AccountTest, LoginManagerWithoutAnObjectIsLookedForOnce) {
  sdk::ResetStatics();
  java::Registry::Define(plugin::kLoginMgr).Static("Instance", {}, [](const java::Args&) { return java::Value(); });
  log_.Clear();
  F::LoginByOneClickV2();
  F::GetPlayerId();
  EXPECT_EQ(log_.Count("Initialize Failed!!"), 1);
  EXPECT_EQ(java::Journal::Count(plugin::kLoginMgr, "LoginByOneClickV2"), 0);
  EXPECT_EQ(java::Journal::Count(plugin::kLoginMgr, "Instance"), 1);
}

// --- The reply registry ---

TEST_F(AccountTest, ReplyRegistrationLogsNewAndOverriddenActionsOnly) {
  ReplyAction billing([](const MessageArgs&) {}, "Billing");
  ReplyAction other([](const MessageArgs&) {}, "Other");
  TolvaAdditionalProtocols::OnReplyRegister(eNetCmd_Extended::BillingActionV2_reply, billing);
  TolvaAdditionalProtocols::OnReplyRegister(eNetCmd_Extended::BillingActionV2_reply, billing);
  TolvaAdditionalProtocols::OnReplyRegister(eNetCmd_Extended::BillingActionV2_reply, other);
  TolvaAdditionalProtocols::OnReplyRegister(eNetCmd_Extended::RequestMobileMailAccount_reply, billing);
  EXPECT_THAT(Logs(),
              ElementsAre("Added new command BillingActionV2_reply, action Billing",
                          "command BillingActionV2_replyoverride action from Billing to Other",
                          "Added new command RequestMobileMailAccount_reply, action Billing"));
  EXPECT_TRUE(TolvaAdditionalProtocols::Registered(eNetCmd_Extended::BillingActionV2_reply) == other);

  // A value outside the enumeration is named by its number.
  log_.Clear();
  TolvaAdditionalProtocols::OnReplyRegister(static_cast<eNetCmd_Extended>(13), billing);
  EXPECT_THAT(Logs(), ElementsAre("Added new command 13, action Billing"));
}

TEST_F(AccountTest, AdditionalProtocolRegistersTheReplyAndSendsTheCommand) {
  std::vector<MessageArgs> got;
  F::AdditionalTolvaProtocol(eNetCmd_Extended::RequestPlayerInfos, {"a", "b"}, eNetCmd_Extended::RequestPlayerInfos_reply,
                             ReplyAction([&](const MessageArgs& a) { got.push_back(a); }));
  auto call = java::Journal::Last(plugin::kTolvaPlatform, "AdditionalTolvaProtocol");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->ToString(), std::string("static ") + plugin::kTolvaPlatform + ".AdditionalTolvaProtocol(98, {\"a\", \"b\"})");
  // The plugin answers; the reply reaches the action.
  java::SendToHost("TolvaObject", "MsgReceiver", R"(1@@@9@@@{"reply":99,"n":2})");
  Steps(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].values(), Strings{R"({"reply":99,"n":2})"});

  // Game and API protocols send without registering.
  F::AdditionalGameProtocol(eNetCmd_Extended::HostInfoAction, {}, eNetCmd_Extended::HostInfoAction_reply,
                            ReplyAction([](const MessageArgs&) {}));
  F::AdditionalApiProtocol(eNetCmd_Extended::DmmAction, {"x"}, eNetCmd_Extended::DmmAction_reply,
                           ReplyAction([](const MessageArgs&) {}));
  EXPECT_EQ(Calls(plugin::kTolvaPlatform, "AdditionalGameProtocol"), 1);
  EXPECT_EQ(Calls(plugin::kTolvaPlatform, "AdditionalApiProtocol"), 1);
  EXPECT_FALSE(TolvaAdditionalProtocols::Registered(eNetCmd_Extended::HostInfoAction_reply));
  EXPECT_FALSE(TolvaAdditionalProtocols::Registered(eNetCmd_Extended::DmmAction_reply));
}

}  // namespace
}  // namespace sdk::test
