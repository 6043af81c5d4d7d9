// The store platforms: their code tables walked through the Java road, the billing
// flag, the order-count gates, the ONE store pass-through, the achievement load, the
// bad messages that must end with one log line, and the requests' Java calls.

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "sdk/ExtendedPlatform.h"
#include "sdk/GooglePlatform.h"
#include "sdk/IOSPlatform.h"
#include "sdk/OneStorePlatform.h"
#include "sdk/SteamPlatform.h"
#include "sdk/StoreRules.h"
#include "sdk/iCloudPlatform.h"
#include "test_sdk_fixture.h"

namespace sdk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using Strings = std::vector<std::string>;
using G = GooglePlatform;
using O = OneStorePlatform;
using I = IOSPlatform;


using StoreTest = PlatformTest;

// The slots' nested delegate types: no argument for Google, iOS and Steam, the
// remaining arguments for ONE store, the argument array for Google's sign-in.
static_assert(std::is_same_v<G::dEventProcess, Delegate<>>);
static_assert(std::is_same_v<G::doProccess, Delegate<MessageArgs>>);
static_assert(std::is_same_v<decltype(G::doEventRequestGold), G::dEventProcess>);
static_assert(std::is_same_v<decltype(G::doEventGooglePlayLoginSuccess), G::doProccess>);
static_assert(std::is_same_v<O::dEventProcess, Delegate<MessageArgs>>);
static_assert(std::is_same_v<decltype(O::doEventRequestGold), O::dEventProcess>);
static_assert(std::is_same_v<I::dEventProcess, Delegate<>>);
static_assert(std::is_same_v<decltype(I::doEventLoadAchievementsDone), I::dEventProcess>);
static_assert(std::is_same_v<decltype(SteamPlatform::doEventRequestGold), SteamPlatform::dEventProcess>);

// --- The code tables ---

using Slot = std::variant<Delegate<>*, Delegate<MessageArgs>*>;

struct CodeCase {
  const char* message;
  Slot slot;
  std::optional<Strings> args;  // what an argument-array slot gets; nullopt: absent
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }

const std::string& NameOf(const Slot& s) {
  return std::visit([](auto* d) -> const std::string& { return d->name(); }, s);
}

class StoreCodeTable : public StoreTest, public ::testing::WithParamInterface<CodeCase> {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // ONE store messages reach only an existing platform.
    O::Instance();
    log_.Clear();
  }
};

TEST_P(StoreCodeTable, SubscriberGetsTheProjectedArguments) {
  const CodeCase& c = GetParam();
  int calls = 0;
  std::vector<MessageArgs> got;
  if (auto* d = std::get_if<Delegate<>*>(&c.slot)) {
    (*d)->Add([&] { ++calls; });
  } else {
    std::get<Delegate<MessageArgs>*>(c.slot)->Add([&](const MessageArgs& a) {
      ++calls;
      got.push_back(a);
    });
  }
  Send(c.message);
  EXPECT_EQ(calls, 1);
  EXPECT_THAT(Warnings(), ::testing::IsEmpty());
  if (std::holds_alternative<Delegate<MessageArgs>*>(c.slot)) {
    ASSERT_EQ(got.size(), 1u);
    const MessageArgs expected = c.args ? MessageArgs(*c.args) : MessageArgs::Absent();
    EXPECT_EQ(got[0].present(), expected.present()) << "no arguments and an empty list are different";
    EXPECT_EQ(got[0], expected);
  }
}

TEST_P(StoreCodeTable, WithoutSubscriberLogsTheExactWarning) {
  const CodeCase& c = GetParam();
  Send(c.message);
  EXPECT_THAT(Warnings(), ElementsAre(MissedLine(NameOf(c.slot))));
}

