// The SDF rich-text label: image and link markup turned into the renderer's tags, the
// atlas pool's slots, the line-feed estimate, and link clicks.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Utf.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "tests/ui/sdf_fixture.h"

namespace uitest {
namespace {

using ui::SdfRichText;
using ui::SdfSpriteAssetExtend;

class SdfRichTextTest : public SdfTest {
 protected:
  static void Click(SdfRichText* t, float x, float y) {
    engine::PointerEventData e;
    e.position = {x, y};
    t->OnPointerClick(e);
  }
  std::vector<std::string> Errors() { return log.Messages(engine::LogType::Error); }
};

TEST_F(SdfRichTextTest, AnAtlasImageTakesTheFirstSlotAndNamesItsSprite) {
  SdfRichText* t = Sdf();
  t->SetText("a<img name=UI/Atlas/Common/Icon.png size=30 />b");
  EXPECT_EQ(t->text(), "a<size=30><sprite=\"SpriteAsset0\" index=0></size>b");
  const auto& slot = SdfSpriteAssetExtend::s_SpriteAssets[0];
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->atlasPath, "ui/atlas/common");
  EXPECT_EQ(slot->assetIndex, 0);
  EXPECT_EQ(slot->refCount, 1);
  auto* dst = slot->dstAsset.get();
  ASSERT_NE(dst, nullptr);
  EXPECT_EQ(dst, engine::Resources::Load("Sprite Assets/SpriteAsset0", "SdfSpriteAsset"));
  ASSERT_EQ(dst->spriteInfoList.size(), 4u) << "the atlas's sprite list, copied";
  EXPECT_EQ(dst->spriteInfoList[1].name, "heart");
  ASSERT_TRUE(slot->atlas);
  EXPECT_EQ(dst->spriteSheet.get(), slot->atlas.get());
  ASSERT_TRUE(dst->material);
  EXPECT_EQ(dst->material->GetTexture(engine::Shader::PropertyToID("_MainTex")), slot->atlas.get());
  EXPECT_EQ(slot->GetIndexByName("icon"), 0) << "a name listed twice keeps its first index";
  EXPECT_EQ(slot->GetIndexByName("Star"), 2);
  EXPECT_EQ(slot->GetIndexByName("nothing"), -1);

  // The renderer draws the sprite from the slot's asset, at the size of the size tag.
  const sdf::SdfTextInfo& info = t->textInfo();
  EXPECT_EQ(info.spriteCount, 1);
  ASSERT_EQ(info.subMeshes.size(), 1u);
  EXPECT_EQ(info.subMeshes[0].spriteAsset.get(), dst);
  EXPECT_EQ(info.subMeshes[0].material.get(), dst->material.get());
  ASSERT_EQ(info.subMeshes[0].vertices.size(), 4u);
  EXPECT_EQ(info.subMeshes[0].vertices[2].uv0, engine::Vector2(0.5f, 1.0f));
  EXPECT_FLOAT_EQ(info.characterInfo[1].topRight.y - info.characterInfo[1].bottomLeft.y, 30.0f);

