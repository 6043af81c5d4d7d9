// The store requests as the plugin stand-in receives them, and the default scenario's
// purchase through each store, answered through the Java road.

#include <string>
#include <vector>

#include "platform/java/StandInKilnPluginAccount.h"
#include "platform/java/StandInKilnPluginStore.h"
#include "sdk/GooglePlatform.h"
#include "sdk/IOSPlatform.h"
#include "sdk/OneStorePlatform.h"
#include "test_sdk_fixture.h"

namespace sdk::test {
namespace {

using ::testing::ElementsAre;
namespace kiln = java::StandInKilnPlugin;
using G = GooglePlatform;
using O = OneStorePlatform;

class StoreRoad : public PlatformTest {
 protected:
  // The strings of the last call of that method.
  static std::vector<std::string> LastStrings(const char* cls, const char* method) {
    auto e = java::Journal::Last(cls, method);
    std::vector<std::string> out;
    if (!e) return out;
    EXPECT_FALSE(e->failed) << e->error;
    for (const auto& v : e->args) out.push_back(v.AsString());
    return out;
  }
};

TEST_F(StoreRoad, GoogleBuysEndToEnd) {
  std::vector<std::string> events;
  G::doEventInitSucceeded += [&] { events.push_back("init"); };
  G::doEventPurchaseSucceeded += [&] { events.push_back("purchased"); };
  G::doEventRequestGold += [&] { events.push_back("gold"); };

  G& google = G::Instance();
  google.InitGoogleIAB("MIIB-public-key");
  EXPECT_THAT(LastStrings(kiln::kGooglePlatform, "InitGoogleIAB"), ElementsAre("MIIB-public-key"));
  Steps(5);
  EXPECT_THAT(events, ElementsAre("init"));
  EXPECT_TRUE(google.IsSupplied());

  google.DoPurchase("gold.100", "s1", "c42", "Ayla", "extra");
  EXPECT_THAT(LastStrings(kiln::kGooglePlatform, "DoPurchase"), ElementsAre("gold.100", "s1", "c42", "Ayla", "extra"));
  Steps(12);
  EXPECT_THAT(events, ElementsAre("init", "purchased"));

  google.RequestQVOrderList("s1", "c42", "Ayla");
  EXPECT_THAT(LastStrings(kiln::kGooglePlatform, "RequestQVOrderList"), ElementsAre("s1", "c42", "Ayla"));
  Steps(7);
  EXPECT_THAT(events, ElementsAre("init", "purchased", "gold"));
  EXPECT_THAT(Warnings(), ::testing::IsEmpty());
  EXPECT_THAT(kiln::SentMessages(), ElementsAre("2@@@1@@@1", "2@@@2@@@gold.100", "2@@@10@@@1"));
}

TEST_F(StoreRoad, OneStoreBuysEndToEnd) {
  std::vector<std::string> events;
  O::doEventInitSucceeded += [&](const MessageArgs& a) { events.push_back("init " + a.Join()); };
  O::doEventRequestGold += [&](const MessageArgs& a) { events.push_back("gold " + a.Join()); };

  O& store = O::Instance();
  store.InitOneStoreIAP("onestore-key");
  // Instance calls on the object of the class's static Instance().
  EXPECT_EQ(java::Journal::Count(kiln::kOneStorePlatform, "Instance"), 1);
  EXPECT_THAT(LastStrings(kiln::kOneStorePlatform, "InitOneStoreIAP"), ElementsAre("onestore-key"));
  Steps(5);
  store.DoPurchase("gem.5", "s2", "c7", "Bo", "");
  EXPECT_THAT(LastStrings(kiln::kOneStorePlatform, "DoPurchase"), ElementsAre("gem.5", "s2", "c7", "Bo", ""));
  Steps(12);
  store.RequestQVOrderList("s2", "c7", "Bo");
  Steps(7);
  // The purchase shows as an order count; the later list has nothing pending.
  EXPECT_THAT(events, ElementsAre("init 1", "gold 1"));
  EXPECT_EQ(java::Journal::Count(kiln::kOneStorePlatform, "Instance"), 1) << "the object is kept";
  EXPECT_THAT(Warnings(), ::testing::IsEmpty());
}

TEST_F(StoreRoad, StoreQueriesReturnTheJavaAnswers) {
  G& google = G::Instance();
  EXPECT_EQ(google.GetSkuPrice("gold.100"), "0.99");
  EXPECT_EQ(google.GetSkuCurrency("gold.100"), "USD");
  EXPECT_EQ(google.GetSkuFormatPrice("gold.100"), "US$0.99");
  EXPECT_FALSE(G::IsBindGoogle());
  EXPECT_EQ(G::GetGoogleAccountEmail(), "player@example.com");
  google.UnlockAchievement("ach.first", true);
  google.IncrementAchievements("ach.steps", 3);
  google.Notify("icon", 9, "t", "m", 1234567890123LL);
  google.CancelNotify(9);
  google.RecheckProductList();
  G::SignOut();
  for (const auto& e : java::Journal::Calls()) EXPECT_FALSE(e.failed) << e.ToString();
  auto unlock = java::Journal::Last(kiln::kGooglePlatform, "UnlockAchievement");
  ASSERT_TRUE(unlock);
  EXPECT_EQ(unlock->Arg(1).kind(), java::Kind::Bool);
  auto notify = java::Journal::Last(kiln::kGooglePlatform, "Notify");
  ASSERT_TRUE(notify);
  EXPECT_EQ(notify->Arg(4).AsLong(), 1234567890123LL);
  EXPECT_THAT(Warnings(), ::testing::IsEmpty());
}

TEST_F(StoreRoad, OutsideAndroidRequestsChangeNothing) {
  java::Platform::SetAndroid(false);
  O& store = O::Instance();
  store.InitOneStoreIAP("k");
  store.DoPurchase("a", "b", "c", "d", "e");
  G::Instance().InitGoogleIAB("k");
  EXPECT_EQ(G::Instance().GetSkuPrice("x"), "");
  Steps(20);
  EXPECT_TRUE(kiln::SentMessages().empty());
  EXPECT_FALSE(G::Instance().IsSupplied());
  EXPECT_EQ(log_.Count(kInitializeFailed), 1) << "the ONE store object is looked up once";
  java::Platform::SetAndroid(true);
}

TEST_F(StoreRoad, GameCenterBindingFromTheBoundPlatformList) {
  kiln::SetBindPlatformListText(R"({"_FB_":"fb-1","_GC_":"G:1234"})");
  EXPECT_TRUE(IOSPlatform::IsBindGameCenter());
  EXPECT_EQ(IOSPlatform::GetBindGameCenterUID(), "G:1234");

  kiln::SetBindPlatformListText(R"({"_FB_":"fb-1"})");
  EXPECT_FALSE(IOSPlatform::IsBindGameCenter());
  EXPECT_EQ(IOSPlatform::GetBindGameCenterUID(), "");
}

}  // namespace
}  // namespace sdk::test
