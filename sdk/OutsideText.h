#pragma once
// Texts from outside (the plugin's messages, callers' data) as parts of a log line:
// at most kLogPartUnits UTF-16 units, cut without splitting a surrogate pair and
// marked "..." when cut, so one message cannot flood the log.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Utf.h"

namespace sdk {

inline constexpr std::size_t kLogPartUnits = 256;

inline std::string LogPart(std::string_view text) {
  if (text.size() <= kLogPartUnits) return std::string(text);  // no more units than bytes
  if (core::Utf16Length(text) <= kLogPartUnits) return std::string(text);
  return core::SafeUtf16Cut(text, kLogPartUnits) + "...";
}

}  // namespace sdk
