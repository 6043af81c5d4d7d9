#pragma once
// Agent "12": the pass-through to platforms outside the SDK's own numbering. The first
// argument is the inner code; code "1" hands inner code and the remaining arguments
// to the ONE store platform, once that platform has set OneStorePassMessage (so
// 12@@@1@@@3###a###b reaches it as code "3" with "a", "b").

#include <functional>
#include <string>

#include "sdk/PlatformTable.h"

namespace sdk {

// A handler that takes an inner code with the arguments.
using ExtendedMessageProcess = std::function<void(const std::string& code, const MessageArgs& args)>;

class ExtendedPlatform : public PlatformSingleton<ExtendedPlatform, ExtendedMessageProcess> {
 public:
  static constexpr const char* EXTENDED_PLATFORM_ONE_STORE_AGENT = "1";

  ExtendedPlatform();

  // A message without arguments is ignored.
  void DoMessageProcess(const std::string& agent, const MessageArgs& args);
  void MsgPassToOneStore(const std::string& msg, const MessageArgs& args);

  // Set by the ONE store platform when it is made; until then its messages are dropped.
  static inline ExtendedMessageProcess OneStorePassMessage;
};

}  // namespace sdk
