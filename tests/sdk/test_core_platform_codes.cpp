// The SDK's own platform (agent "1"), the Apple results (agent "13") and the publisher
// account's table: every code walked through the Java road (SendToHost, engine frame),
// with a subscriber (the projected arguments) and without (the exact warning); the
// dispatch line before every code; the upload outcomes; the additional-protocol replies.

#include <optional>
#include <string>
#include <vector>

#include "sdk/ApplePlatform.h"
#include "sdk/QuvanePlatform.h"
#include "sdk/TolvaAdditionalProtocols.h"
#include "sdk/TolvaPlatform.h"
#include "test_sdk_fixture.h"

namespace sdk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Strings = std::vector<std::string>;
using T = TolvaPlatform;
using A = ApplePlatform;

using CorePlatformTest = PlatformTest;

// --- The code tables ---

struct CodeCase {
  const char* message;
  Delegate<MessageArgs>* slot;
  std::optional<Strings> args;  // what the slot gets; nullopt: no argument array
  const char* warning;          // the field the unsubscribed warning names
  const char* code;             // the dispatch line's code ("" for agents without one)
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }

const std::vector<CodeCase>& CoreCases() {
  static const std::vector<CodeCase> cases = {
      {"1@@@0@@@t", &T::doMsgProcessDelegateTest, Strings{"t"}, "TolvaPlatform.doMsgProcessDelegateTest", "0"},
      // The code "1" warning has its own spelling.
      {"1@@@1@@@100000001###x", &T::doMsgProcessDelegateSuccess, Strings{"100000001", "x"},
       "TolvaPlatform.delegatedoMsgProcessDelegateSuccess", "1"},
      {"1@@@2@@@bad", &T::doMsgProcessDelegateError, Strings{"bad"}, "TolvaPlatform.doMsgProcessDelegateError", "2"},
      // No argument block stays absent; "###" alone is an empty list.
      {"1@@@3", &T::doMsgProcessDelegateNetError, std::nullopt, "TolvaPlatform.doMsgProcessDelegateNetError", "3"},
      {"1@@@3@@@###", &T::doMsgProcessDelegateNetError, Strings{}, "TolvaPlatform.doMsgProcessDelegateNetError", "3"},
      {"1@@@4@@@Facebook", &T::doMsgProcessDelegateBindSuccess, Strings{"Facebook"},
       "TolvaPlatform.doMsgProcessDelegateBindSuccess", "4"},
      {"1@@@5", &T::doMsgProcessDelegateModifySuccess, std::nullopt, "TolvaPlatform.doMsgProcessDelegateModifySuccess",
       "5"},
      {"1@@@6@@@a###b", &T::doMsgProcessDelegatePasswordHadBeenModified, Strings{"a", "b"},
       "TolvaPlatform.doMsgProcessDelegatePasswordHadBeenModified", "6"},
      {"1@@@10", &T::doMsgProcessDelegateClearUserInfo, std::nullopt, "TolvaPlatform.doMsgProcessDelegateClearUserInfo",
       "10"},
      {"1@@@11@@@1###k", &T::doMsgProcessVoiceMessageUploadSuccess, Strings{"1", "k"},
       "TolvaPlatform.doMsgProcessVoiceMessageUploadSuccess", "11"},
      {"1@@@11@@@0###k", &T::doMsgProcessVoiceMessageUploadFail, Strings{"0", "k"},
       "TolvaPlatform.doMsgProcessVoiceMessageUploadFail", "11"},
      {"1@@@11@@@2", &T::doMsgProcessVoiceMessageUploadFail, Strings{"2"},
       "TolvaPlatform.doMsgProcessVoiceMessageUploadFail", "11"},
      {"1@@@12@@@f", &T::doMsgProcessVoicePlayComplete, Strings{"f"}, "TolvaPlatform.doMsgProcessVoicePlayComplete",
       "12"},
      {"1@@@13@@@f", &T::doMsgProcessVoicePlayError, Strings{"f"}, "TolvaPlatform.doMsgProcessVoicePlayError", "13"},
      {"1@@@14", &T::doMsgProcessLoginViewClose, std::nullopt, "TolvaPlatform.doMsgProcessLoginViewClose", "14"},
      {"1@@@15", &T::doMsgProcessUserCancelVoicePermission, std::nullopt,
       "TolvaPlatform.doMsgProcessUserCancelVoicePermission", "15"},
      {"1@@@16", &T::doMsgProcessVoicePermissionDeny, std::nullopt, "TolvaPlatform.doMsgProcessVoicePermissionDeny",
       "16"},
      // A personal image's success gets only the second argument.
      {"1@@@17@@@1###http://img/p.png###z", &T::doMsgProcessImagePersonalUploadSuccess, Strings{"http://img/p.png"},
       "TolvaPlatform.doMsgProcessImagePersonalUploadSuccess", "17"},
      {"1@@@17@@@3###e", &T::doMsgProcessImagePersonalUploadFail, Strings{"3", "e"},
       "TolvaPlatform.doMsgProcessImagePersonalUploadFail", "17"},
      // A message image's success gets the second and third.
      {"1@@@18@@@1###L###S###z", &T::doMsgProcessImageMessageUploadSuccess, Strings{"L", "S"},
       "TolvaPlatform.doMsgProcessImageMessageUploadSuccess", "18"},
      {"1@@@18@@@0###L###S", &T::doMsgProcessImageMessageUploadFail, Strings{"0", "L", "S"},
       "TolvaPlatform.doMsgProcessImageMessageUploadFail", "18"},
      {"1@@@19", &T::doMsgProcessUserRuleNeedsUpdate, std::nullopt, "TolvaPlatform.doMsgProcessUserRuleNeedsUpdate",
       "19"},
      {"1@@@20@@@https://web", &T::doMsgProcessGetQVWebURL, Strings{"https://web"},
       "TolvaPlatform.doMsgProcessGetQVWebURL", "20"},
      {"1@@@21@@@Facebook", &T::doMsgProcessDelegateUnBindSuccess, Strings{"Facebook"},
       "TolvaPlatform.doMsgProcessDelegateUnBindSuccess", "21"},
      {"1@@@22@@@{}", &T::doMsgProcessDelegateGetSettingComplete, Strings{"{}"},
       "TolvaPlatform.doMsgProcessDelegateGetSettingComplete", "22"},
      {"1@@@23", &T::doMsgProcessDelegateNeedRelogin, std::nullopt, "TolvaPlatform.doMsgProcessDelegateNeedRelogin",
       "23"},
      {"1@@@24@@@1", &T::doMsgProcessVoicePersonalUploadSuccess, Strings{"1"},
       "TolvaPlatform.doMsgProcessVoicePersonalUploadSuccess", "24"},
      {"1@@@24@@@-1###x", &T::doMsgProcessVoicePersonalUploadFail, Strings{"-1", "x"},
       "TolvaPlatform.doMsgProcessVoicePersonalUploadFail", "24"},
      {"1@@@25@@@/f.wav", &T::doMsgProcessVoiceRecordComplete, Strings{"/f.wav"},
       "TolvaPlatform.doMsgProcessVoiceRecordComplete", "25"},
      // Sign in with Apple: the outcome picks the delegate, which gets the whole array.
      {"13@@@1@@@0###u", &A::doAppleEventSIWASucceeded, Strings{"0", "u"}, "ApplePlatform.doAppleEventSIWASucceeded",
       ""},
      {"13@@@1@@@1", &A::doAppleEventpasswordSucceeded, Strings{"1"}, "ApplePlatform.doAppleEventpasswordSucceeded", ""},
      {"13@@@1@@@2###why", &A::doAppleEventSIWAFailed, Strings{"2", "why"}, "ApplePlatform.doAppleEventSIWAFailed", ""},
      {"13@@@1@@@3", &A::doAppleEventSIWACanceled, Strings{"3"}, "ApplePlatform.doAppleEventSIWACanceled", ""},
  };
  return cases;
}

