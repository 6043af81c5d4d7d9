// The rich-text label: markup to label text (images, links, no-break spaces, emojis),
// pooled images and their sprite references, link boxes and clicks, the emoji vertex
// filter and the emoji quads, and markup from other players that must stay bounded.

#include <string>
#include <vector>

#include "host/Z5ListenerAdapter.h"
#include "platform/core/Utf.h"
#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "tests/ui/emoji_fixture.h"

using namespace engine;
using ui::RichText;

namespace uitest {
namespace {

const std::string kIdeo = "\u3000";
const std::string kNbsp = "\u00A0";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class RichTextTest : public EmojiTest {
 protected:
  void SetUp() override {
    EmojiTest::SetUp();
    host::Z5ListenerAdapter::ResetStatics();
    ui::EmojiUtils::Init();
  }
  // A click at a point of a label whose pivot is at the canvas centre.
  static std::string ClickAt(RichText* t, Vector2 local) {
    std::string got = "(none)";
    ListenerId id = t->m_OnHrefClick.AddListener([&got](std::string name) { got = name; });
    PointerEventData e;
    e.position = local + Vector2(400, 300);
    t->OnPointerClick(e);
    t->m_OnHrefClick.RemoveListener(id);
    return got;
  }
};

TEST_F(RichTextTest, MarkupConvertsToLabelText) {
  struct Case {
    const char* name;
    std::string markup;
    bool emoji;
    bool nbsp;
    std::string shown;
  } cases[] = {
      {"size 0 is the real size: one space", "x<img name=ui/atlas/icons/heart.png size=0 />y", false, true,
       "x" + kIdeo + "y"},
      {"50 at 24: ceil(50 / 24) spaces", "<img name=ui/atlas/icons/star.png size=50 />", false, true,
       Repeat(kIdeo, 3)},
      {"a link keeps its text", "a<href=shop>buy</h>b", false, true, "abuyb"},
      {"spaces become no-break spaces", "a b<href=x>c d</h>", false, true, "a" + kNbsp + "bc" + kNbsp + "d"},
      {"unless switched off", "a b", false, false, "a b"},
      {"emoji off: the tag stays", "<emoji=1/>", false, true, "<emoji=1/>"},
      {"unknown emoji: the format", "<emoji=999/>", true, true, "#999"},
      {"a known 32 x 32 emoji: the quad tag, its spaces plain", "a <emoji=1/>", true, true,
       "a" + kNbsp + "<quad size=32 width=1.00/>"},
      {"48 x 24", "<emoji=5/>", true, true, "<quad size=24 width=2.00/>"},
      {"an overflowing number is unknown", "<emoji=99999999999999999999/>", true, true, "#99999999999999999999"},
      {"past the end of a short sheet's list", "<emoji=205/>", true, true, "#205"},
      {"lazy digits still need the close", "<emoji=12>", true, true, "<emoji=12>"},
      {"empty", "", true, true, ""},
  };
  for (const Case& c : cases) {
    RichText::s_IsEmojiOn = c.emoji;
    RichText::S_ReplaceSpaceWithNoBreakingSpace = c.nbsp;
    RichText* t = Rich();
    t->SetText(c.markup);
    EXPECT_EQ(t->text(), c.shown) << c.name;
    EXPECT_EQ(t->m_OutputText, c.shown) << c.name;
  }
}

TEST_F(RichTextTest, ImagesComeFromThePoolWithTheirSizeAndSprite) {
  RichText* t = Rich();
  t->SetText("<img name=ui/atlas/icons/heart.png size=0 />a<img name=ui/atlas/icons/star.png size=50 />");
  ASSERT_EQ(t->m_ImagesPool.size(), 2u);
  Image* first = t->m_ImagesPool[0].get();
  Image* second = t->m_ImagesPool[1].get();
  EXPECT_EQ(first->gameObject()->name(), "RichTextImg_0");
  EXPECT_EQ(second->gameObject()->name(), "RichTextImg_2") << "its placeholder index in the converted text";
  EXPECT_EQ(first->gameObject()->parent(), t->gameObject());
  EXPECT_EQ(first->transform()->localScale(), glm::vec3(1.2f));
  EXPECT_EQ(first->rectTransform()->sizeDelta, glm::vec2(24, 24));
  EXPECT_EQ(second->rectTransform()->sizeDelta, glm::vec2(50, 50));
  EXPECT_EQ(first->rectTransform()->pivot, glm::vec2(0, 1));
  ASSERT_TRUE(first->sprite);
  EXPECT_EQ(first->sprite->name(), "heart");
  EXPECT_EQ(second->sprite->name(), "star");
  EXPECT_EQ(t->spriteName, "ui/atlas/icons/star.png");
  EXPECT_EQ(t->m_ImagesVertexIndex, (std::vector<int>{3, 11}));

  Frame();
  EXPECT_TRUE(t->m_ImagesVertexIndex.empty()) << "placed by the first rebuild";
  // The first space's bottom-left corner lies on the baseline, (0, -24): with the pivot
  // top-left, x = 0 × w + 0 and y = 24 + (-24) - 0 × h.
  EXPECT_EQ(first->rectTransform()->anchoredPosition, glm::vec2(0, 0));
  // The second image's space begins after an ideographic space (24) and "a" (12).
  EXPECT_EQ(second->rectTransform()->anchoredPosition, glm::vec2(36, 0));

  t->SetText("no images");
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_FALSE(second->gameObject()->activeSelf());
  t->SetText("<img name=ui/atlas/icons/star.png size=10 />");
  EXPECT_EQ(t->m_ImagesPool.size(), 2u) << "reused";
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_FALSE(second->gameObject()->activeSelf());
  t->SetText("");
  EXPECT_FALSE(first->gameObject()->activeSelf()) << "an empty text disables every image";
}

TEST_F(RichTextTest, EverySpritePathAnImageHeldGoesBack) {
  RichText* t = Rich();
  auto count = [&](const char* key) {
    auto it = sprites->spriteDic.find(std::string("ui/atlas/icons.png/") + key);
    return it == sprites->spriteDic.end() ? -1 : it->second.refCount;
  };
  t->SetText("<img name=ui/atlas/icons/heart.png size=0 /><img name=ui/atlas/icons/star.png size=0 />");
  EXPECT_EQ(count("heart"), 1);
  EXPECT_EQ(count("star"), 1);
  t->SetText("<img name=ui/atlas/icons/star.png size=0 /><img name=ui/atlas/icons/heart.png size=0 />");
  EXPECT_EQ(count("heart"), 1) << "each image holds one reference to the sprite it shows";
  EXPECT_EQ(count("star"), 1);
  t->SetText("<img name=ui/atlas/icons/star.png size=0 />");
  EXPECT_EQ(count("heart"), 1) << "a disabled image keeps its sprite";
  Object::DestroyImmediate(t->gameObject());
  EXPECT_EQ(count("heart"), 0);
  EXPECT_EQ(count("star"), 0);
}

TEST_F(RichTextTest, WithoutASpriteManagerImagesKeepTheirSprite) {
  RichText* t = Rich();
  t->SetText("<img name=ui/atlas/icons/heart.png size=0 />");
  Object::DestroyImmediate(sprites);
  t->SetText("<img name=ui/atlas/icons/star.png size=0 />");
  EXPECT_EQ(t->m_ImagesPool[0]->sprite->name(), "heart");
  Object::DestroyImmediate(t->gameObject());
}

TEST_F(RichTextTest, ADestroyedPooledImageIsReplaced) {
  RichText* t = Rich();
  const std::string three = Repeat("<img name=ui/atlas/icons/heart.png size=0 />", 3);
  t->SetText(three);
  Object::DestroyImmediate(t->m_ImagesPool[0]->gameObject());
  Object::DestroyImmediate(t->m_ImagesPool[1]->gameObject());
  t->SetText(three + "x");
  ASSERT_EQ(t->m_ImagesPool.size(), 3u);
  for (auto& image : t->m_ImagesPool) EXPECT_TRUE(image && image->gameObject()->activeSelf());
  auto it = sprites->spriteDic.find("ui/atlas/icons.png/heart");
  EXPECT_EQ(it->second.refCount, 3) << "the destroyed images' references went back";
}

TEST_F(RichTextTest, LinkIndicesBoxesAndClicks) {
  RichText* t = Rich();
  t->SetText("a<href=shop>buy</h>b");
  ASSERT_EQ(t->m_HrefInfos.size(), 1u);
  EXPECT_EQ(t->m_HrefInfos[0].name, "shop");
  EXPECT_EQ(t->m_HrefInfos[0].startIndex, 4);
  EXPECT_EQ(t->m_HrefInfos[0].endIndex, 15);
  Frame();
  ASSERT_EQ(t->m_HrefInfos[0].boxes.size(), 1u);
  EXPECT_EQ(t->m_HrefInfos[0].boxes[0], Rect(12, -24, 36, 24));
  EXPECT_EQ(ClickAt(t, {18, -12}), "shop");
  EXPECT_EQ(ClickAt(t, {6, -12}), "") << "a click on the a";
  EXPECT_EQ(ClickAt(t, {-50, 50}), "") << "outside the label";
}

TEST_F(RichTextTest, AWrappedLinkHasABoxPerLine) {
  RichText* t = Rich(60, 200);  // five Latin characters a line
  t->SetText("abc<href=go>defgh</h>");
  Frame();
  ASSERT_EQ(t->m_HrefInfos[0].boxes.size(), 2u);
  EXPECT_EQ(t->m_HrefInfos[0].boxes[0].y, -24);
  EXPECT_EQ(t->m_HrefInfos[0].boxes[0].x, 36);
  EXPECT_LT(t->m_HrefInfos[0].boxes[1].y, -24);
  EXPECT_EQ(t->m_HrefInfos[0].boxes[1].x, 0);
  const Rect& second = t->m_HrefInfos[0].boxes[1];
  EXPECT_EQ(ClickAt(t, {second.x + 3, second.y + second.height / 2}), "go");
}

TEST_F(RichTextTest, ALinkBeyondTheTextHasNoBox) {
  RichText* t = Rich(60, 24);  // one line kept
  t->SetText("abcde<href=late>fgh</h>");
  Frame();
  EXPECT_TRUE(t->m_HrefInfos[0].boxes.empty());
}

TEST_F(RichTextTest, TheSameMarkupTwiceDoesNothing) {
  RichText* t = Rich();
  t->SetText("a<href=x>b</h>");
  Frame();
  const int dirty = t->dirtyCount();
  t->m_HrefInfos[0].name = "changed";
  t->SetText("a<href=x>b</h>");
  EXPECT_EQ(t->dirtyCount(), dirty);
  EXPECT_EQ(t->m_HrefInfos[0].name, "changed");
  // The base label's text is set as it is.
  t->set_text("<href=y>z</h>");
  EXPECT_EQ(t->text(), "<href=y>z</h>");
  t->TextExtend::SetText("plain");
  EXPECT_EQ(t->GetText(), "plain");
}

TEST_F(RichTextTest, KnownEmojisBecomeQuadTagsWhoseGlyphsTheMeshLeavesOut) {
  RichText::s_IsEmojiOn = true;
  RichText* t = Rich();
  t->SetText("a<emoji=1/><emoji=101/>b");
  ASSERT_EQ(t->emojiReplaceInfoList->size(), 2u);
  const auto& e0 = *(*t->emojiReplaceInfoList)[0];
  const auto& e1 = *(*t->emojiReplaceInfoList)[1];
  EXPECT_EQ(e0.replaceStartIndex, 1);
  EXPECT_EQ(e0.replaceLength, 26);
  EXPECT_EQ(e1.replaceStartIndex, 27);
  EXPECT_EQ(e1.emojiAsset->assetName, "b");
  EXPECT_EQ(e1.emojiInfo->emojiIndex, 101);
  Frame();
  // a, b and nothing of the two 26-character tags.
  EXPECT_EQ(Mesh(t).size(), 8u);
  EXPECT_EQ(Pos(t, 4).x, 12 + 32 + 32) << "b follows both quads";
  ASSERT_EQ(t->emojiImageDic.size(), 2u) << "one emoji image per sheet";
  for (auto& [sheet, image] : t->emojiImageDic) EXPECT_EQ(image->canvasRenderer()->vertexCount(), 4) << sheet->assetName;
}

TEST_F(RichTextTest, EmojiQuadsCarryTheirFramesAndFollowTheText) {
  RichText::s_IsEmojiOn = true;
  RichText* t = Rich();
  t->SetText("<emoji=3/><emoji=2/>");
  Frame();
  ASSERT_EQ(t->emojiImageDic.size(), 1u);
  ui::EmojiImage* image = t->emojiImageDic[0].second.get();
  EXPECT_EQ(image->gameObject()->name(), "a");
  EXPECT_EQ(image->gameObject()->parent(), t->gameObject());
  EXPECT_FALSE(image->raycastTarget);
  const auto& verts = image->canvasRenderer()->vertices();
  ASSERT_EQ(verts.size(), 8u);
  EXPECT_FLOAT_EQ(verts[0].uv1.x, 4.0f) << "an animated emoji of 4 frames";
  EXPECT_NEAR(verts[0].uv1.y, 0.4f, 1e-6);
  EXPECT_EQ(verts[4].uv1, Vector2(1, 1)) << "a still emoji";
  EXPECT_EQ(verts[4].color, Color32(255, 255, 255, 255));
  EXPECT_NEAR(verts[4].uv0.x, 0.10f, 1e-6);
  // The quad of the generator's first tag glyph, moved down by 0.125 × 24.
  EXPECT_FLOAT_EQ(verts[0].position.x, 0.0f);
  EXPECT_FLOAT_EQ(verts[4].position.x, 32.0f);
  EXPECT_EQ(image->canvasRenderer()->GetMaterial(0), t->emojiImageDic[0].first->emojiMat.get());

  t->SetText("no emoji");
  Frame();
  EXPECT_TRUE(image->emojiReplaceInfos.empty());
  EXPECT_TRUE(image->canvasRenderer()->vertices().empty());
}

TEST_F(RichTextTest, AnEmojiBeyondTheGeneratedTextDrawsNothing) {
  RichText::s_IsEmojiOn = true;
  RichText* t = Rich(60, 24);
  t->SetText("abcde fghij<emoji=1/>");
  Frame();
  ASSERT_EQ(t->emojiReplaceInfoList->size(), 1u);
  EXPECT_TRUE((*t->emojiReplaceInfoList)[0]->replaceVertices.empty());
  EXPECT_TRUE(t->emojiImageDic[0].second->canvasRenderer()->vertices().empty());
}

TEST_F(RichTextTest, ImagesAndLinksAfterAnEmojiStayInPlace) {
  RichText::s_IsEmojiOn = true;
  RichText* t = Rich();
  t->SetText("<emoji=1/>x<href=l>yz</h><img name=ui/atlas/icons/heart.png size=0 />");
  // The quad tag is 26 characters: x at 26, the link at 27 and 28, the image at 29.
  EXPECT_EQ(t->m_HrefInfos[0].startIndex, 27 * 4);
  EXPECT_EQ(t->m_HrefInfos[0].endIndex, 29 * 4 - 1);
  EXPECT_EQ(t->m_ImagesVertexIndex, (std::vector<int>{29 * 4 + 3}));
  Frame();
  // The quad's 32 sets the line's ascent: the baseline lies at -32.
  ASSERT_EQ(t->m_HrefInfos[0].boxes.size(), 1u);
  EXPECT_EQ(t->m_HrefInfos[0].boxes[0], Rect(32 + 12, -32, 24, 24)) << "after the emoji's 32 and x's 12";
  EXPECT_EQ(t->m_ImagesPool[0]->rectTransform()->anchoredPosition, glm::vec2(32 + 12 + 24, 24 - 32));
  EXPECT_EQ(ClickAt(t, {50, -20}), "l");
}

TEST_F(RichTextTest, EmojisSwitchedOffForgetTheirFilter) {
  RichText::s_IsEmojiOn = true;
  RichText* t = Rich();
  t->SetText("<emoji=1/>");
  RichText::s_IsEmojiOn = false;
  t->SetText("abcdefghijklmnopqrstuvwxyz0123");
  Frame();
  EXPECT_EQ(Mesh(t).size(), 30u * 4) << "no glyph of the new text is hidden";
  EXPECT_EQ(t->GetLineHeight(0), 0.0f) << "0 with emoji off";
  RichText::s_IsEmojiOn = true;
  EXPECT_EQ(t->GetLineHeight(0), 24.0f);
  EXPECT_EQ(t->GetLineHeight(1), 0.0f);
  EXPECT_EQ(t->GetLineHeight(-1), 0.0f);
}

TEST_F(RichTextTest, TheEmojiFormatFallsBackToTheDigits) {
  RichText::s_IsEmojiOn = true;
  struct Case {
    const char* format;
    const char* shown;
  } cases[] = {{"[{0}]", "[999]"}, {"{1}", "999"}, {"{", "999"}, {"plain", "plain"}, {"", ""}};
  for (const Case& c : cases) {
    RichText::emojiFormatStr = c.format;
    RichText* t = Rich();
    t->SetText("<emoji=999/>");
    EXPECT_EQ(t->text(), c.shown) << c.format;
  }
}

TEST_F(RichTextTest, SizesFromOtherPlayersAreBounded) {
  struct Case {
    std::string size;
    int spaces;
    float side;
  } cases[] = {
      {"99999999999999999999999999999999999999999999999999", 43, 1024},  // ceil(1024 / 24)
      {"1e9", -1, 0},                                                    // no match: the tag stays
      {"0.5", 1, 0.5f},
      {".5", 1, 0.5f},
      {"50%", 1, 12},  // half the real size
      {"\u0664\u0668", 1, 24},  // Arabic-Indic digits match the pattern but are no number
  };
  for (const Case& c : cases) {
    RichText* t = Rich();
    t->SetText("<img name=ui/atlas/icons/heart.png size=" + c.size + " />");
    if (c.spaces < 0) {
      EXPECT_TRUE(t->m_ImagesPool.empty()) << c.size;
      EXPECT_NE(t->text().find(c.size), std::string::npos);
      continue;
    }
    EXPECT_EQ(t->text(), Repeat(kIdeo, c.spaces)) << c.size;
    EXPECT_EQ(t->m_ImagesPool[0]->rectTransform()->sizeDelta, glm::vec2(c.side)) << c.size;
  }
  // A real size of 0 never divides; a tiny one reserves at most 64 spaces.
  RichText* zero = Rich();
  zero->set_realFontSize(0);
  zero->SetText("<img name=a size=30 />");
  EXPECT_EQ(zero->text(), kIdeo);
  RichText* tiny = Rich();
  tiny->set_realFontSize(1);
  tiny->SetText("<img name=a size=1000 />");
  EXPECT_EQ(tiny->text(), Repeat(kIdeo, RichText::kMaxImageSpaces));
}

TEST_F(RichTextTest, ClickFunctionsBindThroughTheAdapterAndGoOnClear) {
  // Registration needs scripts; the native side of the adapter is what the label drives.
  RichText* t = Rich();
  t->SetText("<href=n>x</h>");
  t->Clear();
  EXPECT_EQ(host::Z5ListenerAdapter::GetInstanceWithoutCreation(), nullptr) << "Clear never makes an adapter";
  EXPECT_EQ(t->m_OnHrefClick.GetListenerCount(), 0);
}

}  // namespace
}  // namespace uitest