INSTANTIATE_TEST_SUITE_P(
    Google, StoreCodeTable,
    ::testing::Values(CodeCase{"2@@@1@@@1", &G::doEventInitSucceeded, {}},
                      CodeCase{"2@@@1@@@0", &G::doEventInitFailed, {}},
                      CodeCase{"2@@@1@@@-3", &G::doEventInitFailed, {}},
                      CodeCase{"2@@@2", &G::doEventPurchaseSucceeded, {}},
                      CodeCase{"2@@@2@@@sku.gold.100", &G::doEventPurchaseSucceeded, {}},
                      CodeCase{"2@@@3", &G::doEventUserCanceled, {}},
                      CodeCase{"2@@@4", &G::doEventPurchaseFailed, {}},
                      CodeCase{"2@@@5", &G::doEventDeviceNotSupportGooglePlayService, {}},
                      CodeCase{"2@@@6", &G::doEventMissGoogleAccount, {}},
                      CodeCase{"2@@@7", &G::doEventRSAKeyNotMatch, {}},
                      CodeCase{"2@@@9", &G::doEventVerifyFail, {}},
                      CodeCase{"2@@@10@@@3", &G::doEventRequestGold, {}},
                      CodeCase{"2@@@12", &G::doEventGooglePlayLoginSuccess, std::nullopt},
                      CodeCase{"2@@@12@@@###", &G::doEventGooglePlayLoginSuccess, Strings{}},
                      CodeCase{"2@@@13@@@a###b", &G::doEventGooglePlayLoginFail, Strings{"a", "b"}},
                      CodeCase{"2@@@14@@@x", &G::doEventGooglePlayLoginCancel, Strings{"x"}},
                      CodeCase{"2@@@15", &G::doEventGooglePlayRevokeAccess, std::nullopt}));

// Agent "12", outer code "1": the inner code, then the remaining arguments.
INSTANTIATE_TEST_SUITE_P(
    OneStore, StoreCodeTable,
    ::testing::Values(CodeCase{"12@@@1@@@1###1", &O::doEventInitSucceeded, Strings{"1"}},
                      CodeCase{"12@@@1@@@1###0###why", &O::doEventInitFailed, Strings{"0", "why"}},
                      CodeCase{"12@@@1@@@2", &O::doEventUserCanceled, Strings{}},
                      CodeCase{"12@@@1@@@3###e42", &O::doEventPurchaseFailed, Strings{"e42"}},
                      CodeCase{"12@@@1@@@4###2", &O::doEventRequestGold, Strings{"2"}},
                      CodeCase{"12@@@1@@@5", &O::doEventVerifyFail, Strings{}}));

INSTANTIATE_TEST_SUITE_P(
    IOS, StoreCodeTable,
    ::testing::Values(CodeCase{"5@@@1@@@1", &I::doEventInitSucceeded, {}},
                      CodeCase{"5@@@1@@@2", &I::doEventInitFailed, {}},
                      CodeCase{"5@@@2", &I::doEventPurchaseSucceeded, {}},
                      CodeCase{"5@@@3", &I::doEventUserCanceled, {}},
                      CodeCase{"5@@@4", &I::doEventPurchaseFailed, {}},
                      CodeCase{"5@@@9", &I::doEventVerifyFail, {}},
                      CodeCase{"5@@@10@@@1", &I::doEventRequestGold, {}},
                      CodeCase{"5@@@12", &I::doEventGameCenterAuthenticateSucceeded, {}},
                      CodeCase{"5@@@13", &I::doEventGameCenterAuthenticateFailed, {}},
                      CodeCase{"5@@@14@@@{}", &I::doEventLoadAchievementsDone, {}}));

TEST_F(StoreTest, TablesHoldExactlyTheirCodes) {
  EXPECT_THAT(G::Instance().Codes(),
              ::testing::UnorderedElementsAre("1", "2", "3", "4", "5", "6", "7", "9", "10", "12", "13", "14", "15"));
  EXPECT_THAT(O::Instance().Codes(), ::testing::UnorderedElementsAre("1", "2", "3", "4", "5"));
  EXPECT_THAT(I::Instance().Codes(),
              ::testing::UnorderedElementsAre("1", "2", "3", "4", "9", "10", "12", "13", "14"));
  EXPECT_TRUE(SteamPlatform::Instance().Codes().empty());
}

TEST_F(StoreTest, UnknownCodesEndSilently) {
  for (const char* m : {"2@@@11@@@1", "2@@@8", "5@@@11@@@1", "5@@@5", "12@@@1@@@6###1"}) {
    O::Instance();
    log_.Clear();
    Send(m);
    EXPECT_EQ(LogCount(), 0u) << m;
  }
}

// --- Google's billing flag ---

