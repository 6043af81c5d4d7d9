#pragma once
// Bundles built by the packer into a temporary game folder, and a loader on a scene
// object. The fixture's bundles:
//   allshader.ab  shaders/terrain.shader, shaders/floor.shader, shaders/plain.shader
//   tex.ab        tex/a.texture, tex/n.texture, tex/icon.png (a real PNG header),
//                 tex/fb.texture, tex/fs.texture
//   mat.ab        mat/ground.mat, mat/floor.mat        deps tex.ab, allshader.ab
//   ui.ab         ui/panel.prefab, ui/loader.prefab     deps mat.ab, tex.ab
//                 (all: tex.ab, allshader.ab, mat.ab)
//   texts.ab      texts/hello.txt
//   scene.ab      scenes/field.unity                   deps tex.ab

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "resources/Z5AssetBundleLoader.h"
#include "tools/Pack.h"

namespace bundletest {

namespace fs = std::filesystem;

inline void WriteText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

inline std::string PngHeader(unsigned w, unsigned h) {
  std::string s = "\x89PNG\r\n\x1a\n";
  s += std::string("\0\0\0\x0dIHDR", 8);
  for (unsigned v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  s += std::string("\x08\x06\0\0\0", 5);
  return s;
}

inline constexpr const char* kBuildList = R"({"bundles": [
  {"name": "allshader.ab", "assets": ["shaders/"]},
  {"name": "tex.ab", "assets": ["tex/"]},
  {"name": "mat.ab", "assets": ["mat/"], "dependencies": ["tex.ab", "allshader.ab"]},
  {"name": "ui.ab", "assets": ["ui/"], "dependencies": ["mat.ab", "tex.ab"]},
  {"name": "texts.ab", "assets": ["texts/"]},
  {"name": "scene.ab", "assets": ["scenes/field.unity"], "dependencies": ["tex.ab"]}
]})";

// Writes the fixture's sources under `src`.
inline void WriteSources(const fs::path& src) {
  WriteText(src / "shaders/terrain.shader", R"({"name": "Custom/Standard Terrain3"})");
  WriteText(src / "shaders/floor.shader", R"({"name": "Custom/Standard Environment_Floor"})");
  WriteText(src / "shaders/plain.shader", R"({"name": "Plain"})");
  WriteText(src / "tex/a.texture", R"({"width": 2, "height": 2, "color": [10, 20, 30, 255]})");
  WriteText(src / "tex/n.texture", R"({"width": 4, "height": 4})");
  WriteText(src / "tex/icon.png", PngHeader(16, 8));
  WriteText(src / "tex/fb.texture", R"({"width": 1, "height": 1})");
  WriteText(src / "tex/fs.texture", R"({"width": 1, "height": 1})");
  WriteText(src / "mat/ground.mat", R"({"shader": "Custom/Standard Terrain3",
    "textures": {"_MainTex": "Assets/Res/tex/a.texture", "_BumpMap": "Assets/Res/tex/n.texture",
                 "_BumpMap1": "Assets/Res/tex/icon.png"}})");
  WriteText(src / "mat/floor.mat", R"({"shader": "Custom/Standard Environment_Floor",
    "textures": {"_MainTex": "Assets/Res/tex/a.texture", "_BumpMap": "Assets/Res/tex/fb.texture",
                 "_SpecGlossMap": "Assets/Res/tex/fs.texture"}})");
  WriteText(src / "ui/panel.prefab", R"({"object": {"name": "panel", "children": [{"name": "child"}]}})");
  WriteText(src / "ui/loader.prefab", R"({"object": {"name": "loader"}})");
  WriteText(src / "texts/hello.txt", "hello bundles");
  WriteText(src / "scenes/field.unity", R"({"objects": [{"name": "field_root"}]})");
}

// A temporary game folder with the fixture's bundles, and the engine reset around it.
class BundleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    resources::Z5AssetBundleLoader::ResetStatics();
    root = fs::temp_directory_path() /
           ("z5ab_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    streaming = root / "StreamingAssets";
    bundles = streaming / "AssetBundles";
    persistent = root / "data";
    builtin = root / "resources";
    fs::create_directories(persistent);
    WriteSources(root / "src");
    tools::pack::Pack((root / "src").string(), tools::pack::ParseBuildList(kBuildList), bundles.string(),
                      {(builtin / "ablist.txt").string()});
    engine::Paths::SetStreamingAssets(streaming.string());
    engine::Paths::SetPersistentData(persistent.string());
    engine::Paths::SetBuiltinResources(builtin.string());
  }

  void TearDown() override {
    engine::Engine::Reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Assets::Reset();
    resources::Z5AssetBundleLoader::ResetStatics();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // A loader on a new object, initialised unless told otherwise.
  resources::Z5AssetBundleLoader* MakeLoader(bool init = true) {
    engine::GameObject* go = engine::GameObject::Create("loader");
    auto* l = go->AddComponent<resources::Z5AssetBundleLoader>();
    if (init) l->Init();
    return l;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 60.0f);
  }

  static bool Open(const std::string& bundleName) {
    for (engine::AssetBundle* b : engine::AssetBundle::GetAllLoadedAssetBundles())
      if (b->bundleName() == bundleName) return true;
    return false;
  }

  fs::path root, streaming, bundles, persistent, builtin;
};

}  // namespace bundletest
