#include "sdk/MobileMailReplyResolver.h"

#include "platform/engine/Log.h"
#include "sdk/MobileMailPlatform.h"
#include "sdk/MobileMailPlatformCode.h"

namespace sdk {

std::string MobileMailReplyResolver::ErrorText(const std::string& code) {
  return std::string(MobileMailPlatformCode::TextOf(code)) + code + ")";
}

void MobileMailReplyResolver::DoResolve(const std::string& api_name, const std::string& code) {
  if (code == MobileMailPlatformCode::Success) {
    MobileMailPlatform::Instance().MsgProcessSuccess(MessageArgs{api_name, code});
    return;
  }
  const std::string text = ErrorText(code);
  engine::Debug::LogError("[" + api_name + "] " + text);
  MobileMailPlatform::Instance().MsgProcessError(MessageArgs{api_name, code, text});
}

}  // namespace sdk
