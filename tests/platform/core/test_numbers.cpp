#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "platform/core/Format.h"
#include "platform/core/Numbers.h"

namespace {

using core::FormatDouble;
using core::FormatFixed;
using core::FormatFloat;

constexpr float kFloatNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kFloatInf = std::numeric_limits<float>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatFloat, Table) {
  struct Case {
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {0.1f, "0.1"},
      {1.0f, "1"},
      {3.0f, "3"},
      {-2.5f, "-2.5"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f / 3.0f, "0.33333334"},
      {1e20f, "1E+20"},
      {1.17549435e-38f, "1.1754944E-38"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {16777216.0f, "16777216"},
      {123456789.0f, "123456790"},  // nearest float is 123456792
      {100000000.0f, "100000000"},
      {1e9f, "1E+09"},
      {1.5e9f, "1.5E+09"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {-1.5e-5f, "-1.5E-05"},
      {1e-10f, "1E-10"},
      {kFloatNaN, "NaN"},
      {kFloatInf, "Infinity"},
      {-kFloatInf, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.expected) << c.expected;
}

TEST(FormatDouble, Table) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.3333333333333333"},
      {123.456, "123.456"},
      {-7.0, "-7"},
      {1e15, "1000000000000000"},
      {1e16, "10000000000000000"},
      {1e17, "1E+17"},
      {1e100, "1E+100"},
      {12345678901234567890.0, "1.2345678901234567E+19"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
      {std::numeric_limits<double>::denorm_min(), "5E-324"},
      {0.001, "0.001"},
      {0.00001, "1E-05"},
      {-0.0, "-0"},
      {kNaN, "NaN"},
      {-kInf, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDouble(c.value), c.expected) << c.expected;
}

// The shortest text must read back to the same bits, for any bit pattern.
TEST(FormatFloat, RoundTripsThroughParse) {
  std::mt19937_64 rng(99);
  for (int i = 0; i < 20000; ++i) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    const double d = std::bit_cast<double>(static_cast<std::uint64_t>(rng()));
    if (!std::isnan(f)) {
      const auto back = core::ParseFloat(FormatFloat(f));
      ASSERT_TRUE(back.has_value()) << FormatFloat(f);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(f)) << FormatFloat(f);
    }
    if (!std::isnan(d)) {
      const auto back = core::ParseDouble(FormatDouble(d));
      ASSERT_TRUE(back.has_value()) << FormatDouble(d);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(d)) << FormatDouble(d);
    }
  }
}

TEST(FormatFixed, RoundsTheShortestDecimalHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {3.5, 0, "4"},
      {0.5, 0, "1"},
      {0.4999, 0, "0"},
      {0.05, 0, "0"},
      {0.125, 2, "0.13"},
      {0.145, 2, "0.15"},  // the double is 0.14499999999999999001...
      {1.005, 2, "1.01"},
      {-0.125, 2, "-0.13"},
      {9.995, 2, "10.00"},
      {99.5, 0, "100"},
      {0.06, 1, "0.1"},
      {0.04, 1, "0.0"},
      {1234.5678, 2, "1234.57"},
      {123.0, 3, "123.000"},
      {0.0005, 3, "0.001"},
      {0.00049, 3, "0.000"},
      {1e-7, 3, "0.000"},
      {-0.001, 2, "0.00"},
      {-0.0, 2, "0.00"},
      {-0.005, 2, "-0.01"},
      {-0.4, 0, "0"},
      {0.0, 0, "0"},
      {1e20, 1, "100000000000000000000.0"},
      {1.5e-5, 6, "0.000015"},
      {3.0, -1, "3"},
      {0.1, 150, nullptr},  // checked below
      {kNaN, 2, "NaN"},
      {kInf, 2, "Infinity"},
      {-kInf, 0, "-Infinity"},
  };
  for (const auto& c : cases) {
    if (!c.expected) continue;
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected) << c.value << " F" << c.decimals;
  }
  const std::string wide = FormatFixed(0.1, 150);
  EXPECT_EQ(wide.size(), 2u + core::kMaxFixedDecimals);
  EXPECT_EQ(wide.substr(0, 4), "0.10");
}

