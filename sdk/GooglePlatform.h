#pragma once
// Google Play billing (agent "2"), with Google Play games achievements, local
// notifications and the Google account. Requests are static calls on the plugin's
// "com.quvane.tolva.platform.GooglePlatform"; results come back as codes:
//   "1" init (argument 1: billing available), "2" purchased, "3" cancelled, "4" failed,
//   "5" no Play services, "6" no Google account, "7" RSA key mismatch, "9" verify
//   failed, "10" order count, "12"-"15" sign-in results with the argument array.
// "11" is not in the table. Every result without a subscriber logs
// "[Delegate not implemented warning] missed : GooglePlatform.<slot>"; "10" warns so
// even for a count of 0.

#include <cstdint>
#include <string>

#include "platform/java/Value.h"
#include "sdk/JavaHandle.h"
#include "sdk/PlatformTable.h"

namespace sdk {

class GooglePlatform : public PlatformSingleton<GooglePlatform> {
 public:
  // The result slots: dEventProcess without an argument, doProccess (sign-in) with the
  // argument array.
  using dEventProcess = Delegate<>;
  using doProccess = Delegate<MessageArgs>;

  static constexpr const char* GOOGLE_PLATFORM_INIT_FINISHED_MSG = "1";
  static constexpr const char* GOOGLE_PLATFORM_PURCHASE_FINISHED_MSG = "2";
  static constexpr const char* GOOGLE_PLATFORM_CANCEL_PURCHASE_MSG = "3";
  static constexpr const char* GOOGLE_PLATFORM_PURCHASE_FAIL_MSG = "4";
  static constexpr const char* GOOGLE_PLATFORM_GOOGLE_PLAY_SERVICE_NOT_SUPPORTED_MSG = "5";
  static constexpr const char* GOOGLE_PLATFORM_MISS_GOOGLE_ACCOUNT_MSG = "6";
  static constexpr const char* GOOGLE_PLATFORM_GOOGLE_RSA_KEY_NOT_MATCH = "7";
  static constexpr const char* GOOGLE_PLATFORM_VERIFY_FAIL_MSG = "9";
  static constexpr const char* GOOGLE_PLATFORM_SEND_QV_ORDER_LIST = "10";
  static constexpr const char* GOOGLE_PLATFORM_GOOGLE_PLAY_API_INIT_RESULT_MSG = "11";
  static constexpr const char* GOOGLE_LOGIN_SUCCESS_MSG = "12";
  static constexpr const char* GOOGLE_LOGIN_FAIL_MSG = "13";
  static constexpr const char* GOOGLE_LOGIN_CANCEL_MSG = "14";
  static constexpr const char* GOOGLE_REVOKE_ACCESS_MSG = "15";

  static constexpr const char* kJavaClass = "com.quvane.tolva.platform.GooglePlatform";
  static constexpr const char* kRsaKeyNotMatch = "Google RSA Key is not match between server and client.";
  // NotifyWithImage makes no Java call for a longer image.
  static constexpr std::size_t kMaxNotifyImageBytes = 2097152;

  // dEventProcess: no argument.
  static inline dEventProcess doEventInitSucceeded{"GooglePlatform.doEventInitSucceeded"};
  static inline dEventProcess doEventInitFailed{"GooglePlatform.doEventInitFailed"};
  static inline dEventProcess doEventPurchaseSucceeded{"GooglePlatform.doEventPurchaseSucceeded"};
  static inline dEventProcess doEventUserCanceled{"GooglePlatform.doEventUserCanceled"};
  static inline dEventProcess doEventPurchaseFailed{"GooglePlatform.doEventPurchaseFailed"};
  static inline dEventProcess doEventDeviceNotSupportGooglePlayService{
      "GooglePlatform.doEventDeviceNotSupportGooglePlayService"};
  static inline dEventProcess doEventMissGoogleAccount{"GooglePlatform.doEventMissGoogleAccount"};
  static inline dEventProcess doEventRSAKeyNotMatch{"GooglePlatform.doEventRSAKeyNotMatch"};
  static inline dEventProcess doEventVerifyFail{"GooglePlatform.doEventVerifyFail"};
  static inline dEventProcess doEventRequestGold{"GooglePlatform.doEventRequestGold"};
  static inline dEventProcess doEventGooglePlayApiConnected{"GooglePlatform.doEventGooglePlayApiConnected"};
  static inline dEventProcess doEventGooglePlayApiConnectionSuspended{
      "GooglePlatform.doEventGooglePlayApiConnectionSuspended"};
  // doProccess: the argument array (absent when the message had none).
  static inline doProccess doEventGooglePlayLoginSuccess{"GooglePlatform.doEventGooglePlayLoginSuccess"};
  static inline doProccess doEventGooglePlayLoginFail{"GooglePlatform.doEventGooglePlayLoginFail"};
  static inline doProccess doEventGooglePlayLoginCancel{"GooglePlatform.doEventGooglePlayLoginCancel"};
  static inline doProccess doEventGooglePlayRevokeAccess{"GooglePlatform.doEventGooglePlayRevokeAccess"};

  GooglePlatform();

  bool IsSupplied() const { return isSupplied; }

  // Billing.
  void InitGoogleIAB(const std::string& publicKey);
  void DoPurchase(const std::string& designID, const std::string& serverID, const std::string& characterID,
                  const std::string& characterName, const std::string& extraInformation);
  void RequestQVOrderList(const std::string& serverID, const std::string& characterID,
                          const std::string& characterName);
  void DoPurchaseMultiChar(const std::string& designID, const std::string& serverID, const std::string& characterID);
  void RequestQVOrderListMultiChar(const std::string& serverID, const std::string& characterID);
  std::string GetSkuPrice(const std::string& sku);
  std::string GetSkuCurrency(const std::string& sku);
  std::string GetSkuFormatPrice(const std::string& sku);
  void RecheckProductList();
  void ConsumeAllForTest();

  // Google Play games.
  void InitGooglePlayApi();
  void ShowArchievemet();
  void UnlockAchievement(const std::string& achievementId, bool showsCompletionNotification);
  void IncrementAchievements(const std::string& achievementId, std::int32_t steps);
  // Never reached by a message ("11" is not in the table): argument 1 calls
  // doEventGooglePlayApiConnected, another integer doEventGooglePlayApiConnectionSuspended.
  void MsgProcessGooglePlayApiInitResult(const MessageArgs& args);

  // Local notifications.
  void Notify(const std::string& iconName, std::int32_t notifyID, const std::string& title, const std::string& msg,
              std::int64_t time);
  // No Java call when the image is longer than kMaxNotifyImageBytes.
  void NotifyWithImage(const std::string& iconName, std::int32_t notifyID, const std::string& title,
                       const std::string& msg, std::int64_t time, const java::ByteArray& imageData);
  void NotifyWithURL(const std::string& iconName, std::int32_t notifyID, const std::string& title,
                     const std::string& msg, std::int64_t time, const std::string& url);
  void CancelNotify(std::int32_t notifyID);
  void CancelAllNotify();

  // The Google account.
  static bool IsBindGoogle();
  static std::string GetBindGoogleUID();
  static std::string GetGoogleAccountDisplayName();
  static std::string GetGoogleAccountEmail();
  static std::string GetGoogleAccountUID();
  static std::string GetGoogleAccountType();
  static std::string GetGoogleAccountPhotoUri();
  static void SignOut();
  static void RevokeAccess();

  // mJc: the Java class, opened on first use and kept.
  static JavaStatics& GetGoogleClass();

 private:
  bool isSupplied = false;
};

}  // namespace sdk
