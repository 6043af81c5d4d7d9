#include "sdk/ExtendedPlatform.h"

namespace sdk {

ExtendedPlatform::ExtendedPlatform() {
  Code(EXTENDED_PLATFORM_ONE_STORE_AGENT,
       [this](const std::string& msg, const MessageArgs& args) { MsgPassToOneStore(msg, args); });
}

void ExtendedPlatform::DoMessageProcess(const std::string& agent, const MessageArgs& args) {
  const std::string* inner = args.At(0);
  if (!inner) return;
  const ExtendedMessageProcess* h = Find(agent);
  if (!h) return;
  (*h)(*inner, args.From(1));
}

void ExtendedPlatform::MsgPassToOneStore(const std::string& msg, const MessageArgs& args) {
  if (auto pass = OneStorePassMessage) pass(msg, args);
}

}  // namespace sdk
