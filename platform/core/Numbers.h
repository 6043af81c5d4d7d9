#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Number <-> text in the game runtime's conventions. Nothing here reads the C
// or C++ locale: the decimal point is always '.', there are no group marks.
//
// FormatFloat / FormatDouble print the shortest text that reads back to the
// same value. The digits are written out in full unless the decimal exponent
// is too large or too small, the runtime's general form:
//   scientific when the value is >= 10^max(digits, P) (P = 9 for float,
//   17 for double) or < 1E-04; then "d[.ddd]E+XX" with an uppercase E, a sign
//   and at least two exponent digits.
// Special values: "NaN", "Infinity", "-Infinity". Negative zero keeps its sign
// ("-0") so that the text reads back to the same value.
//   0.1f -> "0.1", 1.0f -> "1", 1e20f -> "1E+20", 1e-5 -> "1E-05",
//   100000000.0f -> "100000000", 1e9f -> "1E+09".
std::string FormatFloat(float value);
std::string FormatDouble(double value);

// The general form with `digits` significant digits (1 to 17; 7 is a float's default
// text in the runtime's older form): the value rounded half away from zero to that many
// digits, trailing zeros dropped; scientific ("d[.ddd]E+XX", as above) when the decimal
// exponent is below -4 or at least `digits`, else fixed. Special values as FormatDouble;
// negative zero is "0".
//   (1/3.0f, 7) -> "0.3333333", (123456789, 7) -> "1.234568E+08", (1e-5, 7) -> "1E-05",
//   (0.0001, 7) -> "0.0001", (1234567, 7) -> "1234567".
std::string FormatGeneral(double value, int digits);

// "True" / "False".
std::string FormatBool(bool value);

std::string FormatInt(std::int64_t value);
std::string FormatUInt(std::uint64_t value);

// Fixed-point text with `decimals` digits after the point (clamped to
// [0, kMaxFixedDecimals]; no point when 0). The value is first written as its
// shortest round-trip decimal text (float digits for the float overload), and
// that decimal is rounded half away from zero: 0.145 -> "0.15" although the
// double nearest 0.145 lies just below it; 2.5 -> "3" with 0 decimals.
// A result that rounds to zero has no sign: -0.001 with 2 decimals -> "0.00".
// Digits beyond the shortest text are zeros: 1e20 with 1 decimal ->
// "100000000000000000000.0". Special values print as FormatDouble does.
inline constexpr int kMaxFixedDecimals = 99;
std::string FormatFixed(double value, int decimals);
std::string FormatFixed(float value, int decimals);

// Integer text with at least `minDigits` digits, zero-padded after the sign:
// (-5, 3) -> "-005". minDigits is clamped to [0, kMaxFixedDecimals].
std::string FormatIntPadded(std::int64_t value, int minDigits);
std::string FormatUIntPadded(std::uint64_t value, int minDigits);

// Parsing. White space (space, \t, \n, \v, \f, \r) is allowed before and after
// the number; the whole remaining text must be the number, otherwise the
// result is empty.
//
// Integers: an optional '+' or '-' then decimal digits. No hex, no group
// marks, no decimal point. Values outside the type's range are rejected.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);

// Floating point: an optional sign, then digits with an optional decimal point
// (".5" and "5." are accepted), then an optional exponent ("e" or "E", an
// optional sign, digits); or "NaN" / "Infinity" in any letter case after an
// optional sign. A value beyond the type's range reads as +/-Infinity, one
// below the smallest subnormal as +/-0 (IEEE rounding).
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// "True" / "False" in any letter case, with surrounding white space.
std::optional<bool> ParseBool(std::string_view text);

// True for the white space the parsers skip.
constexpr bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace core
