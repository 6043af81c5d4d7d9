#include "sdk/SimpleMd5.h"

#include <openssl/evp.h>

#include "platform/core/Utf.h"
#include "platform/engine/Log.h"

namespace sdk {

std::string SimpleMd5::AsciiBytes(std::string_view input) {
  const std::u16string units = core::ToUtf16(input);
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t c = units[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    if (core::IsHighSurrogate(c) && i + 1 < units.size() && core::IsLowSurrogate(units[i + 1])) ++i;
    out += '?';
  }
  return out;
}

std::string SimpleMd5::Convert(std::string_view input) {
  const std::string bytes = AsciiBytes(input);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    engine::Debug::LogError("SimpleMd5: MD5 is not available");
    return "";
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned i = 0; i < length; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

}  // namespace sdk