  // More images of the atlas: the same slot, one more count each; the size text stays as
  // written; the path is lowered before its ".png" goes, so Star is not found and
  // HEART.PNG is heart.
  t->SetText(
      "<img name=ui/atlas/common/heart.png size=50% /><img name=UI/Atlas/Common/Star.png size=.5 />"
      "<img name=UI/Atlas/COMMON/HEART.PNG size=9 />");
  EXPECT_EQ(t->text(),
            "<size=50%><sprite=\"SpriteAsset0\" index=1></size><size=.5><sprite=\"SpriteAsset0\" index=-1></size>"
            "<size=9><sprite=\"SpriteAsset0\" index=1></size>");
  EXPECT_EQ(slot->refCount, 4);
  for (int k = 1; k < SdfSpriteAssetExtend::s_MaxAtlasCount; ++k) EXPECT_FALSE(SdfSpriteAssetExtend::s_SpriteAssets[k]);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SdfRichTextTest, ImagesWithoutAnAtlasGetTheEmptySpriteTag) {
  struct Case {
    const char* path;
    std::vector<std::string> errors;
  } cases[] = {
      {"UI/Icons/Icon.png", {}},
      {"atlasIcon.png", {}},
      {"UI/ATLAS/Icon.png", {}},
      {"UI/Atlas/Unknown/Icon.png", {"dstAsset: False", "srcAsset: True", "atlas: True", "assetIndex: False"}},
      {"UI/Atlas/broken/s.png", {"dstAsset: False", "srcAsset: False", "atlas: True", "assetIndex: False"}},
  };
  SdfRichText* t = Sdf();
  for (const Case& c : cases) {
    log.Clear();
    t->SetText(std::string("<img name=") + c.path + " size=20 />");
    EXPECT_EQ(t->text(), "<size=20><sprite=\"\" index=-1></size>") << c.path;
    EXPECT_EQ(Errors(), c.errors) << c.path;
    EXPECT_EQ(t->textInfo().spriteCount, 0) << c.path;
  }
  for (const auto& slot : SdfSpriteAssetExtend::s_SpriteAssets)
    EXPECT_FALSE(slot) << "a failed atlas takes no slot: " << (slot ? slot->atlasPath : "");

  // Without the slot's built-in sprite asset.
  std::filesystem::remove(root / "resources" / "Sprite Assets" / "SpriteAsset0.asset");
  log.Clear();
  t->SetText("<img name=UI/Atlas/Common/Icon.png size=20 />");
  EXPECT_EQ(t->text(), "<size=20><sprite=\"\" index=-1></size>");
  EXPECT_EQ(Errors(), (std::vector<std::string>{"dstAsset: True", "srcAsset: False", "atlas: False", "assetIndex: False"}));
}

TEST_F(SdfRichTextTest, EightAtlasesFillThePoolAndAResetEmptiesIt) {
  SdfRichText* t = Sdf();
  std::string markup;
  for (int k = 0; k < 8; ++k) markup += "<img name=ui/atlas/p" + std::to_string(k) + "/s.png size=8 />";
  t->SetText(markup);
  for (int k = 0; k < 8; ++k) {
    ASSERT_TRUE(SdfSpriteAssetExtend::s_SpriteAssets[k]) << k;
    EXPECT_EQ(SdfSpriteAssetExtend::s_SpriteAssets[k]->atlasPath, "ui/atlas/p" + std::to_string(k));
  }
  EXPECT_EQ(t->textInfo().spriteCount, 8);
  EXPECT_EQ(t->textInfo().subMeshes.size(), 8u) << "one sub-mesh per slot";

  log.Clear();
  t->SetText("<img name=ui/atlas/p8/s.png size=8 /><img name=ui/atlas/p3/s.png size=8 />");
  EXPECT_EQ(t->text(), "<size=8><sprite=\"\" index=-1></size><size=8><sprite=\"SpriteAsset3\" index=0></size>");
  EXPECT_EQ(Errors(), std::vector<std::string>{"!!!!!!"});
  std::string expected;
  for (int k = 0; k < 8; ++k)
    expected += std::to_string(k) + "——ui/atlas/p" + std::to_string(k) + "——" + (k == 3 ? "2" : "1") + "\n";
  EXPECT_EQ(SdfSpriteAssetExtend::GetSpriteAssetsInfo(), expected);

  SdfRichText::ResetSpriteAssets();
  EXPECT_EQ(SdfSpriteAssetExtend::GetSpriteAssetsInfo(), "NULL\nNULL\nNULL\nNULL\nNULL\nNULL\nNULL\nNULL\n");
  t->SetText("<img name=ui/atlas/p5/s.png size=8 />");
  EXPECT_EQ(t->text(), "<size=8><sprite=\"SpriteAsset0\" index=0></size>") << "slot 0 taken anew";

  // A slot whose count fell to 0 is given back by the release pass.
  auto& slot = SdfSpriteAssetExtend::s_SpriteAssets[0];
  EXPECT_TRUE(slot->MinusRef());
  sdf::SdfSpriteAsset* dst = slot->dstAsset.get();
  SdfSpriteAssetExtend::ReleaseUnusedAtlas();
  EXPECT_FALSE(SdfSpriteAssetExtend::s_SpriteAssets[0]);
  EXPECT_TRUE(dst->spriteInfoList.empty());
}

TEST_F(SdfRichTextTest, LinksBecomeNumberedLinkTags) {
  SdfRichText* t = Sdf();
  t->SetText("a<href=shop>buy</h>b<href=x y>no</h><href=bag>二<b>x</b></h>");
  EXPECT_EQ(t->text(), "a<link=0>buy</link>b<href=x y>no</h><link=1>二<b>x</b></link>")
      << "an href value holds no white space";
  ASSERT_EQ(t->m_HrefInfoList.size(), 2u);
  EXPECT_EQ(t->m_HrefInfoList[0].m_Id, 0);
  EXPECT_EQ(t->m_HrefInfoList[0].m_HrefInfo, "shop");
  EXPECT_EQ(t->m_HrefInfoList[0].m_HrefName, "buy");
  EXPECT_EQ(t->m_HrefInfoList[1].m_HrefInfo, "bag");
  EXPECT_EQ(t->m_HrefInfoList[1].m_HrefName, "二<b>x</b>");
  const auto& links = t->textInfo().linkInfo;
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].linkID, "0");
  EXPECT_EQ(links[0].linkTextLength, 3);

  // The base label's text is set as it is.
  t->SdfText::set_text("<href=a>b</h>");
  EXPECT_EQ(t->text(), "<href=a>b</h>");
  EXPECT_EQ(t->m_HrefInfoList.size(), 2u);
}

