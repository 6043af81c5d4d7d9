#pragma once
// The Steam store: present, without effect on this build. No agent reaches it and its
// code table is empty; its one event is raised only by CreateEventRequestGold, and
// dropped without a warning when nobody subscribed.

#include <cstdint>
#include <string>

#include "sdk/PlatformTable.h"

namespace sdk {

class SteamPlatform : public PlatformSingleton<SteamPlatform> {
 public:
  using dEventProcess = Delegate<>;

  static constexpr int Action_RequestPurchase = 1;
  static constexpr int Action_VerifyOrder = 2;
  static constexpr int Action_RequestQVOrderList = 3;
  static constexpr int Action_QuerySteamOrder = 4;
  static constexpr int Action_RequestPurchaseMultiChar = 5;
  static constexpr int Action_RequestQVOrderListMultiChar = 6;
  // The stored-setting key of pending purchases.
  static constexpr const char* Prefs_Steam_PurchaseInfo = "SteamPurchaseInfo";

  // dEventProcess: no argument.
  static inline dEventProcess doEventRequestGold{"SteamPlatform.doEventRequestGold"};

  SteamPlatform() = default;

  void RequestPurchase(std::uint64_t steamID, std::int32_t designID);
  void RequestPurchaseMultiChar(std::uint64_t steamID, std::int32_t designID, const std::string& serverID,
                                const std::string& characterID);
  void VerifyOrder(std::uint64_t orderID);
  void RequestQVOrderList();
  void RequestQVOrderListMultiChar(const std::string& serverID, const std::string& characterID);
  void QuerySteamOrder();
  void CheckPurchasePrefs();
  void AddPurchaseData(std::uint64_t orderID);
  void RemovePurchaseData(std::uint64_t orderID);
  int GetPurchaseDataCount() const { return 0; }
  // doEventRequestGold when subscribed; nothing, and no warning, otherwise.
  void CreateEventRequestGold();
};

}  // namespace sdk
