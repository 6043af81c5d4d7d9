#pragma once
// Base64 (RFC 4648) in three forms: standard, URL-safe ('-' and '_' for '+' and '/'),
// and trimmed (URL-safe without the trailing '=' padding). Bytes travel in strings.
//
// The decoders skip white space (space, tab, CR, LF) anywhere, want a multiple of four
// significant characters with at most two '=' at the end, and answer nullopt for any
// other text; they never read past their input. trimmed_decode logs its failure:
//   "e = <reason>, UrlEncoded = <input>, base64EncodedText = <the padded text>"
// with each text part cut to a log part (sdk/OutsideText.h).

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class Base64Kit {
 public:
  static constexpr const char* kTrimmedDecodeFailed = "e = {0}, UrlEncoded = {1}, base64EncodedText = {2}";

  static std::string encode(std::string_view bytes);
  static std::optional<std::string> decode(std::string_view text);

  static std::string urlsafe_encode(std::string_view bytes);
  static std::optional<std::string> urlsafe_decode(std::string_view text);

  static std::string trimmed_encode(std::string_view bytes);
  // Restores '+' and '/', trims trailing white space, pads with '=' to a multiple of
  // four characters and decodes; null (and the error line) on failure.
  static std::optional<std::string> trimmed_decode(std::string_view UrlEncoded);

  // The standard decoder with its failure reason ("" on success).
  struct Decoded {
    std::optional<std::string> bytes;
    std::string error;
  };
  static Decoded Decode(std::string_view text);
};

}  // namespace sdk
