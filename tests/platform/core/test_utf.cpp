#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "platform/core/Utf.h"

namespace {

using core::SafeUtf16Cut;
using core::SafeUtf16CutIndex;
using core::ToUtf16;
using core::ToUtf8;
using core::Utf16Length;

constexpr char16_t R = 0xFFFD;

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& param) {
  std::string name = param.param.name;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

struct Utf8Case {
  const char* name;
  std::string input;
  std::u16string expected;
};
// Test names show the case name, not the bytes of the case.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }


const Utf8Case kUtf8Cases[] = {
    {"empty", "", u""},
    {"ascii", "abc", u"abc"},
    {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"two byte", "\xC3\xA9", u"\u00E9"},
    {"three byte", "\xE2\x82\xAC", u"\u20AC"},
    {"four byte", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"largest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"stray continuation", "a\x80z", {u'a', R, u'z'}},
    {"two stray continuations", "\x80\xBF", {R, R}},
    {"overlong nul", "\xC0\x80", {R, R}},
    {"overlong two byte", "\xC1\xBF", {R, R}},
    {"overlong three byte", "\xE0\x80\xAF", {R, R, R}},
    {"overlong four byte", "\xF0\x80\x80\xAF", {R, R, R, R}},
    {"encoded high surrogate", "\xED\xA0\x80", {R, R, R}},
    {"encoded low surrogate", "\xED\xBF\xBF", {R, R, R}},
    {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", {R, R, R, R, R, R}},
    {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    {"F5 lead", "\xF5\x80", {R, R}},
    {"FF byte", "\xFF", {R}},
    {"truncated three byte at end", "\xE2\x82", {R}},
    {"truncated three byte before ascii", "\xE2\x82z", {R, u'z'}},
    {"truncated four byte before ascii", "\xF0\x9F\x98z", {R, u'z'}},
    {"truncated before a new lead", "\xE2\x82\xE2\x82\xAC", {R, u'\u20AC'}},
    {"lead then lead", "\xC3\xC3\xA9", {R, u'\u00E9'}},
    // One replacement per maximal ill-formed subpart.
    {"mixed", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     {u'a', R, R, R, u'b', R, u'c', R, R, u'd'}},
};

class Utf8ToUtf16 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, ConvertsWithReplacement) {
  const auto& c = GetParam();
  EXPECT_EQ(ToUtf16(c.input), c.expected);
  EXPECT_EQ(Utf16Length(c.input), c.expected.size());
}

TEST_P(Utf8ToUtf16, ChunkingDoesNotChangeTheResult) {
  const auto& c = GetParam();
  for (std::size_t chunk = 1; chunk <= 8; ++chunk) {
    EXPECT_EQ(core::detail::ToUtf16Chunked(c.input, chunk), c.expected) << "chunk " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToUtf16, testing::ValuesIn(kUtf8Cases),
                         CaseName<Utf8Case>);

struct Utf16Case {
  const char* name;
  std::u16string input;
  std::string expected;
};
// Test names show the case name, not the bytes of the case.
void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.name; }


const Utf16Case kUtf16Cases[] = {
    {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
    {"lone high at end", {u'a', 0xD800}, "a\xEF\xBF\xBD"},
    {"lone high before ascii", {0xD800, u'b'}, "\xEF\xBF\xBD" "b"},
    {"lone low", {0xDC00, u'b'}, "\xEF\xBF\xBD" "b"},
    {"reversed pair", {0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"high then pair", {0xD800, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    {"nul", std::u16string(u"\0", 1), std::string("\0", 1)},
};

class Utf16ToUtf8 : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8, ConvertsWithReplacement) {
  const auto& c = GetParam();
  EXPECT_EQ(ToUtf8(c.input), c.expected);
  for (std::size_t chunk = 1; chunk <= 4; ++chunk) {
    EXPECT_EQ(core::detail::ToUtf8Chunked(c.input, chunk), c.expected) << "chunk " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf16ToUtf8, testing::ValuesIn(kUtf16Cases),
                         CaseName<Utf16Case>);

// Every scalar value, encoded by hand, converts both ways.
TEST(Utf, EveryScalarValueRoundTrips) {
  std::string utf8;
  std::u16string utf16;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp < 0x80) {
      utf8 += static_cast<char>(cp);
    } else if (cp < 0x800) {
      utf8 += static_cast<char>(0xC0 | (cp >> 6));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (cp >> 12));
      utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (cp >> 18));
      utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    }
    if (cp < 0x10000) {
      utf16 += static_cast<char16_t>(cp);
    } else {
      utf16 += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  EXPECT_TRUE(ToUtf16(utf8) == utf16);
  EXPECT_TRUE(ToUtf8(utf16) == utf8);
  EXPECT_EQ(Utf16Length(utf8), utf16.size());
  EXPECT_TRUE(core::detail::ToUtf16Chunked(utf8, 5) == utf16);
  EXPECT_TRUE(core::detail::ToUtf8Chunked(utf16, 3) == utf8);
}

// Random bytes: the result is stable under a second pass and under chunking.
TEST(Utf, RandomBytesNormaliseOnce) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
      // Bias toward bytes that start or continue sequences.
      const int b = byte(rng);
      input += static_cast<char>(b < 128 ? 0x80 | (b & 0x3F) : b);
    }
    const std::u16string once = ToUtf16(input);
    const std::string utf8 = ToUtf8(once);
    ASSERT_EQ(ToUtf16(utf8), once);
    ASSERT_EQ(ToUtf8(ToUtf16(utf8)), utf8);
    ASSERT_EQ(Utf16Length(input), once.size());
    const std::size_t chunk = static_cast<std::size_t>(round % 7) + 1;
    ASSERT_EQ(core::detail::ToUtf16Chunked(input, chunk), once) << "chunk " << chunk;
    ASSERT_EQ(core::detail::ToUtf8Chunked(once, chunk), utf8) << "chunk " << chunk;
  }
}

TEST(SafeUtf16Cut, NeverSplitsAPair) {
  const std::u16string text = u"a\U0001F600b";  // a, D83D, DE00, b
  struct Cut {
    std::size_t index;
    std::u16string expected;
  };
  const Cut cuts[] = {
      {0, u""}, {1, u"a"}, {2, u"a"}, {3, u"a\U0001F600"}, {4, text}, {100, text},
  };
  for (const auto& c : cuts) {
    EXPECT_EQ(SafeUtf16Cut(text, c.index), c.expected) << "index " << c.index;
    EXPECT_EQ(SafeUtf16CutIndex(text, c.index), c.expected.size()) << "index " << c.index;
  }
}

TEST(SafeUtf16Cut, LoneSurrogatesAreCutLikeOtherUnits) {
  const std::u16string highThenAscii = {u'a', 0xD800, u'b'};
  EXPECT_EQ(SafeUtf16CutIndex(highThenAscii, 2), 2u);
  const std::u16string lowFirst = {0xDC00, 0xD800};
  EXPECT_EQ(SafeUtf16CutIndex(lowFirst, 1), 1u);
  const std::u16string adjacentPairs = u"\U0001F600\U0001F601";
  EXPECT_EQ(SafeUtf16CutIndex(adjacentPairs, 2), 2u);
  EXPECT_EQ(SafeUtf16CutIndex(adjacentPairs, 3), 2u);
}

TEST(SafeUtf16Cut, Utf8TextCountsUtf16Units) {
  const std::string text = "\xC3\xA9\xF0\x9F\x98\x80z";  // é, U+1F600, z: 4 units
  EXPECT_EQ(SafeUtf16Cut(text, 1), "\xC3\xA9");
  EXPECT_EQ(SafeUtf16Cut(text, 2), "\xC3\xA9");
  EXPECT_EQ(SafeUtf16Cut(text, 3), "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(SafeUtf16Cut(text, 9), text);
  EXPECT_EQ(SafeUtf16Cut(std::string("\xFFz"), 1), "\xEF\xBF\xBD");
}

}  // namespace
