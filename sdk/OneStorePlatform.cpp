#include "sdk/OneStorePlatform.h"

#include "sdk/ExtendedPlatform.h"
#include "sdk/StoreRules.h"

namespace sdk {

OneStorePlatform::OneStorePlatform() {
  Code(ONE_STORE_PLATFORM_INIT_FINISHED_MSG, InitOutcome("OneStorePlatform.MsgProcessInitFinished",
                                                         Relay(doEventInitSucceeded), Relay(doEventInitFailed)));
  Code(ONE_STORE_PLATFORM_CANCEL_PURCHASE_MSG, Relay(doEventUserCanceled));
  Code(ONE_STORE_PLATFORM_PURCHASE_FAILED_MSG, Relay(doEventPurchaseFailed));
  Code(ONE_STORE_PLATFORM_SEND_QV_ORDER_LIST,
       OrderCount("OneStorePlatform.MsgProcessSendQVOrderList", Relay(doEventRequestGold)));
  Code(ONE_STORE_PLATFORM_VERIFY_FAILED_MSG, Relay(doEventVerifyFail));

  // The extended agent reaches this platform from now on; the singleton lives for the
  // process (a reset of the SDK's statics clears the pass-through with it).
  ExtendedPlatform::OneStorePassMessage = [](const std::string& code, const MessageArgs& args) {
    if (Exists()) Instance().DoMessageProcess(code, args);
  };
}

JavaObjectHandle& OneStorePlatform::mJo() {
  static JavaObjectHandle handle{kJavaClass};
  return handle;
}

JavaObjectHandle& OneStorePlatform::GetOneStoreClass() {
  if (!mLookedUp) {
    mLookedUp = true;
    mJo().ObtainFromInstance();
  }
  return mJo();
}

void OneStorePlatform::InitOneStoreIAP(const std::string& publicKey) {
  GetOneStoreClass().Call("InitOneStoreIAP", publicKey);
}

void OneStorePlatform::DoPurchase(const std::string& designID, const std::string& serverID,
                                  const std::string& characterID, const std::string& characterName,
                                  const std::string& extraInformation) {
  GetOneStoreClass().Call("DoPurchase", designID, serverID, characterID, characterName, extraInformation);
}

void OneStorePlatform::RequestQVOrderList(const std::string& serverID, const std::string& characterID,
                                          const std::string& characterName) {
  GetOneStoreClass().Call("RequestQVOrderList", serverID, characterID, characterName);
}

}  // namespace sdk
