#include "sdk/GooglePlatform.h"

#include "platform/engine/Log.h"
#include "sdk/StoreRules.h"

namespace sdk {

namespace {
MessageProcess SetSupplied(bool& flag, bool value) {
  return [&flag, value](const MessageArgs&) { flag = value; };
}
}  // namespace

GooglePlatform::GooglePlatform() {
  Code(GOOGLE_PLATFORM_INIT_FINISHED_MSG,
       InitOutcome("GooglePlatform.MsgProcessInitFinished",
                   Seq({SetSupplied(isSupplied, true), Relay(doEventInitSucceeded)}),
                   Seq({SetSupplied(isSupplied, false), Relay(doEventInitFailed)})));
  Code(GOOGLE_PLATFORM_PURCHASE_FINISHED_MSG, Relay(doEventPurchaseSucceeded));
  Code(GOOGLE_PLATFORM_CANCEL_PURCHASE_MSG, Relay(doEventUserCanceled));
  Code(GOOGLE_PLATFORM_PURCHASE_FAIL_MSG, Relay(doEventPurchaseFailed));
  Code(GOOGLE_PLATFORM_GOOGLE_PLAY_SERVICE_NOT_SUPPORTED_MSG, Relay(doEventDeviceNotSupportGooglePlayService));
  Code(GOOGLE_PLATFORM_MISS_GOOGLE_ACCOUNT_MSG, Relay(doEventMissGoogleAccount));
  Code(GOOGLE_PLATFORM_GOOGLE_RSA_KEY_NOT_MATCH,
       Seq({Do([](const MessageArgs&) { engine::Debug::LogError(kRsaKeyNotMatch); }), SetSupplied(isSupplied, false),
            Relay(doEventRSAKeyNotMatch)}));
  Code(GOOGLE_PLATFORM_VERIFY_FAIL_MSG, Relay(doEventVerifyFail));
  // Without a subscriber the warning comes first, whatever the count.
  Code(GOOGLE_PLATFORM_SEND_QV_ORDER_LIST,
       WarnUnset(doEventRequestGold, OrderCount("GooglePlatform.MsgProcessQVOrderListCount", Relay(doEventRequestGold))));
  Code(GOOGLE_LOGIN_SUCCESS_MSG, Relay(doEventGooglePlayLoginSuccess));
  Code(GOOGLE_LOGIN_FAIL_MSG, Relay(doEventGooglePlayLoginFail));
  Code(GOOGLE_LOGIN_CANCEL_MSG, Relay(doEventGooglePlayLoginCancel));
  Code(GOOGLE_REVOKE_ACCESS_MSG, Relay(doEventGooglePlayRevokeAccess));
}

void GooglePlatform::MsgProcessGooglePlayApiInitResult(const MessageArgs& args) {
  InitOutcome("GooglePlatform.MsgProcessGooglePlayApiInitResult", Relay(doEventGooglePlayApiConnected),
              Relay(doEventGooglePlayApiConnectionSuspended))(args);
}

JavaStatics& GooglePlatform::GetGoogleClass() {
  static JavaStatics mJc{kJavaClass};
  return mJc;
}

void GooglePlatform::InitGoogleIAB(const std::string& publicKey) { GetGoogleClass().Call("InitGoogleIAB", publicKey); }

void GooglePlatform::DoPurchase(const std::string& designID, const std::string& serverID,
                                const std::string& characterID, const std::string& characterName,
                                const std::string& extraInformation) {
  GetGoogleClass().Call("DoPurchase", designID, serverID, characterID, characterName, extraInformation);
}

void GooglePlatform::RequestQVOrderList(const std::string& serverID, const std::string& characterID,
                                        const std::string& characterName) {
  GetGoogleClass().Call("RequestQVOrderList", serverID, characterID, characterName);
}

void GooglePlatform::DoPurchaseMultiChar(const std::string&, const std::string&, const std::string&) {}
void GooglePlatform::RequestQVOrderListMultiChar(const std::string&, const std::string&) {}

std::string GooglePlatform::GetSkuPrice(const std::string& sku) {
  return GetGoogleClass().Call<std::string>("GetSkuPrice", sku);
}
std::string GooglePlatform::GetSkuCurrency(const std::string& sku) {
  return GetGoogleClass().Call<std::string>("GetSkuCurrency", sku);
}
std::string GooglePlatform::GetSkuFormatPrice(const std::string& sku) {
  return GetGoogleClass().Call<std::string>("GetSkuFormatPrice", sku);
}
void GooglePlatform::RecheckProductList() { GetGoogleClass().Call("RecheckProductList"); }
void GooglePlatform::ConsumeAllForTest() { GetGoogleClass().Call("ConsumeAllForTest"); }

void GooglePlatform::InitGooglePlayApi() { GetGoogleClass().Call("InitGooglePlayApi"); }
void GooglePlatform::ShowArchievemet() { GetGoogleClass().Call("ShowArchievemet"); }
void GooglePlatform::UnlockAchievement(const std::string& achievementId, bool showsCompletionNotification) {
  GetGoogleClass().Call("UnlockAchievement", achievementId, showsCompletionNotification);
}
void GooglePlatform::IncrementAchievements(const std::string& achievementId, std::int32_t steps) {
  GetGoogleClass().Call("IncrementAchievements", achievementId, steps);
}

void GooglePlatform::Notify(const std::string& iconName, std::int32_t notifyID, const std::string& title,
                            const std::string& msg, std::int64_t time) {
  GetGoogleClass().Call("Notify", iconName, notifyID, title, msg, time);
}

void GooglePlatform::NotifyWithImage(const std::string& iconName, std::int32_t notifyID, const std::string& title,
                                     const std::string& msg, std::int64_t time, const java::ByteArray& imageData) {
  if (imageData.size() > kMaxNotifyImageBytes) return;
  GetGoogleClass().Call("NotifyWithImage", iconName, notifyID, title, msg, time, imageData);
}

void GooglePlatform::NotifyWithURL(const std::string& iconName, std::int32_t notifyID, const std::string& title,
                                   const std::string& msg, std::int64_t time, const std::string& url) {
  GetGoogleClass().Call("NotifyWithURL", iconName, notifyID, title, msg, time, url);
}
void GooglePlatform::CancelNotify(std::int32_t notifyID) { GetGoogleClass().Call("CancelNotify", notifyID); }
void GooglePlatform::CancelAllNotify() { GetGoogleClass().Call("CancelAllNotify"); }

bool GooglePlatform::IsBindGoogle() { return GetGoogleClass().Call<bool>("IsBindGoogle"); }
std::string GooglePlatform::GetBindGoogleUID() { return GetGoogleClass().Call<std::string>("GetBindGoogleUID"); }
std::string GooglePlatform::GetGoogleAccountDisplayName() {
  return GetGoogleClass().Call<std::string>("GetGoogleAccountDisplayName");
}
std::string GooglePlatform::GetGoogleAccountEmail() {
  return GetGoogleClass().Call<std::string>("GetGoogleAccountEmail");
}
std::string GooglePlatform::GetGoogleAccountUID() { return GetGoogleClass().Call<std::string>("GetGoogleAccountUID"); }
std::string GooglePlatform::GetGoogleAccountType() {
  return GetGoogleClass().Call<std::string>("GetGoogleAccountType");
}
std::string GooglePlatform::GetGoogleAccountPhotoUri() {
  return GetGoogleClass().Call<std::string>("GetGoogleAccountPhotoUri");
}
void GooglePlatform::SignOut() { GetGoogleClass().Call("SignOut"); }
void GooglePlatform::RevokeAccess() { GetGoogleClass().Call("RevokeAccess"); }

}  // namespace sdk
