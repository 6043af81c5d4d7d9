// Phone verification and mail accounts: the number's format table and the Taiwan and
// Korean fixes, the phone code table, the status with its deadlines on a clock the
// test sets (lock, code expiry, fail count), the bind start and code entry, the mail
// code table and requests, the reply texts, the secrets kept off every log line, and
// the phone binding of the plugin stand-in's default scenario through the facade.

#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/java/Journal.h"
#include "platform/java/StandInKilnPluginAccount.h"
#include "platform/java/StandInKilnPluginSocial.h"
#include "sdk/MobileMailPlatform.h"
#include "sdk/MobileMailPlatformCode.h"
#include "sdk/MobileMailReplyResolver.h"
#include "sdk/TelephoneVerifyPlatform.h"
#include "sdk/TolvaFunction.h"
#include "tests/sdk/test_facade_fixture.h"

namespace sdk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;
namespace plugin = java::StandInKilnPlugin;
using TV = TelephoneVerifyPlatform;
using MM = MobileMailPlatform;

// A phone test with the real-time clock in the test's hands (whole seconds from 0).
class PhoneTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    plugin::SetScenario({});  // the answers come from the tests
    engine::Time::SetRealClock([this] { return now_; });
  }
  void TearDown() override {
    engine::Time::SetRealClock(nullptr);
    PlatformTest::TearDown();
  }
  void SetClock(double seconds) { now_ = seconds; }
  static TV& Phone() { return TV::Instance(); }
  // "7@@@1@@@bound###lock###code###pass###fails###history"
  void Status(int bound, int lock, int code, int pass, int fails, int history = 0) {
    Send("7@@@1@@@" + std::to_string(bound) + "###" + std::to_string(lock) + "###" + std::to_string(code) + "###" +
         std::to_string(pass) + "###" + std::to_string(fails) + "###" + std::to_string(history));
  }
  static int JavaCalls(const char* method) { return java::Journal::Count(plugin::kTelephoneVerifyPlatform, method); }

  double now_ = 0;
};

// --- The number ---

TEST_F(PhoneTest, FormatTable) {
  struct Case {
    const char* number;
    bool accepted;
  } cases[] = {
      {"0912345678", true},     {"091234567", false},     {"09123456789", false},  {"09abcdefgh", true},
      {"+85212345678", true},   {"+8521234567", false},   {"+85312345678", true},  {"+8531234567", false},
      {"+886912345678", true},  {"+8869123456789", false}, {"+821012345678", true}, {"+82101234567", false},
      {"+8541234567x", false},  {"0812345678", false},    {"", false},             {" 0912345678", false},
      {"09１２３４５６７８", true},  // eight UTF-16 code units after the prefix
  };
  for (const Case& c : cases) EXPECT_EQ(Phone().CheckTelephoneNumberFormat(c.number), c.accepted) << c.number;
}

TEST_F(PhoneTest, TaiwanAndKoreanFixes) {
  EXPECT_EQ(Phone().FixTaiwanTelephoneNumber("+8860912345678"), "+886912345678");
  EXPECT_EQ(Phone().FixTaiwanTelephoneNumber("+88609+88609"), "+8869+8869");
  EXPECT_EQ(Phone().FixTaiwanTelephoneNumber("0+8860912345678"), "0+8860912345678");
  EXPECT_EQ(Phone().FixTaiwanTelephoneNumber("+886912345678"), "+886912345678");
  EXPECT_EQ(Phone().FixKoreanTelephoneNumber("+82010123456789"), "+8210123456789");
  EXPECT_EQ(Phone().FixKoreanTelephoneNumber("+8210+8201"), "+8210+8201");
}

TEST_F(PhoneTest, TaiwanFixGivesThirteenCharactersThatGoToJava) {
  Phone().StartTelephoneBind("+8860912345678");
  auto call = java::Journal::Last(plugin::kTelephoneVerifyPlatform, "StartTelephoneBind");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->Arg(0).AsString(), "+886912345678");
  int made = 0;
  for (const auto& e : java::Journal::Calls())
    if (e.kind == java::CallKind::New && e.className == plugin::kTelephoneVerifyPlatform && e.args.empty()) {
      ++made;
      EXPECT_EQ(e.objectId, call->objectId) << "made with the no-argument constructor";
    }
  EXPECT_EQ(made, 1);
  EXPECT_EQ(LogCount(), 0u);
}

