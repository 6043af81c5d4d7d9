#pragma once
// Atlas bundles for the SDF label, built by the packer into a temporary game folder,
// with the eight built-in sprite assets, a loader on a scene object and the canvas of
// UiTest. The bundles:
//   allshader.ab  shaders/default.shader, shaders/sprite.shader ("SDF/Sprite")
//   ui_atlas.ab   ui/atlas/common.asset and .png (64 x 32): sprites icon, heart, Star
//                 (upper case) and icon again; ui/atlas/p0 ... p8 (.asset and .png):
//                 one sprite "s" each; ui/atlas/broken.asset without its picture
// Built-in resources: "Sprite Assets/SpriteAsset0" ... "SpriteAsset7", each with a
// material "SpriteAssetK Material" of the shader SDF/Sprite.

#include <filesystem>
#include <string>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Paths.h"
#include "platform/sdf/SdfSpriteAsset.h"
#include "resources/Z5AssetBundleLoader.h"
#include "tests/fixtures/Images.h"
#include "tests/fixtures/ScriptTest.h"
#include "tests/ui/ui_fixture.h"
#include "tools/Pack.h"
#include "ui/SdfRichText.h"
#include "ui/SdfSpriteAssetExtend.h"

namespace uitest {

namespace sdffs = std::filesystem;

inline constexpr const char* kSdfBuildList = R"({"bundles": [
  {"name": "allshader.ab", "assets": ["shaders/"]},
  {"name": "ui_atlas.ab", "assets": ["ui/atlas/"]}
]})";

inline std::string SdfSpriteAssetJson(const std::string& sprites) {
  return R"({"type": "SdfSpriteAsset", "fields": {"spriteInfoList": [)" + sprites + "]}}";
}

class SdfTest : public UiTest {
 protected:
  void SetUp() override {
    resources::Z5AssetBundleLoader::ResetStatics();
    sdf::SdfSpriteAsset::RegisterDataType();
    root = testfx::ScratchDir("z5sdf");
    const sdffs::path src = root / "src";
    testfx::WriteFile(src / "shaders/default.shader", R"({"name": "UI/Default"})");
    testfx::WriteFile(src / "shaders/sprite.shader", R"({"name": "SDF/Sprite"})");
    testfx::WriteFile(src / "ui/atlas/common.asset",
                      SdfSpriteAssetJson(R"({"name": "icon", "rect": [0, 0, 32, 32]},
                                            {"name": "heart", "rect": [32, 0, 32, 32]},
                                            {"name": "Star", "rect": [0, 0, 16, 16]},
                                            {"name": "icon", "rect": [16, 16, 16, 16]})"));
    testfx::WriteFile(src / "ui/atlas/common.png", testfx::EncodePng(testfx::RedTopLeft(64, 32)));
    for (int k = 0; k <= 8; ++k) {
      const std::string p = "ui/atlas/p" + std::to_string(k);
      testfx::WriteFile(src / (p + ".asset"), SdfSpriteAssetJson(R"({"name": "s", "rect": [0, 0, 8, 8]})"));
      testfx::WriteFile(src / (p + ".png"), testfx::EncodePng(testfx::RedTopLeft(8, 8)));
    }
    testfx::WriteFile(src / "ui/atlas/broken.asset", SdfSpriteAssetJson(R"({"name": "s", "rect": [0, 0, 8, 8]})"));
    const sdffs::path streaming = root / "StreamingAssets", builtin = root / "resources", persistent = root / "data";
    sdffs::create_directories(persistent);
    tools::pack::Pack(src.string(), tools::pack::ParseBuildList(kSdfBuildList), (streaming / "AssetBundles").string(),
                      {(builtin / "ablist.txt").string()});
    for (int k = 0; k < 8; ++k) {
      const std::string name = "SpriteAsset" + std::to_string(k);
      testfx::WriteFile(builtin / "Sprite Assets" / (name + ".asset"),
                        R"({"type": "SdfSpriteAsset", "fields": {"material": {"name": ")" + name +
                            R"( Material", "shader": "SDF/Sprite"}}})");
    }
    engine::Paths::SetStreamingAssets(streaming.string());
    engine::Paths::SetPersistentData(persistent.string());
    engine::Paths::SetBuiltinResources(builtin.string());
    engine::GameObject* host = engine::GameObject::Create("host");
    loader = host->AddComponent<resources::Z5AssetBundleLoader>();
    loader->Init();
    Frame();
    log.Clear();
  }

  void TearDown() override {
    ui::ResetStatics();
    engine::Engine::Reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Assets::Reset();
    resources::Z5AssetBundleLoader::ResetStatics();
    std::error_code ec;
    sdffs::remove_all(root, ec);
  }

  // An SDF label on the canvas: its pivot at its top-left corner at the screen's centre,
  // 200 x 100, font size 20.
  ui::SdfRichText* Sdf(float w = 200, float h = 100, float size = 20) {
    engine::GameObject* go = engine::GameObject::Create("sdf", true);
    go->transform()->SetParent(canvasObject->transform(), false);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->sizeDelta = {w, h};
    rt->pivot = {0, 1};
    auto* t = go->AddComponent<ui::SdfRichText>();
    t->set_fontSize(size);
    return t;
  }

  sdffs::path root;
  resources::Z5AssetBundleLoader* loader = nullptr;
};

}  // namespace uitest