TEST_F(StoreTest, GoogleSuppliedFollowsInitAndKeyMismatch) {
  int succeeded = 0, mismatched = 0;
  G::doEventInitSucceeded += [&] { ++succeeded; };
  G::doEventRSAKeyNotMatch += [&] { ++mismatched; };
  EXPECT_FALSE(G::Instance().IsSupplied());

  Send("2@@@1@@@1");
  EXPECT_TRUE(G::Instance().IsSupplied());
  EXPECT_EQ(succeeded, 1);

  // A malformed init changes nothing.
  Send("2@@@1@@@true");
  EXPECT_TRUE(G::Instance().IsSupplied());
  EXPECT_EQ(succeeded, 1);

  log_.Clear();
  Send("2@@@7");
  EXPECT_FALSE(G::Instance().IsSupplied());
  EXPECT_EQ(mismatched, 1);
  EXPECT_THAT(Errors(), ElementsAre("Google RSA Key is not match between server and client."));
  EXPECT_THAT(Warnings(), ::testing::IsEmpty());

  // A failed init clears it too, warning about the failure slot it chose.
  Send("2@@@1@@@1");
  ASSERT_TRUE(G::Instance().IsSupplied());
  log_.Clear();
  Send("2@@@1@@@0");
  EXPECT_FALSE(G::Instance().IsSupplied());
  EXPECT_THAT(Warnings(), ElementsAre(MissedLine("GooglePlatform.doEventInitFailed")));
}

TEST_F(StoreTest, IosSuppliedFollowsInit) {
  Send("5@@@1@@@1");
  EXPECT_TRUE(I::Instance().IsSupplied());
  Send("5@@@1@@@0");
  EXPECT_FALSE(I::Instance().IsSupplied());
}

// --- Order counts ---

struct GateCase {
  const char* message;
  bool subscribe;
  int calls;
  bool warns;
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << '"' << c.message << (c.subscribe ? "\" hooked" : "\""); }

class StoreCountGate : public StoreTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(StoreCountGate, GatesOnTheCount) {
  const GateCase& c = GetParam();
  O::Instance();
  int calls = 0;
  const std::string agent = std::string(c.message).substr(0, std::string(c.message).find('@'));
  if (c.subscribe) {
    if (agent == "2") G::doEventRequestGold += [&] { ++calls; };
    if (agent == "5") I::doEventRequestGold += [&] { ++calls; };
    if (agent == "12") O::doEventRequestGold += [&](const MessageArgs&) { ++calls; };
  }
  const char* slot = agent == "2" ? "GooglePlatform.doEventRequestGold"
                     : agent == "5" ? "IOSPlatform.doEventRequestGold"
                                    : "OneStorePlatform.doEventRequestGold";
  Send(c.message);
  EXPECT_EQ(calls, c.calls);
  if (c.warns) {
    EXPECT_THAT(Warnings(), ElementsAre(MissedLine(slot)));
  } else {
    EXPECT_EQ(LogCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, StoreCountGate,
    ::testing::Values(
        // Google warns without a subscriber whatever the count, even 0.
        GateCase{"2@@@10@@@0", false, 0, true}, GateCase{"2@@@10@@@-2", false, 0, true},
        GateCase{"2@@@10@@@3", false, 0, true}, GateCase{"2@@@10@@@0", true, 0, false},
        GateCase{"2@@@10@@@3", true, 1, false},
        // iOS and ONE store stay silent at 0 or less.
        GateCase{"5@@@10@@@0", false, 0, false}, GateCase{"5@@@10@@@-1", false, 0, false},
        GateCase{"5@@@10@@@3", false, 0, true}, GateCase{"5@@@10@@@0", true, 0, false},
        GateCase{"5@@@10@@@3", true, 1, false}, GateCase{"12@@@1@@@4###0", false, 0, false},
        GateCase{"12@@@1@@@4###2", false, 0, true}, GateCase{"12@@@1@@@4###0", true, 0, false},
        GateCase{"12@@@1@@@4###2", true, 1, false}));

// --- The ONE store pass-through ---

TEST_F(StoreTest, OneStoreMessageBeforeThePlatformIsDroppedSilently) {
  std::vector<MessageArgs> got;
  O::doEventRequestGold += [&](const MessageArgs& a) { got.push_back(a); };
  Send("12@@@1@@@4###2");
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(O::Exists()) << "a message does not make the ONE store platform";
  EXPECT_EQ(LogCount(), 0u);

  O::Instance();
  Send("12@@@1@@@4###2");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], MessageArgs({"2"}));
}

TEST_F(StoreTest, ResetUnhooksTheOneStorePassThrough) {
  O::Instance();
  ASSERT_TRUE(ExtendedPlatform::OneStorePassMessage);
  sdk::ResetStatics();
  EXPECT_FALSE(ExtendedPlatform::OneStorePassMessage);
  Send("12@@@1@@@4###2");
  EXPECT_FALSE(O::Exists());
  EXPECT_EQ(LogCount(), 0u);
}

// --- Achievements ---