TEST_F(PhoneTest, BadNumberIsLoggedMaskedAndGoesNowhere) {
  Phone().StartTelephoneBind("0912345");
  Phone().StartTelephoneBind("+88609123456789");  // 14 characters after the fix
  Phone().StartTelephoneBind("09\nbad\n[Error] x");
  EXPECT_THAT(Logs(), ElementsAre("telephone number(091**45) format error",
                                  "telephone number(+88*********89) format error",
                                  "telephone number(09**************) format error"));
  EXPECT_EQ(MaskedTelephoneNumber(std::string(40, '9')), "<40 characters>");
  EXPECT_EQ(MaskedTelephoneNumber("091234"), "******");
  EXPECT_EQ(JavaCalls("StartTelephoneBind"), 0);
}

// --- The code table ---

using Slot = Delegate<>*;

struct PhoneCodeCase {
  const char* message;
  Slot slot;  // null: no slot
  bool waiting;  // _isWaitToVerify afterwards (it starts set)
};

void PrintTo(const PhoneCodeCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }

class PhoneCodeTable : public PhoneTest, public ::testing::WithParamInterface<PhoneCodeCase> {
 protected:
  void SetUp() override {
    PhoneTest::SetUp();
    Status(0, 0, 60, 0, 0);  // a code waits
    ASSERT_TRUE(Phone().IsWaitToVerify());
    log_.Clear();
  }
};

TEST_P(PhoneCodeTable, SubscriberIsCalled) {
  const PhoneCodeCase& c = GetParam();
  int calls = 0;
  if (c.slot) c.slot->Add([&] { ++calls; });
  Send(c.message);
  EXPECT_EQ(calls, c.slot ? 1 : 0);
  EXPECT_EQ(Phone().IsWaitToVerify(), c.waiting);
  EXPECT_EQ(LogCount(), 0u);
}

TEST_P(PhoneCodeTable, WithoutSubscriberLogsTheChosenSlot) {
  const PhoneCodeCase& c = GetParam();
  Send(c.message);
  if (c.slot)
    EXPECT_THAT(Warnings(), ElementsAre(MissedLine(c.slot->name())));
  else
    EXPECT_EQ(LogCount(), 0u);
  EXPECT_EQ(Phone().IsWaitToVerify(), c.waiting);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PhoneCodeTable,
    ::testing::Values(PhoneCodeCase{"7@@@2@@@1", &TV::doEventBindSucceeded, true},
                      PhoneCodeCase{"7@@@2@@@0", &TV::doEventBindFailed, true},
                      PhoneCodeCase{"7@@@2@@@2", nullptr, true},
                      PhoneCodeCase{"7@@@3@@@1", &TV::doEventRequestPassSucceeded, true},
                      PhoneCodeCase{"7@@@3@@@0", &TV::doEventRequestPassFailed, true},
                      PhoneCodeCase{"7@@@3@@@-4", &TV::doEventRequestPassFailed, true},
                      PhoneCodeCase{"7@@@4@@@0", &TV::doEventVerifyCodeReady, true},
                      PhoneCodeCase{"7@@@4@@@1", nullptr, false},
                      PhoneCodeCase{"7@@@4@@@2", &TV::doEventTelephoneNumberRepeat, false},
                      PhoneCodeCase{"7@@@4@@@3", nullptr, true},
                      // Missing or unreadable outcomes end without effect.
                      PhoneCodeCase{"7@@@2", nullptr, true}, PhoneCodeCase{"7@@@3@@@yes", nullptr, true},
                      PhoneCodeCase{"7@@@4@@@###", nullptr, true}, PhoneCodeCase{"7@@@5@@@1", nullptr, true}));

TEST_F(PhoneTest, ReadyCodeSetsTheWait) {
  Send("7@@@4@@@0");
  EXPECT_TRUE(Phone().IsWaitToVerify());
  EXPECT_THAT(Warnings(), ElementsAre(MissedLine("TelephoneVerifyPlatform.doEventVerifyCodeReady")));
  EXPECT_THAT(Phone().Codes(), ElementsAre("1", "2", "3", "4"));
}

