// The emoji service, the index and the sheets out of bundles, the emoji image in both
// modes, and the emoji panel's grid and clicks.

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/AssetTypes.h"
#include "tests/ui/emoji_fixture.h"
#include "ui/EmojiImage.h"
#include "ui/EmojiPanel.h"

using namespace engine;
using ui::EmojiAsset;
using ui::EmojiImage;
using ui::EmojiImageType;
using ui::EmojiPanel;
using ui::EmojiUtils;

namespace uitest {
namespace {

TEST_F(EmojiTest, GlobalNumbersFindTheirRangeAtBothEnds) {
  EmojiUtils::Init();
  EXPECT_FALSE(log.Contains(EmojiUtils::kInitError));
  struct Case {
    int number;
    const char* sheet;  // null: none
    int local;          // -1: no entry
  } cases[] = {
      {0, "a", 0},       {19, "a", 19},      {20, nullptr, -1}, {99, nullptr, -1}, {100, "b", 0},
      {101, "b", 1},     {102, nullptr, -1}, {50, nullptr, -1}, {-1, nullptr, -1},  {INT_MAX, nullptr, -1},
      {201, "short", 1}, {205, "short", -1},  // the sheet's list holds 2 of its 10
      {300, nullptr, -1},                     // the fourth range lies past emojiAssetCount
  };
  for (const Case& c : cases) {
    auto [sheet, info] = EmojiUtils::GetEmojiAsset(c.number);
    if (!c.sheet) {
      EXPECT_EQ(sheet, nullptr) << c.number;
      EXPECT_EQ(info, nullptr) << c.number;
      continue;
    }
    ASSERT_NE(sheet, nullptr) << c.number;
    EXPECT_EQ(sheet->assetName, c.sheet);
    if (c.local < 0) {
      EXPECT_EQ(info, nullptr) << c.number;
    } else {
      ASSERT_NE(info, nullptr) << c.number;
      EXPECT_EQ(info.get(), sheet->GetLocalEmojiInfo(c.local).get()) << c.number;
      EXPECT_EQ(info->emojiIndex, c.number);
    }
  }
  EXPECT_EQ(EmojiUtils::s_LoadEmojiAssetDic->size(), 3u) << "a, b and short, each loaded once";
  EXPECT_EQ(loader->RefCount("emoji_a.ab"), 1);
}

TEST_F(EmojiTest, EachLoadMakesAMaterialOfTheEmojiShader) {
  EmojiUtils::Init();
  EmojiAsset* first = EmojiUtils::LoadEmojiAsset("a");
  ASSERT_NE(first, nullptr);
  Material* m1 = first->emojiMat.get();
  ASSERT_NE(m1, nullptr);
  EXPECT_EQ(m1->shaderName, "UI/Emoji");
  EXPECT_EQ(m1->GetFloat(EmojiUtils::kFramePerSecondProperty), 8.0f);
  ASSERT_NE(m1->mainTexture(), nullptr);
  EXPECT_EQ(m1->mainTexture(), first->emojiTexture.get());
  EXPECT_EQ(first->emojiTexture->name(), "a");
  EmojiAsset* again = EmojiUtils::LoadEmojiAsset("a");
  EXPECT_EQ(again, first) << "the loader's object cache gives the same sheet";
  EXPECT_NE(again->emojiMat.get(), m1) << "with a new material";

  EXPECT_EQ(EmojiUtils::LoadEmojiAsset("nope"), nullptr);
  EXPECT_EQ(log.Count("LoadEmojiAsset nope Error!!!"), 1);
  EXPECT_EQ(EmojiUtils::GetEmojiAsset("nope"), nullptr);
  EXPECT_EQ(EmojiUtils::GetEmojiAsset("nope"), nullptr);
  EXPECT_EQ(log.Count("LoadEmojiAsset nope Error!!!"), 2) << "a missing sheet is loaded once, then remembered";
  EXPECT_EQ(EmojiUtils::LoadEmojiAsset("emoji_profiler"), nullptr) << "an asset of another kind";
  EXPECT_EQ(log.Count("LoadEmojiAsset emoji_profiler Error!!!"), 1);
}

TEST_F(EmojiTest, TheFrameRateReachesEveryCachedSheet) {
  EmojiUtils::Init();
  EmojiAsset* a = EmojiUtils::GetEmojiAsset("a");
  EmojiAsset* b = EmojiUtils::GetEmojiAsset("b");
  EmojiUtils::SetEmojiFramePerSecond(12);
  EXPECT_EQ(EmojiUtils::s_FramePerSecond, 12);
  EXPECT_EQ(a->emojiMat->GetFloat("_FramePerSecond"), 12.0f);
  EXPECT_EQ(b->emojiMat->GetFloat("_FramePerSecond"), 12.0f);
  EXPECT_EQ(EmojiUtils::LoadEmojiAsset("c")->emojiMat->GetFloat("_FramePerSecond"), 12.0f) << "and later loads";
}

TEST_F(EmojiTest, InitWithoutTheAssetsLogsTheError) {
  Object::DestroyImmediate(loader);
  EmojiUtils::Init();
  EXPECT_EQ(log.Messages(LogType::Error),
            (std::vector<std::string>{"Null", "Null", EmojiUtils::kInitError}));
  EXPECT_TRUE(EmojiUtils::s_LoadEmojiAssetDic.has_value());
  auto [sheet, info] = EmojiUtils::GetEmojiAsset(1);
  EXPECT_EQ(sheet, nullptr);
}

TEST_F(EmojiTest, ReleaseGivesEverythingBackAndInitBringsItAgain) {
  EmojiUtils::Init();
  ASSERT_NE(EmojiUtils::GetEmojiAsset("a"), nullptr);
  EXPECT_GT(loader->RefCount("emoji.ab"), 0);
  EmojiUtils::Release();
  EXPECT_FALSE(EmojiUtils::s_LoadEmojiAssetDic.has_value());
  EXPECT_FALSE(EmojiUtils::s_EmojiShader);
  EXPECT_FALSE(EmojiUtils::s_EmojiProfiler);
  EXPECT_EQ(loader->RefCount("emoji.ab"), 0);
  EXPECT_EQ(loader->RefCount("emoji_a.ab"), 0);
  EXPECT_EQ(EmojiUtils::GetEmojiAsset("a"), nullptr) << "no lookup until Init";
  EmojiUtils::Init();
  auto [sheet, info] = EmojiUtils::GetEmojiAsset(101);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->assetName, "b");
  EXPECT_FALSE(log.Contains(EmojiUtils::kInitError));
}

TEST_F(EmojiTest, ASheetUnloadedByALoaderResetLoadsAgain) {
  EmojiUtils::Init();
  ASSERT_NE(EmojiUtils::GetEmojiAsset("a"), nullptr);
  EXPECT_EQ(EmojiUtils::GetEmojiAsset("nope"), nullptr);
  loader->Reset();  // the host's soft restart
  loader->Init();
  EmojiUtils::Init();
  EXPECT_FALSE(log.Contains(EmojiUtils::kInitError));
  EmojiAsset* again = EmojiUtils::GetEmojiAsset("a");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(loader->RefCount("emoji_a.ab"), 1);
  EXPECT_EQ(EmojiUtils::GetEmojiAsset("nope"), nullptr);
  EXPECT_EQ(log.Count("LoadEmojiAsset nope Error!!!"), 1) << "a failed sheet stays missing";
}

TEST_F(EmojiTest, FramePairs) {
  EmojiUtils::Init();
  EmojiAsset* a = EmojiUtils::GetEmojiAsset("a");
  EXPECT_EQ(a->GetLocalEmojiInfo(3)->frameCount, 4);
  EXPECT_NEAR(a->GetLocalEmojiInfo(3)->FrameSpan(), 0.4f, 1e-6) << "4 frames, the first 0.1 wide";
  EXPECT_EQ(a->GetLocalEmojiInfo(0)->FrameSpan(), 1.0f);
  EXPECT_EQ(a->GetLocalEmojiInfo(3)->emojiType, ui::EmojiType::e_MultiDynamitic);
  EXPECT_EQ(a->GetLocalEmojiInfo(-1), nullptr);
  EXPECT_EQ(a->GetLocalEmojiInfo(20), nullptr);
}

class EmojiImageTest : public EmojiTest {
 protected:
  RectTransform* Parent(float w, float h) {
    GameObject* go = GameObject::Create("parent", true);
    go->transform()->SetParent(canvasObject->transform(), false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->sizeDelta = {w, h};
    rt->pivot = {0.5f, 0.5f};
    return rt;
  }
  EmojiImage* Image() { return GameObject::Create("emoji", true)->AddComponent<EmojiImage>(); }
};

TEST_F(EmojiImageTest, InitCoversTheParent) {
  EmojiUtils::Init();
  RectTransform* parent = Parent(300, 100);
  parent->pivot = {0, 1};
  EmojiImage* image = Image();
  image->transform()->set_localScale({3, 3, 3});
  image->Init(parent, EmojiUtils::GetEmojiAsset("a"), EmojiImageType::eNormal);
  EXPECT_EQ(image->gameObject()->parent(), parent->gameObject());
  RectTransform* rt = image->rectTransform();
  EXPECT_EQ(rt->pivot, glm::vec2(0, 1));
  EXPECT_EQ(rt->anchorMin, glm::vec2(0, 0));
  EXPECT_EQ(rt->anchorMax, glm::vec2(1, 1));
  EXPECT_EQ(rt->rectSize(), glm::vec2(300, 100));
  EXPECT_EQ(rt->localScale(), glm::vec3(1));
  EXPECT_EQ(image->emojiMaterial.get(), EmojiUtils::GetEmojiAsset("a")->emojiMat.get());
  EXPECT_EQ(image->canvasRenderer()->GetMaterial(0), image->emojiMaterial.get());

  EmojiImage* orphan = Image();
  orphan->Init(nullptr, EmojiUtils::GetEmojiAsset("a"), EmojiImageType::eNormal);
  orphan->Init(parent, nullptr, EmojiImageType::eNormal);
  EXPECT_EQ(log.Count(EmojiImage::kInitError), 2);
  EXPECT_EQ(orphan->gameObject()->parent(), nullptr);
}

TEST_F(EmojiImageTest, OneEmojiOverItsOwnRectangle) {
  EmojiUtils::Init();
  RectTransform* parent = Parent(64, 32);
  EmojiImage* image = Image();
  image->Init(parent, EmojiUtils::GetEmojiAsset("b"), EmojiImageType::eNormal);
  image->SetEmojiIndex(3);
  EXPECT_EQ(image->imageType, EmojiImageType::ePanel);
  EXPECT_EQ(image->emojiAsset->assetName, "a");
  Frame();
  const auto& v = image->canvasRenderer()->vertices();
  ASSERT_EQ(v.size(), 4u);
  // The rectangle is (-32, -16, 64, 32): corners at (x, -y), (x + w, -y), ...
  EXPECT_EQ(Vector2(v[0].position), Vector2(-32, 16));
  EXPECT_EQ(Vector2(v[2].position), Vector2(32, -16));
  EXPECT_EQ(v[0].position.z, 1.0f);
  EXPECT_FLOAT_EQ(v[1].uv1.x, 4.0f);
  EXPECT_NEAR(v[1].uv1.y, 0.4f, 1e-6);

  image->SetEmojiIndex(50);
  EXPECT_EQ(log.Count(EmojiImage::kSetEmojiIndexError), 1);
  EXPECT_EQ(image->emojiAsset.get(), nullptr);
  Frame();
  EXPECT_EQ(image->canvasRenderer()->vertices().size(), 4u) << "the last emoji stays";
}

class EmojiPanelTest : public EmojiTest {
 protected:
  void SetUp() override {
    EmojiTest::SetUp();
    EmojiUtils::Init();
    GameObject* go = GameObject::Create("panel", true);
    go->transform()->SetParent(canvasObject->transform(), false);
    static_cast<RectTransform*>(go->transform())->sizeDelta = {500, 500};
    panel = go->AddComponent<EmojiPanel>();
    panel->SetLayoutParams(5, 5, 20, 20, 20, 20, 80, 80);
    panel->SetClickCallback([this](int n) { clicks.push_back(n); });
  }
  // A click at the centre of a cell of the 5 × 5 division (the panel's centre is the
  // screen's centre).
  void ClickCell(int col, int row) {
    PointerEventData e;
    e.position = {400 - 250 + 100 * col + 50.0f, 300 + 250 - 100 * row - 50.0f};
    panel->OnPointerClick(e);
  }
  EmojiImage* ImageOf(const std::string& sheet) {
    for (auto& [asset, image] : panel->emojiImages)
      if (asset->assetName == sheet) return image.get();
    return nullptr;
  }
  EmojiPanel* panel = nullptr;
  std::vector<int> clicks;
};

TEST_F(EmojiPanelTest, GroupsFillTheGridRowByRow) {
  panel->AddEmojiGroup("a", 0, 7);
  panel->AddEmojiGroup("c", 0, 3);
  panel->UpdatePanel();
  auto a = panel->emojiGroups.Find("a"), c = panel->emojiGroups.Find("c");
  EXPECT_EQ(a->startGridIndex, 0);
  EXPECT_EQ(a->endGridIndex, 7);
  EXPECT_EQ(c->startGridIndex, 7);
  EXPECT_EQ(c->endGridIndex, 10);
  ASSERT_EQ(c->emojiVerts.size(), 12u);
  // Column 2 of row 1: x = -250 + 20 + 2 × 100, y = 250 - 20 - 1 × 100.
  EXPECT_EQ(Vector2(c->emojiVerts[0].position), Vector2(-30, 130));
  EXPECT_EQ(Vector2(c->emojiVerts[2].position), Vector2(50, 50));
  EXPECT_EQ(Vector2(a->emojiVerts[4 * 6].position), Vector2(-130, 130)) << "a's seventh emoji opens row 1";
  Frame();
  EXPECT_TRUE(panel->canvasRenderer()->vertices().empty()) << "the panel draws nothing itself";
  ASSERT_NE(ImageOf("a"), nullptr);
  EXPECT_EQ(ImageOf("a")->gameObject()->parent(), panel->gameObject());
  EXPECT_EQ(ImageOf("a")->canvasRenderer()->vertexCount(), 28);
  EXPECT_EQ(ImageOf("c")->canvasRenderer()->vertexCount(), 12);
  EXPECT_EQ(ImageOf("c")->imageType, EmojiImageType::ePanel);
}

TEST_F(EmojiPanelTest, ClicksGiveTheGlobalNumberOrMinusOne) {
  panel->AddEmojiGroup("a", 4, 7);
  panel->AddEmojiGroup("c", 0, 3);
  panel->UpdatePanel();
  EXPECT_NEAR(panel->emojiGroups.Find("a")->emojiVerts[0].uv0.x, 0.2f, 1e-6) << "local entry 4 in the first cell";
  ClickCell(0, 0);  // cell 0: a's startIndex 4
  ClickCell(1, 1);  // cell 6: the seventh of a
  ClickCell(2, 1);  // cell 7: the first of c (startIndex 400)
  ClickCell(2, 2);  // cell 12: no group
  ClickCell(4, 4);
  EXPECT_EQ(clicks, (std::vector<int>{4, 10, 400, -1, -1}));
}

TEST_F(EmojiPanelTest, AGroupAddedAfterARemovalTakesItsPlace) {
  panel->AddEmojiGroup("a", 0, 2);
  panel->AddEmojiGroup("c", 0, 2);
  panel->RemoveEmojiGroup("a");
  panel->AddEmojiGroup("b", 0, 2);
  panel->UpdatePanel();
  auto order = panel->emojiGroups.Ordered();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].first, "b");
  EXPECT_EQ(order[1].first, "c");
  EXPECT_EQ(panel->emojiGroups.Find("c")->startGridIndex, 2);
  panel->AddEmojiGroup("c", 1, 1);
  EXPECT_EQ(panel->emojiGroups.Find("c")->startIndex, 1) << "an existing group gets the new range";
}

