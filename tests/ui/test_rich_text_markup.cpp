// The markup finders against PCRE2's matches of the same patterns: a table of the cases
// that backtracking decides, random texts built of the patterns' own pieces, and the
// texts built to make a backtracking engine slow.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/Utf.h"
#include "tests/fixtures/MarkupReference.h"
#include "ui/RichTextMarkup.h"

namespace uitest {
namespace {

namespace mk = ui::markup;

struct Finder {
  const char* name;
  const char* pattern;  // as PCRE2 reads it
  void (*find)(std::u16string_view, std::vector<mk::Match>&);
  uint32_t options = PCRE2_DOTALL | PCRE2_UCP;
};

// The SDF link's \s spelled out: PCRE2's own \s leaves out U+0085.
constexpr const char* kSdfHrefReference = "<href=([^>\\n\\t\\x0B\\f\\r\\x{85}\\p{Z}]+)>(.*?)(</h>)";

const Finder kFinders[] = {{"image", mk::kImagePattern, &mk::FindImages},
                           {"link", mk::kHrefPattern, &mk::FindLinks},
                           {"emoji", mk::kEmojiPattern, &mk::FindEmojis},
                           {"SDF link", kSdfHrefReference, &mk::FindSdfLinks},
                           {"any tag", mk::kAnyTagPattern, &mk::FindAnyTags, PCRE2_UCP}};

std::string Describe(const std::vector<mk::Match>& ms) {
  std::string s;
  for (auto& m : ms) {
    s += "[" + std::to_string(m.index) + "+" + std::to_string(m.length);
    for (auto& g : m.groups) s += " " + std::to_string(g.index) + "+" + std::to_string(g.length);
    s += "]";
  }
  return s;
}

void ExpectSame(const std::u16string& text) {
  for (const Finder& f : kFinders) {
    testfx::MarkupReference ref(f.pattern, f.options);
    std::vector<mk::Match> want, got;
    ASSERT_TRUE(ref.FindAll(text, want));
    f.find(text, got);
    EXPECT_TRUE(testfx::SameMatches(want, got))
        << f.name << " on \"" << core::ToUtf8(text) << "\": want " << Describe(want) << ", got " << Describe(got);
  }
}

TEST(RichTextMarkup, FindersAgreeWithTheRegularExpressions) {
  const char* cases[] = {
      "<img name=a size=10 />",
      "<img name= size=10 />",                 // an empty name: the next tail
      "<img name=a size=10 /> size=3 />",
      "<img name=a size=1.5.3 /> size=2 />",   // a number that ends on a point fails
      "<img name=a size=12. /> size=.5 />",
      "<img name=a size=50% /><img name=b size=5%% /> size=6 />",
      "<img name=<img name=x size=1 /> size=2 />",
      "<img name=a\nb size=3 />",              // the dot takes a line feed
      "<img name=a size=\u0664\u0668 />",      // Arabic-Indic digits are \\d
      "<img name=a size=\uFF11 />",            // so are full-width ones
      "<img name=a size=3  />",
      "<img name=a size=3 / >",
      "<href=a>b</h><href=>c</h>",
      "<href=a><href=b>c</h></h>",
      "<href=a>b<href=c>d</h>",
      "<href=x>no close",
      "<href=no gt</h>",
      "<href=a>b</h",
      "<href=a>>b</h></h>",
      "<emoji=1/><emoji=/><emoji=12a/><emoji=007/>",
      "<emoji=<emoji=3/>",
      "<emoji=99999999999999999999/>",
      "<href=a b>c</h><href=a\tb>c</h><href=ok>d</h>",
      "<href=a\u3000>b</h><href=\u0085>x</h><href=\u00A0a>x</h><href=\u2028>y</h>",
      "<href=<href=a>b</h>",
      "<href=a<href=b>c</h>",
      "<href=a\n>b</h><href=c>\nd</h>",
      "<a\nb><a<b><><x\n<y>",
      "<<a>>",
      "",
  };
  for (const char* c : cases) ExpectSame(core::ToUtf16(c));
}

TEST(RichTextMarkup, FindersAgreeOnRandomTexts) {
  const std::vector<std::u16string> pieces = {
      u"<img name=", u" size=", u" />", u"%", u".", u"1", u"0", u"\u0665", u"a", u" ", u"\n", u"<href=",
      u">", u"</h>", u"</h", u"<emoji=", u"/>", u"/", u"<", u"\u4E2D", u"\U0001F600", std::u16string(1, char16_t{0xD800}),
      u"\t", u"\u3000", u"\u0085"};
  std::mt19937 rng(20240601);
  std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 24);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text;
    for (int n = length(rng); n > 0; --n) text += pieces[piece(rng)];
    ExpectSame(text);
    if (HasFailure()) return;
  }
}

TEST(RichTextMarkup, TextsThatDefeatBacktracking) {
  auto repeat = [](std::u16string_view s, size_t n) {
    std::u16string out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::u16string texts[] = {repeat(u"<img name=", 20000) + u" size=1 />",
                                  repeat(u"<img name=x size=1", 20000),
                                  repeat(u"<href=>", 30000),
                                  repeat(u"<href=", 30000) + u"></h>",
                                  repeat(u"<emoji=1", 30000),
                                  repeat(u"<href=a", 30000)};
  // A backtracking engine takes hours on these; the finders look at each character a
  // few times (the benchmark measures them).
  const size_t matches[][5] = {{1, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 30000},
                               {0, 1, 0, 1, 2}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
  std::vector<mk::Match> out;
  for (size_t t = 0; t < std::size(texts); ++t)
    for (size_t f = 0; f < std::size(kFinders); ++f) {
      kFinders[f].find(texts[t], out);
      EXPECT_EQ(out.size(), matches[t][f]) << kFinders[f].name << " on text " << t;
    }
  mk::FindImages(texts[0], out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].index, 0u);
}

}  // namespace
}  // namespace uitest
