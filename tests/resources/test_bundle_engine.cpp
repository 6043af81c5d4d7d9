// The engine side of bundles: opening, loads by name, type and kind, asynchronous
// requests, unloads, and bad files.

#include <zip.h>

#include "test_bundle_fixture.h"

namespace bundletest {
namespace {

using engine::AssetBundle;

using EngineBundleTest = BundleFixture;

TEST_F(EngineBundleTest, OpensAndLoadsByNameAndType) {
  AssetBundle* b = AssetBundle::LoadFromFile((bundles / "tex.ab").string());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->bundleName(), "tex.ab");
  EXPECT_TRUE(b->Contains("Assets/Res/tex/a.texture"));
  EXPECT_FALSE(b->Contains("tex/a.texture"));
  auto* a = dynamic_cast<engine::Texture2D*>(b->LoadAsset("Assets/Res/tex/a.texture"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "a");
  EXPECT_EQ(a->width(), 2);
  EXPECT_EQ(a->GetPixel32(1, 1).g, 20);
  auto* png = dynamic_cast<engine::Texture2D*>(b->LoadAsset("Assets/Res/tex/icon.png", "Texture"));
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), 16);
  EXPECT_EQ(png->height(), 8);
  EXPECT_EQ(b->LoadAsset("Assets/Res/tex/icon.png", "Material"), nullptr) << "not of the type";
  EXPECT_EQ(b->LoadAsset("Assets/Res/tex/a.texture"), a) << "loaded once";
  EXPECT_EQ(b->LoadAllAssets("Texture2D").size(), 5u);
  EXPECT_EQ(b->LoadAllAssets("Sprite").size(), 0u);
  EXPECT_EQ(b->LoadAsset("Assets/Res/tex/none.texture"), nullptr);
}

TEST_F(EngineBundleTest, IndexListsAssetsInLoadOrder) {
  tools::pack::BuildList list = tools::pack::ParseBuildList(R"({"bundles": [{"name": "mix.ab",
    "assets": ["texts/", "tex/a.texture", "mat/ground.mat", "shaders/plain.shader", "scenes/", "ui/panel.prefab"]}]})");
  fs::path out = root / "mix";
  tools::pack::Pack((root / "src").string(), list, out.string());
  AssetBundle* b = AssetBundle::LoadFromFile((out / "mix.ab").string());
  ASSERT_NE(b, nullptr);
  std::vector<std::string> kinds;
  for (auto& n : b->GetAllAssetNames()) kinds.push_back(engine::AssetKindName(*b->KindOf(n)));
  EXPECT_EQ(kinds, (std::vector<std::string>{"template", "material", "shader", "texture", "text", "scene"}));
  auto* scene = dynamic_cast<engine::SceneAsset*>(b->LoadAsset("Assets/Res/scenes/field.unity"));
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(scene->text().find("field_root"), std::string::npos);
}

TEST_F(EngineBundleTest, AsynchronousOpenAndLoadAreDoneOnTheNextFrameAtTheEarliest) {
  auto req = AssetBundle::LoadFromFileAsync((bundles / "texts.ab").string());
  EXPECT_FALSE(req->isDone());
  EXPECT_EQ(req->assetBundle(), nullptr);
  Frames(1);
  ASSERT_TRUE(req->isDone());
  AssetBundle* b = req->assetBundle();
  ASSERT_NE(b, nullptr);
  auto load = b->LoadAssetAsync("Assets/Res/texts/hello.txt");
  EXPECT_FALSE(load->isDone());
  Frames(1);
  ASSERT_TRUE(load->isDone());
  auto* t = dynamic_cast<engine::TextAsset*>(load->asset());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text(), "hello bundles");

  // A load whose bundle goes first ends with nothing.
  auto late = b->LoadAssetAsync("Assets/Res/texts/hello.txt");
  b->Unload(true);
  Frames(1);
  EXPECT_TRUE(late->isDone());
  EXPECT_EQ(late->asset(), nullptr);
}

TEST_F(EngineBundleTest, UnloadWithAndWithoutObjects) {
  for (bool withObjects : {false, true}) {
    SCOPED_TRACE(withObjects);
    AssetBundle* b = AssetBundle::LoadFromFile((bundles / "texts.ab").string());
    ASSERT_NE(b, nullptr);
    engine::Ref<engine::Object> t(b->LoadAsset("Assets/Res/texts/hello.txt"));
    engine::Ref<AssetBundle> ref(b);
    b->Unload(withObjects);
    EXPECT_FALSE(ref);
    EXPECT_EQ(static_cast<bool>(t), !withObjects);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
  }
}

// Opening a bundle that is open already, missing or damaged gives null with a log line.
TEST_F(EngineBundleTest, BadOpensGiveNullWithALogLine) {
  std::ofstream(root / "garbage.ab", std::ios::binary) << "this is not a zip";
  {
    int err = 0;
    zip_t* z = zip_open((root / "noindex.ab").string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    static const char kText[] = "x";
    zip_file_add(z, "Assets/Res/x.txt", zip_source_buffer(z, kText, 1, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
  }
  tools::pack::WriteBundle((root / "badindex.ab").string(), "badindex.ab", {{"Assets/Res/x.txt", "nonsense", "x"}});
  ASSERT_NE(AssetBundle::LoadFromFile((bundles / "texts.ab").string()), nullptr);
  struct Case {
    const char* name;
    fs::path path;
    const char* logged;
  } cases[] = {
      {"open already", bundles / "sub/../texts.ab", "loaded already"},
      {"missing", root / "none.ab", "Unable to open archive file"},
      {"damaged", root / "garbage.ab", "Failed to read data"},
      {"no index", root / "noindex.ab", "no valid index"},
      {"unknown kind", root / "badindex.ab", "no valid index"},
  };
  fs::create_directories(bundles / "sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    EXPECT_EQ(AssetBundle::LoadFromFile(c.path.string()), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.logged)) << ::testing::PrintToString(log.Lines());
  }
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
}

TEST_F(EngineBundleTest, ManifestGivesDependenciesOfDependenciesFirst) {
  AssetBundle* mb = AssetBundle::LoadFromFile((bundles / "AssetBundles").string());
  ASSERT_NE(mb, nullptr);
  auto* m = dynamic_cast<engine::AssetBundleManifest*>(mb->LoadAsset("AssetBundleManifest"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetAllDependencies("ui.ab"), (std::vector<std::string>{"tex.ab", "allshader.ab", "mat.ab"}));
  EXPECT_EQ(m->GetDirectDependencies("ui.ab"), (std::vector<std::string>{"mat.ab", "tex.ab"}));
  EXPECT_TRUE(m->GetAllDependencies("nothing.ab").empty());
  EXPECT_EQ(m->GetAllAssetBundles().size(), 6u);
  mb->Unload(false);
  EXPECT_FALSE(m->IsDestroyed()) << "the manifest outlives its bundle";
}

}  // namespace
}  // namespace bundletest
