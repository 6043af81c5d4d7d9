#pragma once
// The argument array of one SDK result message: absent (the message had no argument
// block) or a list of texts, possibly empty. Every reader is checked: a missing
// element, an integer that does not parse or a text that is not JSON reads as empty,
// so a handler ends without effect instead of failing.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sdk {

class MessageArgs {
 public:
  MessageArgs() = default;  // absent
  MessageArgs(std::vector<std::string> values) : present_(true), values_(std::move(values)) {}
  MessageArgs(std::initializer_list<std::string> values) : present_(true), values_(values) {}
  static MessageArgs Absent() { return {}; }

  bool present() const { return present_; }
  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  // The texts; empty when absent.
  const std::vector<std::string>& values() const { return values_; }

  // The element, or null past the end.
  const std::string* At(std::size_t i) const { return i < values_.size() ? &values_[i] : nullptr; }
  // The element read as a decimal integer (optional sign, surrounding white space).
  std::optional<std::int32_t> IntAt(std::size_t i) const;
  // The element read as JSON text.
  std::optional<nlohmann::json> JsonAt(std::size_t i) const;

  // A new array of the elements from `first` on (empty when `first` is past the end);
  // absent when this one is.
  MessageArgs From(std::size_t first) const;
  // A new array of the given elements in that order; empty when one is missing.
  std::optional<MessageArgs> Project(std::initializer_list<std::size_t> indexes) const;

  // "a,b,c"; "" when absent or empty.
  std::string Join(std::string_view separator = ",") const;

  friend bool operator==(const MessageArgs& a, const MessageArgs& b) {
    return a.present_ == b.present_ && a.values_ == b.values_;
  }

 private:
  bool present_ = false;
  std::vector<std::string> values_;
};

// Splits at every `separator`, left to right, dropping empty pieces.
std::vector<std::string> SplitNonEmpty(std::string_view text, std::string_view separator);

// What a log line shows of a text that came with a message (or from a script): at most
// `max` bytes, cut before a UTF-8 character that does not fit and then ended by "...".
// Every SDK log line goes through it, so none carries more than a bounded part of a
// message.
inline constexpr std::size_t kLogExcerptBytes = 256;
std::string LogExcerpt(std::string_view text, std::size_t max = kLogExcerptBytes);

// A message code that a log line may show as it is: an optional '-' and 1 to 9 digits.
bool IsCodeNumber(std::string_view code);

}  // namespace sdk