TEST_F(StoreTest, AchievementsKeepTheJsonKeyOrder) {
  int done = 0;
  I::doEventLoadAchievementsDone += [&] { ++done; };
  Send(R"(5@@@14@@@{"zeta.first":50,"alpha.second":"100.5","mid":0})");
  EXPECT_EQ(done, 1);
  EXPECT_THAT(I::Instance().GetAchievementDataList(),
              ElementsAre(Pair("zeta.first", 50.0), Pair("alpha.second", 100.5), Pair("mid", 0.0)));

  // A new load replaces the list; a later equal key overwrites in place.
  Send(R"(5@@@14@@@{"b":1,"a":2,"b":3.25})");
  EXPECT_EQ(done, 2);
  EXPECT_THAT(I::Instance().GetAchievementDataList(), ElementsAre(Pair("b", 3.25), Pair("a", 2.0)));
}

TEST_F(StoreTest, BadAchievementEntryKeepsWhatWasReadBefore) {
  int done = 0;
  I::doEventLoadAchievementsDone += [&] { ++done; };
  Send(R"(5@@@14@@@{"old":1})");
  ASSERT_EQ(done, 1);

  log_.Clear();
  Send(R"(5@@@14@@@{"a":10,"b":true,"c":30})");
  EXPECT_EQ(done, 1);
  EXPECT_THAT(I::Instance().GetAchievementDataList(), ElementsAre(Pair("a", 10.0)));
  EXPECT_EQ(LogCount(), 1u);

  Send("5@@@14@@@[10,20]");
  EXPECT_TRUE(I::Instance().GetAchievementDataList().empty()) << "the list is cleared before the parse";

  // A message without the argument does not touch the list.
  Send(R"(5@@@14@@@{"kept":5})");
  ASSERT_EQ(done, 2);
  Send("5@@@14");
  EXPECT_THAT(I::Instance().GetAchievementDataList(), ElementsAre(Pair("kept", 5.0)));
  EXPECT_EQ(done, 2);
}

// --- Bad messages: no effect, one log line ---

struct BadCase {
  const char* message;
  std::string line;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }

std::string Dropped(const char* handler, bool missing) { return DroppedArgumentText(handler, 0, missing); }

class StoreBadMessage : public StoreTest, public ::testing::WithParamInterface<BadCase> {
 protected:
  // Every slot of the three platforms counts its calls.
  void HookEverything() {
    for (Delegate<>* d :
         {&G::doEventInitSucceeded, &G::doEventInitFailed, &G::doEventRequestGold, &I::doEventInitSucceeded,
          &I::doEventInitFailed, &I::doEventRequestGold, &I::doEventLoadAchievementsDone})
      d->Add([this] { ++calls_; });
    for (Delegate<MessageArgs>* d : {&O::doEventInitSucceeded, &O::doEventInitFailed, &O::doEventRequestGold})
      d->Add([this](const MessageArgs&) { ++calls_; });
  }
  int calls_ = 0;
};

TEST_P(StoreBadMessage, EndsWithoutEffectAndOneLine) {
  const BadCase& c = GetParam();
  O::Instance();
  HookEverything();
  G::Instance();
  I::Instance();
  log_.Clear();
  Send(c.message);
  EXPECT_EQ(calls_, 0);
  EXPECT_FALSE(G::Instance().IsSupplied());
  EXPECT_FALSE(I::Instance().IsSupplied());
  std::vector<std::string> lines;
  for (const auto& m : log_.messages()) lines.push_back(m.message);
  EXPECT_THAT(lines, ElementsAre(c.line));
}

constexpr const char* kGInit = "GooglePlatform.MsgProcessInitFinished";
constexpr const char* kGCount = "GooglePlatform.MsgProcessQVOrderListCount";
constexpr const char* kOInit = "OneStorePlatform.MsgProcessInitFinished";
constexpr const char* kOCount = "OneStorePlatform.MsgProcessSendQVOrderList";
constexpr const char* kIInit = "IOSPlatform.MsgProcessInitFinished";
constexpr const char* kICount = "IOSPlatform.MsgProcessQVOrderListCount";
constexpr const char* kILoad = "IOSPlatform.MsgProcessLoadAchievements";

