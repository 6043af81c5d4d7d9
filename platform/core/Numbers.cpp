#include "platform/core/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace core {
namespace {

// A finite value as 0.<digits> x 10^scale, digits without leading or trailing
// zeros; zero has no digits.
struct Decimal {
  bool negative = false;
  std::string digits;
  int scale = 0;
};

template <typename T>
Decimal ShortestDecimal(T value) {
  Decimal d;
  d.negative = std::signbit(value);
  if (value == 0) return d;
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  // "d[.ddd]e(+|-)XX"
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits.push_back(text[i]);
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  int exponent = 0;
  const char* expBegin = text.data() + e + 1;
  if (*expBegin == '+') ++expBegin;
  std::from_chars(expBegin, text.data() + text.size(), exponent);
  d.scale = exponent + 1;
  return d;
}

std::string Special(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

template <typename T>
std::string FormatShortest(T value, int precision) {
  if (!std::isfinite(value)) return Special(static_cast<double>(value));
  const Decimal d = ShortestDecimal(value);
  std::string out = d.negative ? "-" : "";
  if (d.digits.empty()) return out + "0";
  const int count = static_cast<int>(d.digits.size());
  const int maxDigits = std::max(count, precision);
  if (d.scale > maxDigits || d.scale < -3) {
    out += d.digits[0];
    if (count > 1) {
      out += '.';
      out.append(d.digits, 1);
    }
    const int exponent = d.scale - 1;
    out += exponent < 0 ? "E-" : "E+";
    const std::string expDigits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (expDigits.size() < 2) out += '0';
    out += expDigits;
  } else if (d.scale <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.scale), '0');
    out += d.digits;
  } else if (d.scale >= count) {
    out += d.digits;
    out.append(static_cast<std::size_t>(d.scale - count), '0');
  } else {
    out.append(d.digits, 0, static_cast<std::size_t>(d.scale));
    out += '.';
    out.append(d.digits, static_cast<std::size_t>(d.scale));
  }
  return out;
}

int ClampDigits(int n) { return n < 0 ? 0 : (n > kMaxFixedDecimals ? kMaxFixedDecimals : n); }

// `units` is the value in units of 10^-decimals, as decimal digits.
std::string FixedText(bool negative, std::string units, int decimals) {
  const auto k = static_cast<std::size_t>(decimals);
  if (units.size() < k + 1) units.insert(0, k + 1 - units.size(), '0');
  const bool zero = units.find_first_not_of('0') == std::string::npos;
  std::string out = negative && !zero ? "-" : "";
  out.append(units, 0, units.size() - k);
  if (k > 0) {
    out += '.';
    out.append(units, units.size() - k);
  }
  return out;
}

std::string RoundFixed(const Decimal& d, int decimals) {
  // Digits kept: those before the point plus `decimals` after it.
  const int keep = d.scale + decimals;
  const int count = static_cast<int>(d.digits.size());
  std::string units;
  if (d.digits.empty() || keep < 0) {
    units = "0";
  } else if (keep >= count) {
    units = d.digits;
    units.append(static_cast<std::size_t>(keep - count), '0');
  } else {
    units = d.digits.substr(0, static_cast<std::size_t>(keep));
    if (d.digits[static_cast<std::size_t>(keep)] >= '5') {
      // Half away from zero: add one unit, carrying.
      std::size_t i = units.size();
      while (i > 0 && units[i - 1] == '9') units[--i] = '0';
      if (i == 0) {
        units.insert(units.begin(), '1');
      } else {
        ++units[i - 1];
      }
    }
    if (units.empty()) units = "0";
  }
  return FixedText(d.negative, std::move(units), decimals);
}

template <typename T>
std::string FormatFixedImpl(T value, int decimals) {
  if (!std::isfinite(value)) return Special(static_cast<double>(value));
  return RoundFixed(ShortestDecimal(value), ClampDigits(decimals));
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsNumberSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsNumberSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view lowerB) {
  if (a.size() != lowerB.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerB[i]) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  using U = std::make_unsigned_t<T>;
  const auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  if (negative) {
    if (magnitude > maxPositive + 1) return std::nullopt;
    return static_cast<T>(static_cast<U>(0) - static_cast<U>(magnitude));
  }
  if (magnitude > maxPositive) return std::nullopt;
  return static_cast<T>(magnitude);
}