class CoreCodeTable : public CorePlatformTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CoreCodeTable, SubscriberGetsTheProjectedArguments) {
  const CodeCase& c = GetParam();
  auto calls = Record(*c.slot);
  Send(c.message);
  ASSERT_EQ(calls->size(), 1u);
  EXPECT_EQ(calls->front().present(), c.args.has_value());
  if (c.args) {
    EXPECT_EQ(calls->front().values(), *c.args);
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_P(CoreCodeTable, UnsubscribedLogsTheExactWarning) {
  const CodeCase& c = GetParam();
  Send(c.message);
  EXPECT_THAT(Warnings(), ElementsAre(MissedLine(c.warning)));
  if (*c.code) {
    // The dispatch line comes first.
    ASSERT_FALSE(log_.messages().empty());
    EXPECT_EQ(log_.messages().front().message, std::string("DoMessageProcess, ") + c.code);
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, CoreCodeTable, ::testing::ValuesIn(CoreCases()));

TEST_F(CorePlatformTest, EveryRegisteredCodeIsInTheTable) {
  std::vector<std::string> walked = {"9"};  // the reply dispatch, below
  for (const CodeCase& c : CoreCases())
    if (*c.code && std::find(walked.begin(), walked.end(), c.code) == walked.end()) walked.push_back(c.code);
  std::vector<std::string> codes = T::Instance().Codes();
  std::sort(codes.begin(), codes.end());
  std::sort(walked.begin(), walked.end());
  EXPECT_EQ(codes, walked);
  EXPECT_FALSE(T::Instance().HasCode("7"));
  EXPECT_FALSE(T::Instance().HasCode("8"));
  EXPECT_THAT(A::Instance().Codes(), ElementsAre("1"));
}

// Empty pieces are dropped, so in 1@@@@@@a###b the argument block is the code: a code
// that is no number is logged as such, never with its text.
TEST_F(CorePlatformTest, ACodeThatIsNoNumberIsNotShown) {
  for (const char* m : {"1@@@@@@SESSION_TOKEN_5555###PASSWORD_6666", "1@@@abc", "1@@@7\n[Error] forged",
                        "1@@@1234567890", "1@@@ 7", "1@@@--1"})
    Send(m);
  EXPECT_THAT(Logs(), ElementsAre("DoMessageProcess, (not a number)", "DoMessageProcess, (not a number)",
                                  "DoMessageProcess, (not a number)", "DoMessageProcess, (not a number)",
                                  "DoMessageProcess, (not a number)", "DoMessageProcess, (not a number)"));
  for (const auto& m : log_.messages()) {
    for (const char* secret : {"SESSION_TOKEN_5555", "PASSWORD_6666", "forged"})
      EXPECT_THAT(m.message + m.stackTrace, Not(HasSubstr(secret)));
  }
  const std::string journal = java::Journal::ToString();
  EXPECT_THAT(journal, Not(HasSubstr("SESSION_TOKEN_5555")));
  EXPECT_THAT(journal, Not(HasSubstr("PASSWORD_6666")));
}

TEST_F(CorePlatformTest, DispatchLineComesEvenForCodesWithoutHandler) {
  for (const char* m : {"1@@@7", "1@@@8@@@x", "1@@@99", "1@@@-1"}) Send(m);
  EXPECT_THAT(Logs(), ElementsAre("DoMessageProcess, 7", "DoMessageProcess, 8", "DoMessageProcess, 99",
                                  "DoMessageProcess, -1"));
  EXPECT_TRUE(Warnings().empty());
}

// Outcomes that cannot be read, and projections that find too few arguments, end the
// handler without a delegate call or a log line beyond the dispatch line.
TEST_F(CorePlatformTest, UnreadableOutcomesAndShortArgumentsEndSilently) {
  auto personal = Record(T::doMsgProcessImagePersonalUploadSuccess);
  auto personalFail = Record(T::doMsgProcessImagePersonalUploadFail);
  auto message = Record(T::doMsgProcessImageMessageUploadSuccess);
  auto voice = Record(T::doMsgProcessVoiceMessageUploadFail);
  auto apple = Record(A::doAppleEventSIWAFailed);
  for (const char* m : {"1@@@11", "1@@@11@@@x", "1@@@11@@@###", "1@@@17@@@1", "1@@@18@@@1###L", "1@@@24@@@1.5",
                        "13@@@1", "13@@@1@@@4", "13@@@1@@@-1", "13@@@1@@@two", "13@@@2@@@2"})
    Send(m);
  EXPECT_TRUE(personal->empty());
  EXPECT_TRUE(personalFail->empty());
  EXPECT_TRUE(message->empty());
  EXPECT_TRUE(voice->empty());
  EXPECT_TRUE(apple->empty());
  EXPECT_TRUE(Warnings().empty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(CorePlatformTest, MessageImageFailureLeavesThePersonalDelegatesAlone) {
  auto fail = Record(T::doMsgProcessImageMessageUploadFail);
  auto personal = Record(T::doMsgProcessImagePersonalUploadSuccess);
  auto personalFail = Record(T::doMsgProcessImagePersonalUploadFail);
  Send("1@@@18@@@0###L###S");
  ASSERT_EQ(fail->size(), 1u);
  EXPECT_EQ(fail->front().values(), (Strings{"0", "L", "S"}));
  EXPECT_TRUE(personal->empty());
  EXPECT_TRUE(personalFail->empty());
}

TEST_F(CorePlatformTest, AppleOutcomeWithoutSubscriberWarnsOnlyForKnownOutcomes) {
  Send("13@@@1@@@2");
  Send("13@@@1@@@4");
  EXPECT_THAT(Warnings(), ElementsAre("[Delegate not implemented warning] missed : ApplePlatform.doAppleEventSIWAFailed"));
  EXPECT_FALSE(A::IsSupportSIWA());
  EXPECT_FALSE(A::IsBindApple());
  EXPECT_EQ(A::GetAppleUserID(), "");
  EXPECT_EQ(A::GetAppleDisplayName(), "");
  A::LoginByApple();
  A::BindByApple();
  A::UnBindByApple();
  EXPECT_TRUE(java::Journal::Calls().empty());
}

// The publisher account's agent is not routed; its table is reached directly.
TEST_F(CorePlatformTest, PublisherAccountTableIsNotRoutedAndRelaysThreeTexts) {
  std::vector<std::string> got;
  QuvanePlatform::doMsgProcessTest += [&](const std::string& a, const std::string& b, const std::string& c) {
    got = {a, b, c};
  };
  Send("3@@@1@@@a###b###c");
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(QuvanePlatform::Exists());
  EXPECT_TRUE(QuvanePlatform::Instance().DoMessageProcess("1", MessageArgs{"a", "b"}));
  EXPECT_TRUE(got.empty());
  QuvanePlatform::Instance().DoMessageProcess("1", MessageArgs{"a", "b", "c", "d"});
  EXPECT_EQ(got, (Strings{"a", "b", "c"}));
  EXPECT_TRUE(log_.messages().empty());
}

// --- Additional-protocol replies (code "9") ---

TEST_F(CorePlatformTest, ReplyReachesTheRegisteredActionWithTheWholeArray) {
  std::vector<MessageArgs> got;
  TolvaAdditionalProtocols::OnReplyRegister(eNetCmd_Extended::BillingActionV2_reply,
                                            ReplyAction([&](const MessageArgs& a) { got.push_back(a); }, "Billing"));
  log_.Clear();
  Send(R"(1@@@9@@@{"reply": 68, "order": "A1"}###extra)");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].values(), (Strings{R"({"reply": 68, "order": "A1"})", "extra"}));
  EXPECT_THAT(Logs(), ElementsAre("DoMessageProcess, 9"));
}

TEST_F(CorePlatformTest, UnreadableRepliesAreIgnored) {
  int calls = 0;
  TolvaAdditionalProtocols::OnReplyRegister(eNetCmd_Extended::BillingActionV2_reply,
                                            ReplyAction([&](const MessageArgs&) { ++calls; }));
  log_.Clear();
  for (const char* m : {"1@@@9", "1@@@9@@@###", "1@@@9@@@{bad", "1@@@9@@@[68]", R"(1@@@9@@@{"reply":"68"})",
                        R"(1@@@9@@@{"reply":68.5})", R"(1@@@9@@@{"reply":4294967364})", R"(1@@@9@@@{"other":68})",
                        "1@@@9@@@68"})
    Send(m);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(CorePlatformTest, UnregisteredAndUndefinedRepliesAreReported) {
  Send(R"(1@@@9@@@{"reply":68})");
  EXPECT_THAT(Errors(), ElementsAre("Reply command 68 is not registed any actions (Maybe not Additional protocal?)",
                                    "If not additional protocal, please add Subject on TolvaCmdManager _construct!"));
  log_.Clear();
  Send(R"(1@@@9@@@{"reply":13})");
  EXPECT_THAT(Errors(), ElementsAre("Reply command 13 is not defined in eNetCmd_Extended"));
  log_.Clear();
  // Settings and bound-platform replies without an action are dropped silently.
  Send(R"(1@@@9@@@{"reply":12})");
  Send(R"(1@@@9@@@{"reply":74})");
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace sdk::test