TEST_F(PhoneTest, StatusSetsEveryFieldFromOneReadingOfTheClock) {
  SetClock(100.9);  // whole seconds, truncated: 100
  Phone().GetTelephoneVerifyStatus();
  EXPECT_TRUE(Phone().IsWaitingStatus());
  EXPECT_EQ(JavaCalls("GetTelephoneVerifyStatus"), 1);
  Status(1, 30, 60, 90, 2, 7);
  EXPECT_TRUE(Phone().IsBind());
  EXPECT_EQ(Phone().GetBindFailTime(), 30);
  EXPECT_EQ(Phone().GetVerifyCodeExpiryTime(), 60);
  EXPECT_EQ(Phone().GetPassTime(), 90);
  EXPECT_EQ(Phone().GetBindFailCount(), 2);
  EXPECT_EQ(Phone().GetBindFailHistory(), 7);
  EXPECT_TRUE(Phone().IsWaitToVerify());
  EXPECT_FALSE(Phone().IsWaitingStatus());
  SetClock(145.99);
  EXPECT_EQ(Phone().GetBindFailTime(), 0);
  EXPECT_EQ(Phone().GetVerifyCodeExpiryTime(), 15);
  EXPECT_EQ(Phone().GetPassTime(), 45);

  // Fewer than six integers, or one that does not read, change nothing.
  for (const char* bad : {"7@@@1@@@0###0###0###0###0", "7@@@1@@@0###0###0###0###0###x", "7@@@1"}) {
    Send(bad);
    EXPECT_TRUE(Phone().IsBind()) << bad;
    EXPECT_EQ(Phone().GetBindFailHistory(), 7) << bad;
  }
  // A status without code time leaves the wait; the bound flag is exactly 1.
  Status(2, 0, 0, 0, 0);
  EXPECT_FALSE(Phone().IsBind());
  EXPECT_FALSE(Phone().IsWaitToVerify());
  EXPECT_EQ(LogCount(), 0u);
}

TEST_F(PhoneTest, DeadlinesSaturateInsteadOfOverflowing) {
  SetClock(1000);
  Status(0, 2147483647, 2147483647, -2147483647 - 1, 2147483647);
  EXPECT_EQ(Phone().GetBindFailTime(), 2147483647 - 1000);
  EXPECT_EQ(Phone().GetPassTime(), 0);
  Phone().DoTelephoneBind("1");  // a valid code: goes to Java
  EXPECT_EQ(JavaCalls("DoTelephoneBind"), 1);
  Status(0, 0, -5, 0, 2147483647);
  Send("7@@@4@@@0");
  Phone().DoTelephoneBind("1");  // gone: the failure count stays at its maximum
  EXPECT_EQ(Phone().GetBindFailCount(), 2147483647);
  SetClock(1e12);
  EXPECT_EQ(TV::Now(), 2147483647);
}

// --- Bind start and code entry ---

TEST_F(PhoneTest, LockNeedsTimeLeftAndThreeFailures) {
  int locked = 0;
  TV::doEventBindFailLock += [&] { ++locked; };
  Status(0, 300, 0, 0, 3);
  Phone().StartTelephoneBind("0912345678");
  EXPECT_EQ(locked, 1);
  EXPECT_EQ(JavaCalls("StartTelephoneBind"), 0);

  Status(0, 300, 0, 0, 2);  // not enough failures: on to the code check, then Java
  Phone().StartTelephoneBind("0912345678");
  EXPECT_EQ(locked, 1);
  EXPECT_EQ(JavaCalls("StartTelephoneBind"), 1);

  Status(0, 300, 0, 0, 5);
  SetClock(300);  // the lock has run out
  Phone().StartTelephoneBind("0912345678");
  EXPECT_EQ(locked, 1);
  EXPECT_EQ(JavaCalls("StartTelephoneBind"), 2);
  EXPECT_EQ(LogCount(), 0u) << "an empty slot is skipped without a warning";
}

