#pragma once
// ONE store billing. Requests are instance calls on the plugin's ONE store object
// (the static Instance() of "com.quvane.qvonestoreinterface.OneStore.OneStorePlatform",
// looked up on first use); results come through the extended agent ("12", outer code
// "1"), which hands over the inner code and the remaining arguments once this platform
// exists: making it installs ExtendedPlatform::OneStorePassMessage, and until then the
// extended agent drops ONE store messages silently.
//
// Codes: "1" init (argument 1: succeeded), "2" cancelled, "3" failed, "4" order count
// (nothing at 0 or less, and no warning), "5" verify failed. Every slot receives the
// remaining arguments. There is no purchase-success code: a completed purchase shows
// only as a positive order count.

#include <string>

#include "sdk/JavaHandle.h"
#include "sdk/PlatformTable.h"

namespace sdk {

class OneStorePlatform : public PlatformSingleton<OneStorePlatform> {
 public:
  // The result slots receive the remaining arguments.
  using dEventProcess = Delegate<MessageArgs>;

  static constexpr const char* ONE_STORE_PLATFORM_INIT_FINISHED_MSG = "1";
  static constexpr const char* ONE_STORE_PLATFORM_CANCEL_PURCHASE_MSG = "2";
  static constexpr const char* ONE_STORE_PLATFORM_PURCHASE_FAILED_MSG = "3";
  static constexpr const char* ONE_STORE_PLATFORM_SEND_QV_ORDER_LIST = "4";
  static constexpr const char* ONE_STORE_PLATFORM_VERIFY_FAILED_MSG = "5";

  static constexpr const char* kJavaClass = "com.quvane.qvonestoreinterface.OneStore.OneStorePlatform";

  // dEventProcess: the remaining arguments.
  static inline dEventProcess doEventInitSucceeded{"OneStorePlatform.doEventInitSucceeded"};
  static inline dEventProcess doEventInitFailed{"OneStorePlatform.doEventInitFailed"};
  static inline dEventProcess doEventUserCanceled{"OneStorePlatform.doEventUserCanceled"};
  static inline dEventProcess doEventPurchaseFailed{"OneStorePlatform.doEventPurchaseFailed"};
  static inline dEventProcess doEventRequestGold{"OneStorePlatform.doEventRequestGold"};
  static inline dEventProcess doEventVerifyFail{"OneStorePlatform.doEventVerifyFail"};

  OneStorePlatform();

  void InitOneStoreIAP(const std::string& publicKey);
  void DoPurchase(const std::string& designID, const std::string& serverID, const std::string& characterID,
                  const std::string& characterName, const std::string& extraInformation);
  void RequestQVOrderList(const std::string& serverID, const std::string& characterID,
                          const std::string& characterName);

  // mJo: the Java object, looked up once by each platform object on first use
  // (outside Android it stays absent and the requests change nothing). The handle
  // itself is process-wide: the SDK's reset clears it apart from the platform.
  JavaObjectHandle& GetOneStoreClass();

 private:
  static JavaObjectHandle& mJo();
  bool mLookedUp = false;
};

}  // namespace sdk
