#include "sdk/JivHash.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Numbers.h"
#include "platform/core/Utf.h"
#include "platform/engine/Log.h"
#include "sdk/Base64Kit.h"
#include "sdk/Random.h"
#include "sdk/XXTEA.h"

namespace sdk {

namespace {

std::string AsText(std::string_view bytes) { return core::ToUtf8(core::ToUtf16(bytes)); }

// Every field, empty ones included.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

std::string JivHash::encrypt(std::string_view s, std::string_view key) {
  const int r1 = Random::Randrange(kMinRandom, kMaxRandom);
  const int r2 = Random::Randrange(kMinRandom, kMaxRandom);
  const std::string second = core::FormatInt(r2);
  const std::string envelope = core::FormatInt(r1) + "," + Base64Kit::encode(AsText(s)) + "," + second + "," +
                               XXTEA::encrypt(key, second) + "," + core::FormatInt(kTotal - r1 - r2);
  return Base64Kit::trimmed_encode(envelope);
}

std::string JivHash::decrypt(std::string_view s, std::string_view key) {
  const std::optional<std::string> bytes = Base64Kit::trimmed_decode(s);
  const std::string text = bytes ? AsText(*bytes) : std::string();
  const std::vector<std::string_view> f = Fields(text);
  if (f.size() != 5) {
    engine::Debug::LogError("NG1");
    return "";
  }
  const std::optional<std::string> tag = XXTEA::decrypt(f[3], f[2]);
  if (!tag || *tag != AsText(key)) {
    engine::Debug::LogError("NG2");
    return "";
  }
  const std::optional<std::int32_t> a = core::ParseInt32(f[0]);
  const std::optional<std::int32_t> b = core::ParseInt32(f[2]);
  const std::optional<std::int32_t> c = core::ParseInt32(f[4]);
  if (!a || !b || !c || std::int64_t{*a} + *b + *c != kTotal) {
    engine::Debug::LogError("NG3");
    return "";
  }
  const std::optional<std::string> plain = Base64Kit::decode(f[1]);
  return plain ? AsText(*plain) : std::string();
}

}  // namespace sdk
