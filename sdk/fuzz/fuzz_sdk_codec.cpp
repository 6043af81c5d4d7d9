// Fuzzes the SDK's decoders of outside text: Base64 in its three forms, XXTEA over
// bytes and over trimmed Base64 text, and the envelope. The first input byte picks a
// key length (0 to 31), that many bytes are the key, the rest is the data. A run fails
// on a crash, a sanitizer report, an exception out of a decoder, or a result that
// does not survive its own round trip.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/Base64Kit.h"
#include "sdk/JivHash.h"
#include "sdk/XXTEA.h"

namespace {

using sdk::Base64Kit;
using sdk::XXTEA;

void Check(bool ok) {
  if (!ok) std::abort();
}

void Base64(std::string_view text) {
  if (const std::optional<std::string> r = Base64Kit::decode(text)) {
    Check(r->size() <= text.size() / 4 * 3);
    Check(Base64Kit::decode(Base64Kit::encode(*r)) == *r);
  }
  if (const std::optional<std::string> r = Base64Kit::urlsafe_decode(text))
    Check(Base64Kit::urlsafe_decode(Base64Kit::urlsafe_encode(*r)) == *r);
  if (const std::optional<std::string> r = Base64Kit::trimmed_decode(text))
    Check(Base64Kit::trimmed_decode(Base64Kit::trimmed_encode(*r)) == *r);
}

void Xxtea(std::string_view data, std::string_view key) {
  if (const std::optional<std::string> r = XXTEA::DecryptBytes(data, key)) {
    Check(data.empty() ? r->empty() : r->size() + 4 <= data.size());
    Check(XXTEA::DecryptBytes(XXTEA::EncryptBytes(*r, key), key) == *r);
  }
  Check(XXTEA::DecryptBytes(XXTEA::EncryptBytes(data, key), key) == std::string(data));
  static_cast<void>(XXTEA::decrypt(data, key));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const std::size_t keyLength = input.empty() ? 0 : static_cast<unsigned char>(input[0]) % 32;
  const std::string_view rest = input.empty() ? input : input.substr(1);
  const std::string_view key = rest.substr(0, keyLength);
  const std::string_view data = rest.substr(key.size());
  try {
    Base64(data);
    Xxtea(data, key);
    static_cast<void>(sdk::JivHash::decrypt(data, key));
  } catch (...) {
    std::abort();  // nothing may leave a decoder
  }
  return 0;
}