TEST_F(PhoneTest, BoundAccountAndValidCodeStopTheBindStart) {
  int bound = 0;
  Status(0, 0, 60, 0, 0);
  Phone().StartTelephoneBind("0912345678");  // a code is still valid: nothing at all
  EXPECT_EQ(JavaCalls("StartTelephoneBind"), 0);
  TV::doEventHasBinded += [&] { ++bound; };
  Status(1, 0, 0, 0, 0);
  Phone().StartTelephoneBind("0912345678");
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(JavaCalls("StartTelephoneBind"), 0);
  EXPECT_EQ(LogCount(), 0u);
}

TEST_F(PhoneTest, ExpiredCodeCountsOneFailureOnce) {
  int timeouts = 0;
  Status(0, 0, 60, 0, 0);
  Send("7@@@4@@@0");
  Phone().DoTelephoneBind("824613");
  auto call = java::Journal::Last(plugin::kTelephoneVerifyPlatform, "DoTelephoneBind");
  ASSERT_TRUE(call);
  EXPECT_EQ(plugin::LastVerifyCode(), "824613");
  EXPECT_EQ(call->ToString().find("824613"), std::string::npos) << call->ToString();

  TV::doEventVerifyCodeTimeout += [&] { ++timeouts; };
  SetClock(61);
  Phone().DoTelephoneBind("824613");
  EXPECT_EQ(timeouts, 1);
  EXPECT_FALSE(Phone().IsWaitToVerify());
  EXPECT_EQ(Phone().GetBindFailCount(), 1);
  Phone().DoTelephoneBind("824613");
  EXPECT_EQ(timeouts, 2);
  EXPECT_EQ(Phone().GetBindFailCount(), 1);
  EXPECT_EQ(JavaCalls("DoTelephoneBind"), 1);
}

TEST_F(PhoneTest, CodeAtExactlyZeroRemainingIsGoneAndCounts) {
  Status(0, 0, 60, 0, 1);
  SetClock(60.5);
  EXPECT_TRUE(Phone().IsWaitToVerify());
  Phone().DoTelephoneBind("1");
  EXPECT_FALSE(Phone().IsWaitToVerify());
  EXPECT_EQ(Phone().GetBindFailCount(), 2);
  EXPECT_EQ(JavaCalls("DoTelephoneBind"), 0);
  EXPECT_EQ(LogCount(), 0u);
}

TEST_F(PhoneTest, ReadingTheExpiryAfterItRanOutCountsTheFailure) {
  Status(0, 0, 10, 0, 0);
  SetClock(11);
  EXPECT_EQ(Phone().GetVerifyCodeExpiryTime(), 0);
  EXPECT_EQ(Phone().GetBindFailCount(), 1);
  EXPECT_EQ(Phone().GetVerifyCodeExpiryTime(), 0);
  EXPECT_EQ(Phone().GetBindFailCount(), 1);
}

TEST_F(PhoneTest, VerificationPassNeedsABoundAccountAndNoPassOrCode) {
  int timeouts = 0;
  TV::doEventVerifyCodeTimeout += [&] { ++timeouts; };
  Phone().RequestTelephoneVerifyPass();
  Phone().DoTelephoneVerifyPass("1111");
  EXPECT_EQ(JavaCalls("RequestTelephoneVerifyPass") + JavaCalls("DoTelephoneVerifyPass"), 0);
  EXPECT_EQ(timeouts, 0);

  Status(1, 0, 0, 120, 0);  // a pass is running
  Phone().RequestTelephoneVerifyPass();
  Phone().DoTelephoneVerifyPass("1111");
  EXPECT_EQ(JavaCalls("RequestTelephoneVerifyPass") + JavaCalls("DoTelephoneVerifyPass"), 0);

  Status(1, 0, 0, 0, 0);
  Phone().RequestTelephoneVerifyPass();
  EXPECT_EQ(JavaCalls("RequestTelephoneVerifyPass"), 1);
  Phone().DoTelephoneVerifyPass("1111");  // no code: timed out
  EXPECT_EQ(timeouts, 1);
  Status(1, 0, 60, 0, 0);
  Phone().RequestTelephoneVerifyPass();  // a code is valid
  EXPECT_EQ(JavaCalls("RequestTelephoneVerifyPass"), 1);
  Phone().DoTelephoneVerifyPass("1111");
  auto call = java::Journal::Last(plugin::kTelephoneVerifyPlatform, "DoTelephoneVerifyPass");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->ToString().find("1111"), std::string::npos);
  EXPECT_EQ(plugin::LastVerifyCode(), "1111");
}

