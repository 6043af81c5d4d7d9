#include "sdk/ApplePlatform.h"

namespace sdk {

ApplePlatform::ApplePlatform()
    : siwaResult_(ByOutcome(0, {{AppleAuthorizationResult_Succeeded, Relay(doAppleEventSIWASucceeded)},
                                {AppleAuthorizationResult_password_Succeeded, Relay(doAppleEventpasswordSucceeded)},
                                {AppleAuthorizationResult_Failed, Relay(doAppleEventSIWAFailed)},
                                {AppleAuthorizationResult_Canceled, Relay(doAppleEventSIWACanceled)}})) {
  Code(APPLE_PLATFORM_MSG_SIWA_RESULT, [this](const MessageArgs& args) { MsgProcessSIWAResult(args); });
}

void ApplePlatform::MsgProcessSIWAResult(const MessageArgs& args) const { siwaResult_(args); }

}  // namespace sdk
