#pragma once
// Emoji bundles built by the packer into a temporary game folder, with a loader and a
// sprite manager on scene objects and the canvas of UiTest. The bundles:
//   allshader.ab  shaders/default.shader
//   emoji.ab   ui/emoji/emoji.shader ("UI/Emoji"), ui/emoji/emoji_profiler.asset with the
//              ranges 0-19 (sheet a) and 100-101 (sheet b), and a third range 200-209 of
//              sheet short, whose list holds 2 entries
//   emoji_a.ab ui/emoji/a.asset, ui/emoji/a.png: 20 emojis of 32 x 32; entry 3 animated
//              (4 frames, first frame 0.1 wide); entry 5 of 48 x 24
//   emoji_b.ab ui/emoji/b.asset, ui/emoji/b.png: 2 emojis
//   emoji_short.ab  ui/emoji/short.asset: count 10, list of 2 (no texture)
//   emoji_c.ab ui/emoji/c.asset, ui/emoji/c.png: 5 emojis from 400, in no range
//   ui_atlas_icons.ab  ui/atlas/icons.png and its sprites heart and star

#include <filesystem>
#include <string>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Paths.h"
#include "resources/Z5AssetBundleLoader.h"
#include "resources/Z5SpriteManager.h"
#include "tests/fixtures/Images.h"
#include "tests/fixtures/ScriptTest.h"
#include "tests/ui/ui_fixture.h"
#include "tools/Pack.h"
#include "ui/EmojiAsset.h"
#include "ui/EmojiProfiler.h"
#include "ui/EmojiUtils.h"
#include "ui/RichText.h"

namespace uitest {

namespace fs = std::filesystem;

inline constexpr const char* kEmojiBuildList = R"({"bundles": [
  {"name": "allshader.ab", "assets": ["shaders/"]},
  {"name": "emoji.ab", "assets": ["ui/emoji/emoji.shader", "ui/emoji/emoji_profiler.asset"]},
  {"name": "emoji_a.ab", "assets": ["ui/emoji/a.asset", "ui/emoji/a.png"]},
  {"name": "emoji_b.ab", "assets": ["ui/emoji/b.asset", "ui/emoji/b.png"]},
  {"name": "emoji_short.ab", "assets": ["ui/emoji/short.asset"]},
  {"name": "emoji_c.ab", "assets": ["ui/emoji/c.asset", "ui/emoji/c.png"]},
  {"name": "ui_atlas_icons.ab", "assets": ["ui/atlas/icons.png", "ui/atlas/icons/"]}
]})";

// A sheet's data: `count` emojis of 32 x 32 in a row of cells 0.05 wide (entry 3: 4
// frames; entry 5: 48 x 24), `listed` entries in its list.
inline std::string SheetJson(const std::string& name, int start, int count, int listed) {
  std::string infos;
  for (int i = 0; i < listed; ++i) {
    const double x0 = 0.05 * i, x1 = x0 + (i == 3 ? 0.1 : 0.05);
    const int frames = i == 3 ? 4 : 1;
    const char* size = i == 5 ? "[48, 24]" : "[32, 32]";
    if (!infos.empty()) infos += ", ";
    infos += "{\"emojiIndex\": " + std::to_string(start + i) + ", \"emojiType\": " + (frames > 1 ? "1" : "0") +
             ", \"uv\": [[" + std::to_string(x0) + ", 1], [" + std::to_string(x1) + ", 1], [" +
             std::to_string(x1) + ", 0.5], [" + std::to_string(x0) + ", 0.5]], \"size\": " + size +
             ", \"frameCount\": " + std::to_string(frames) + "}";
  }
  return R"({"type": "EmojiAsset", "fields": {"assetName": ")" + name + R"(", "startIndex": )" +
         std::to_string(start) + R"(, "emojiCount": )" + std::to_string(count) +
         R"(, "emojiTexture": "Assets/Res/ui/emoji/)" + name + R"(.png", "emojiInfoList": [)" + infos + "]}}";
}

