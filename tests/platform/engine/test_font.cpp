// FreeType fonts on their own: metrics and kerning as FreeType gives them, the lookup
// by name, and data that is no font.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/TextGenerator.h"

using namespace engine;

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// FreeType itself, beside the font under test.
struct Direct {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  explicit Direct(const char* path, int size) {
    FT_Init_FreeType(&lib);
    FT_New_Face(lib, path, 0, &face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  }
  ~Direct() {
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
  float Advance(char32_t c) {
    FT_Load_Char(face, c, FT_LOAD_DEFAULT);
    return static_cast<float>(face->glyph->advance.x) / 64.0f;
  }
};

struct FontTest : ::testing::Test {
  EngineScope scope;
  LogCapture log;
  void SetUp() override {
    if (!std::filesystem::exists(kDejaVu) || !std::filesystem::exists(kMicroHei))
      GTEST_SKIP() << "the fonts of scripts/setup are not installed";
  }
};

TEST_F(FontTest, MetricsAreFreeTypesAtEachSize) {
  Font* f = Font::LoadFromFile(kDejaVu);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->isFixedMetric());
  EXPECT_EQ(f->name(), "DejaVuSans");
  for (int size : {12, 32, 48}) {
    Direct d(kDejaVu, size);
    for (char32_t c : {U'A', U'g', U'W', U' '}) {
      CharacterInfo info;
      EXPECT_TRUE(f->GetCharacterInfo(c, info, size, FontStyle::Normal));
      EXPECT_FLOAT_EQ(info.advance, d.Advance(c)) << static_cast<int>(c) << " at " << size;
    }
    EXPECT_FLOAT_EQ(f->Ascent(size), static_cast<float>(d.face->size->metrics.ascender) / 64.0f);
    EXPECT_FLOAT_EQ(f->LineHeight(size), static_cast<float>(d.face->size->metrics.height) / 64.0f);
  }
  CharacterInfo g;
  f->GetCharacterInfo(U'g', g, 32, FontStyle::Normal);
  EXPECT_LT(g.minY, 0.0f) << "a descender reaches below the baseline";
  CharacterInfo bold;
  f->GetCharacterInfo(U'A', bold, 32, FontStyle::Bold);
  CharacterInfo plain;
  f->GetCharacterInfo(U'A', plain, 32, FontStyle::Normal);
  EXPECT_GT(bold.advance, plain.advance) << "bold is emboldened";
  EXPECT_EQ(f->Metrics(U'A', 32, FontStyle::Normal), f->Metrics(U'A', 32, FontStyle::Normal)) << "cached";
}

TEST_F(FontTest, KerningMovesThePairCloser) {
  Font* f = Font::LoadFromFile(kDejaVu);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->hasKerning());
  Direct d(kDejaVu, 32);
  FT_Vector k{0, 0};
  FT_Get_Kerning(d.face, FT_Get_Char_Index(d.face, 'A'), FT_Get_Char_Index(d.face, 'V'), FT_KERNING_DEFAULT, &k);
  ASSERT_LT(k.x, 0);
  TextGenerator gen;
  TextGenerationSettings s;
  s.font = f;
  s.fontSize = 32;
  s.generationExtents = {500, 100};
  s.pivot = {0, 1};
  gen.Populate("AV", s);
  EXPECT_FLOAT_EQ(gen.characters()[1].cursorPos.x, d.Advance('A') + static_cast<float>(k.x) / 64.0f);
}

TEST_F(FontTest, CollectionsAndLookupByName) {
  Font* cjk = Font::Find("wqy-microhei");
  ASSERT_NE(cjk, nullptr) << "an installed font file by its name";
  EXPECT_EQ(Font::Find("wqy-microhei"), cjk) << "loaded once";
  EXPECT_TRUE(cjk->HasCharacter(U'中'));
  Direct d(kMicroHei, 40);
  CharacterInfo info;
  cjk->GetCharacterInfo(U'中', info, 40, FontStyle::Normal);
  EXPECT_FLOAT_EQ(info.advance, d.Advance(U'中'));
  Font* latin = Font::LoadFromFile(kDejaVu);
  ASSERT_NE(latin, nullptr);
  EXPECT_FALSE(latin->HasCharacter(U'中'));
  EXPECT_EQ(Font::Find("Arial"), Font::Default());
  EXPECT_TRUE(Font::Default()->isFixedMetric());
  for (const char* bad : {"../wqy-microhei", "fonts/wqy-microhei", "no-such-font", ""})
    EXPECT_EQ(Font::Find(bad), nullptr) << bad;
}

TEST_F(FontTest, DataThatIsNoFontIsRefused) {
  EXPECT_EQ(Font::LoadFromMemory("not a font at all", "junk"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "'junk' is not a font"));
  EXPECT_EQ(Font::LoadFromFile("/nonexistent/x.ttf"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "cannot read /nonexistent/x.ttf"));
  EXPECT_EQ(Font::LoadFromFile("/usr/share/fonts"), nullptr) << "a folder";
}

}  // namespace