// --- Mail ---

using MailTest = PlatformTest;

TEST_F(MailTest, CodesRelayTheArraysAfterTheirLogLine) {
  auto ok = Record(MM::doMobileMailCallbackOnSuccess);
  auto err = Record(MM::doMobileMailCallbackOnError);
  Send("9@@@1@@@Login###1");
  Send("9@@@2@@@Login###-9###x");
  Send("9@@@3@@@Login");
  Send("9@@@1");
  EXPECT_THAT(*ok, ElementsAre(MessageArgs({"Login", "1"}), MessageArgs::Absent()));
  EXPECT_THAT(*err, ElementsAre(MessageArgs({"Login", "-9", "x"})));
  EXPECT_THAT(Logs(), ElementsAre("DoMessageProcess, 1", "DoMessageProcess, 2", "DoMessageProcess, 3",
                                  "DoMessageProcess, 1"));
  EXPECT_THAT(MM::Instance().Codes(), ElementsAre("1", "2"));
}

TEST_F(MailTest, UnsubscribedResultsWarnAndAMisreadCodeIsNotWrittenOut) {
  Send("9@@@2@@@ForgotPassword###-14");
  Send("9@@@1@@@Login###1");
  EXPECT_THAT(Warnings(), ElementsAre(MissedLine("MobileMailPlatform.doMobileMailCallbackOnError"),
                                      MissedLine("MobileMailPlatform.doMobileMailCallbackOnSuccess")));
  log_.Clear();
  // Two separators in a row: the argument block reads as the code.
  Send("9@@@@@@SESSION_TOKEN_5555###PASSWORD_6666");
  EXPECT_THAT(Logs(), ElementsAre("DoMessageProcess, <a code of 34 characters>"));
  EXPECT_EQ(MM::MessageLine("-10"), "DoMessageProcess, -10");
  EXPECT_EQ(MM::MessageLine("1\n[Error] forged"), "DoMessageProcess, <a code of 16 characters>");
}

TEST_F(MailTest, ReplyTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"-1", "驗證逾時(code:-1)"},       {"-2", "QV平台DB錯誤(code:-2)"},    {"-3", "非允許的IP(code:-3)"},
      {"-4", "驗証碼錯誤(code:-4)"},     {"-5", "遊戲編碼錯誤(code:-5)"},    {"-6", "無此登入管道(code:-6)"},
      {"-7", "帳號格式錯誤(code:-7)"},   {"-8", "帳號不存在(code:-8)"},      {"-9", "密碼錯誤(code:-9)"},
      {"-10", "帳號已封鎖(code:-10)"},   {"-11", "登入管道錯誤(code:-11)"},  {"-12", "密碼格式錯誤(code:-12)"},
      {"-13", "帳號已存在(code:-13)"},   {"-14", "發送信件失敗(code:-14)"},  {"-15", "待解析的錯誤碼(code:-15)"},
      {"0", "待解析的錯誤碼(code:0)"},   {"abc", "待解析的錯誤碼(code:abc)"},
  };
  auto err = Record(MM::doMobileMailCallbackOnError);
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(MobileMailReplyResolver::ErrorText(code), text);
    log_.Clear();
    err->clear();
    MobileMailReplyResolver::DoResolve("Login", code);
    EXPECT_THAT(Errors(), ElementsAre(std::string("[Login] ") + text));
    EXPECT_THAT(*err, ElementsAre(MessageArgs({"Login", code, text})));
  }
  auto ok = Record(MM::doMobileMailCallbackOnSuccess);
  log_.Clear();
  MobileMailReplyResolver::DoResolve("CreateAccount", MobileMailPlatformCode::Success);
  EXPECT_THAT(*ok, ElementsAre(MessageArgs({"CreateAccount", "1"})));
  EXPECT_EQ(LogCount(), 0u);
}