// Decimal exponent of the leading non-zero digit of a number that from_chars
// reported out of range: >= 0 means too large, < 0 too small.
long long LeadingExponent(std::string_view body) {
  const std::size_t ePos = body.find_first_of("eE");
  const std::string_view mantissa = body.substr(0, ePos);
  long long exponent = 0;
  if (ePos != std::string_view::npos) {
    std::string_view e = body.substr(ePos + 1);
    bool negative = false;
    if (!e.empty() && (e.front() == '+' || e.front() == '-')) {
      negative = e.front() == '-';
      e.remove_prefix(1);
    }
    for (char c : e) {
      exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
    }
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return -1;
  const auto lead = first < point ? static_cast<long long>(point - first - 1)
                                  : -static_cast<long long>(first - point);
  return exponent + lead;
}

template <typename T>
std::optional<T> ParseFloating(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  using Limits = std::numeric_limits<T>;
  if (EqualsIgnoreCase(text, "nan")) return Limits::quiet_NaN();
  if (EqualsIgnoreCase(text, "infinity")) return negative ? -Limits::infinity() : Limits::infinity();
  // from_chars would also take "inf", "nan(...)" and a sign; only plain numbers get here.
  if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return std::nullopt;
  T value{};
  const auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (res.ptr != text.data() + text.size()) return std::nullopt;
  if (res.ec == std::errc::result_out_of_range) {
    value = LeadingExponent(text) >= 0 ? Limits::infinity() : T{0};
  } else if (res.ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::string FormatFloat(float value) { return FormatShortest(value, 9); }
std::string FormatDouble(double value) { return FormatShortest(value, 17); }

std::string FormatBool(bool value) { return value ? "True" : "False"; }

std::string FormatInt(std::int64_t value) { return FormatIntPadded(value, 0); }
std::string FormatUInt(std::uint64_t value) { return FormatUIntPadded(value, 0); }

std::string FormatIntPadded(std::int64_t value, int minDigits) {
  const std::uint64_t magnitude =
      value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits = FormatUIntPadded(magnitude, minDigits);
  return value < 0 ? "-" + digits : digits;
}

std::string FormatUIntPadded(std::uint64_t value, int minDigits) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string digits(buf, res.ptr);
  const auto width = static_cast<std::size_t>(ClampDigits(minDigits));
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::string FormatFixed(double value, int decimals) { return FormatFixedImpl(value, decimals); }
std::string FormatFixed(float value, int decimals) { return FormatFixedImpl(value, decimals); }

std::string FormatGeneral(double value, int digits) {
  if (!std::isfinite(value)) return Special(value);
  if (value == 0) return "0";
  digits = std::clamp(digits, 1, 17);
  // The exact binary value's leading digits: enough that rounding at `digits` sees what
  // follows (a float's or double's expansion cannot sit that close to a tie unless it is one).
  char buf[96];
  const int n = std::snprintf(buf, sizeof buf, "%.60e", std::fabs(value));
  const std::string_view text(buf, static_cast<std::size_t>(std::max(n, 0)));
  const std::size_t e = text.find('e');
  std::string all;
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] >= '0' && text[i] <= '9') all.push_back(text[i]);  // whatever the decimal mark
  int exponent = 0;
  const char* expBegin = text.data() + e + 1;
  if (*expBegin == '+') ++expBegin;
  std::from_chars(expBegin, text.data() + text.size(), exponent);

  std::string kept = all.substr(0, static_cast<std::size_t>(digits));
  if (all[static_cast<std::size_t>(digits)] >= '5') {  // half away from zero
    int i = digits - 1;
    for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) kept[static_cast<std::size_t>(i)] = '0';
    if (i >= 0) {
      ++kept[static_cast<std::size_t>(i)];
    } else {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();

  std::string out = value < 0 ? "-" : "";
  const int count = static_cast<int>(kept.size());
  if (exponent < -4 || exponent >= digits) {
    out += kept[0];
    if (count > 1) {
      out += '.';
      out.append(kept, 1);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += kept;
  } else {
    const int whole = exponent + 1;
    if (count <= whole) {
      out += kept;
      out.append(static_cast<std::size_t>(whole - count), '0');
    } else {
      out.append(kept, 0, static_cast<std::size_t>(whole));
      out += '.';
      out.append(kept, static_cast<std::size_t>(whole));
    }
  }
  return out;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseInteger<std::int32_t>(text); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseInteger<std::int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseFloating<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

}  // namespace core
