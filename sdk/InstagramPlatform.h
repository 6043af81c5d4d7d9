#pragma once
// Instagram (agent "8"): photo sharing by file path, a static call on the plugin's
// "com.quvane.tolva.platform.InstagramPlatform". Results: "1" success, "2" cancel, "3"
// error, each relayed with the message's argument array unchanged. The codes are
// static fields, "1", "2" and "3" from the class's first use, read when the code table
// is built. Nothing in the game subscribes these slots, so every result ends in the
// unsubscribed warning.

#include <string>

#include "sdk/JavaHandle.h"
#include "sdk/PlatformTable.h"

namespace sdk {

class InstagramPlatform : public PlatformSingleton<InstagramPlatform> {
 public:
  using dMsgProcess = Delegate<MessageArgs>;

  static constexpr const char* kJavaClass = "com.quvane.tolva.platform.InstagramPlatform";

  // "1", "2" and "3" before the first table is built, and again after
  // sdk::ResetStatics.
  static inline std::string INSTAGRAM_PLATFORM_CALLBACK_ONSUCCESS_MSG = "1";
  static inline std::string INSTAGRAM_PLATFORM_CALLBACK_ONCANCEL_MSG = "2";
  static inline std::string INSTAGRAM_PLATFORM_CALLBACK_ONERROR_MSG = "3";

  static constexpr const char* SHAREPHOTO_API = "SharePhoto";

  static inline dMsgProcess doMsgProcessCallbackOnSuccess{"InstagramPlatform.doMsgProcessCallbackOnSuccess"};
  static inline dMsgProcess doMsgProcessCallbackOnCancel{"InstagramPlatform.doMsgProcessCallbackOnCancel"};
  static inline dMsgProcess doMsgProcessCallbackOnError{"InstagramPlatform.doMsgProcessCallbackOnError"};

  InstagramPlatform();

  // A file path, not the image's bytes.
  static void SharePhoto(const std::string& imgPath);

  // mJc: the Java class, opened on first use and kept.
  static JavaStatics& GetInstagramClass();
};

}  // namespace sdk