TEST(FormatFixed, FloatUsesFloatDigits) {
  EXPECT_EQ(FormatFixed(0.145f, 2), "0.15");
  EXPECT_EQ(FormatFixed(2.675f, 2), "2.68");
  EXPECT_EQ(FormatFixed(0.1f, 10), "0.1000000000");
  EXPECT_EQ(FormatFixed(static_cast<double>(0.1f), 10), "0.1000000015");
  EXPECT_EQ(FormatFixed(-0.0f, 1), "0.0");
}

TEST(FormatInt, ExtremesAndPadding) {
  EXPECT_EQ(core::FormatInt(0), "0");
  EXPECT_EQ(core::FormatInt(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(core::FormatUInt(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(core::FormatIntPadded(-5, 3), "-005");
  EXPECT_EQ(core::FormatIntPadded(12345, 3), "12345");
  EXPECT_EQ(core::FormatIntPadded(std::numeric_limits<std::int64_t>::min(), 20), "-09223372036854775808");
  EXPECT_EQ(core::FormatBool(true), "True");
  EXPECT_EQ(core::FormatBool(false), "False");
}

TEST(ParseInt32, Table) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  const Case cases[] = {
      {" 42 ", 42},
      {"+7", 7},
      {"-0", 0},
      {"007", 7},
      {"\t\r\n5\n", 5},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"12a", std::nullopt},
      {"1 2", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"- 1", std::nullopt},
      {"0x10", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"1,000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(core::ParseInt32(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ParseInt64, Range) {
  EXPECT_EQ(core::ParseInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(core::ParseInt64(" -9223372036854775808 "), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(core::ParseInt64("9223372036854775808"), std::nullopt);
  EXPECT_EQ(core::ParseInt64("-9223372036854775809"), std::nullopt);
  EXPECT_EQ(core::ParseInt64("18446744073709551616"), std::nullopt);
  EXPECT_EQ(core::ParseInt64("2147483648"), 2147483648LL);
}

TEST(ParseDouble, Table) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"1.5", 1.5},
      {" -2.25e3 ", -2250.0},
      {"+3", 3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e5", 1e5},
      {"1E-2", 0.01},
      {"1e+5", 1e5},
      {"0.1", 0.1},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"0.0000001e400", kInf},
      {"Infinity", kInf},
      {"-Infinity", -kInf},
      {"+infinity", kInf},
      {"inf", std::nullopt},
      {"1e", std::nullopt},
      {"e5", std::nullopt},
      {".", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
      {"1e--5", std::nullopt},
      {"1,5", std::nullopt},
      {"1 .5", std::nullopt},
      {"1.5f", std::nullopt},
      {"0x1p3", std::nullopt},
      {"nan(1)", std::nullopt},
      {"Infinityx", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(core::ParseDouble(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ParseDouble, NaNAndSignedZero) {
  for (const char* text : {"NaN", "nan", " NAN ", "-NaN"}) {
    const auto v = core::ParseDouble(text);
    ASSERT_TRUE(v.has_value()) << text;
    EXPECT_TRUE(std::isnan(*v)) << text;
  }
  const auto tiny = core::ParseDouble("-1e-400");
  ASSERT_TRUE(tiny.has_value());
  EXPECT_EQ(*tiny, 0.0);
  EXPECT_TRUE(std::signbit(*tiny));
  const auto small = core::ParseDouble("1000e-330");
  ASSERT_TRUE(small.has_value());
  EXPECT_EQ(*small, 0.0);
  EXPECT_FALSE(std::signbit(*small));
  EXPECT_TRUE(std::signbit(*core::ParseDouble("-0")));
}

TEST(ParseFloat, RoundsToFloat) {
  EXPECT_EQ(core::ParseFloat("0.1"), 0.1f);
  EXPECT_EQ(core::ParseFloat("3.4028235e38"), std::numeric_limits<float>::max());
  EXPECT_EQ(core::ParseFloat("3.5e38"), kFloatInf);
  EXPECT_EQ(core::ParseFloat("-3.5e38"), -kFloatInf);
  EXPECT_EQ(core::ParseFloat("1.4e-45"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(core::ParseFloat("1e-46"), 0.0f);
  EXPECT_EQ(core::ParseFloat("1e-40"), 1e-40f);
  EXPECT_EQ(core::ParseFloat("16777217"), 16777216.0f);
  EXPECT_EQ(core::ParseFloat("12a"), std::nullopt);
}

TEST(ParseBool, Table) {
  EXPECT_EQ(core::ParseBool("True"), true);
  EXPECT_EQ(core::ParseBool(" false\n"), false);
  EXPECT_EQ(core::ParseBool("TRUE"), true);
  EXPECT_EQ(core::ParseBool("yes"), std::nullopt);
  EXPECT_EQ(core::ParseBool("1"), std::nullopt);
  EXPECT_EQ(core::ParseBool("Tru"), std::nullopt);
}

// A C locale with ',' as its decimal point must not reach the number texts.
class CommaLocale : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"}) {
      if (std::setlocale(LC_ALL, name)) {
        active_ = name;
        return;
      }
    }
  }
  void TearDown() override {
    std::setlocale(LC_ALL, saved_.c_str());
  }

  std::string saved_;
  std::string active_;
};

TEST_F(CommaLocale, DoesNotChangeNumberText) {
  // scripts/setup generates de_DE.UTF-8, so the test runs everywhere the suite runs.
  ASSERT_FALSE(active_.empty()) << "no locale with a decimal comma installed: run scripts/setup";
  ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
  EXPECT_EQ(FormatFloat(1.5f), "1.5");
  EXPECT_EQ(FormatDouble(1234.5), "1234.5");
  EXPECT_EQ(FormatFixed(1234.5, 2), "1234.50");
  EXPECT_EQ(FormatFloat(1e20f), "1E+20");
  EXPECT_EQ(core::ParseDouble("1.5"), 1.5);
  EXPECT_EQ(core::ParseFloat("2.25"), 2.25f);
  EXPECT_EQ(core::ParseDouble("1,5"), std::nullopt);
  EXPECT_EQ(core::ParseInt32("1234"), 1234);
  EXPECT_EQ(core::Format("{0} {1:F1} {2:N0}", 0.5f, 2.25, 1234567), "0.5 2.3 1,234,567");
  EXPECT_EQ(core::FormatGeneral(1234.5, 7), "1234.5");
}

TEST(FormatGeneral, FloatDigitsTable) {
  struct Case {
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {1.0f, "1"},
      {-2.5f, "-2.5"},
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.3333333"},
      {2.0f / 3.0f, "0.6666667"},
      {1.0000001f, "1"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {12345678.0f, "1.234568E+07"},
      {99999999.0f, "1E+08"},
      {123456789.0f, "1.234568E+08"},
      {12345675.0f, "1.234568E+07"},  // an exact tie rounds away from zero
      {12345665.0f, "1.234567E+07"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {0.000123456f, "0.000123456"},
      {1.5e-7f, "1.5E-07"},
      {3.4028235e38f, "3.402823E+38"},
      {1e-45f, "1.401298E-45"},
      {100.25f, "100.25"},
      {-1000000.0f, "-1000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(core::FormatGeneral(c.value, 7), c.expected) << c.expected;
  EXPECT_EQ(core::FormatGeneral(std::numeric_limits<double>::quiet_NaN(), 7), "NaN");
  EXPECT_EQ(core::FormatGeneral(std::numeric_limits<double>::infinity(), 7), "Infinity");
  EXPECT_EQ(core::FormatGeneral(-std::numeric_limits<double>::infinity(), 7), "-Infinity");
  EXPECT_EQ(core::FormatGeneral(0.5, 1), "0.5");
  EXPECT_EQ(core::FormatGeneral(0.95, 1), "0.9");  // 0.95 is just below the tie as a double
  EXPECT_EQ(core::FormatGeneral(9.5, 1), "1E+01");
}

}  // namespace