INSTANTIATE_TEST_SUITE_P(
    Fields, StoreBadMessage,
    ::testing::Values(
        BadCase{"2@@@1", Dropped(kGInit, true)}, BadCase{"2@@@1@@@###", Dropped(kGInit, true)},
        BadCase{"2@@@1@@@ok", Dropped(kGInit, false)}, BadCase{"2@@@1@@@1.0", Dropped(kGInit, false)},
        BadCase{"2@@@1@@@0x1", Dropped(kGInit, false)}, BadCase{"2@@@1@@@2147483648", Dropped(kGInit, false)},
        // a count that does not parse is not a count
        BadCase{"2@@@10@@@", Dropped(kGCount, true)}, BadCase{"2@@@10@@@3 gems", Dropped(kGCount, false)},
        BadCase{"2@@@10@@@3e2", Dropped(kGCount, false)}, BadCase{"2@@@10@@@--1", Dropped(kGCount, false)},
        BadCase{"12@@@1@@@1", Dropped(kOInit, true)}, BadCase{"12@@@1@@@1###yes", Dropped(kOInit, false)},
        BadCase{"12@@@1@@@4###two", Dropped(kOCount, false)}, BadCase{"12@@@1@@@4", Dropped(kOCount, true)},
        BadCase{"5@@@1@@@", Dropped(kIInit, true)}, BadCase{"5@@@10@@@9999999999", Dropped(kICount, false)},
        BadCase{"5@@@10@@@½", Dropped(kICount, false)}, BadCase{"5@@@14", Dropped(kILoad, true)},
        BadCase{"5@@@14@@@{\"a\":", std::string(kILoad) + ": message dropped, argument 0 is not a JSON object"},
        BadCase{"5@@@14@@@\"50\"", std::string(kILoad) + ": message dropped, argument 0 is not a JSON object"},
        BadCase{"5@@@14@@@{\"a\":null}",
                std::string(kILoad) + ": message dropped, the entry \"a\" is not a decimal number"},
        BadCase{"5@@@14@@@{\"a\":\"NaN\"}",
                std::string(kILoad) + ": message dropped, the entry \"a\" is not a decimal number"},
        BadCase{"5@@@14@@@{\"a\":\"12%\"}",
                std::string(kILoad) + ": message dropped, the entry \"a\" is not a decimal number"}));

// --- Requests ---

TEST_F(StoreTest, NotifyWithImageStopsAboveTwoMebibytes) {
  const java::ByteArray fits(G::kMaxNotifyImageBytes, 0x5a);
  const java::ByteArray tooLong(G::kMaxNotifyImageBytes + 1, 0x5a);
  ASSERT_EQ(fits.size(), 2097152u);

  G::Instance().NotifyWithImage("icon", 7, "title", "msg", 1700000000000LL, tooLong);
  EXPECT_EQ(java::Journal::Count(java::StandInKilnPlugin::kGooglePlatform, "NotifyWithImage"), 0);

  G::Instance().NotifyWithImage("icon", 7, "title", "msg", 1700000000000LL, fits);
  auto calls = java::Journal::Find(java::StandInKilnPlugin::kGooglePlatform, "NotifyWithImage");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].failed) << calls[0].error;
  ASSERT_EQ(calls[0].args.size(), 6u);
  EXPECT_EQ(calls[0].Arg(1).kind(), java::Kind::Int);
  EXPECT_EQ(calls[0].Arg(4).kind(), java::Kind::Long);
  EXPECT_EQ(calls[0].Arg(5).AsBytes().size(), 2097152u);
}

TEST_F(StoreTest, IosAnswersWithoutJava) {
  I& ios = I::Instance();
  EXPECT_EQ(ios.GetProductPrice("gold"), "-1");
  EXPECT_EQ(ios.GetProductFormatPrice("gold"), "-1");
  EXPECT_EQ(ios.GetProductCurrency("gold"), "-1");
  EXPECT_EQ(ios.GetGameCenterDisplayName(), "");
  EXPECT_EQ(ios.GetGameCenterAccountUID(), "");
  ios.StoreKitPluginInit();
  ios.DoPurchase("d", "s", "c", "n", "x");
  ios.RequestQVOrderList("s", "c", "n");
  ios.SetAchievement("a", 50.0, true);
  ios.Notify("t", "m", 1);
  EXPECT_TRUE(java::Journal::Calls().empty());
}

TEST_F(StoreTest, SteamStaysSilent) {
  SteamPlatform& steam = SteamPlatform::Instance();
  steam.CreateEventRequestGold();
  EXPECT_EQ(LogCount(), 0u);
  int calls = 0;
  SteamPlatform::doEventRequestGold += [&] { ++calls; };
  steam.CreateEventRequestGold();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(steam.GetPurchaseDataCount(), 0);
  steam.RequestPurchase(76561198000000000ULL, 3);
  EXPECT_TRUE(java::Journal::Calls().empty());
  EXPECT_STREQ(SteamPlatform::Prefs_Steam_PurchaseInfo, "SteamPurchaseInfo");
}

}  // namespace
}  // namespace sdk::test
