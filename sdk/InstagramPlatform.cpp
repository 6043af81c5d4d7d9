#include "sdk/InstagramPlatform.h"

#include "sdk/Statics.h"

namespace sdk {

namespace {
// The codes' values, as the class starts with them.
void SetCodes() {
  InstagramPlatform::INSTAGRAM_PLATFORM_CALLBACK_ONSUCCESS_MSG = "1";
  InstagramPlatform::INSTAGRAM_PLATFORM_CALLBACK_ONCANCEL_MSG = "2";
  InstagramPlatform::INSTAGRAM_PLATFORM_CALLBACK_ONERROR_MSG = "3";
}
}  // namespace

InstagramPlatform::InstagramPlatform() {
  // The fields hold their values from the start; a reset gives them back.
  static const int resetId = statics::Add(&SetCodes);
  static_cast<void>(resetId);
  Code(INSTAGRAM_PLATFORM_CALLBACK_ONSUCCESS_MSG, Relay(doMsgProcessCallbackOnSuccess));
  Code(INSTAGRAM_PLATFORM_CALLBACK_ONCANCEL_MSG, Relay(doMsgProcessCallbackOnCancel));
  Code(INSTAGRAM_PLATFORM_CALLBACK_ONERROR_MSG, Relay(doMsgProcessCallbackOnError));
}

JavaStatics& InstagramPlatform::GetInstagramClass() {
  static JavaStatics mJc{kJavaClass};
  return mJc;
}

void InstagramPlatform::SharePhoto(const std::string& imgPath) { GetInstagramClass().Call("SharePhoto", imgPath); }

}  // namespace sdk
