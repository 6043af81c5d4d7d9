#pragma once
// The iOS store and Game Center (agent "5"). On this Android build every request does
// nothing and the price queries answer "-1"; the result handlers are reached like any
// other platform's:
//   "1" init (argument 1: store available), "2" purchased, "3" cancelled, "4" failed,
//   "9" verify failed, "10" order count (nothing at 0 or less, and no warning),
//   "12"/"13" Game Center sign-in, "14" achievements loaded (argument 0: a JSON object
//   from achievement id to percent complete, kept in the object's key order).
// "11" is not in the table.

#include <cstdint>
#include <string>

#include "platform/core/OrderedMap.h"
#include "sdk/PlatformTable.h"

namespace sdk {

class IOSPlatform : public PlatformSingleton<IOSPlatform> {
 public:
  // The result slots take no argument.
  using dEventProcess = Delegate<>;

  static constexpr const char* IOS_PLATFORM_INIT_FINISHED_MSG = "1";
  static constexpr const char* IOS_PLATFORM_PURCHASE_FINISHED_MSG = "2";
  static constexpr const char* IOS_PLATFORM_CANCEL_PURCHASE_MSG = "3";
  static constexpr const char* IOS_PLATFORM_PURCHASE_FAIL_MSG = "4";
  static constexpr const char* IOS_PLATFORM_VERIFY_FAIL_MSG = "9";
  static constexpr const char* IOS_PLATFORM_SEND_QV_ORDER_LIST = "10";
  static constexpr const char* IOS_PLATFORM_GAME_CENTER_AUTHENTICATE_RESULT_MSG = "11";
  static constexpr const char* IOS_PLATFORM_GAMECENTER_LOGIN_SUCCESS_MSG = "12";
  static constexpr const char* IOS_PLATFORM_GAMECENTER_LOGIN_FAIL_MSG = "13";
  static constexpr const char* IOS_PLATFORM_LOAD_ACHIEVEMENTS_MSG = "14";

  // The bound-platform list's key of Game Center.
  static constexpr const char* kGameCenterKey = "_GC_";
  // What the price queries answer on this build.
  static constexpr const char* kNoPrice = "-1";

  // dEventProcess: no argument.
  static inline dEventProcess doEventInitSucceeded{"IOSPlatform.doEventInitSucceeded"};
  static inline dEventProcess doEventInitFailed{"IOSPlatform.doEventInitFailed"};
  static inline dEventProcess doEventPurchaseSucceeded{"IOSPlatform.doEventPurchaseSucceeded"};
  static inline dEventProcess doEventUserCanceled{"IOSPlatform.doEventUserCanceled"};
  static inline dEventProcess doEventPurchaseFailed{"IOSPlatform.doEventPurchaseFailed"};
  static inline dEventProcess doEventVerifyFail{"IOSPlatform.doEventVerifyFail"};
  static inline dEventProcess doEventRequestGold{"IOSPlatform.doEventRequestGold"};
  static inline dEventProcess doEventGameCenterAuthenticateSucceeded{
      "IOSPlatform.doEventGameCenterAuthenticateSucceeded"};
  static inline dEventProcess doEventGameCenterAuthenticateFailed{"IOSPlatform.doEventGameCenterAuthenticateFailed"};
  static inline dEventProcess doEventLoadAchievementsDone{"IOSPlatform.doEventLoadAchievementsDone"};

  using AchievementList = core::OrderedMap<std::string, double>;

  IOSPlatform();

  bool IsSupplied() const { return isSupplied; }
  const AchievementList& GetAchievementDataList() const { return achievementDataList; }

  // Answers of this build.
  std::string GetProductPrice(const std::string& productID);
  std::string GetProductFormatPrice(const std::string& productID);
  std::string GetProductCurrency(const std::string& productID);
  std::string GetGameCenterDisplayName();
  std::string GetGameCenterAccountUID();

  // Whether the account's bound-platform list (a JSON object) holds "_GC_", and the
  // text of that entry ("" when not bound).
  static bool IsBindGameCenter();
  static std::string GetBindGameCenterUID();

  // Requests: nothing on this build.
  void StoreKitPluginInit();
  void DoPurchase(const std::string& designID, const std::string& serverID, const std::string& characterID,
                  const std::string& characterName, const std::string& extraInformation);
  void RequestQVOrderList(const std::string& serverID, const std::string& characterID,
                          const std::string& characterName);
  void DoPurchaseMultiChar(const std::string& designID, const std::string& serverID, const std::string& characterID);
  void RequestQVOrderListMultiChar(const std::string& serverID, const std::string& characterID);
  void RefreshReceipt();
  void GameCenterAuthenticate();
  void LoadAchievements();
  void SetAchievement(const std::string& achievementID, double percentComplete, bool showCompletionBanner);
  void ShowGameCenter();
  void ResetAllAchievement();
  void Notify(const std::string& title, const std::string& msg, std::int64_t time);
  void CancelNotify(const std::string& title);
  void CancelAllNotify();

  // Code "14": clears the list, stores each entry of argument 0 in key order (a later
  // equal key overwrites), then doEventLoadAchievementsDone. A missing argument ends
  // the message before the list is cleared; text that is not a JSON object, or an
  // entry that is not a decimal number, ends it with the list as far as it was read.
  // Each of these logs one warning.
  void MsgProcessLoadAchievements(const MessageArgs& args);

 private:
  bool isSupplied = false;
  AchievementList achievementDataList;
};

}  // namespace sdk
