#include "sdk/TwitterPlatform.h"

namespace sdk {

TwitterPlatform::TwitterPlatform() {
  Code(TWITTER_PLATFORM_CALLBACK_ONSUCCESS_MSG, Relay(doMsgProcessCallbackOnSuccess));
  Code(TWITTER_PLATFORM_CALLBACK_ONCANCEL_MSG, Relay(doMsgProcessCallbackOnCancel));
  Code(TWITTER_PLATFORM_CALLBACK_ONERROR_MSG, Relay(doMsgProcessCallbackOnError));
}

JavaStatics& TwitterPlatform::GetTwitterClass() {
  static JavaStatics mJc{kJavaClass};
  return mJc;
}

void TwitterPlatform::Logout() { GetTwitterClass().Call("LogOut"); }

void TwitterPlatform::Compose(const std::string& message, const std::string& imgPath) {
  GetTwitterClass().Call("Compose", message, imgPath);
}

}  // namespace sdk
