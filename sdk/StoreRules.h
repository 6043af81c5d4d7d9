#pragma once
// Rules shared by the store platforms (Google, ONE store, iOS): the message reads its
// first argument as a decimal integer (an outcome or an order count). A message whose
// argument is missing or does not parse ends without effect and logs one warning that
// names the handler, so a bad message from the plugin is visible but never acted on.

#include <cstddef>
#include <string>

#include "sdk/PlatformTable.h"

namespace sdk {

// "<handler>: message dropped, argument <n> is missing"
// "<handler>: message dropped, argument <n> is not a decimal integer"
std::string DroppedArgumentText(const std::string& handler, std::size_t index, bool missing);

// Runs `rule` when argument `index` reads as a decimal integer; otherwise logs the
// dropped-message warning for `handler` ("Class.MsgProcess...") and stops.
MessageProcess NeedInt(std::string handler, std::size_t index, MessageProcess rule);

// The init result of a store: argument 0 equal to 1 runs `succeeded`, any other
// integer `failed`; no integer ends the message (NeedInt).
MessageProcess InitOutcome(std::string handler, MessageProcess succeeded, MessageProcess failed);

// An order count in argument 0: `rule` above 0, nothing at 0 or less; no integer ends
// the message (NeedInt).
MessageProcess OrderCount(std::string handler, MessageProcess rule);

}  // namespace sdk
