// Fuzzes the rich-text label with markup from other players: the conversion of images,
// links, no-break spaces and emojis (known, unknown, overflowing; sheets whose lists are
// short or whose sizes do not divide), the mesh with its emoji filter, the link boxes
// and clicks; and the SDF label with the same markup: its conversion into the
// renderer's tags (atlases in the pool, missing, or past a full pool), the line-feed
// estimate, the renderer's layout and link clicks. The first byte picks the switches,
// the rest is the markup.
// A run fails on a crash, a sanitizer report, an exception out of the label, a finder
// that disagrees with PCRE2 on the same pattern, or a conversion that breaks its rules.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Utf.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "platform/engine/ui/UIWidgets.h"
#include "tests/fixtures/MarkupReference.h"
#include "ui/EmojiAsset.h"
#include "ui/EmojiProfiler.h"
#include "ui/EmojiUtils.h"
#include "ui/RichText.h"
#include "ui/SdfRichText.h"
#include "ui/SdfSpriteAssetExtend.h"

namespace {

using ui::RichText;

void Check(bool ok) {
  if (!ok) std::abort();
}

struct World {
  RichText* label = nullptr;
  ui::SdfRichText* sdfLabel = nullptr;
  std::unique_ptr<engine::LogCapture> log;
  std::unique_ptr<testfx::MarkupReference> images, links, emojis, sdfLinks, tags;
  // The pool's slots as set up: seven atlases, the eighth slot free or taken.
  std::array<std::shared_ptr<ui::SdfSpriteAssetContainer>, ui::SdfSpriteAssetExtend::s_MaxAtlasCount> slots;
};

// Never freed: it outlives the engine's own statics at exit.
World& world() {
  static World* w = new World();
  return *w;
}

// A sheet of `listed` entries (of `count`), sizes cycling through ordinary, wide and
// degenerate ones.
ui::EmojiAsset* Sheet(const std::string& name, int start, int count, int listed) {
  ui::EmojiAsset* a = ui::EmojiAsset::Create();
  a->assetName = name;
  a->startIndex = start;
  a->emojiCount = count;
  const engine::Vector2 sizes[] = {{32, 32}, {100, 10}, {5, 0}, {0, 0}, {24, 48}};
  for (int i = 0; i < listed; ++i) {
    auto info = std::make_shared<ui::EmojiInfo>();
    info->emojiIndex = start + i;
    info->size = sizes[i % 5];
    info->frameCount = i % 3 == 0 ? 4 : 1;
    info->uv = {engine::Vector2(0.1f * i, 1), engine::Vector2(0.1f * i + 0.1f, 1),
                engine::Vector2(0.1f * i + 0.1f, 0), engine::Vector2(0.1f * i, 0)};
    a->emojiInfoList.push_back(std::move(info));
  }
  return a;
}

bool Setup() {
  engine::Engine::Reset();
  engine::Screen::SetResolution(800, 600);
  World& w = world();
  w.log = std::make_unique<engine::LogCapture>();
  engine::GameObject* canvas = engine::GameObject::Create("canvas", true);
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* go = engine::GameObject::Create("label", true);
  go->transform()->SetParent(canvas->transform(), false);
  auto* rt = static_cast<engine::RectTransform*>(go->transform());
  rt->sizeDelta = {300, 200};
  rt->pivot = {0, 1};
  w.label = go->AddComponent<RichText>();
  w.label->set_realFontSize(24);
  w.label->set_fontSizeType(ui::FontSizeType::FontSize_48);

  ui::EmojiProfiler* index = ui::EmojiProfiler::Create();
  index->emojiAssetCount = 2;
  index->allEmojiAssetInfos.push_back(std::make_shared<ui::EmojiAssetInfo>(ui::EmojiAssetInfo{0, 8, "a"}));
  index->allEmojiAssetInfos.push_back(std::make_shared<ui::EmojiAssetInfo>(ui::EmojiAssetInfo{100, 3, "b"}));
  ui::EmojiUtils::s_EmojiProfiler = index;
  ui::EmojiUtils::s_LoadEmojiAssetDic.emplace();
  ui::EmojiUtils::s_LoadEmojiAssetDic->insert_or_assign("a", Sheet("a", 0, 8, 6));
  ui::EmojiUtils::s_LoadEmojiAssetDic->insert_or_assign("b", Sheet("b", 100, 3, 3));

  // The SDF label and a pool of atlases "ui/atlas/a0" ... "a7" with sprites "s0" ... "s3"
  // (no built-in assets or bundles: the renderer draws no sprite, the pool is what the
  // conversion reads).
  engine::GameObject* sdfObject = engine::GameObject::Create("sdf", true);
  sdfObject->transform()->SetParent(canvas->transform(), false);
  auto* srt = static_cast<engine::RectTransform*>(sdfObject->transform());
  srt->sizeDelta = {300, 200};
  srt->pivot = {0, 1};
  w.sdfLabel = sdfObject->AddComponent<ui::SdfRichText>();
  w.sdfLabel->set_fontSize(24);
  for (int k = 0; k < ui::SdfSpriteAssetExtend::s_MaxAtlasCount; ++k) {
    auto slot = std::make_shared<ui::SdfSpriteAssetContainer>();
    slot->atlasPath = "ui/atlas/a" + std::to_string(k);
    slot->assetIndex = k;
    for (int i = 0; i < 4; ++i) slot->indexDic.emplace("s" + std::to_string(i), i);
    w.slots[static_cast<size_t>(k)] = std::move(slot);
  }

  w.images = std::make_unique<testfx::MarkupReference>(ui::markup::kImagePattern);
  w.links = std::make_unique<testfx::MarkupReference>(ui::markup::kHrefPattern);
  w.emojis = std::make_unique<testfx::MarkupReference>(ui::markup::kEmojiPattern);
  w.sdfLinks = std::make_unique<testfx::MarkupReference>("<href=([^>\\n\\t\\x0B\\f\\r\\x{85}\\p{Z}]+)>(.*?)(</h>)");
  w.tags = std::make_unique<testfx::MarkupReference>(ui::markup::kAnyTagPattern, PCRE2_UCP);
  return true;
}

void CheckFinders(std::u16string_view text) {
  // PCRE2 backtracks; long inputs are left to the finders alone.
  if (text.size() > 4096) return;
  World& w = world();
  std::vector<ui::markup::Match> want, got;
  if (w.images->FindAll(text, want)) {
    ui::markup::FindImages(text, got);
    Check(testfx::SameMatches(want, got));
  }
  if (w.links->FindAll(text, want)) {
    ui::markup::FindLinks(text, got);
    Check(testfx::SameMatches(want, got));
  }
  if (w.emojis->FindAll(text, want)) {
    ui::markup::FindEmojis(text, got);
    Check(testfx::SameMatches(want, got));
  }
  if (w.sdfLinks->FindAll(text, want)) {
    ui::markup::FindSdfLinks(text, got);
    Check(testfx::SameMatches(want, got));
  }
  if (w.tags->FindAll(text, want)) {
    ui::markup::FindAnyTags(text, got);
    Check(testfx::SameMatches(want, got));
  }
}

// The SDF label's conversion: valid text, every link numbered in order, a line feed
// only where the estimate puts one, and clicks on every link character.
void CheckSdf(const std::string& markup, std::uint8_t flags) {
  World& w = world();
  ui::SdfRichText& t = *w.sdfLabel;
  // Seven atlases in use; the eighth slot free (a new atlas: its assets are missing) or
  // taken (a new atlas: the pool is full).
  for (size_t k = 0; k < w.slots.size(); ++k) {
    const bool taken = k + 1 < w.slots.size() || (flags & 128) != 0;
    ui::SdfSpriteAssetExtend::s_SpriteAssets[k] = taken ? w.slots[k] : nullptr;
    w.slots[k]->refCount = 1;
  }
  auto* rt = t.rectTransform();
  rt->sizeDelta = {(flags & 16) ? 40.0f : 300.0f, (flags & 32) ? 30.0f : 200.0f};
  t.set_fontSize((flags & 64) ? 7.5f : 24.0f);
  t.SetText(markup);
  const std::string& shown = t.text();
  Check(core::ToUtf8(core::ToUtf16(shown)) == shown);
  Check(ui::SdfRichText::ReplaceInfo::infos.empty());
  for (size_t i = 0; i < t.m_HrefInfoList.size(); ++i) Check(t.m_HrefInfoList[i].m_Id == static_cast<int>(i));
  // The conversion adds tags and line feeds, never removes a character other than markup.
  const std::u16string in = core::ToUtf16(markup), out = core::ToUtf16(shown);
  Check(out.size() <= in.size() * 4 + 64);
  engine::CanvasUpdateRegistry::PerformUpdate();
  const sdf::SdfTextInfo& info = t.textInfo();
  for (const sdf::SdfLinkInfo& link : info.linkInfo) {
    for (int k = 0; k < link.linkTextLength; ++k) {
      const size_t at = static_cast<size_t>(link.linkTextfirstCharacterIndex + k);
      Check(at < info.characterInfo.size());
      const sdf::SdfCharacterInfo& c = info.characterInfo[at];
      Check(std::isfinite(c.bottomLeft.x) && std::isfinite(c.topRight.y));
      engine::PointerEventData e;
      e.position = (c.bottomLeft + c.topRight) / 2.0f + engine::Vector2(400, 300);
      t.OnPointerClick(e);
    }
  }
  engine::PointerEventData e;
  e.position = {410, 290};
  t.OnPointerClick(e);
}

void CheckConversion(RichText& t) {
  const std::u16string shown = core::ToUtf16(t.text());
  Check(t.text() == t.m_OutputText);
  Check(core::ToUtf8(shown) == t.text());  // valid UTF-8, no pair split
  const long long length = static_cast<long long>(shown.size());
  long long last = 0;
  if (t.emojiReplaceInfoList) {
    for (const auto& e : *t.emojiReplaceInfoList) {
      Check(e && e->emojiAsset && e->emojiInfo);
      Check(e->replaceStartIndex >= last && e->replaceLength > 0);
      last = static_cast<long long>(e->replaceStartIndex) + e->replaceLength;
      Check(last <= length);
      Check(shown.compare(static_cast<size_t>(e->replaceStartIndex), 6, u"<quad ") == 0);
    }
  }
  for (const auto& link : t.m_HrefInfos) {
    Check(link.startIndex >= 0 && link.startIndex % 4 == 0);
    Check(link.endIndex >= link.startIndex - 1 && (link.endIndex + 1) % 4 == 0);
    Check((link.endIndex + 1) / 4 <= length);
  }
  for (int v : t.m_ImagesVertexIndex) {
    if (v < 0) continue;
    Check(v % 4 == 3 && v / 4 < length && shown[static_cast<size_t>(v / 4)] == u'\u3000');
  }
  // Every image reserves 1 to 64 spaces.
  Check(shown.size() <= t.m_LastText.value_or("").size() * 26 + 64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Setup();
  static_cast<void>(ready);
  if (size == 0) return 0;
  World& w = world();
  const std::uint8_t flags = data[0];
  const std::string markup(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const char* formats[] = {"#{0}", "{1}", "<emoji={0}/>", "{0} {0}"};
  RichText::S_ReplaceSpaceWithNoBreakingSpace = (flags & 1) != 0;
  RichText::s_IsEmojiOn = (flags & 2) != 0;
  RichText::emojiFormatStr = formats[(flags >> 2) & 3];
  auto* rt = w.label->rectTransform();
  rt->sizeDelta = {(flags & 16) ? 40.0f : 300.0f, (flags & 32) ? 30.0f : 200.0f};
  w.label->m_ReverseTriangle = (flags & 64) != 0;

  CheckFinders(core::ToUtf16(markup));
  try {
    w.label->SetText(markup);
    CheckConversion(*w.label);
    engine::CanvasUpdateRegistry::PerformUpdate();
    for (const auto& link : w.label->m_HrefInfos)
      for (const engine::Rect& box : link.boxes) {
        Check(std::isfinite(box.x) && std::isfinite(box.y) && box.width >= 0 && box.height >= 0);
        engine::PointerEventData e;
        e.position = box.center() + engine::Vector2(400, 300);
        w.label->OnPointerClick(e);
      }
    engine::PointerEventData e;
    e.position = {410, 290};
    w.label->OnPointerClick(e);
    CheckSdf(markup, flags);
  } catch (...) {
    std::abort();  // nothing may leave the label
  }
  Check(!w.log->Contains(engine::LogType::Exception, "RichText"));
  w.log->Clear();
  return 0;
}
