// The text generator over the fixed-metric font: vertices per UTF-16 unit, wrapping,
// truncation, alignment, line spacing, best fit, rich text, characters and lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/TextGenerator.h"

using namespace engine;

namespace {

struct GeneratorTest : ::testing::Test {
  EngineScope scope;
  LogCapture log;
  TextGenerator gen;

  // Upper-left text in a rectangle whose pivot is its top-left corner, 20 px.
  TextGenerationSettings Settings(float w = 200, float h = 200) {
    TextGenerationSettings s;
    s.font = Font::Default();
    s.fontSize = 20;
    s.generationExtents = {w, h};
    s.pivot = {0, 1};
    return s;
  }
  // The corners of character k: TL, TR, BR, BL.
  std::vector<Vector2> Quad(int k) {
    std::vector<Vector2> q;
    for (int i = 0; i < 4; ++i) q.push_back(Vector2(gen.verts()[static_cast<size_t>(4 * k + i)].position));
    return q;
  }
  bool Empty(int k) {
    auto q = Quad(k);
    return q[0] == q[1] && q[1] == q[2] && q[2] == q[3];
  }
  std::vector<int> LineStarts() {
    std::vector<int> out;
    for (auto& l : gen.lines()) out.push_back(l.startCharIdx);
    return out;
  }
};

TEST_F(GeneratorTest, EveryUnitOwnsFourVerticesInCharacterOrderThenFourLast) {
  ASSERT_TRUE(gen.Populate("ab c\n<b>d</b>", Settings()));
  const int n = 13;
  EXPECT_EQ(gen.vertexCount(), 4 * n + 4);
  EXPECT_EQ(gen.characterCount(), n + 1);
  EXPECT_EQ(gen.characterCountVisible(), n);
  // 'a': advance 10 (half the size below U+0080), the cell from the baseline to the top.
  EXPECT_EQ(Quad(0), (std::vector<Vector2>{{0, 0}, {10, 0}, {10, -20}, {0, -20}}));
  EXPECT_EQ(Quad(1), (std::vector<Vector2>{{10, 0}, {20, 0}, {20, -20}, {10, -20}}));
  EXPECT_TRUE(Empty(2)) << "a space has no area";
  EXPECT_EQ(Quad(3)[0], Vector2(30, 0));
  EXPECT_TRUE(Empty(4)) << "a line feed has no area";
  for (int k = 5; k <= 7; ++k) EXPECT_TRUE(Empty(k)) << "tag character " << k;
  EXPECT_EQ(Quad(8), (std::vector<Vector2>{{0, -20}, {10, -20}, {10, -40}, {0, -40}})) << "d on the second line";
  for (int k = 9; k <= 12; ++k) EXPECT_TRUE(Empty(k));
  EXPECT_EQ(Vector2(gen.verts()[4 * n].position), Vector2(10, -40)) << "the last four sit at the end cursor";
  EXPECT_EQ(LineStarts(), (std::vector<int>{0, 5}));
}

TEST_F(GeneratorTest, CountsUtf16UnitsAndDrawsAPairOnItsFirstHalf) {
  ASSERT_TRUE(gen.Populate("中\xF0\x9F\x98\x80" "a", Settings()));
  EXPECT_EQ(gen.vertexCount(), 4 * 4 + 4);
  EXPECT_EQ(Quad(0)[1], Vector2(20, 0)) << "full size from U+0080 on";
  EXPECT_EQ(Quad(1)[0], Vector2(20, 0));
  EXPECT_EQ(Quad(1)[1], Vector2(40, 0));
  EXPECT_TRUE(Empty(2)) << "the second half of the pair";
  EXPECT_EQ(gen.characters()[2].charWidth, 0.0f);
  EXPECT_EQ(Quad(3)[0], Vector2(40, 0));
}

TEST_F(GeneratorTest, WrapsAfterSpacesAroundWideCharactersAndInsideLongWords) {
  struct Case {
    std::string text;
    float width;
    std::vector<int> starts;
  } cases[] = {
      {"ab cd ef", 45, {0, 3, 6}},       // the space stays on the line it ends
      {"一二三四五", 50, {0, 2, 4}},      // before any wide character
      {"abcdef", 25, {0, 2, 4}},         // a word longer than the line
      {"ab 一二", 50, {0, 4}},            // the break before 二 is the latest one
      {"a\n\nb", 200, {0, 2, 3}},         // empty lines count
  };
  for (const auto& c : cases) {
    gen.Populate(c.text, Settings(c.width, 200));
    EXPECT_EQ(LineStarts(), c.starts) << c.text;
  }
  TextGenerationSettings s = Settings(25, 200);
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  gen.Populate("abcdef", s);
  EXPECT_EQ(LineStarts(), std::vector<int>{0});
}

TEST_F(GeneratorTest, TruncationKeepsWholeLinesAndOutOfBoundsKeepsAll) {
  ASSERT_TRUE(gen.Populate("a\nb\nc", Settings(200, 45)));
  EXPECT_EQ(gen.lineCount(), 2);
  EXPECT_EQ(gen.characterCountVisible(), 4);
  EXPECT_EQ(gen.vertexCount(), 4 * 4 + 4);
  EXPECT_EQ(gen.characterCount(), 6) << "characters still cover the whole text";
  TextGenerationSettings s = Settings(200, 45);
  s.generateOutOfBounds = true;
  gen.Populate("a\nb\nc", s);
  EXPECT_EQ(gen.lineCount(), 3);
  s = Settings(200, 10);
  gen.Populate("a", s);
  EXPECT_EQ(gen.lineCount(), 0) << "a first line that does not fit shows nothing";
  EXPECT_EQ(gen.characterCountVisible(), 0);
  EXPECT_EQ(gen.vertexCount(), 4);
}

TEST_F(GeneratorTest, AnchorsPlaceTheBlockAndEachLine) {
  TextGenerationSettings s = Settings(100, 100);
  s.pivot = {0.5f, 0.5f};
  struct Case {
    TextAnchor anchor;
    Vector2 topLeft;
  } cases[] = {
      {TextAnchor::UpperLeft, {-50, 50}},  {TextAnchor::MiddleCenter, {-10, 10}}, {TextAnchor::LowerRight, {30, -30}},
      {TextAnchor::UpperRight, {30, 50}},  {TextAnchor::LowerLeft, {-50, -30}},
  };
  for (const auto& c : cases) {
    s.textAnchor = c.anchor;
    gen.Populate("ab", s);
    EXPECT_EQ(Quad(0)[0], c.topLeft) << static_cast<int>(c.anchor);
  }
  // Each line is aligned by its own width.
  s.textAnchor = TextAnchor::UpperCenter;
  gen.Populate("ab\nabcd", s);
  EXPECT_EQ(Quad(0)[0].x, -10.0f);
  EXPECT_EQ(Quad(3)[0].x, -20.0f);
}

TEST_F(GeneratorTest, LineSpacingSetsThePitchOfLines) {
  TextGenerationSettings s = Settings();
  s.lineSpacing = 0.9f;
  gen.Populate("a\nb", s);
  ASSERT_EQ(gen.lineCount(), 2);
  EXPECT_FLOAT_EQ(gen.lines()[1].topY, -18.0f);
  EXPECT_FLOAT_EQ(gen.lines()[1].height, 20.0f);
  EXPECT_FLOAT_EQ(gen.GetPreferredHeight("a\nb", s), 38.0f);
}

TEST_F(GeneratorTest, BestFitPicksTheLargestSizeThatFits) {
  TextGenerationSettings s = Settings(100, 20);
  s.resizeTextForBestFit = true;
  s.resizeTextMinSize = 10;
  s.resizeTextMaxSize = 40;
  gen.Populate("abcdefghij", s);  // 5 × size wide, one line
  EXPECT_EQ(gen.fontSizeUsedForBestFit(), 20);
  EXPECT_EQ(gen.lineCount(), 1);
  s.generationExtents = {100, 5};
  gen.Populate("abcdefghij", s);
  EXPECT_EQ(gen.fontSizeUsedForBestFit(), 10) << "nothing fits: the minimum";
}

TEST_F(GeneratorTest, RichTagsStyleTheTextAndBadTagsStayText) {
  TextGenerationSettings s = Settings();
  s.color = Color(1, 1, 1, 0.5f);
  gen.Populate("a<size=40>b</size>c", s);
  EXPECT_EQ(gen.vertexCount(), 4 * 19 + 4);
  EXPECT_EQ(Quad(10)[1].x - Quad(10)[0].x, 20.0f) << "b at 40 px";
  EXPECT_EQ(Quad(10)[0].y - Quad(10)[3].y, 40.0f);
  EXPECT_EQ(Quad(18)[0].x, 30.0f) << "c back at 20 px after b";
  EXPECT_FLOAT_EQ(gen.lines()[0].height, 40.0f);

  gen.Populate("<color=#ff000080>r</color>", s);
  EXPECT_EQ(gen.verts()[4 * 17].color, Color32(255, 0, 0, 64)) << "the tag's alpha times the text's";

  // Each case's '<' at `at` starts plain text.
  struct Literal {
    std::string text;
    int at;
  } literals[] = {{"a</b>", 1},     {"<b>a</i></b>", 4},      {"<unknown>", 0},
                  {"<size=x>a", 0}, {"<color=nocolor>a", 0}, {"<quad foo=1/>", 0}};
  for (const auto& l : literals) {
    gen.Populate(l.text, s);
    EXPECT_FALSE(Empty(l.at)) << l.text;
  }
  gen.Populate("<b>a</b>", s);
  EXPECT_TRUE(Empty(0));
  EXPECT_TRUE(Empty(4)) << "a closing tag of the innermost open kind";
  s.richText = false;
  gen.Populate("<b>", s);
  EXPECT_FALSE(Empty(0));
}

TEST_F(GeneratorTest, QuadTagDrawsOnItsFirstCharacter) {
  const std::string text = "x<quad size=30 width=2/>y";
  gen.Populate(text, Settings());
  const int len = static_cast<int>(text.size());
  EXPECT_EQ(gen.vertexCount(), 4 * len + 4);
  EXPECT_EQ(Quad(1), (std::vector<Vector2>{{10, -30 + 30}, {70, 0}, {70, -30}, {10, -30}})) << "60 × 30 on the baseline";
  for (int k = 2; k < len - 1; ++k) EXPECT_TRUE(Empty(k));
  EXPECT_EQ(Quad(len - 1)[0].x, 70.0f);
  EXPECT_FLOAT_EQ(gen.lines()[0].height, 30.0f) << "the quad sets the line's height";
}

TEST_F(GeneratorTest, CharactersLinesAndPreferredSizes) {
  TextGenerationSettings s = Settings(45, 200);
  gen.Populate("ab cd", s);
  ASSERT_EQ(gen.characterCount(), 6);
  EXPECT_EQ(gen.characters()[1].cursorPos, Vector2(10, 0));
  EXPECT_EQ(gen.characters()[1].charWidth, 10.0f);
  EXPECT_EQ(gen.characters()[3].cursorPos, Vector2(0, -20)) << "c starts line 2";
  EXPECT_EQ(gen.characters()[5].cursorPos, Vector2(20, -20)) << "the end cursor";
  ASSERT_EQ(gen.lineCount(), 2);
  EXPECT_FLOAT_EQ(gen.lines()[1].topY, -20.0f);
  EXPECT_FLOAT_EQ(gen.GetPreferredWidth("ab cd", s), 50.0f);
  EXPECT_FLOAT_EQ(gen.GetPreferredHeight("ab cd", s), 40.0f);
  s.scaleFactor = 2;
  EXPECT_FLOAT_EQ(gen.GetPreferredWidth("ab cd", s), 100.0f) << "pixels: sizes times the scale";
}

TEST_F(GeneratorTest, SameTextAndSettingsKeepTheLastResult) {
  TextGenerationSettings s = Settings();
  gen.Populate("abc", s);
  gen.Populate("abc", s);
  EXPECT_EQ(gen.generationCount(), 1);
  gen.Invalidate();
  gen.Populate("abc", s);
  EXPECT_EQ(gen.generationCount(), 2);
  s.color = Color::red;
  gen.Populate("abc", s);
  EXPECT_EQ(gen.generationCount(), 3);
}

TEST_F(GeneratorTest, EmptyTextAndMissingFont) {
  ASSERT_TRUE(gen.Populate("", Settings()));
  EXPECT_EQ(gen.vertexCount(), 4);
  EXPECT_EQ(gen.lineCount(), 1);
  EXPECT_EQ(gen.characterCountVisible(), 0);
  TextGenerationSettings s = Settings();
  s.font = nullptr;
  EXPECT_FALSE(gen.Populate("abc", s));
  EXPECT_EQ(gen.vertexCount(), 0);
  EXPECT_FALSE(gen.PopulateWithErrors("abcd", s, nullptr));
  EXPECT_TRUE(log.Contains(LogType::Warning, "text generation failed"));
}

TEST_F(GeneratorTest, TheFontTextureGrowsAndTellsItsSubscribers) {
  Font* f = Font::Default();
  std::vector<Font*> told;
  int id = Font::SubscribeTextureRebuilt([&](Font* font) { told.push_back(font); });
  EXPECT_EQ(f->texture()->width(), 256);
  std::u16string many;
  for (char16_t c = 0x4E00; c < 0x4E00 + 40; ++c) many.push_back(c);
  f->RequestCharactersInTexture(many, 64, FontStyle::Normal);  // 40 cells of 65 × 65 do not fit 256²
  EXPECT_GT(f->texture()->width(), 256);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], f);
  const CharacterInfo* g = f->RequestCharacter(0x4E00, 64, FontStyle::Normal);
  ASSERT_NE(g, nullptr);
  EXPECT_LT(g->uvBottomLeft.x, g->uvTopRight.x);
  Font::UnsubscribeTextureRebuilt(id);
}

}  // namespace
