#include "sdk/XXTEA.h"

#include "platform/core/Utf.h"
#include "sdk/Base64Kit.h"

namespace sdk {

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;

std::uint32_t Mix(std::uint32_t y, std::uint32_t z, std::uint32_t sum, std::size_t p, std::uint32_t e,
                  const XXTEA::Key& k) {
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

std::uint32_t WordAt(std::string_view bytes, std::size_t word) {
  std::uint32_t w = 0;
  for (std::size_t b = 0; b < 4; ++b) {
    const std::size_t i = word * 4 + b;
    if (i < bytes.size()) w |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * b);
  }
  return w;
}

std::string BytesOf(const std::vector<std::uint32_t>& v, std::size_t count) {
  std::string out(count, '\0');
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<char>(v[i / 4] >> (8 * (i % 4)) & 0xFF);
  return out;
}

// Ill-formed UTF-8 becomes U+FFFD, as the platform's text conversions do.
std::string AsText(std::string_view bytes) { return core::ToUtf8(core::ToUtf16(bytes)); }

}  // namespace

XXTEA::Key XXTEA::KeyOf(std::string_view key) {
  Key k{};
  const std::string_view cut = key.substr(0, 16);
  for (std::size_t i = 0; i < 4; ++i) k[i] = WordAt(cut, i);
  return k;
}

void XXTEA::EncryptBlock(std::vector<std::uint32_t>& v, const Key& k) {
  const std::size_t n = v.size();
  if (n < 2) return;
  std::uint32_t rounds = 6 + static_cast<std::uint32_t>(52 / n);
  std::uint32_t sum = 0;
  std::uint32_t z = v[n - 1];
  while (rounds-- > 0) {
    sum += kDelta;
    const std::uint32_t e = (sum >> 2) & 3;
    std::size_t p = 0;
    for (; p < n - 1; ++p) {
      const std::uint32_t y = v[p + 1];
      z = v[p] += Mix(y, z, sum, p, e, k);
    }
    const std::uint32_t y = v[0];
    z = v[n - 1] += Mix(y, z, sum, p, e, k);
  }
}

void XXTEA::DecryptBlock(std::vector<std::uint32_t>& v, const Key& k) {
  const std::size_t n = v.size();
  if (n < 2) return;
  std::uint32_t rounds = 6 + static_cast<std::uint32_t>(52 / n);
  std::uint32_t sum = rounds * kDelta;
  std::uint32_t y = v[0];
  while (rounds-- > 0) {
    const std::uint32_t e = (sum >> 2) & 3;
    std::size_t p = n - 1;
    for (; p > 0; --p) {
      const std::uint32_t z = v[p - 1];
      y = v[p] -= Mix(y, z, sum, p, e, k);
    }
    const std::uint32_t z = v[n - 1];
    y = v[0] -= Mix(y, z, sum, p, e, k);
    sum -= kDelta;
  }
}

std::string XXTEA::EncryptBytes(std::string_view data, std::string_view key) {
  if (data.empty()) return {};
  // A text longer than a count word can say is not encrypted.
  if (data.size() > 0xFFFFFFFFu) return {};
  const std::size_t words = (data.size() + 3) / 4;
  std::vector<std::uint32_t> v(words + 1);
  for (std::size_t i = 0; i < words; ++i) v[i] = WordAt(data, i);
  v[words] = static_cast<std::uint32_t>(data.size());
  EncryptBlock(v, KeyOf(key));
  return BytesOf(v, v.size() * 4);
}

std::optional<std::string> XXTEA::DecryptBytes(std::string_view data, std::string_view key) {
  if (data.empty()) return std::string();
  if (data.size() % 4 != 0 || data.size() < 8) return std::nullopt;
  const std::size_t words = data.size() / 4;
  std::vector<std::uint32_t> v(words);
  for (std::size_t i = 0; i < words; ++i) v[i] = WordAt(data, i);
  DecryptBlock(v, KeyOf(key));
  const std::size_t room = (words - 1) * 4;
  const std::size_t count = v[words - 1];
  if (count > room || count + 3 < room) return std::nullopt;
  return BytesOf(v, count);
}

std::string XXTEA::encrypt(std::string_view s, std::string_view key) {
  return Base64Kit::trimmed_encode(EncryptBytes(AsText(s), AsText(key)));
}

std::optional<std::string> XXTEA::decrypt(std::string_view s, std::string_view key) {
  std::optional<std::string> bytes = Base64Kit::trimmed_decode(s);
  if (!bytes) return std::nullopt;
  std::optional<std::string> plain = DecryptBytes(*bytes, AsText(key));
  if (!plain) return std::nullopt;
  return AsText(*plain);
}

}  // namespace sdk