TEST_F(MailTest, RequestsPassPasswordsAsSecrets) {
  const std::string mm = std::string("static ") + plugin::kMobileMailPlatform + ".";
  EXPECT_TRUE(MM::BindEmailAccount("a@b.cd", "pw1111"));
  EXPECT_TRUE(MM::UnBindEmailAccount("a@b.cd", "pw2222"));
  EXPECT_TRUE(MM::CreateEmailAccount("a@b.cd", "pw3333"));
  EXPECT_TRUE(MM::LoginEmailAccount("a@b.cd", "pw4444"));
  EXPECT_TRUE(MM::ForgotEmailAccountPassword("a@b.cd"));
  EXPECT_TRUE(MM::SetMobileMailAccount("c@d.ef"));
  EXPECT_EQ(MM::GetMobileMailAccount(), "c@d.ef");
  EXPECT_FALSE(MM::IsBindEmail());
  EXPECT_EQ(MM::GetBindMailUID(), "");
  MM::OpenLoginPanel();
  MM::OpenCreatePanel();
  MM::OpenModifyPanel();
  MM::OpenForgotPanel();
  std::vector<std::string> lines;
  for (const auto& e : java::Journal::Calls())
    if (e.kind == java::CallKind::Static) lines.push_back(e.ToString());
  EXPECT_THAT(lines,
              ElementsAre(mm + "BindEmailAccount(\"a@b.cd\", ***)", mm + "UnBindEmailAccount(\"a@b.cd\", ***)",
                          mm + "CreateEmailAccount(\"a@b.cd\", ***)", mm + "LoginEmailAccount(\"a@b.cd\", ***)",
                          mm + "ForgotEmailAccountPassword(\"a@b.cd\")", mm + "SetMobileMailAccount(\"c@d.ef\")",
                          mm + "GetMobileMailAccount()", mm + "IsBindEmail()", mm + "GetBindMailUID()",
                          mm + "OpenLoginPanel()", mm + "OpenCreatePanel()", mm + "OpenModifyPanel()",
                          mm + "OpenForgotPanel()"));
  // A null account reads as none.
  sdk::ResetStatics();
  java::Registry::Reset();
  EXPECT_EQ(MM::GetMobileMailAccount(), std::nullopt);
}

TEST_F(MailTest, PasswordChangeNeedsALoginSession) {
  EXPECT_FALSE(MM::ModifyEmailAccountPassword("a@b.cd", "old111", "new111"));
  EXPECT_THAT(Errors(), ElementsAre("Please Login before Modify email account's password!!"));
  EXPECT_EQ(java::Journal::Count(plugin::kMobileMailPlatform), 0);
  TolvaFunction::LoginByOneClickV2();
  Steps(7);
  EXPECT_TRUE(MM::ModifyEmailAccountPassword("a@b.cd", "old111", "new111"));
  auto call = java::Journal::Last(plugin::kMobileMailPlatform, "ModifyEmailAccountPassword");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->ToString(), std::string("static ") + plugin::kMobileMailPlatform +
                                  ".ModifyEmailAccountPassword(\"a@b.cd\", ***, ***)");
}

TEST_F(MailTest, AccountFunctionsReachTheMailPlatformAfterEveryReset) {
  for (int round = 0; round < 2; ++round) {
    TolvaFunction::LoginByOneClickV2();
    Steps(7);
    EXPECT_FALSE(TolvaFunction::IsBindEmail());
    EXPECT_TRUE(TolvaFunction::BindEmailAccount("player@example.com", "secret1"));
    EXPECT_TRUE(TolvaFunction::IsBindEmail());
    EXPECT_EQ(TolvaFunction::GetMobileMailAccount(), "player@example.com");
    auto ok = Record(MM::doMobileMailCallbackOnSuccess);
    EXPECT_TRUE(TolvaFunction::ModifyEmailAccountPassword("secret1", "secret2"));
    TolvaFunction::OpenLoginMailPanel();
    Steps(7);
    EXPECT_THAT(*ok, ElementsAre(MessageArgs({"BindEmailAccount", "1"}), MessageArgs({"ModifyPassword", "1"})));
    EXPECT_EQ(java::Journal::Count(plugin::kMobileMailPlatform, "OpenLoginPanel"), 1);
    sdk::ResetStatics();
    java::Registry::Reset();
  }
}

