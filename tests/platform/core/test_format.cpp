#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Format.h"

namespace game {
struct Point {
  int x, y;
};
std::string FormatValue(const Point& p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
}  // namespace game

namespace {

using core::Format;

TEST(Format, PlaceholdersAndArgumentText) {
  EXPECT_EQ(Format("a {0} b {1}", 1, "x"), "a 1 b x");
  EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
  EXPECT_EQ(Format("plain"), "plain");
  EXPECT_EQ(Format(""), "");
  EXPECT_EQ(Format("{0}", 0.1f), "0.1");
  EXPECT_EQ(Format("{0}", 0.1), "0.1");
  EXPECT_EQ(Format("{0}", 1e20f), "1E+20");
  EXPECT_EQ(Format("{0} {1}", true, false), "True False");
  EXPECT_EQ(Format("{0}", 'c'), "c");
  EXPECT_EQ(Format("{0}", std::string("s")), "s");
  EXPECT_EQ(Format("{0}", std::string_view("v")), "v");
  EXPECT_EQ(Format("[{0}]", static_cast<const char*>(nullptr)), "[]");
  EXPECT_EQ(Format("{0}", u"\u00FC"), "\xC3\xBC");
  EXPECT_EQ(Format("{0}", std::u16string(u"\U0001F600")), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Format("{0} {1}", static_cast<std::int8_t>(-3), static_cast<std::uint8_t>(200)), "-3 200");
  EXPECT_EQ(Format("{0}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(Format("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(Format("{0}", std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(Format("at {0}", game::Point{1, -2}), "at (1, -2)");
}

TEST(Format, ArgumentTextIsNotExpandedAgain) {
  EXPECT_EQ(Format("{0}{1}", "{1}", "x"), "{1}x");
}

TEST(Format, Braces) {
  EXPECT_EQ(Format("{{{0}}}", 5), "{5}");
  EXPECT_EQ(Format("{{0}}"), "{0}");
  EXPECT_EQ(Format("}}{{"), "}{");
  EXPECT_EQ(Format("a{{b}}c"), "a{b}c");
}

TEST(Format, Specs) {
  struct Case {
    std::string actual;
    const char* expected;
  };
  const Case cases[] = {
      {Format("{0:F3}", 1.23456), "1.235"},
      {Format("{0:F}", 2.0), "2.00"},
      {Format("{0:F0}", 2.5f), "3"},
      {Format("{0:F2}", 0.145f), "0.15"},
      {Format("{0:f1}", 5), "5.0"},
      {Format("{0:F2}", static_cast<std::uint64_t>(7)), "7.00"},
      {Format("{0:F2}", -0.001), "0.00"},
      {Format("{0:D2}", 7), "07"},
      {Format("{0:D3}", -5), "-005"},
      {Format("{0:D}", 123), "123"},
      {Format("{0:d5}", 42u), "00042"},
      {Format("{0:X}", 255), "FF"},
      {Format("{0:x4}", 255), "00ff"},
      {Format("{0:X}", -1), "FFFFFFFF"},
      {Format("{0:X}", static_cast<std::int64_t>(-1)), "FFFFFFFFFFFFFFFF"},
      {Format("{0:X}", static_cast<std::int8_t>(-1)), "FF"},
      {Format("{0:X2}", static_cast<std::uint8_t>(10)), "0A"},
      {Format("{0:N2}", 1234567.891), "1,234,567.89"},
      {Format("{0:N0}", -1234), "-1,234"},
      {Format("{0:N1}", 999.95), "1,000.0"},
      {Format("{0:N0}", 100), "100"},
      {Format("{0:G}", 0.5f), "0.5"},
      {Format("{0:R}", 0.1), "0.1"},
      {Format("{0:D5}", "ab"), "ab"},
      {Format("{0:F2}", true), "True"},
      {Format("{0:F2}", std::numeric_limits<double>::infinity()), "Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, Width) {
  EXPECT_EQ(Format("{0,5}", 42), "   42");
  EXPECT_EQ(Format("{0,-5}|", 42), "42   |");
  EXPECT_EQ(Format("{0,6:F2}", 1.5), "  1.50");
  EXPECT_EQ(Format("{0,2}", 12345), "12345");
  EXPECT_EQ(Format("{0,3}", "\xC3\xA9"), "  \xC3\xA9");           // one UTF-16 unit
  EXPECT_EQ(Format("{0,3}", "\xF0\x9F\x98\x80"), " \xF0\x9F\x98\x80");  // two units
}

TEST(Format, MalformedPatternsThrow) {
  const char* patterns[] = {
      "{1}", "{", "}", "a } b", "{0", "{0:F2", "{a}", "{-1}", "{ 0}", "{}", "{0,}", "{0,x}",
      "{0:Q}", "{0:F123}", "{0:G3}", "{0:Fx}", "{99999999999}",
  };
  for (const char* pattern : patterns) {
    EXPECT_THROW(Format(pattern, 1), std::invalid_argument) << pattern;
  }
  EXPECT_THROW(Format("{0}"), std::invalid_argument);
  EXPECT_THROW(Format("{0:D2}", 1.5), std::invalid_argument);
  EXPECT_THROW(Format("{0:X}", 1.5f), std::invalid_argument);
}

TEST(Format, ErrorNamesTheIndex) {
  try {
    Format("x {2} y", 1, 2);
    FAIL() << "no throw";
  } catch (const std::invalid_argument& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("2"), std::string::npos) << what;
    EXPECT_NE(what.find("x {2} y"), std::string::npos) << what;
  }
}

}  // namespace
