#pragma once
// The MD5 digest (RFC 1321, OpenSSL's) of a text's ASCII bytes as 32 lower-case
// hexadecimal digits. A character outside ASCII counts as one '?' (a surrogate pair,
// or an ill-formed UTF-8 part, as one character).

#include <string>
#include <string_view>

namespace sdk {

class SimpleMd5 {
 public:
  // "" (and an error line) only when OpenSSL offers no MD5.
  static std::string Convert(std::string_view input);
  // The ASCII bytes of a text, as Convert digests them.
  static std::string AsciiBytes(std::string_view input);
};

}  // namespace sdk
