// A 200-character chat line with 3 inline images, 2 links and 4 emojis set on the
// rich-text label, from the markup to the mesh ready (conversion, pooled images and their
// sprites from the sprite manager, the emoji placement, the label's mesh with its emoji
// filter, the link boxes, the emoji image's quads), against the extended text label
// given the same visible text. Each iteration sets a text that differs from the last
// one, so nothing is skipped as unchanged.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/Utf.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "platform/engine/ui/UIWidgets.h"
#include "resources/Z5AssetBundleLoader.h"
#include "resources/Z5SpriteManager.h"
#include "tools/Pack.h"
#include "ui/EmojiAsset.h"
#include "ui/EmojiProfiler.h"
#include "ui/EmojiUtils.h"
#include "ui/RichText.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The chat line: markup and the text a plain label shows for it (an image and an emoji
// as one ideographic space each). `variant` changes the last character.
struct ChatLine {
  std::string markup, visible;
};

ChatLine Line(int variant) {
  struct Piece {
    const char* markup;
    const char* visible;
  };
  const Piece pieces[] = {
      {"<color=#ffcc00>Mia</color>: ", "Mia: "},
      {"anyone up for the raid tonight? ", "anyone up for the raid tonight? "},
      {"<img name=ui/atlas/icons/sword.png size=0 />", "\u3000"},
      {" bring potions ", " bring potions "},
      {"<emoji=1/>", "\u3000"},
      {"<emoji=3/>", "\u3000"},
      {" meet at ", " meet at "},
      {"<href=map:12,40>the old bridge</h>", "the old bridge"},
      {" near the tower ", " near the tower "},
      {"<img name=ui/atlas/icons/shield.png size=0 />", "\u3000"},
      {" 我们八点出发，别迟到。 ", " 我们八点出发，别迟到。 "},
      {"<emoji=2/>", "\u3000"},
      {" gear list: ", " gear list: "},
      {"<href=item:777>[Dragon Scale Shield]</h>", "[Dragon Scale Shield]"},
      {" and ", " and "},
      {"<img name=ui/atlas/icons/sword.png size=0 />", "\u3000"},
      {" see you there ", " see you there "},
      {"<emoji=0/>", "\u3000"},
  };
  ChatLine line;
  for (const Piece& p : pieces) {
    line.markup += p.markup;
    line.visible += p.visible;
  }
  // Pad the visible text to 200 UTF-16 units with the same characters on both sides.
  std::string pad;
  while (core::Utf16Length(line.visible) + core::Utf16Length(pad) < 199) pad += "!";
  const std::string last(1, static_cast<char>('a' + variant));
  line.markup += pad + last;
  line.visible += pad + last;
  return line;
}

struct Fixture {
  fs::path root;
  engine::GameObject* canvas = nullptr;
  ui::RichText* rich = nullptr;
  ui::TextExtend* plain = nullptr;
  engine::Font* font = nullptr;

