#include "sdk/PhoneDelegates.h"

#include "platform/core/Utf.h"

namespace sdk {

TelephoneVerifyRequests& telephoneVerifyRequests() {
  static TelephoneVerifyRequests requests;
  return requests;
}

std::string MaskedTelephoneNumber(std::string_view number) {
  static constexpr std::size_t kShownMax = 24;
  static constexpr std::size_t kHead = 3;
  static constexpr std::size_t kTail = 2;
  const std::u16string text = core::ToUtf16(number);
  if (text.size() > kShownMax) return "<" + std::to_string(text.size()) + " characters>";
  const bool showEnds = text.size() > kHead + kTail + 1;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool end = i < kHead || i + kTail >= text.size();
    const bool plain = (c >= u'0' && c <= u'9') || c == u'+';
    out += showEnds && end && plain ? static_cast<char>(c) : '*';
  }
  return out;
}

}  // namespace sdk
