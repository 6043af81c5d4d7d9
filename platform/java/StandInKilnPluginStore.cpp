// The store side of the plugin stand-in: the calls of Google Play billing (with games,
// notifications and the Google account) and of ONE store, and the default scenario's
// purchase through each store. The iOS store makes no Java call on Android.
//
// Default road, per store:
//   Google     InitGoogleIAB -> init ok; DoPurchase -> purchased; RequestQVOrderList ->
//              one pending order (the gold of that purchase)
//   ONE store  InitOneStoreIAP -> init ok; DoPurchase -> an order count of 1 (its only
//              sign of a completed purchase); RequestQVOrderList -> nothing pending

#include "platform/java/StandInKilnPluginStore.h"

namespace java {

namespace StandInKilnPlugin {

namespace {
using K = Kind;
const Signature kFiveStrings = {K::String, K::String, K::String, K::String, K::String};
const Signature kThreeStrings = {K::String, K::String, K::String};
const Signature kNotify = {K::String, K::Int, K::String, K::String, K::Long};

Signature NotifyWith(Kind last) {
  Signature s = kNotify;
  s.push_back(last);
  return s;
}
}  // namespace

const std::vector<PluginCall>& StoreCalls() {
  static const std::vector<PluginCall> calls = {
      // Google Play billing (static).
      {kGooglePlatform, "InitGoogleIAB", {K::String}, {}, {}},
      {kGooglePlatform, "DoPurchase", kFiveStrings, {}, {}},
      {kGooglePlatform, "RequestQVOrderList", kThreeStrings, {}, {}},
      {kGooglePlatform, "GetSkuPrice", {K::String}, Value("0.99"), {}},
      {kGooglePlatform, "GetSkuCurrency", {K::String}, Value("USD"), {}},
      {kGooglePlatform, "GetSkuFormatPrice", {K::String}, Value("US$0.99"), {}},
      {kGooglePlatform, "RecheckProductList", {}, {}, {}},
      {kGooglePlatform, "ConsumeAllForTest", {}, {}, {}},
      // Google Play games.
      {kGooglePlatform, "InitGooglePlayApi", {}, {}, {}},
      {kGooglePlatform, "ShowArchievemet", {}, {}, {}},
      {kGooglePlatform, "UnlockAchievement", {K::String, K::Bool}, {}, {}},
      {kGooglePlatform, "IncrementAchievements", {K::String, K::Int}, {}, {}},
      // Local notifications.
      {kGooglePlatform, "Notify", kNotify, {}, {}},
      {kGooglePlatform, "NotifyWithImage", NotifyWith(K::Bytes), {}, {}},
      {kGooglePlatform, "NotifyWithURL", NotifyWith(K::String), {}, {}},
      {kGooglePlatform, "CancelNotify", {K::Int}, {}, {}},
      {kGooglePlatform, "CancelAllNotify", {}, {}, {}},
      // The Google account: signed in to Google, not bound to the game account.
      {kGooglePlatform, "IsBindGoogle", {}, Value(false), {}},
      {kGooglePlatform, "GetBindGoogleUID", {}, Value(""), {}},
      {kGooglePlatform, "GetGoogleAccountDisplayName", {}, Value("Stand-in Player"), {}},
      {kGooglePlatform, "GetGoogleAccountEmail", {}, Value("player@example.com"), {}},
      {kGooglePlatform, "GetGoogleAccountUID", {}, Value("google-100000001"), {}},
      {kGooglePlatform, "GetGoogleAccountType", {}, Value("com.google"), {}},
      {kGooglePlatform, "GetGoogleAccountPhotoUri", {}, Value(""), {}},
      {kGooglePlatform, "SignOut", {}, {}, {}},
      {kGooglePlatform, "RevokeAccess", {}, {}, {}},
      // ONE store (instance methods of the Instance() object).
      {kOneStorePlatform, "InitOneStoreIAP", {K::String}, {}, {}},
      {kOneStorePlatform, "DoPurchase", kFiveStrings, {}, {}},
      {kOneStorePlatform, "RequestQVOrderList", kThreeStrings, {}, {}},
  };
  return calls;
}

Scenario StoreScenario() {
  return {
      {kGooglePlatform, "InitGoogleIAB", {{3, "2@@@1@@@1"}}},
      {kGooglePlatform, "DoPurchase", {{10, "2@@@2@@@{0}"}}},
      {kGooglePlatform, "RequestQVOrderList", {{5, "2@@@10@@@1"}}},
      {kOneStorePlatform, "InitOneStoreIAP", {{3, "12@@@1@@@1###1"}}},
      {kOneStorePlatform, "DoPurchase", {{10, "12@@@1@@@4###1"}}},
      {kOneStorePlatform, "RequestQVOrderList", {{5, "12@@@1@@@4###0"}}},
  };
}

}  // namespace StandInKilnPlugin

}  // namespace java
