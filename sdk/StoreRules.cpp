#include "sdk/StoreRules.h"

#include <utility>

#include "platform/engine/Log.h"

namespace sdk {

std::string DroppedArgumentText(const std::string& handler, std::size_t index, bool missing) {
  return handler + ": message dropped, argument " + std::to_string(index) +
         (missing ? " is missing" : " is not a decimal integer");
}

MessageProcess NeedInt(std::string handler, std::size_t index, MessageProcess rule) {
  return [handler = std::move(handler), index, rule = std::move(rule)](const MessageArgs& args) {
    if (!args.At(index)) {
      engine::Debug::LogWarning(DroppedArgumentText(handler, index, true));
      return;
    }
    if (!args.IntAt(index)) {
      engine::Debug::LogWarning(DroppedArgumentText(handler, index, false));
      return;
    }
    rule(args);
  };
}

MessageProcess InitOutcome(std::string handler, MessageProcess succeeded, MessageProcess failed) {
  return NeedInt(std::move(handler), 0, ByOutcome(0, {{1, std::move(succeeded)}}, std::move(failed)));
}

MessageProcess OrderCount(std::string handler, MessageProcess rule) {
  return NeedInt(std::move(handler), 0, WhenInt(0, Positive, std::move(rule)));
}

}  // namespace sdk
