// The SDF renderer stand-in: fixed metrics, wrapping, size tags, sprites of built-in
// sprite assets, links and their hit test, and tags that come from outside.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Utf.h"
#include "platform/engine/Assets.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/sdf/SdfSpriteAsset.h"
#include "platform/sdf/SdfText.h"

namespace {

using engine::Vector2;
using sdf::SdfText;

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

class SdfTextTest : public ::testing::Test {
 protected:
  engine::EngineScope scope;
  engine::LogCapture log;
  std::filesystem::path root;

  void SetUp() override {
    engine::Screen::SetResolution(800, 600);
    sdf::SdfSpriteAsset::RegisterDataType();
    root = std::filesystem::temp_directory_path() / ("z5sdftext_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    WriteFile(root / "Sprite Assets/Icons.asset", R"({"type": "SdfSpriteAsset", "fields": {
      "material": {"name": "Icons Material", "shader": "SDF/Sprite"},
      "spriteInfoList": [{"name": "a", "rect": [0, 0, 16, 16]}, {"name": "b", "rect": [16, 0, 16, 16]}]}})");
    WriteFile(root / "Sprite Assets/Broken.asset", "{not json");
    engine::Paths::SetBuiltinResources(root.string());
    canvas = engine::GameObject::Create("canvas", true);
    canvas->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Assets::Reset();
    engine::Paths::SetBuiltinResources("");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // A label on the canvas, its top-left corner at the screen's centre.
  SdfText* Label(const std::string& text, float w = 200, float h = 100, float size = 20) {
    engine::GameObject* go = engine::GameObject::Create("label", true);
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->sizeDelta = {w, h};
    rt->pivot = {0, 1};
    auto* t = go->AddComponent<SdfText>();
    t->set_fontSize(size);
    t->set_text(text);
    return t;
  }

  // The lines of the layout, "|" between them; a sprite shows as "#".
  static std::string Lines(SdfText* t) {
    const sdf::SdfTextInfo& info = t->textInfo();
    std::u32string out;
    for (size_t l = 0; l < info.lineInfo.size(); ++l) {
      if (l) out.push_back(U'|');
      const sdf::SdfLineInfo& line = info.lineInfo[l];
      for (int k = 0; k < line.characterCount; ++k) {
        const sdf::SdfCharacterInfo& c = info.characterInfo[static_cast<size_t>(line.firstCharacterIndex + k)];
        out.push_back(c.elementType == sdf::SdfElementType::Sprite ? U'#' : c.character);
      }
    }
    std::u16string u16;
    for (char32_t c : out) {
      if (c >= 0x10000) {
        u16.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        u16.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      } else {
        u16.push_back(static_cast<char16_t>(c));
      }
    }
    return core::ToUtf8(u16);
  }

  engine::GameObject* canvas = nullptr;
};

TEST_F(SdfTextTest, FixedMetricsLayTheLineAndTheGlyphQuads) {
  SdfText* t = Label("ab 一");
  engine::CanvasUpdateRegistry::PerformUpdate();
  const sdf::SdfTextInfo& info = t->textInfo();
  ASSERT_EQ(info.characterInfo.size(), 4u);
  EXPECT_EQ(info.characterInfo[1].bottomLeft, Vector2(10, -20));
  EXPECT_EQ(info.characterInfo[1].topRight, Vector2(20, 0));
  EXPECT_EQ(info.characterInfo[3].bottomLeft.x, 30.0f) << "a space advances half the size";
  EXPECT_EQ(info.characterInfo[3].topRight.x, 50.0f) << "a CJK character the whole size";
  EXPECT_FALSE(info.characterInfo[2].isVisible);
  ASSERT_EQ(info.lineInfo.size(), 1u);
  EXPECT_FLOAT_EQ(info.lineInfo[0].baseline, -16.0f);
  EXPECT_FLOAT_EQ(info.lineInfo[0].bottom, -24.0f);
  const auto& verts = t->canvasRenderer()->vertices();
  ASSERT_EQ(verts.size(), 12u) << "one quad per visible character";
  EXPECT_EQ(Vector2(verts[4].position), Vector2(10, -20));
  EXPECT_EQ(Vector2(verts[6].position), Vector2(20, 0));
}

TEST_F(SdfTextTest, LongLinesWrapAtTheLastBreak) {
  struct Case {
    const char* text;
    const char* lines;
  } cases[] = {
      {"aaaa bbbbbbb", "aaaa |bbbbbbb"},
      {"aaaaaaaaaab", "aaaaaaaaaa|b"},
      {"一二三四五六", "一二三四五|六"},
      {"aaaaaaaa一b", "aaaaaaaa|一b"},
      {"aaaaaaaaaa   b", "aaaaaaaaaa   |b"},
      {"a\nb", "a\n|b"},
      {"aaaaaaaaa\xf0\x9f\x98\x80" "b", "aaaaaaaaa|\xf0\x9f\x98\x80" "b"},
      {"<size=40>aaaaa</size>aa", "aaaaa|aa"},
  };
  for (const Case& c : cases) {
    SdfText* t = Label(c.text, 100);
    EXPECT_EQ(Lines(t), c.lines) << c.text;
  }
  SdfText* t = Label("aaaaaaaaaab", 100);
  t->set_enableWordWrapping(false);
  EXPECT_EQ(Lines(t), "aaaaaaaaaab");
  t->set_enableWordWrapping(true);
  const sdf::SdfTextInfo& info = t->textInfo();
  ASSERT_EQ(info.lineInfo.size(), 2u);
  EXPECT_EQ(info.characterInfo[10].bottomLeft, Vector2(0, -44)) << "the second line starts at the left edge";
}

TEST_F(SdfTextTest, SizeTagsNestAndAreBounded) {
  SdfText* t = Label("<size=40>a<size=50%>b</size></size>c</size>d");
  const auto& c = t->textInfo().characterInfo;
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].pointSize, 40.0f);
  EXPECT_EQ(c[1].pointSize, 10.0f) << "a percentage of the label's size";
  EXPECT_EQ(c[2].pointSize, 20.0f);
  EXPECT_EQ(c[3].pointSize, 20.0f) << "a closing tag too many does nothing";
  EXPECT_FLOAT_EQ(t->textInfo().lineInfo[0].bottom, -48.0f) << "the line is as high as its largest size";