TEST_F(EmojiPanelTest, AGroupPastItsSheetStopsTheLayout) {
  panel->AddEmojiGroup("a", 0, 2);
  panel->AddEmojiGroup("short", 1, 5);  // its list holds 2
  panel->AddEmojiGroup("c", 0, 1);
  EXPECT_THROW(panel->UpdatePanel(), std::out_of_range);
  EXPECT_EQ(panel->emojiGroups.Find("a")->emojiVerts.size(), 8u);
  EXPECT_TRUE(panel->emojiGroups.Find("c")->emojiVerts.empty());
  panel->AddEmojiGroup("short", 0, 2);
  panel->AddEmojiGroup("missing", 0, 1);
  EXPECT_TRUE(log.Contains("LoadEmojiAsset missing Error!!!"));
  EXPECT_THROW(panel->UpdatePanel(), std::out_of_range) << "a group without its sheet";
}

TEST_F(EmojiPanelTest, ADegenerateGridReportsNoEmoji) {
  panel->AddEmojiGroup("a", 0, 3);
  panel->SetLayoutParams(0, 0, 0, 0, 0, 0, 10, 10);
  panel->UpdatePanel();
  ClickCell(0, 0);
  EXPECT_EQ(clicks, (std::vector<int>{-1}));
}

TEST_F(EmojiTest, BadDataAssetsAreRefusedOrReadWithDefaults) {
  std::string error;
  EXPECT_EQ(DataAssetRegistry::Make("[1]", error), nullptr);
  EXPECT_EQ(error, "not a JSON object");
  EXPECT_EQ(DataAssetRegistry::Make(R"({"type": "Nope"})", error), nullptr);
  EXPECT_EQ(error, "unknown data type 'Nope'");
  EXPECT_EQ(DataAssetRegistry::Make(R"({"type": "EmojiAsset", "fields": 3})", error), nullptr);
  auto* odd = dynamic_cast<EmojiAsset*>(DataAssetRegistry::Make(
      R"({"type": "EmojiAsset", "fields": {"startIndex": 1e30, "emojiCount": "x", "emojiInfoList": [7, {"uv": [[1]], "size": [2, 3], "frameCount": 2.5}]}})",
      error));
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->startIndex, 0);
  EXPECT_EQ(odd->emojiCount, 0);
  ASSERT_EQ(odd->emojiInfoList.size(), 2u);
  EXPECT_EQ(odd->emojiInfoList[0]->frameCount, 1);
  EXPECT_EQ(odd->emojiInfoList[1]->uv[0], Vector2::zero);
  EXPECT_EQ(odd->emojiInfoList[1]->size, Vector2(2, 3));
  EXPECT_EQ(odd->emojiInfoList[1]->frameCount, 1);
  EXPECT_EQ(odd->GetEmojiInfo(0), nullptr) << "a count of 0 finds nothing";
}

}  // namespace
}  // namespace uitest