class EmojiTest : public UiTest {
 protected:
  void SetUp() override {
    resources::Z5AssetBundleLoader::ResetStatics();
    resources::Z5SpriteManager::ResetStatics();
    ui::EmojiProfiler::RegisterDataType();
    ui::EmojiAsset::RegisterDataType();
    root = testfx::ScratchDir("z5emoji");
    const fs::path src = root / "src";
    const std::string png = testfx::EncodePng(testfx::RedTopLeft(8, 8));
    testfx::WriteFile(src / "shaders/default.shader", R"({"name": "UI/Default"})");
    testfx::WriteFile(src / "ui/emoji/emoji.shader", R"({"name": "UI/Emoji"})");
    testfx::WriteFile(src / "ui/emoji/emoji_profiler.asset", R"({"type": "EmojiProfiler", "fields": {
      "emojiAssetCount": 3, "allEmojiAssetInfos": [
        {"indexStart": 0, "emojiCount": 20, "assetName": "a"},
        {"indexStart": 100, "emojiCount": 2, "assetName": "b"},
        {"indexStart": 200, "emojiCount": 10, "assetName": "short"},
        {"indexStart": 300, "emojiCount": 5, "assetName": "a"}]}})");
    testfx::WriteFile(src / "ui/emoji/a.asset", SheetJson("a", 0, 20, 20));
    testfx::WriteFile(src / "ui/emoji/a.png", png);
    testfx::WriteFile(src / "ui/emoji/b.asset", SheetJson("b", 100, 2, 2));
    testfx::WriteFile(src / "ui/emoji/b.png", png);
    testfx::WriteFile(src / "ui/emoji/short.asset", SheetJson("short", 200, 10, 2));
    testfx::WriteFile(src / "ui/emoji/c.asset", SheetJson("c", 400, 5, 5));
    testfx::WriteFile(src / "ui/emoji/c.png", png);
    testfx::WriteFile(src / "ui/atlas/icons.png", png);
    testfx::WriteFile(src / "ui/atlas/icons/heart.sprite",
                      R"({"texture": "Assets/Res/ui/atlas/icons.png", "rect": [0, 4, 4, 4]})");
    testfx::WriteFile(src / "ui/atlas/icons/star.sprite",
                      R"({"texture": "Assets/Res/ui/atlas/icons.png", "rect": [4, 4, 4, 4]})");
    const fs::path streaming = root / "StreamingAssets", builtin = root / "resources", persistent = root / "data";
    fs::create_directories(persistent);
    tools::pack::Pack(src.string(), tools::pack::ParseBuildList(kEmojiBuildList),
                      (streaming / "AssetBundles").string(), {(builtin / "ablist.txt").string()});
    engine::Paths::SetStreamingAssets(streaming.string());
    engine::Paths::SetPersistentData(persistent.string());
    engine::Paths::SetBuiltinResources(builtin.string());
    engine::GameObject* host = engine::GameObject::Create("host");
    loader = host->AddComponent<resources::Z5AssetBundleLoader>();
    loader->Init();
    sprites = host->AddComponent<resources::Z5SpriteManager>();
    Frame();  // the sprite manager becomes Instance at its first frame
    log.Clear();
  }

  void TearDown() override {
    ui::ResetStatics();
    engine::Engine::Reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Assets::Reset();
    resources::Z5AssetBundleLoader::ResetStatics();
    resources::Z5SpriteManager::ResetStatics();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // A rich-text label on the canvas: pivot top-left, real size 24 generated at 24.
  ui::RichText* Rich(float w = 400, float h = 200) {
    engine::GameObject* go = engine::GameObject::Create("rich", true);
    go->transform()->SetParent(canvasObject->transform(), false);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->sizeDelta = {w, h};
    rt->pivot = {0, 1};
    auto* t = go->AddComponent<ui::RichText>();
    t->set_realFontSize(24);
    t->set_fontSizeType(ui::FontSizeType::FontSize_Origin);
    return t;
  }

  fs::path root;
  resources::Z5AssetBundleLoader* loader = nullptr;
  resources::Z5SpriteManager* sprites = nullptr;
};

}  // namespace uitest