  struct Bound {
    const char* text;
    float size;
  } bounds[] = {{"<size=99999>a", SdfText::kMaxFontSize}, {"<size=1e300%>a", SdfText::kMaxFontSize},
                {"<size=-3>a", 0.0f}, {"<size=.5>a", 0.5f}};
  for (const Bound& b : bounds) {
    SdfText* l = Label(b.text);
    ASSERT_EQ(l->textInfo().characterInfo.size(), 1u) << b.text;
    EXPECT_EQ(l->textInfo().characterInfo[0].pointSize, b.size) << b.text;
  }
  SdfText* big = Label("aaa");
  big->set_fontSize(1.0e30f);
  EXPECT_EQ(big->textInfo().characterInfo[0].pointSize, SdfText::kMaxFontSize);
}

TEST_F(SdfTextTest, SpritesComeFromTheBuiltInSpriteAssets) {
  auto* icons = sdf::SdfSpriteAsset::Find("Icons");
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons, engine::Resources::Load("Sprite Assets/Icons", "SdfSpriteAsset")) << "loaded once";
  ASSERT_TRUE(icons->material);
  EXPECT_EQ(icons->material->name(), "Icons Material");
  EXPECT_EQ(icons->material->shaderName, "SDF/Sprite");
  EXPECT_EQ(icons->GetSpriteIndexFromName("b"), 1);
  icons->spriteSheet = engine::Texture2D::Create(32, 16);

