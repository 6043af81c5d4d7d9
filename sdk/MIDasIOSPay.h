#pragma once
// The scripts' facade of the iOS payment service. On this Android build its requests
// do nothing; the service's messages, relayed by host::Z6IOSUtil, go to the one stored
// script function.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/lua/Handles.h"

namespace sdk {

class MIDasIOSPay {
 public:
  MIDasIOSPay() = default;

  // The shared object, made on first call (until sdk::ResetStatics).
  static MIDasIOSPay& Instance();
  // The same object, shared (what scripts hold: it outlives a reset under them).
  static std::shared_ptr<MIDasIOSPay> Shared();

  // Kept until replaced.
  void SetLuaCallBack(lua::Function callFunc);
  const lua::Function& callBackFunc() const { return callBackFunc_; }

  // Nothing on Android.
  void InitSdk(const std::string& offerId, const std::string& openId, const std::string& openKey,
               const std::string& sessionId, const std::string& sessionType, const std::string& pf,
               const std::string& pfKey, const std::string& partitionId, const std::string& env);
  void LaunchPay(const std::string& payItem, const std::string& productId, std::uint32_t productType,
                 const std::string& varItem, const std::string& zoneId, const std::string& isDepositGameCoin);
  void LaunchMpInfo(const std::string& varItem, const std::string& zoneId, bool isDepositGameCoin);
  void LaunchAPProductInfo(const std::string& varItem, const std::string& zoneId, bool isDepositGameCoin,
                           const std::vector<std::string>& productIds);

  // Calls the stored function with the message; dropped without one.
  void handleMidasSdkCallBack(const std::string& message);

 private:
  lua::Function callBackFunc_;
};

}  // namespace sdk
