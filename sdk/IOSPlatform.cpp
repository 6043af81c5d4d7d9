#include "sdk/IOSPlatform.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/Numbers.h"
#include "platform/engine/Log.h"
#include "sdk/StoreRules.h"
#include "sdk/TolvaFunction.h"


namespace sdk {

namespace {

constexpr const char* kLoadAchievements = "IOSPlatform.MsgProcessLoadAchievements";
// What a warning shows of an entry name from the message.
constexpr std::size_t kShownKeyBytes = 64;

// An entry's text read as a decimal number: a JSON number, or a string holding one.
std::optional<double> DecimalOf(const nlohmann::ordered_json& v) {
  if (v.is_number()) return v.get<double>();
  if (!v.is_string()) return std::nullopt;
  std::optional<double> d = core::ParseDouble(v.get_ref<const std::string&>());
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return d;
}

}  // namespace

IOSPlatform::IOSPlatform() {
  Code(IOS_PLATFORM_INIT_FINISHED_MSG,
       InitOutcome("IOSPlatform.MsgProcessInitFinished",
                   Seq({Do([this](const MessageArgs&) { isSupplied = true; }), Relay(doEventInitSucceeded)}),
                   Seq({Do([this](const MessageArgs&) { isSupplied = false; }), Relay(doEventInitFailed)})));
  Code(IOS_PLATFORM_PURCHASE_FINISHED_MSG, Relay(doEventPurchaseSucceeded));
  Code(IOS_PLATFORM_CANCEL_PURCHASE_MSG, Relay(doEventUserCanceled));
  Code(IOS_PLATFORM_PURCHASE_FAIL_MSG, Relay(doEventPurchaseFailed));
  Code(IOS_PLATFORM_VERIFY_FAIL_MSG, Relay(doEventVerifyFail));
  Code(IOS_PLATFORM_SEND_QV_ORDER_LIST,
       OrderCount("IOSPlatform.MsgProcessQVOrderListCount", Relay(doEventRequestGold)));
  Code(IOS_PLATFORM_GAMECENTER_LOGIN_SUCCESS_MSG, Relay(doEventGameCenterAuthenticateSucceeded));
  Code(IOS_PLATFORM_GAMECENTER_LOGIN_FAIL_MSG, Relay(doEventGameCenterAuthenticateFailed));
  Code(IOS_PLATFORM_LOAD_ACHIEVEMENTS_MSG, [this](const MessageArgs& args) { MsgProcessLoadAchievements(args); });
}

void IOSPlatform::MsgProcessLoadAchievements(const MessageArgs& args) {
  const std::string* text = args.At(0);
  if (!text) {
    engine::Debug::LogWarning(DroppedArgumentText(kLoadAchievements, 0, true));
    return;
  }
  achievementDataList.clear();
  nlohmann::ordered_json json;
  if (!core::ParseJson(*text, json) || !json.is_object()) {
    engine::Debug::LogWarning(std::string(kLoadAchievements) + ": message dropped, argument 0 is not a JSON object");
    return;
  }
  for (const auto& [key, value] : json.items()) {
    std::optional<double> percent = DecimalOf(value);
    if (!percent) {
      engine::Debug::LogWarning(std::string(kLoadAchievements) + ": message dropped, the entry \"" + LogExcerpt(key, kShownKeyBytes) +
                                "\" is not a decimal number");
      return;
    }
    achievementDataList.insert_or_assign(key, *percent);
  }
  Relay(doEventLoadAchievementsDone)(args);
}

std::string IOSPlatform::GetProductPrice(const std::string&) { return kNoPrice; }
std::string IOSPlatform::GetProductFormatPrice(const std::string&) { return kNoPrice; }
std::string IOSPlatform::GetProductCurrency(const std::string&) { return kNoPrice; }
std::string IOSPlatform::GetGameCenterDisplayName() { return {}; }
std::string IOSPlatform::GetGameCenterAccountUID() { return {}; }

namespace {
// The entry of "_GC_" in the bound-platform list, when there is one.
std::optional<std::string> GameCenterEntry() {
  const nlohmann::ordered_json list = TolvaFunction::GetBindPlatformList();
  if (!list.is_object() || !list.contains(IOSPlatform::kGameCenterKey)) return std::nullopt;
  const nlohmann::ordered_json& entry = list[IOSPlatform::kGameCenterKey];
  return entry.is_string() ? entry.get<std::string>() : entry.dump();
}
}  // namespace

bool IOSPlatform::IsBindGameCenter() { return GameCenterEntry().has_value(); }
std::string IOSPlatform::GetBindGameCenterUID() { return GameCenterEntry().value_or(std::string()); }

void IOSPlatform::StoreKitPluginInit() {}
void IOSPlatform::DoPurchase(const std::string&, const std::string&, const std::string&, const std::string&,
                             const std::string&) {}
void IOSPlatform::RequestQVOrderList(const std::string&, const std::string&, const std::string&) {}
void IOSPlatform::DoPurchaseMultiChar(const std::string&, const std::string&, const std::string&) {}
void IOSPlatform::RequestQVOrderListMultiChar(const std::string&, const std::string&) {}
void IOSPlatform::RefreshReceipt() {}
void IOSPlatform::GameCenterAuthenticate() {}
void IOSPlatform::LoadAchievements() {}
void IOSPlatform::SetAchievement(const std::string&, double, bool) {}
void IOSPlatform::ShowGameCenter() {}
void IOSPlatform::ResetAllAchievement() {}
void IOSPlatform::Notify(const std::string&, const std::string&, std::int64_t) {}
void IOSPlatform::CancelNotify(const std::string&) {}
void IOSPlatform::CancelAllNotify() {}

}  // namespace sdk
