#pragma once
// Texts from outside (the plugin's messages, callers' data) as parts of a log line:
// ill-formed UTF-8 as U+FFFD, control characters as '?', and at most kLogPartUnits
// UTF-16 units, cut without splitting a surrogate pair and marked "..." when cut, so
// one message can neither flood the log nor put raw bytes into it.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Utf.h"

namespace sdk {

inline constexpr std::size_t kLogPartUnits = 256;

inline std::string LogPart(std::string_view text) {
  std::u16string units = core::ToUtf16(text);
  for (char16_t& c : units)
    if (c < 0x20 || c == 0x7F) c = u'?';
  if (units.size() <= kLogPartUnits) return core::ToUtf8(units);
  return core::ToUtf8(core::SafeUtf16Cut(units, kLogPartUnits)) + "...";
}

}  // namespace sdk
