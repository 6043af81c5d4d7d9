#include "sdk/Base64Kit.h"

#include <array>
#include <cstdint>

#include "platform/core/Format.h"
#include "platform/engine/Log.h"
#include "sdk/OutsideText.h"

namespace sdk {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0-63 for the standard alphabet, -1 for anything else.
constexpr std::array<std::int8_t, 256> MakeValues() {
  std::array<std::int8_t, 256> v{};
  for (auto& x : v) x = -1;
  for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return v;
}
constexpr std::array<std::int8_t, 256> kValues = MakeValues();

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsTrailingSpace(char c) { return IsSkipped(c) || c == '\v' || c == '\f'; }

std::string Replace(std::string_view text, char from1, char to1, char from2, char to2) {
  std::string out(text);
  for (char& c : out) {
    if (c == from1)
      c = to1;
    else if (c == from2)
      c = to2;
  }
  return out;
}

}  // namespace

std::string Base64Kit::encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t n = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += kAlphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    const std::uint32_t n = at(i) << 16;
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += "==";
  } else if (rest == 2) {
    const std::uint32_t n = at(i) << 16 | at(i + 1) << 8;
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += '=';
  }
  return out;
}

Base64Kit::Decoded Base64Kit::Decode(std::string_view text) {
  // The significant characters, with their positions for the reasons.
  std::string chars;
  chars.reserve(text.size());
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsSkipped(c)) continue;
    if (c == '=') {
      ++padding;
    } else if (kValues[static_cast<unsigned char>(c)] < 0) {
      return {std::nullopt, core::Format("FormatException: the character at {0} is not Base64", i)};
    } else if (padding > 0) {
      return {std::nullopt, core::Format("FormatException: data after the padding at {0}", i)};
    }
    chars += c;
  }
  if (chars.size() % 4 != 0)
    return {std::nullopt, core::Format("FormatException: {0} characters are not a multiple of 4", chars.size())};
  if (padding > 2) return {std::nullopt, "FormatException: more than two padding characters"};

  std::string out;
  out.reserve(chars.size() / 4 * 3);
  for (std::size_t i = 0; i < chars.size(); i += 4) {
    std::uint32_t n = 0;
    int data = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = chars[i + k];
      n <<= 6;
      if (c != '=') {
        n |= static_cast<std::uint32_t>(kValues[static_cast<unsigned char>(c)]);
        ++data;
      }
    }
    out += static_cast<char>(n >> 16 & 0xFF);
    if (data >= 3) out += static_cast<char>(n >> 8 & 0xFF);
    if (data >= 4) out += static_cast<char>(n & 0xFF);
  }
  return {std::move(out), {}};
}

std::optional<std::string> Base64Kit::decode(std::string_view text) { return Decode(text).bytes; }

std::string Base64Kit::urlsafe_encode(std::string_view bytes) { return Replace(encode(bytes), '+', '-', '/', '_'); }

std::optional<std::string> Base64Kit::urlsafe_decode(std::string_view text) {
  return decode(Replace(text, '-', '+', '_', '/'));
}

std::string Base64Kit::trimmed_encode(std::string_view bytes) {
  std::string out = urlsafe_encode(bytes);
  while (!out.empty() && out.back() == '=') out.pop_back();
  return out;
}

std::optional<std::string> Base64Kit::trimmed_decode(std::string_view UrlEncoded) {
  std::string base64EncodedText = Replace(UrlEncoded, '-', '+', '_', '/');
  while (!base64EncodedText.empty() && IsTrailingSpace(base64EncodedText.back())) base64EncodedText.pop_back();
  base64EncodedText.append((4 - base64EncodedText.size() % 4) % 4, '=');
  Decoded d = Decode(base64EncodedText);
  if (!d.bytes)
    engine::Debug::LogError(
        core::Format(kTrimmedDecodeFailed, d.error, LogPart(UrlEncoded), LogPart(base64EncodedText)));
  return std::move(d.bytes);
}

}  // namespace sdk
