#include "sdk/BasePlatform.h"

#include "platform/engine/Log.h"

namespace sdk {

void BasePlatform::V_doMessageProcess(const std::string& msg, const MessageArgs& args) {
  engine::Debug::LogWarning("You must override V_doMessageProcess in subclass..");
}

}  // namespace sdk