// --- Secrets ---

class PhoneFacadeTest : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    TV::RegisterLinks();  // the facade fixture starts without the platforms' requests
  }
};

TEST_F(PhoneFacadeTest, CodesPasswordsAndNumbersStayOffEveryLogLine) {
  std::vector<std::string> seen;  // the engine log and the on-screen log
  const int sub = engine::LogEvents::Subscribe(
      [&](const std::string& m, const std::string& st, engine::LogType) { seen.push_back(m + st); });
  StartFacade();
  Run("TolvaSDKControl.SetDebugStatus(true)");
  Run("TolvaSDKControl.StartBindPhone('0987654321') TolvaSDKControl.StartBindPhone('0987654')");
  Steps(6);
  Run("TolvaSDKControl.DoTelephoneBind('739164')");
  Steps(8);
  TV::Instance().StartTelephoneBind("+8860987654321x");
  TolvaFunction::LoginByOneClickV2();
  Steps(7);
  TolvaFunction::LoginEmailAccount("player@example.com", "M4ilPassw0rd");
  TolvaFunction::CreateEmailAccount("player@example.com", "Cr3atePass");
  TolvaFunction::BindEmailAccount("player@example.com", "B1ndPass");
  TolvaFunction::ModifyEmailAccountPassword("B1ndPass", "N3wPass");
  Steps(7);
  engine::LogEvents::Unsubscribe(sub);
  EXPECT_TRUE(log_.Contains(engine::LogType::Log, "=== TolvaSdk: func_name: StartBindPhone ,mess: 098*****21"));
  ASSERT_FALSE(seen.empty());
  for (const std::string& line : seen)
    for (const char* secret : {"739164", "M4ilPassw0rd", "Cr3atePass", "B1ndPass", "N3wPass", "987654"})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  const std::string journal = java::Journal::ToString();
  for (const char* secret : {"739164", "M4ilPassw0rd", "Cr3atePass", "B1ndPass", "N3wPass"})
    EXPECT_EQ(journal.find(secret), std::string::npos) << secret;
}

// --- The default scenario through the facade ---

TEST_F(PhoneFacadeTest, PhoneBindingWithACode) {
  StartFacade();
  Run("TolvaSDKControl.StartBindPhone('12345')");
  EXPECT_EQ(Events(), "formatError()");
  Run("TolvaSDKControl.StartBindPhone('0912345678')");
  Steps(5);
  EXPECT_EQ(java::Journal::Last(plugin::kTelephoneVerifyPlatform, "StartTelephoneBind")->Arg(0).AsString(),
            "0912345678");
  EXPECT_TRUE(TV::Instance().IsWaitToVerify());
  EXPECT_EQ(TV::Instance().GetVerifyCodeExpiryTime(), plugin::kCodeSeconds);
  // The sent code reaches no script: its slot is not hooked.
  EXPECT_TRUE(log_.Contains(engine::LogType::Warning, MissedLine("TelephoneVerifyPlatform.doEventVerifyCodeReady")));
  // A second start while the code is valid does nothing.
  Run("TolvaSDKControl.StartBindPhone('0912345678')");
  EXPECT_EQ(java::Journal::Count(plugin::kTelephoneVerifyPlatform, "StartTelephoneBind"), 1);

  Run("TolvaSDKControl.DoTelephoneBind('246810')");
  Steps(6);
  EXPECT_EQ(Events(), "phoneBindSuccess()");
  EXPECT_EQ(Lua("return tostring(TolvaSDKControl.CheckPhoneIsBind())"), "false") << "until a status says so";
  Steps(1);
  EXPECT_EQ(Lua("return tostring(TolvaSDKControl.CheckPhoneIsBind())"), "true");
  Run("TolvaSDKControl.StartBindPhone('0912345678')");
  EXPECT_EQ(Events(), "phoneHasBinded()");
}

}  // namespace
}  // namespace sdk::test
