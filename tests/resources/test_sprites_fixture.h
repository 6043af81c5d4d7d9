#pragma once
// Sprite bundles built by the packer into a temporary game folder, a loader and a sprite
// manager on scene objects. The fixture's bundles and resources:
//   ui_atlas_icons.ab   ui/atlas/icons.png (8 x 8 PNG, red top-left quarter) and its
//                       sprites heart, star and Mixed (a name in upper case)
//   ui_atlas_singles.ab ui/atlas/singles.png and the sprite asset ui/atlas/singles/gem.png
//   ui_coin.ab          ui/icons/coin_tex.png and the sprite asset ui/icons/coin.png
//   ui_atlas_gone.ab    listed for ui/atlas/gone.png, its file deleted
//   built-in            ui/face.png (4 x 2 PNG)

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ImageDecode.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "resources/Z5AssetBundleLoader.h"
#include "resources/Z5SpriteManager.h"
#include "tests/fixtures/Images.h"
#include "tests/fixtures/ScriptTest.h"
#include "tools/Pack.h"

namespace spritetest {

namespace fs = std::filesystem;

inline constexpr const char* kAtlasBundle = "ui_atlas_icons.ab";

inline constexpr const char* kBuildList = R"({"bundles": [
  {"name": "ui_atlas_icons.ab", "assets": ["ui/atlas/icons.png", "ui/atlas/icons/"]},
  {"name": "ui_atlas_singles.ab", "assets": ["ui/atlas/singles.png",
     {"path": "ui/atlas/singles/gem.png", "type": "sprite"}]},
  {"name": "ui_coin.ab", "assets": ["ui/icons/coin_tex.png", {"path": "ui/icons/coin.png", "type": "sprite"}]},
  {"name": "ui_atlas_gone.ab", "assets": ["ui/atlas/gone.png"]}
]})";

inline std::string SpriteJson(const std::string& texture, int x, int y, int w, int h) {
  return R"({"texture": "Assets/Res/)" + texture + R"(", "rect": [)" + std::to_string(x) + ", " + std::to_string(y) +
         ", " + std::to_string(w) + ", " + std::to_string(h) + "]}";
}

class SpriteFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    resources::Z5AssetBundleLoader::ResetStatics();
    resources::Z5SpriteManager::ResetStatics();
    root = testfx::ScratchDir("z5sprites");
    const fs::path src = root / "src";
    const std::string icons = testfx::EncodePng(testfx::RedTopLeft(8, 8));
    testfx::WriteFile(src / "ui/atlas/icons.png", icons);
    testfx::WriteFile(src / "ui/atlas/icons/heart.sprite", SpriteJson("ui/atlas/icons.png", 0, 4, 4, 4));
    testfx::WriteFile(src / "ui/atlas/icons/star.sprite", SpriteJson("ui/atlas/icons.png", 4, 4, 4, 4));
    testfx::WriteFile(src / "ui/atlas/icons/Mixed.sprite", SpriteJson("ui/atlas/icons.png", 0, 0, 4, 4));
    testfx::WriteFile(src / "ui/atlas/singles.png", icons);
    testfx::WriteFile(src / "ui/atlas/singles/gem.png", SpriteJson("ui/atlas/singles.png", 0, 0, 2, 2));
    testfx::WriteFile(src / "ui/icons/coin_tex.png", icons);
    testfx::WriteFile(src / "ui/icons/coin.png", SpriteJson("ui/icons/coin_tex.png", 0, 0, 8, 8));
    testfx::WriteFile(src / "ui/atlas/gone.png", icons);
    streaming = root / "StreamingAssets";
    builtin = root / "resources";
    persistent = root / "data";
    fs::create_directories(persistent);
    tools::pack::Pack(src.string(), tools::pack::ParseBuildList(kBuildList), (streaming / "AssetBundles").string(),
                      {(builtin / "ablist.txt").string()});
    fs::remove(streaming / "AssetBundles" / "ui_atlas_gone.ab");
    testfx::WriteFile(builtin / "ui/face.png", testfx::EncodePng(testfx::RedTopLeft(4, 2)));
    engine::Paths::SetStreamingAssets(streaming.string());
    engine::Paths::SetPersistentData(persistent.string());
    engine::Paths::SetBuiltinResources(builtin.string());
  }

  void TearDown() override {
    engine::Engine::Reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Assets::Reset();
    engine::image::SetMaxSize(8192, 8192);
    resources::Z5AssetBundleLoader::ResetStatics();
    resources::Z5SpriteManager::ResetStatics();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // An initialised loader and a sprite manager that has begun its first frame.
  void MakeLoaderAndManager() {
    engine::GameObject* lo = engine::GameObject::Create("loader");
    loader = lo->AddComponent<resources::Z5AssetBundleLoader>();
    loader->Init();
    engine::GameObject* mo = engine::GameObject::Create("GameMain");
    manager = mo->AddComponent<resources::Z5SpriteManager>();
    Step(0.0f);
  }

  static void Step(float seconds) { engine::Engine::Step(seconds); }
  // Game time in steps of a quarter second.
  static void Advance(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.25f) Step(0.25f);
  }

  static bool Open(const std::string& bundleName) {
    for (engine::AssetBundle* b : engine::AssetBundle::GetAllLoadedAssetBundles())
      if (b->bundleName() == bundleName) return true;
    return false;
  }

  fs::path root, streaming, builtin, persistent;
  resources::Z5AssetBundleLoader* loader = nullptr;
  resources::Z5SpriteManager* manager = nullptr;
};

}  // namespace spritetest
