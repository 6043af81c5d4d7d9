#include "platform/core/Format.h"

#include <stdexcept>

#include "platform/core/Numbers.h"
#include "platform/core/Utf.h"

namespace core {

FormatArg::FormatArg(std::u16string_view v) : value_(ToUtf8(v)) {}

namespace {

constexpr int kMaxWidth = 100000;

template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

[[noreturn]] void Fail(std::string_view pattern, const std::string& what) {
  throw std::invalid_argument("Format: " + what + " in \"" + std::string(pattern) + "\"");
}

std::string GroupThousands(const std::string& fixed) {
  const std::size_t start = fixed[0] == '-' ? 1 : 0;
  const std::size_t point = std::min(fixed.find('.'), fixed.size());
  std::string out = fixed.substr(0, start);
  for (std::size_t i = start; i < point; ++i) {
    if (i > start && (point - i) % 3 == 0) out += ',';
    out += fixed[i];
  }
  out.append(fixed, point);
  return out;
}

std::string Hex(std::uint64_t bits, bool upper, int minDigits) {
  const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  do {
    out.insert(out.begin(), alphabet[bits & 0xF]);
    bits >>= 4;
  } while (bits != 0);
  if (out.size() < static_cast<std::size_t>(minDigits)) out.insert(0, static_cast<std::size_t>(minDigits) - out.size(), '0');
  return out;
}

std::string FixedFromInteger(std::string digits, int decimals) {
  if (decimals > 0) digits += '.' + std::string(static_cast<std::size_t>(decimals), '0');
  return digits;
}

std::string Render(std::string_view pattern, const FormatArg& arg, std::string_view spec) {
  char kind = 'G';
  int precision = -1;
  if (!spec.empty()) {
    kind = spec[0];
    std::string_view digits = spec.substr(1);
    if (digits.size() > 2) Fail(pattern, "precision out of range \"" + std::string(spec) + "\"");
    if (!digits.empty()) {
      precision = 0;
      for (char c : digits) {
        if (c < '0' || c > '9') Fail(pattern, "unknown format \"" + std::string(spec) + "\"");
        precision = precision * 10 + (c - '0');
      }
    }
  }
  const char upper = (kind >= 'a' && kind <= 'z') ? static_cast<char>(kind - 'a' + 'A') : kind;
  if (upper != 'G' && upper != 'R' && upper != 'F' && upper != 'N' && upper != 'D' && upper != 'X') {
    Fail(pattern, "unknown format \"" + std::string(spec) + "\"");
  }
  if ((upper == 'G' || upper == 'R') && precision >= 0) {
    Fail(pattern, "unsupported format \"" + std::string(spec) + "\"");
  }
  const int decimals = precision < 0 ? 2 : precision;
  const int minDigits = precision < 0 ? 0 : precision;

  auto fixedOrGroup = [&](std::string fixed) { return upper == 'N' ? GroupThousands(fixed) : fixed; };
  auto notForReal = [&]() -> std::string { Fail(pattern, "format \"" + std::string(spec) + "\" needs an integer"); };

  return std::visit(
      Overloaded{
          [&](const FormatArg::Int& v) -> std::string {
            switch (upper) {
              case 'F':
              case 'N': return fixedOrGroup(FixedFromInteger(FormatInt(v.value), decimals));
              case 'D': return FormatIntPadded(v.value, minDigits);
              case 'X': {
                std::uint64_t bits = static_cast<std::uint64_t>(v.value);
                if (v.bits < 64) bits &= (std::uint64_t{1} << v.bits) - 1;
                return Hex(bits, kind == 'X', minDigits);
              }
              default: return FormatInt(v.value);
            }
          },
          [&](std::uint64_t v) -> std::string {
            switch (upper) {
              case 'F':
              case 'N': return fixedOrGroup(FixedFromInteger(FormatUInt(v), decimals));
              case 'D': return FormatUIntPadded(v, minDigits);
              case 'X': return Hex(v, kind == 'X', minDigits);
              default: return FormatUInt(v);
            }
          },
          [&](float v) -> std::string {
            switch (upper) {
              case 'F':
              case 'N': return fixedOrGroup(FormatFixed(v, decimals));
              case 'D':
              case 'X': return notForReal();
              default: return FormatFloat(v);
            }
          },
          [&](double v) -> std::string {
            switch (upper) {
              case 'F':
              case 'N': return fixedOrGroup(FormatFixed(v, decimals));
              case 'D':
              case 'X': return notForReal();
              default: return FormatDouble(v);
            }
          },
          [&](bool v) -> std::string { return FormatBool(v); },
          [&](std::string_view v) -> std::string { return std::string(v); },
          [&](const std::string& v) -> std::string { return v; },
      },
      arg.value());
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
}

}  // namespace

std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(pattern.size());
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    const char c = pattern[pos];
    if (c == '}') {
      if (pos + 1 < pattern.size() && pattern[pos + 1] == '}') {
        out += '}';
        pos += 2;
        continue;
      }
      Fail(pattern, "unmatched '}' at " + std::to_string(pos));
    }
    if (c != '{') {
      out += c;
      ++pos;
      continue;
    }
    if (pos + 1 < pattern.size() && pattern[pos + 1] == '{') {
      out += '{';
      pos += 2;
      continue;
    }
    const std::size_t open = pos++;
    // Index.
    if (pos >= pattern.size() || !IsDigit(pattern[pos])) Fail(pattern, "bad argument index at " + std::to_string(open));
    std::size_t index = 0;
    while (pos < pattern.size() && IsDigit(pattern[pos])) {
      index = index * 10 + static_cast<std::size_t>(pattern[pos++] - '0');
      if (index > 1000000) Fail(pattern, "bad argument index at " + std::to_string(open));
    }
    SkipSpaces(pattern, pos);
    // Width.
    long width = 0;
    if (pos < pattern.size() && pattern[pos] == ',') {
      ++pos;
      SkipSpaces(pattern, pos);
      bool left = false;
      if (pos < pattern.size() && pattern[pos] == '-') {
        left = true;
        ++pos;
      }
      if (pos >= pattern.size() || !IsDigit(pattern[pos])) Fail(pattern, "bad width at " + std::to_string(open));
      while (pos < pattern.size() && IsDigit(pattern[pos])) {
        width = width * 10 + (pattern[pos++] - '0');
        if (width > kMaxWidth) Fail(pattern, "width out of range at " + std::to_string(open));
      }
      if (left) width = -width;
      SkipSpaces(pattern, pos);
    }
    // Spec.
    std::string_view spec;
    if (pos < pattern.size() && pattern[pos] == ':') {
      const std::size_t begin = ++pos;
      while (pos < pattern.size() && pattern[pos] != '}' && pattern[pos] != '{') ++pos;
      spec = pattern.substr(begin, pos - begin);
    }
    if (pos >= pattern.size() || pattern[pos] != '}') Fail(pattern, "unclosed '{' at " + std::to_string(open));
    ++pos;
    if (index >= args.size()) {
      Fail(pattern, "argument index " + std::to_string(index) + " out of range (" + std::to_string(args.size()) +
                        " arguments)");
    }
    std::string text = Render(pattern, args[index], spec);
    const std::size_t units = Utf16Length(text);
    const auto target = static_cast<std::size_t>(width < 0 ? -width : width);
    if (units < target) {
      const std::string pad(target - units, ' ');
      text = width < 0 ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

}  // namespace core
