#pragma once
// The Facebook platform's result delegates that the script facade subscribes, and the
// Facebook requests the facade makes, declared apart from the platform class so that
// the facade needs none of its code. FacebookPlatform keeps these delegates as its own
// fields (`FacebookPlatform::doMsgProcessCallbackOnSuccess` is
// `FacebookResults::doMsgProcessCallbackOnSuccess`) and fills facebookRequests() when
// the SDK is registered.
//
// Every delegate takes the message's argument array unchanged: the API name first,
// then its data.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdk/Delegate.h"
#include "sdk/MessageArgs.h"

namespace sdk {

struct FacebookResults {
  static inline Delegate<MessageArgs> doMsgProcessCallbackOnSuccess{"FacebookPlatform.doMsgProcessCallbackOnSuccess"};
  static inline Delegate<MessageArgs> doMsgProcessCallbackOnCancel{"FacebookPlatform.doMsgProcessCallbackOnCancel"};
  static inline Delegate<MessageArgs> doMsgProcessCallbackOnError{"FacebookPlatform.doMsgProcessCallbackOnError"};
};

// What the facade asks of the Facebook platform. An unset entry answers the default
// value (false) or does nothing. Kept across sdk::ResetStatics: it is wiring, like the
// agent table.
struct FacebookRequests {
  std::function<bool()> isBindFacebook;
  std::function<void(const std::string& appid)> setGameFacebookAppId;
  std::function<void(const std::string& appname)> setGameFacebookAppName;
  std::function<void(const std::vector<std::uint8_t>& imageData)> sharePhoto;
};
FacebookRequests& facebookRequests();

}  // namespace sdk