  Fixture() {
    engine::Engine::Reset();
    engine::Screen::SetResolution(1920, 1080);
    ui::EmojiProfiler::RegisterDataType();
    ui::EmojiAsset::RegisterDataType();
    font = engine::Font::LoadFromFile(kFontFile);

    // An atlas bundle for the inline images, and the emoji sheet.
    root = fs::temp_directory_path() / ("z5bench_rich_" + std::to_string(::getpid()));
    fs::remove_all(root);
    Write("src/ui/atlas/icons.png", R"({"width": 64, "height": 32})");
    Write("src/ui/atlas/icons/sword.sprite", R"({"texture": "Assets/Res/ui/atlas/icons.png", "rect": [0, 0, 32, 32]})");
    Write("src/ui/atlas/icons/shield.sprite",
          R"({"texture": "Assets/Res/ui/atlas/icons.png", "rect": [32, 0, 32, 32]})");
    Write("src/ui/emoji/emoji.shader", R"({"name": "UI/Emoji"})");
    Write("src/ui/emoji/emoji_profiler.asset", R"({"type": "EmojiProfiler", "fields": {"emojiAssetCount": 1,
      "allEmojiAssetInfos": [{"indexStart": 0, "emojiCount": 4, "assetName": "chat"}]}})");
    std::string infos;
    for (int i = 0; i < 4; ++i)
      infos += std::string(i ? ", " : "") + "{\"emojiIndex\": " + std::to_string(i) + ", \"uv\": [[" +
               std::to_string(0.1 * i) + ", 1], [" + std::to_string(0.1 * i + 0.1) + ", 1], [" +
               std::to_string(0.1 * i + 0.1) + ", 0], [" + std::to_string(0.1 * i) +
               ", 0]], \"size\": [32, 32], \"frameCount\": " + (i == 3 ? "4" : "1") + "}";
    Write("src/ui/emoji/chat.asset", R"({"type": "EmojiAsset", "fields": {"assetName": "chat", "startIndex": 0,
      "emojiCount": 4, "emojiTexture": "Assets/Res/ui/emoji/chat.png", "emojiInfoList": [)" + infos + "]}}");
    Write("src/ui/emoji/chat.png", R"({"width": 64, "height": 16})");
    Write("src/shaders/default.shader", R"({"name": "UI/Default"})");
    tools::pack::Pack((root / "src").string(), tools::pack::ParseBuildList(R"({"bundles": [
      {"name": "allshader.ab", "assets": ["shaders/"]},
      {"name": "ui_atlas_icons.ab", "assets": ["ui/atlas/"]},
      {"name": "ui_emoji.ab", "assets": ["ui/emoji/"]}]})"),
                      (root / "StreamingAssets/AssetBundles").string(), {(root / "resources/ablist.txt").string()});
    engine::Paths::SetStreamingAssets((root / "StreamingAssets").string());
    engine::Paths::SetPersistentData((root / "data").string());
    engine::Paths::SetBuiltinResources((root / "resources").string());
    engine::GameObject* host = engine::GameObject::Create("host");
    host->AddComponent<resources::Z5AssetBundleLoader>()->Init();
    host->AddComponent<resources::Z5SpriteManager>();
    engine::Engine::Step(1.0f / 60.0f);  // the sprite manager's first frame
    ui::RichText::s_IsEmojiOn = true;
    ui::EmojiUtils::Init();

    canvas = engine::GameObject::Create("canvas", true);
    canvas->AddComponent<engine::Canvas>();
    rich = Label<ui::RichText>("rich");
    plain = Label<ui::TextExtend>("plain");
  }

  ~Fixture() {
    engine::Engine::Reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void Write(const std::string& rel, const std::string& text) {
    fs::path p = root / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  template <class T>
  T* Label(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, true);
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->sizeDelta = {600, 200};
    rt->pivot = {0, 1};
    T* t = go->AddComponent<T>();
    t->set_font(font);
    t->set_realFontSize(24);
    t->set_fontSizeType(ui::FontSizeType::FontSize_32);
    return t;
  }
};

void BM_RichTextChatLine(benchmark::State& state) {
  Fixture f;
  if (!f.font) {
    state.SkipWithError("the CJK font of scripts/setup is not installed");
    return;
  }
  const ChatLine lines[2] = {Line(0), Line(1)};
  int i = 0;
  for (auto _ : state) {
    f.rich->SetText(lines[i ^= 1].markup);
    engine::CanvasUpdateRegistry::PerformUpdate();
    benchmark::DoNotOptimize(f.rich->canvasRenderer()->vertices().data());
  }
  if (f.rich->m_HrefInfos.size() != 2 || f.rich->emojiReplaceInfoList->size() != 4 ||
      core::Utf16Length(lines[0].visible) != 200)
    state.SkipWithError("the chat line does not convert as planned");
  state.counters["vertices"] = static_cast<double>(f.rich->canvasRenderer()->vertexCount());
}
BENCHMARK(BM_RichTextChatLine)->Unit(benchmark::kMicrosecond);

void BM_PlainLabelSameVisibleText(benchmark::State& state) {
  Fixture f;
  if (!f.font) {
    state.SkipWithError("the CJK font of scripts/setup is not installed");
    return;
  }
  const ChatLine lines[2] = {Line(0), Line(1)};
  int i = 0;
  for (auto _ : state) {
    f.plain->set_text(lines[i ^= 1].visible);
    engine::CanvasUpdateRegistry::PerformUpdate();
    benchmark::DoNotOptimize(f.plain->canvasRenderer()->vertices().data());
  }
  state.counters["vertices"] = static_cast<double>(f.plain->canvasRenderer()->vertexCount());
}
BENCHMARK(BM_PlainLabelSameVisibleText)->Unit(benchmark::kMicrosecond);

}  // namespace
