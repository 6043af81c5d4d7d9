#pragma once
// Twitter (agent "6"): log-out and composing a post, as static calls on the plugin's
// "com.quvane.tolva.platform.TwitterPlatform". Results: "1" success, "2" cancel, "3"
// error, each relayed with the message's argument array unchanged. Nothing in the game
// subscribes these slots, so every result ends in the unsubscribed warning.

#include <string>

#include "sdk/JavaHandle.h"
#include "sdk/PlatformTable.h"

namespace sdk {

class TwitterPlatform : public PlatformSingleton<TwitterPlatform> {
 public:
  using dMsgProcess = Delegate<MessageArgs>;

  static constexpr const char* kJavaClass = "com.quvane.tolva.platform.TwitterPlatform";

  static constexpr const char* TWITTER_PLATFORM_CALLBACK_ONSUCCESS_MSG = "1";
  static constexpr const char* TWITTER_PLATFORM_CALLBACK_ONCANCEL_MSG = "2";
  static constexpr const char* TWITTER_PLATFORM_CALLBACK_ONERROR_MSG = "3";

  static constexpr const char* LOGIN_API = "Login";
  static constexpr const char* COMPOSE_API = "Compose";

  static inline dMsgProcess doMsgProcessCallbackOnSuccess{"TwitterPlatform.doMsgProcessCallbackOnSuccess"};
  static inline dMsgProcess doMsgProcessCallbackOnCancel{"TwitterPlatform.doMsgProcessCallbackOnCancel"};
  static inline dMsgProcess doMsgProcessCallbackOnError{"TwitterPlatform.doMsgProcessCallbackOnError"};

  TwitterPlatform();

  static void Logout();
  static void Compose(const std::string& message, const std::string& imgPath);

  // mJc: the Java class, opened on first use and kept.
  static JavaStatics& GetTwitterClass();
};

}  // namespace sdk
