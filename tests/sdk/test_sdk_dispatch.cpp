// The message parse, the dispatch by agent and code, the handler rules, and the
// messages that must end without effect.

#include <optional>
#include <stdexcept>

#include "sdk/ExtendedPlatform.h"
#include "sdk/PlatformMgr.h"
#include "test_sdk_fixture.h"

namespace sdk::test {
namespace {

using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

// --- The parse ---

struct ParseCase {
  const char* text;
  bool parses;
  const char* agent;
  const char* code;
  std::optional<Strings> args;  // nullopt: no argument block
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, ReadsAgentCodeAndArguments) {
  const ParseCase& c = GetParam();
  std::optional<Tolva::Message> m = Tolva::ParseMessage(c.text);
  ASSERT_EQ(m.has_value(), c.parses);
  if (!m) return;
  EXPECT_EQ(m->agent, c.agent);
  EXPECT_EQ(m->code, c.code);
  EXPECT_EQ(m->args.present(), c.args.has_value());
  if (c.args) {
    EXPECT_EQ(m->args.values(), *c.args);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ParseTable,
    ::testing::Values(
        ParseCase{"2@@@4", true, "2", "4", std::nullopt},
        ParseCase{"1@@@@@@1@@@a", true, "1", "1", Strings{"a"}},
        ParseCase{"1@@@2@@@a######b", true, "1", "2", Strings{"a", "b"}},
        ParseCase{"1@@@2@@@###", true, "1", "2", Strings{}},
        ParseCase{"9@@@1@@@x@@@y", true, "9", "1", Strings{"x"}},
        ParseCase{"1@@@2@@@a###b@@@c###d", true, "1", "2", Strings{"a", "b"}},
        ParseCase{"x@@@y", true, "x", "y", std::nullopt},
        ParseCase{"1@@@2@@@", true, "1", "2", std::nullopt},
        ParseCase{"@@@1@@@2", true, "1", "2", std::nullopt},
        ParseCase{"1@@@2@@@###a###", true, "1", "2", Strings{"a"}},
        // separators are matched left to right and do not overlap
        ParseCase{"1@@@@2", true, "1", "@2", std::nullopt},
        ParseCase{"1@@@2@@@a####b", true, "1", "2", Strings{"a", "#b"}},
        ParseCase{"1@@@2@@@a##b", true, "1", "2", Strings{"a##b"}},
        ParseCase{" 1 @@@2", true, " 1 ", "2", std::nullopt},
        ParseCase{"a######b", false, "", "", std::nullopt},
        ParseCase{"###", false, "", "", std::nullopt},
        ParseCase{"", false, "", "", std::nullopt},
        ParseCase{"@@@", false, "", "", std::nullopt},
        ParseCase{"@@@@@@1@@@", false, "", "", std::nullopt},
        ParseCase{"12", false, "", "", std::nullopt}));

TEST(MessageArgs, CheckedReaders) {
  MessageArgs a{"7", " -3 ", "x", "2147483648", "{\"reply\": 68}", "{bad"};
  EXPECT_EQ(a.IntAt(0), 7);
  EXPECT_EQ(a.IntAt(1), -3);
  EXPECT_EQ(a.IntAt(2), std::nullopt);
  EXPECT_EQ(a.IntAt(3), std::nullopt);  // beyond int
  EXPECT_EQ(a.IntAt(9), std::nullopt);
  ASSERT_TRUE(a.JsonAt(4));
  EXPECT_EQ((*a.JsonAt(4))["reply"], 68);
  EXPECT_FALSE(a.JsonAt(5));
  EXPECT_FALSE(MessageArgs().IntAt(0));
  EXPECT_FALSE(MessageArgs().From(1).present());
  EXPECT_EQ(MessageArgs{"a"}.From(1), MessageArgs(Strings{}));
  EXPECT_FALSE(a.Project({0, 6}));
  EXPECT_EQ(*a.Project({2, 0}), (MessageArgs{"x", "7"}));
}

// --- Dispatch through the Java side's road ---

class Dispatch : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    Touch();
    Steps(1);
    log_.Clear();
  }
};

TEST_F(Dispatch, SubscribedDelegateGetsTheArgumentsAndNoWarning) {
  auto whole = Record(TestPlatform::doWhole);
  Send("77@@@1@@@a###b");
  Send("77@@@1");
  Send("77@@@1@@@###");
  ASSERT_EQ(whole->size(), 3u);
  EXPECT_EQ((*whole)[0], (MessageArgs{"a", "b"}));
  EXPECT_FALSE((*whole)[1].present());  // no argument block
  EXPECT_TRUE((*whole)[2].present());   // an empty one
  EXPECT_TRUE((*whole)[2].empty());
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(Dispatch, UnsubscribedDelegateLogsTheExactWarningOnce) {
  Send("77@@@1@@@a");
  Send("77@@@2");
  Send("77@@@8@@@x");
  EXPECT_THAT(log_.Lines(), ElementsAre("[Warning] [Delegate not implemented warning] missed : TestPlatform.doWhole",
                                        "[Warning] [Delegate not implemented warning] missed : TestPlatform.doNone",
                                        "[Warning] [Delegate not implemented warning] missed : "
                                        "TestPlatform.delegatedoRenamed"));
}

TEST_F(Dispatch, SubscribedAndUnsubscribedSideBySide) {
  int none = 0;
  TestPlatform::doNone.Add([&] { ++none; });
  Send("77@@@2");
  Send("77@@@1");
  EXPECT_EQ(none, 1);
  EXPECT_EQ(log_.Count("missed : TestPlatform.doNone"), 0);
  EXPECT_EQ(log_.Count("missed : TestPlatform.doWhole"), 1);
}

TEST_F(Dispatch, PlatformIsMadeOnFirstMessageOnly) {
  EXPECT_EQ(TestPlatform::constructed, 0);
  Send("77@@@2");
  Send("77@@@2");
  EXPECT_EQ(TestPlatform::constructed, 1);
}

TEST_F(Dispatch, ProjectionsPassTheirElements) {
  auto second = Record(TestPlatform::doSecond);
  std::vector<std::string> three;
  TestPlatform::doThree.Add([&](const std::string& a, const std::string& b, const std::string& c) {
    three = {a, b, c};
  });
  Send("77@@@3@@@L###S###T");
  Send("77@@@4@@@p###q###r###s");
  ASSERT_EQ(second->size(), 1u);
  EXPECT_EQ((*second)[0], (MessageArgs{"S"}));
  EXPECT_THAT(three, ElementsAre("p", "q", "r"));
}

TEST_F(Dispatch, OutcomePicksTheDelegate) {
  auto success = Record(TestPlatform::doSuccess);
  auto fail = Record(TestPlatform::doFail);
  Send("77@@@5@@@1###L###S");
  Send("77@@@5@@@2###x");
  Send("77@@@5@@@0");
  ASSERT_EQ(success->size(), 1u);
  EXPECT_EQ((*success)[0], (MessageArgs{"L", "S"}));
  ASSERT_EQ(fail->size(), 2u);
  EXPECT_EQ((*fail)[0], (MessageArgs{"2", "x"}));
}

TEST_F(Dispatch, CountGateWarnsFirstThenGates) {
  Send("77@@@6@@@0");
  EXPECT_EQ(log_.Count("missed : TestPlatform.doCount"), 1);  // whatever the count
  auto count = Record(TestPlatform::doCount);
  log_.Clear();
  Send("77@@@6@@@0");
  Send("77@@@6@@@-4");
  Send("77@@@6@@@3");
  ASSERT_EQ(count->size(), 1u);
  EXPECT_EQ((*count)[0], (MessageArgs{"3"}));
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(Dispatch, SilentRelayDropsWithoutWarning) {
  Send("77@@@7@@@a");
  EXPECT_TRUE(log_.messages().empty());
  auto silent = Record(TestPlatform::doSilent);
  Send("77@@@7@@@a");
  EXPECT_EQ(silent->size(), 1u);
}

TEST_F(Dispatch, CustomRuleReadsJson) {
  std::vector<int> replies;
  TestPlatform::doReply.Add([&](const int& r) { replies.push_back(r); });
  Send("77@@@9@@@{\"reply\":68}###more");
  EXPECT_THAT(replies, ElementsAre(68));
}

TEST_F(Dispatch, DelegatesRunInOrderOverASnapshot) {
  std::vector<std::string> order;
  TestPlatform::doNone.Add([&] {
    order.push_back("first");
    TestPlatform::doNone.Add([&] { order.push_back("added"); });
  });
  TestPlatform::doNone.Add([&] { order.push_back("second"); });
  Send("77@@@2");
  EXPECT_THAT(order, ElementsAre("first", "second"));
  order.clear();
  Send("77@@@2");
  EXPECT_THAT(order, ElementsAre("first", "second", "added"));  // the one added now runs next time
}

TEST_F(Dispatch, FailingSubscriberIsOneWarningAndTheReceiverGoesOn) {
  TestPlatform::doNone.Add([] { throw std::runtime_error("boom"); });
  int later = 0;
  TestPlatform::doWhole.Add([&](const MessageArgs&) { ++later; });
  Send("77@@@2");
  EXPECT_EQ(log_.messages().size(), 1u);
  EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "boom"));
  Send("77@@@1@@@x");
  EXPECT_EQ(later, 1);
}

// Malformed messages: no delegate, no state, no log line.
TEST_F(Dispatch, MalformedMessagesEndWithoutEffect) {
  auto whole = Record(TestPlatform::doWhole);
  auto second = Record(TestPlatform::doSecond);
  auto success = Record(TestPlatform::doSuccess);
  auto fail = Record(TestPlatform::doFail);
  auto count = Record(TestPlatform::doCount);
  std::vector<int> replies;
  TestPlatform::doReply.Add([&](const int& r) { replies.push_back(r); });
  const char* bad[] = {
      "",                    // nothing
      "77",                  // one piece
      "77@@@",               // trailing separator, one piece
      "@@@77",               // leading separator, one piece
      "a######b", "###",     // no agent separator at all
      "3@@@1@@@x",           // agent not routed
      "11@@@1", "14@@@1", "x@@@y",
      "77@@@99@@@a",         // code without handler
      "77@@@3@@@only",       // too few arguments for the projection
      "77@@@3",              // no arguments at all
      "77@@@5@@@abc",        // outcome not an integer
      "77@@@5@@@1.0",        // nor this
      "77@@@5",              // no outcome
      "77@@@6@@@lots",       // count not an integer
      "77@@@9@@@{bad json",  // JSON that does not parse
      "77@@@9@@@[1,2]",      // JSON without the field
      "77@@@9@@@{\"reply\":\"x\"}",
      "77@@@9",
  };
  for (const char* m : bad) Send(m);
  EXPECT_TRUE(whole->empty());
  EXPECT_TRUE(second->empty());
  EXPECT_TRUE(success->empty());
  EXPECT_TRUE(fail->empty());
  EXPECT_TRUE(count->empty());
  EXPECT_TRUE(replies.empty());
  EXPECT_TRUE(log_.messages().empty()) << ::testing::PrintToString(log_.Lines());
}

TEST_F(Dispatch, MessageWithoutReceiverObjectIsTheEnginesWarning) {
  QVTSDKMessageListener::Untouch();
  Steps(1);
  log_.Clear();
  Send("77@@@2");
  EXPECT_EQ(log_.messages().size(), 1u);
  EXPECT_EQ(TestPlatform::constructed, 0);
}

// --- The extended agent ---

TEST_F(Dispatch, ExtendedAgentPassesInnerCodeToOneStore) {
  std::vector<std::pair<std::string, MessageArgs>> passed;
  Send("12@@@1@@@3###a");  // before the ONE store platform exists: dropped
  ExtendedPlatform::OneStorePassMessage = [&](const std::string& code, const MessageArgs& args) {
    passed.emplace_back(code, args);
  };
  Send("12@@@1@@@3###a###b");
  Send("12@@@1@@@5");
  Send("12@@@1");        // no arguments: ignored
  Send("12@@@1@@@###");  // no inner code: ignored
  Send("12@@@2@@@3");    // code without handler
  ASSERT_EQ(passed.size(), 2u);
  EXPECT_EQ(passed[0].first, "3");
  EXPECT_EQ(passed[0].second, (MessageArgs{"a", "b"}));
  EXPECT_EQ(passed[1].first, "5");
  EXPECT_TRUE(passed[1].second.present());
  EXPECT_TRUE(passed[1].second.empty());
  EXPECT_TRUE(log_.messages().empty());
}

// --- The numeric-platform path ---

class CountingPlatform : public BasePlatform {
 public:
  void V_doMessageProcess(const std::string& msg, const MessageArgs& args) override {
    seen.emplace_back(msg, args);
  }
  bool V_IsBind() override { return true; }
  std::vector<std::pair<std::string, MessageArgs>> seen;
};

TEST_F(Dispatch, NumericPathWarnsForMissingPlatformsAndBadIds) {
  Send("1@@@2@@@a", "RecvMsgWithPlatformId");
  Send("x7@@@2", "RecvMsgWithPlatformId");
  Send("1", "RecvMsgWithPlatformId");
  auto lines = log_.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], ::testing::HasSubstr("1"));
  EXPECT_THAT(lines[1], ::testing::HasSubstr("\"x7\""));
}