TEST_F(SdfRichTextTest, TheEstimateInsertsLineFeeds) {
  struct Case {
    const char* markup;
    const char* shown;
  } cases[] = {
      {"aaaaaaaaaaa", "aaaaaaaaaa\na"},
      {"一二三四五六七八九十一", "一二三四五六七八九十一"},
      {"一二三四五ab", "一二三四五ab"},
      {"aaaaaaaaa一", "aaaaaaaaa\n一"},
      {"aaaaaaaaa<href=x>一</h>", "aaaaaaaaa<link=0>一</link>"},
      {"aaaa<img name=x/y.png size=5 />aaaaa",
       "aaaa<size=5><sprite=\"\" index=-1></size>aaaa\na"},
      {"<color=red>aaaaaaaaaa</color>b", "<color=red>aaaaaaaaaa</color>\nb"},
      {"aaaaaaaaa\naaaaaaaaaa", "aaaaaaaaa\naaaaaaaaaa"},
      {"<href=x>aaaaaaaaaaa</h>", "<link=0>aaaaaaaaaa\na</link>"},
      {"aaaaaa<href=x>aaaaa</h>", "aaaaaa<link=0>aaaa\na</link>"},
      {"aaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaa\naaaaaaaaaa\na"},
  };
  SdfRichText* t = Sdf(100, 100, 20);
  for (const Case& c : cases) {
    t->SetText(c.markup);
    EXPECT_EQ(t->text(), c.shown) << c.markup;
  }
  EXPECT_EQ(t->fontAssetSize, 20);
  EXPECT_EQ(t->halfFontAssetSize, 10);
  EXPECT_EQ(t->m_RectWidth, 100);

  // Sizes are truncated; an odd size halves downwards; odd font sizes and widths that
  // are not numbers do not break the estimate.
  SdfRichText* odd = Sdf(99.9f, 100, 21.7f);
  odd->SetText("aaaaaaaaaa");
  EXPECT_EQ(odd->fontAssetSize, 21);
  EXPECT_EQ(odd->halfFontAssetSize, 10);
  EXPECT_EQ(odd->m_RectWidth, 99);
  EXPECT_EQ(odd->text(), "aaaaaaaaa\na");
  for (float size : {std::nanf(""), 1.0e30f, -20.0f}) {
    odd->set_fontSize(size);
    odd->SetText("aaaa一");
    EXPECT_FALSE(odd->text().empty()) << size;
  }
}

TEST_F(SdfRichTextTest, OverlappingMarkupStaysInsideTheEarlierPiece) {
  SdfRichText* t = Sdf(400);
  t->SetText("<href=a>x<img name=UI/Atlas/Common/Icon.png size=20 />y</h>z");
  EXPECT_EQ(t->text(), "<link=0>x<img name=UI/Atlas/Common/Icon.png size=20 />y</link>z");
  t->SetText("<img name=UI/Atlas/Common/<href=a>b</h> size=20 />c");
  EXPECT_EQ(t->text(), "<size=20><sprite=\"\" index=-1></size>c") << "the atlas path ends at the last /";
  EXPECT_EQ(t->m_HrefInfoList.size(), 1u);
  EXPECT_TRUE(SdfRichText::ReplaceInfo::infos.empty()) << "the queue is emptied";
}

