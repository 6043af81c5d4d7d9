#pragma once
// The scripts' one entry to the publisher SDK. Its static operations forward to the
// account functions and the platform classes; the relays turn platform results into
// named events for the scripts' global dispatcher (host::CallLuaFunc): the event name
// first, then the relay's values, an argument array as one table (nil when the
// message had none).
//
// Before its first frame a facade component makes the receiver object exist and
// subscribes the relays (RegistCallbacks). The relays are static functions: a
// subscription holds no pointer to a facade, so a result after the facade's
// destruction still reaches the scripts and touches nothing that died.
//
// The subscription is made once per process (until sdk::ResetStatics): a second
// facade or a second RegistCallbacks adds nothing, so no event reaches the scripts
// twice.
//
// With the debug switch on, every operation and relay logs
// "=== TolvaSdk: func_name: {0} ,mess: {1}". Relays whose data may hold a password,
// a login session or a pass key log only the count of their values; StartBindPhone
// shows the number masked, DoTelephoneBind no code.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "sdk/MessageArgs.h"

namespace sdk {

class TolvaSDKControl : public engine::MonoBehaviour {
  Z5_COMPONENT(TolvaSDKControl, engine::MonoBehaviour)
 public:
  static constexpr int PACKAGE_GOOGLE = 2;
  static constexpr int PACKAGE_ONESTORE = 3;
  static constexpr const char* kDebugLine = "=== TolvaSdk: func_name: {0} ,mess: {1}";
  // The most of a debug line's detail that is shown (LogExcerpt).
  static constexpr std::size_t kDebugDetailBytes = 1024;
  static constexpr const char* kWritePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
  static constexpr const char* kReadPermission = "android.permission.READ_EXTERNAL_STORAGE";
  // The engine's system-language values the scripts compare with.
  static constexpr int kLanguageKorean = 23;
  static constexpr int kLanguageChineseSimplified = 40;
  static constexpr int kLanguageUnknown = 42;

  // Touch() of the receiver object, then RegistCallbacks().
  void Start() override;

  // Subscribes the relays to the platform delegates, in the facade's order; once per
  // process. True when this call subscribed them.
  static bool RegistCallbacks();
  static bool IsRegistered();

  // --- Set-up ---
  static void InitTolvaSdk(int _type, int _language);
  static int GetPackageType();
  static int GetKoreanCode() { return kLanguageKorean; }
  static int GetChineseCode() { return kLanguageChineseSimplified; }
  static int GetNowSystemLanguageCode();
  // Where the device's language comes from (a locale name such as "ko_KR.UTF-8");
  // null: the process's locale environment (LC_ALL, LC_MESSAGES, LANG).
  static void SetSystemLocaleSource(std::function<std::string()> source);
  // The engine's language value of a locale name; kLanguageUnknown when not known.
  static int LanguageOfLocale(std::string_view locale);
  static void SetDebugStatus(bool var);
  static bool GetDebugStatus();

  // --- Account ---
  static void OpenLoginAccountPanel();
  static void TryFastLogin();
  static void OpenUserCenterPanel();
  static void LoginByOneClickV2();
  static void LoginByHashAccountId();
  static void ClearInfoForLogin();
  static std::string GetPlayerId();
  // Writes its debug line only: the password never leaves the SDK this way.
  static void GetPassword();
  // False without a login session; with one, true only when it is the empty text.
  static bool GetLoginState();
  static void SetServiceUrl(const std::string& url);

  // --- Facebook ---
  static bool IsBindFacebook();
  static void BindByFacebook();
  static void SetGameFacebookAppId(const std::string& addid);
  static void SetGameFacebookAppName(const std::string& appname);
  // Throws std::runtime_error when the file cannot be read: missing, not a regular
  // file (a folder, a FIFO, a device), a path holding a NUL byte, or larger than
  // kMaxSharedPhotoBytes.
  static constexpr std::size_t kMaxSharedPhotoBytes = 64u << 20;
  static void FacebookSharePhoto(const std::string& photoPath);

  // --- Stores (by package type) ---
  static void InitPaySdk(const std::string& RSAKey);
  static void DoPurchase(const std::string& designID, const std::string& serverID, const std::string& characterID,
                         const std::string& characterName, const std::string& extraInformation);
  static void RequestQVOrderList(const std::string& serverID, const std::string& characterID,
                                 const std::string& characterName);
  static std::string GetSkuPriceByKiln(const std::string& sku);
  static std::string GetSkuCurrencyByKiln(const std::string& sku);
  static std::string GetSkuFormatPriceByKiln(const std::string& sku);
  static void RecheckProductListByKiln();
  static std::string GetProductPriceByKiln(const std::string& productID);
  static std::string GetProductFormatPriceByKiln(const std::string& productID);
  static std::string GetProductCurrencyByKiln(const std::string& productID);

  // --- Web pages ---
  static void StartQVWeb(const std::vector<std::string>& param);

  // --- Phone ---
  static void StartBindPhone(const std::string& phoneNum);
  static void DoTelephoneBind(const std::string& verifyCode);
  static bool CheckPhoneIsBind();

  // The storage permission: the write and the read check add up to 0.
  static bool CheckReadWritePermissionStatus();

  // --- Relays (also callable by scripts to raise an event) ---
  static void doMsgProcessDelegateSuccess(const MessageArgs& args);
  static void doMsgProcessDelegateError(const MessageArgs& args);
  static void doMsgProcessDelegateNetError(const MessageArgs& args);
  static void doMsgProcessDelegatePasswordHadBeenModified(const MessageArgs& args);
  static void doMsgProcessDelegateBindSuccess(const MessageArgs& args);
  static void doMsgProcessClearUserInfo(const MessageArgs& args);
  static void FacebookCallbackOnSuccess(const MessageArgs& args);
  static void FacebookCallbackOnError(const MessageArgs& args);
  static void FacebookCallbackOnCancel(const MessageArgs& args);

  static void doEventInitSucceeded();
  static void doEventInitFailed();
  static void doEventMissGoogleAccount();
  static void doEventRSAKeyNotMatch();
  static void doEventUserCanceled();
  static void doEventPurchaseFailed();
  static void doEventPurchaseSucceeded();
  static void doEventRequestGold();
  static void doEventVerifyFail();

  static void doEventInitSucceeded_ons(const MessageArgs& args);
  static void doEventInitFailed_ons(const MessageArgs& args);
  static void doEventUserCanceled_ons(const MessageArgs& args);
  static void doEventPurchaseFailed_ons(const MessageArgs& args);
  static void doEventPurchaseSucceeded_ons(const MessageArgs& args);
  static void doEventRequestGold_ons(const MessageArgs& args);
  static void doEventVerifyFail_ons(const MessageArgs& args);

  static void doEventHasBinded();
  static void doEventBindSucceeded();
  static void doEventBindFailed();
  static void doEventVerifyCodeTimeout();
  static void doEventBindFailLock();

  // The debug line of `func` with `mess` (its first kDebugDetailBytes), when the switch
  // is on.
  static void DebugLog(std::string_view func, std::string_view mess);
  // The debug detail of an argument array: "null" when absent, else the values joined
  // by ",", or only their count ("<n> values") when `secret`.
  static std::string Detail(const MessageArgs& args, bool secret = false);
};

}  // namespace sdk
