#include "sdk/MessageArgs.h"

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/Numbers.h"

namespace sdk {

std::optional<std::int32_t> MessageArgs::IntAt(std::size_t i) const {
  const std::string* s = At(i);
  if (!s) return std::nullopt;
  return core::ParseInt32(*s);
}

std::optional<nlohmann::json> MessageArgs::JsonAt(std::size_t i) const {
  const std::string* s = At(i);
  if (!s) return std::nullopt;
  nlohmann::json j;
  if (!core::ParseJson(*s, j)) return std::nullopt;
  return j;
}

MessageArgs MessageArgs::From(std::size_t first) const {
  if (!present_) return {};
  if (first >= values_.size()) return MessageArgs(std::vector<std::string>{});
  return MessageArgs(std::vector<std::string>(values_.begin() + static_cast<std::ptrdiff_t>(first), values_.end()));
}

std::optional<MessageArgs> MessageArgs::Project(std::initializer_list<std::size_t> indexes) const {
  std::vector<std::string> out;
  out.reserve(indexes.size());
  for (std::size_t i : indexes) {
    const std::string* s = At(i);
    if (!s) return std::nullopt;
    out.push_back(*s);
  }
  return MessageArgs(std::move(out));
}

std::string MessageArgs::Join(std::string_view separator) const {
  std::string out;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (i) out += separator;
    out += values_[i];
  }
  return out;
}

std::vector<std::string> SplitNonEmpty(std::string_view text, std::string_view separator) {
  std::vector<std::string> out;
  if (separator.empty()) {
    if (!text.empty()) out.emplace_back(text);
    return out;
  }
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t at = text.find(separator, start);
    std::size_t end = at == std::string_view::npos ? text.size() : at;
    if (end > start) out.emplace_back(text.substr(start, end - start));
    if (at == std::string_view::npos) break;
    start = at + separator.size();
  }
  return out;
}

std::string LogExcerpt(std::string_view text, std::size_t max) {
  if (text.size() <= max) return std::string(text);
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

bool IsCodeNumber(std::string_view code) {
  if (code.starts_with('-')) code.remove_prefix(1);
  if (code.empty() || code.size() > 9) return false;
  for (char c : code)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace sdk