TEST_F(SdfRichTextTest, TheQueueGivesTheSmallestStartFirst) {
  using R = SdfRichText::ReplaceInfo;
  R::Clear();
  R::AddElement(R(9, 1, u"c"));
  R::AddSpriteElement(2, 1, u"a");
  R::AddHrefElement(2, 1, u"<", u">", u"b");
  R e;
  std::u16string order;
  R::Sort();
  while (R::GetFirst(e)) order += e.isSprite ? e.replaceStr : e.valueStr;
  EXPECT_EQ(order, u"bac") << "among equal starts the last queued first";
  R::AddSpriteElement(5, 1, u"y");
  R::AddSpriteElement(1, 1, u"x");
  order.clear();
  while (R::GetFirst(e)) order += e.replaceStr;
  EXPECT_EQ(order, u"xy") << "unsorted, still the smallest";
  R::Clear();
}

TEST_F(SdfRichTextTest, ClicksRaiseTheLinkUnderThePointer) {
  SdfRichText* t = Sdf();
  std::vector<std::string> got;
  t->m_OnHrefClick.AddListener([&got](std::string s) { got.push_back("[" + s + "]"); });
  t->SetText("a<href=shop>buy</h>b<link=7>c</link><link=0>d</link>");
  // The label's top-left corner is at the screen's centre (400, 300).
  Click(t, 425, 290);  // u of buy
  Click(t, 405, 290);  // a
  Click(t, 300, 290);  // off the label
  Click(t, 455, 290);  // c: a link number the conversion never gave
  Click(t, 465, 290);  // d: a link tag of the text itself, numbered 0
  EXPECT_EQ(got, (std::vector<std::string>{"[shop]", "[]", "[shop]"}));
  EXPECT_EQ(t->m_TextComponent.get(), t);
  EXPECT_EQ(t->m_Canvas.get(), canvasObject->GetComponent<engine::Canvas>());
  EXPECT_FALSE(t->m_Camera) << "an overlay canvas has no camera";

  // Through the event system: a tap on the link.
  got.clear();
  canvasObject->AddComponent<engine::GraphicRaycaster>();
  engine::GameObject* es = engine::GameObject::Create("EventSystem");
  es->AddComponent<engine::EventSystem>();
  es->AddComponent<engine::StandaloneInputModule>();
  Frame();
  engine::Input::FeedTouch(0, engine::TouchPhase::Began, {425, 290});
  Frame();
  engine::Input::FeedTouch(0, engine::TouchPhase::Ended, {425, 290});
  Frame();
  EXPECT_EQ(got, std::vector<std::string>{"[shop]"});
}

TEST_F(SdfRichTextTest, ChatMarkupNeverBreaksTheLabel) {
  SdfRichText* t = Sdf(100, 100, 20);
  std::string many;
  for (int i = 0; i < 2000; ++i) many += "<img name=UI/Atlas/Common/Icon.png size=9999999999 /><href=" + std::to_string(i) + ">";
  const std::string inputs[] = {many,
                                std::string(20000, '<'),
                                "<img name=<img name= size=1 /> size=2 />",
                                "<href=a><href=b>x</h></h>",
                                "<img name=UI/Atlas/Common/\xed\xa0\x80.png size=\xd9\xa4 />",
                                std::string("a\0b", 3),
                                "<href=\xe3\x80\x80>x</h><href=\xc2\x85>y</h>"};
  for (const std::string& in : inputs) {
    t->SetText(in);
    engine::CanvasUpdateRegistry::PerformUpdate();
    Click(t, 405, 290);
    EXPECT_EQ(core::ToUtf8(core::ToUtf16(t->text())), t->text()) << "valid text";
  }
  EXPECT_FALSE(log.Contains(engine::LogType::Exception, ""));
  EXPECT_EQ(SdfSpriteAssetExtend::s_SpriteAssets[0]->refCount, 2001);
}

}  // namespace
}  // namespace uitest