  SdfText* t = Label("a<sprite=\"Icons\" index=1>b");
  const sdf::SdfTextInfo& info = t->textInfo();
  ASSERT_EQ(info.characterInfo.size(), 3u);
  EXPECT_EQ(info.spriteCount, 1);
  EXPECT_EQ(info.characterInfo[1].index, 1);
  EXPECT_EQ(info.characterInfo[2].bottomLeft.x, 30.0f) << "a sprite advances the whole size";
  ASSERT_EQ(info.subMeshes.size(), 1u);
  const sdf::SdfSubMesh& mesh = info.subMeshes[0];
  EXPECT_EQ(mesh.spriteAsset.get(), icons);
  EXPECT_EQ(mesh.material.get(), icons->material.get());
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[0].uv0, Vector2(0.5f, 0.0f));
  EXPECT_EQ(mesh.vertices[2].uv0, Vector2(1.0f, 1.0f));
  EXPECT_EQ(Vector2(mesh.vertices[0].position), Vector2(10, -20));
  engine::CanvasUpdateRegistry::PerformUpdate();
  EXPECT_EQ(t->canvasRenderer()->vertexCount(), 8) << "the glyphs only";

  // Missing assets and sprites draw nothing and take no room; a name that leaves the
  // folder is not looked up; a bad asset file is logged.
  for (const char* text : {"a<sprite=\"Nope\" index=0>b", "a<sprite=\"Icons\" index=2>b", "a<sprite=\"Icons\" index=-1>b",
                           "a<sprite=\"\" index=-1>b", "a<sprite=\"../Sprite Assets/Icons\" index=0>b",
                           "a<sprite=\"Broken\" index=0>b"}) {
    SdfText* l = Label(text);
    const sdf::SdfTextInfo& i = l->textInfo();
    ASSERT_EQ(i.characterInfo.size(), 3u) << text;
    EXPECT_FALSE(i.characterInfo[1].isVisible) << text;
    EXPECT_EQ(i.characterInfo[2].bottomLeft.x, 10.0f) << text;
    EXPECT_TRUE(i.subMeshes.empty()) << text;
  }
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Broken.asset"));
}

TEST_F(SdfTextTest, LinksAreFoundUnderThePointer) {
  SdfText* t = Label("a<link=0>bc</link>d<link=\"x y\">e");
  const sdf::SdfTextInfo& info = t->textInfo();
  ASSERT_EQ(info.linkInfo.size(), 2u);
  EXPECT_EQ(info.linkInfo[0].linkID, "0");
  EXPECT_EQ(info.linkInfo[0].linkTextfirstCharacterIndex, 1);
  EXPECT_EQ(info.linkInfo[0].linkTextLength, 2);
  EXPECT_EQ(info.linkInfo[1].linkID, "x y") << "quotes dropped";
  EXPECT_EQ(info.linkInfo[1].linkTextLength, 1) << "an open link runs to the end";
  using sdf::SdfTextUtilities::FindIntersectingLink;
  using sdf::SdfTextUtilities::IsIntersectingRectTransform;
  // Screen = (400, 300) + local.
  EXPECT_EQ(FindIntersectingLink(*t, {415, 290}, nullptr), 0);
  EXPECT_EQ(FindIntersectingLink(*t, {425, 277}, nullptr), 0) << "below the glyph, within the line";
  EXPECT_EQ(FindIntersectingLink(*t, {445, 290}, nullptr), 1);
  EXPECT_EQ(FindIntersectingLink(*t, {405, 290}, nullptr), -1);
  EXPECT_EQ(FindIntersectingLink(*t, {415, 270}, nullptr), -1) << "below the line";
  EXPECT_TRUE(IsIntersectingRectTransform(t->rectTransform(), {405, 290}, nullptr));
  EXPECT_FALSE(IsIntersectingRectTransform(t->rectTransform(), {300, 290}, nullptr));
  EXPECT_FALSE(IsIntersectingRectTransform(nullptr, {405, 290}, nullptr));

  // The layout follows the rectangle.
  static_cast<engine::RectTransform*>(t->transform())->sizeDelta = {15, 100};
  EXPECT_EQ(FindIntersectingLink(*t, {405, 266}, nullptr), 0) << "b wrapped onto the second line";
}

TEST_F(SdfTextTest, TagsFromOutsideAreShownWhenTheyAreNotTags) {
  const std::string longId(SdfText::kMaxTagLength, 'x');
  const std::string cases[] = {"<b>x</b>",
                               "<link=" + longId + ">x",
                               "<size=1\n0>x",
                               "<size=abc>x",
                               "<size=\xef\xbc\x95>x",
                               "<sprite=\"a\" index=99999999999>x",
                               "<sprite=\"a\">x",
                               "<<<>x",
                               "<"};
  for (const std::string& c : cases) {
    SdfText* t = Label(c);
    EXPECT_EQ(t->textInfo().characterInfo.size(), core::ToUtf16(c).size()) << "every character shown: " << c;
    EXPECT_TRUE(t->textInfo().linkInfo.empty()) << c;
  }
  EXPECT_FALSE(log.Contains(engine::LogType::Exception, ""));
}

}  // namespace