TEST_F(Dispatch, NumericPathReachesARegisteredPlatform) {
  auto p = std::make_shared<CountingPlatform>();
  PlatformMgr::Instance().RegisterPlatform(PlatformDefinition::Google, p);
  Send("3@@@login@@@a###b", "RecvMsgWithPlatformId");
  ASSERT_EQ(p->seen.size(), 1u);
  EXPECT_EQ(p->seen[0].first, "login");
  EXPECT_EQ(p->seen[0].second, (MessageArgs{"a", "b"}));
  EXPECT_TRUE(PlatformMgr::Instance().IsBind(PlatformDefinition::Google));

  PlatformMgr::Instance().RegisterPlatform(PlatformDefinition::Line, std::make_shared<BasePlatform>());
  Send("14@@@x", "RecvMsgWithPlatformId");
  EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "You must override V_doMessageProcess in subclass.."));
  EXPECT_FALSE(PlatformMgr::Instance().IsBind(PlatformDefinition::Line));
}

TEST(PlatformDefinitionNames, SharedValueReadsAsTheFirstName) {
  EXPECT_EQ(ToString(PlatformDefinition::UbitusNS), "NintendoSwitch");
  EXPECT_EQ(ToString(PlatformDefinition::test_one), "test_one");
  EXPECT_EQ(ToString(static_cast<PlatformDefinition>(99)), "99");
}

}  // namespace
}  // namespace sdk::test
