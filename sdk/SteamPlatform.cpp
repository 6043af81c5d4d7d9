#include "sdk/SteamPlatform.h"

namespace sdk {

void SteamPlatform::RequestPurchase(std::uint64_t, std::int32_t) {}
void SteamPlatform::RequestPurchaseMultiChar(std::uint64_t, std::int32_t, const std::string&, const std::string&) {}
void SteamPlatform::VerifyOrder(std::uint64_t) {}
void SteamPlatform::RequestQVOrderList() {}
void SteamPlatform::RequestQVOrderListMultiChar(const std::string&, const std::string&) {}
void SteamPlatform::QuerySteamOrder() {}
void SteamPlatform::CheckPurchasePrefs() {}
void SteamPlatform::AddPurchaseData(std::uint64_t) {}
void SteamPlatform::RemovePurchaseData(std::uint64_t) {}

void SteamPlatform::CreateEventRequestGold() { RelaySilently(doEventRequestGold)(MessageArgs()); }

}  // namespace sdk
