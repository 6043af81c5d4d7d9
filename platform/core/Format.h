#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace core {

// One argument of Format, turned into text by the rules of Numbers.h:
// integers as decimal, float and double as their shortest round-trip text,
// bool as "True"/"False", char as one character, texts as they are (a null
// const char* as ""), UTF-16 texts as UTF-8. Any other type with a
// `std::string FormatValue(const T&)` found by argument-dependent lookup is
// printed through it.
// A FormatArg may view the text it was made from: it is meant to live only
// for the Format call that builds it.
class FormatArg {
 public:
  struct Int {
    std::int64_t value;
    int bits;  // width of the original type, for hex of negative values
  };
  using Value = std::variant<Int, std::uint64_t, float, double, bool, std::string_view, std::string>;

  FormatArg(bool v) : value_(v) {}
  FormatArg(char v) : value_(std::string(1, v)) {}
  template <std::signed_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>)
  FormatArg(T v) : value_(Int{static_cast<std::int64_t>(v), static_cast<int>(sizeof(T) * 8)}) {}
  template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
  FormatArg(T v) : value_(static_cast<std::uint64_t>(v)) {}
  FormatArg(float v) : value_(v) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(long double v) : value_(static_cast<double>(v)) {}
  FormatArg(const char* v) : value_(v ? std::string_view(v) : std::string_view()) {}
  FormatArg(std::string_view v) : value_(v) {}
  FormatArg(const std::string& v) : value_(std::string_view(v)) {}
  FormatArg(std::u16string_view v);
  FormatArg(const std::u16string& v) : FormatArg(std::u16string_view(v)) {}
  FormatArg(const char16_t* v) : FormatArg(v ? std::u16string_view(v) : std::u16string_view()) {}
  template <typename T>
    requires requires(const T& t) {
      { FormatValue(t) } -> std::convertible_to<std::string>;
    }
  FormatArg(const T& v) : value_(std::string(FormatValue(v))) {}

  const Value& value() const { return value_; }

 private:
  Value value_;
};

// Composite formatting: "{index[,width][:spec]}" is replaced by argument
// `index` (from 0); "{{" and "}}" are literal braces.
//   width: right-aligned in that many UTF-16 units, left-aligned when
//          negative ("{0,-6}").
//   spec:  "G" or "R" (or none): the default text;
//          "F<n>" fixed with n decimals (default 2), rounded half away from zero;
//          "N<n>" as F with ',' between groups of three integer digits;
//          "D<n>" integers only, zero-padded to n digits;
//          "X<n>"/"x<n>" integers only, hexadecimal, zero-padded to n digits
//          (negative values in the two's complement of their type).
//   Texts and booleans ignore the format specifier.
// A malformed pattern (an unmatched brace, a bad index or width), an index
// with no argument, or a spec the argument does not take throws
// std::invalid_argument.
std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatArgs(pattern, list);
}

}  // namespace core
