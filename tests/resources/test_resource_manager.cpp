// The resource facade (bundle road, built-in resources cut at the last ".", their
// asynchronous load, the copy of a text resource) and the loaders nothing calls.

#include "platform/engine/BuiltinAssets.h"
#include "resources/Z5AssetBundleRuntimeCache.h"
#include "resources/Z5ResourceAsyncLoader.h"
#include "resources/Z5ResourceManager.h"
#include "resources/Z5ResourceSyncLoader.h"
#include "test_bundle_fixture.h"
#include "tests/fixtures/Images.h"
#include "tests/fixtures/ScriptTest.h"

namespace bundletest {
namespace {

using resources::AssetType;
using resources::Z5ResourceAsyncLoader;
using resources::Z5ResourceManager;

class ResourceManagerTest : public BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    resources::Z5AssetBundleRuntimeCache::ResetStatics();
    WriteText(builtin / "config/settings.json", R"({"volume": 3})");
    WriteText(builtin / "ui.v2/icons.txt", "in a folder with a dot");
    WriteText(builtin / "ui.txt", "cut at the folder's dot");
    WriteText(builtin / "ui/face.png", testfx::EncodePng(testfx::RedTopLeft(4, 2)));
    WriteText(builtin / "ui/bad.png", "not a png");
    WriteText(builtin / "ui/box.prefab", R"({"object": {"name": "box"}})");
    WriteText(builtin / "runtime/items/sword.txt", "a built-in sword");
  }
  void TearDown() override {
    resources::Z5AssetBundleRuntimeCache::ResetStatics();
    BundleFixture::TearDown();
  }
  const AssetType kMaterial{"Material"}, kText{"TextAsset"}, kSprite{"Sprite"}, kTexture{"Texture2D"};
};

TEST_F(ResourceManagerTest, TheBundleRoadAppendsMatForMaterialsAndWarnsWhenNothingLoads) {
  engine::LogCapture log;
  EXPECT_EQ(Z5ResourceManager::LoadFromAssetBundle("texts/hello.txt"), nullptr) << "no loader yet";
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no res found:texts/hello.txt"));
  auto* l = MakeLoader();
  auto* mat = dynamic_cast<engine::Material*>(Z5ResourceManager::LoadFromAssetBundle("mat/ground", &kMaterial));
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->shaderName, "Custom/Standard Terrain3");
  EXPECT_EQ(Z5ResourceManager::LoadFromAssetBundle("mat/ground.mat", &kMaterial), mat) << "no second .mat";
  EXPECT_EQ(l->RefCount("mat.ab"), 2);
  auto* panel = dynamic_cast<engine::TemplateAsset*>(Z5ResourceManager::LoadFromAssetBundle("ui/panel"));
  ASSERT_NE(panel, nullptr) << "completed to .prefab";
  log.Clear();
  EXPECT_EQ(Z5ResourceManager::LoadFromAssetBundle("mat/none", &kMaterial), nullptr);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"[Warning] no res found:mat/none.mat"});
  l->UnLoadAsset("ui/panel");
  l->UnLoadAsset("mat/ground.mat");
  l->UnLoadAsset("mat/ground.mat");
  EXPECT_FALSE(Open("mat.ab")) << "given back by the loader's release";
}

TEST_F(ResourceManagerTest, BuiltInResourcesAreCutAtTheLastDot) {
  struct Case {
    const char* path;
    const AssetType* type;
    const char* text;  // null: nothing found
  } cases[] = {
      {"config/settings.json", nullptr, R"({"volume": 3})"},
      {"config/settings", &kText, R"({"volume": 3})"},
      {"config/settings.anything", nullptr, R"({"volume": 3})"},
      {"ui.v2/icons", nullptr, "cut at the folder's dot"},
      {"ui.v2/icons.txt", nullptr, "in a folder with a dot"},
      {"config/missing.json", nullptr, nullptr},
      {"ui/face.png", &kText, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto* t = dynamic_cast<engine::TextAsset*>(Z5ResourceManager::LoadFromResources(c.path, c.type));
    if (!c.text) {
      EXPECT_EQ(t, nullptr);
      continue;
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), c.text);
  }
  auto* face = dynamic_cast<engine::Texture2D*>(Z5ResourceManager::LoadFromResources("ui/face.png"));
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->GetPixel32(0, 1), (engine::Color32{255, 0, 0, 255}));
  EXPECT_EQ(Z5ResourceManager::LoadFromResources("ui/face", &kTexture), face) << "loaded once";
  auto* sprite = dynamic_cast<engine::Sprite*>(Z5ResourceManager::LoadFromResources("ui/face", &kSprite));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture.get(), face);
  EXPECT_NE(dynamic_cast<engine::TemplateAsset*>(Z5ResourceManager::LoadFromResources("ui/box.prefab")), nullptr);
  engine::LogCapture log;
  EXPECT_EQ(Z5ResourceManager::LoadFromResources("ui/bad.png"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "does not decode"));
  EXPECT_EQ(Z5ResourceManager::LoadFromResources(std::string("config/settings\0.x", 17)), nullptr)
      << "a name holding NUL names no resource";
  EXPECT_EQ(Z5ResourceManager::LoadFromResources("../resources/config/settings"), nullptr);
}

TEST_F(ResourceManagerTest, AsynchronousBuiltInLoadsAreDoneInALaterFrame) {
  auto request = Z5ResourceManager::LoadFromResourcesAsync("config/settings.json");
  auto missing = Z5ResourceManager::LoadFromResourcesAsync("config/none");
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->asset(), nullptr);
  Frames(1);
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->progress(), 1.0f);
  auto* t = dynamic_cast<engine::TextAsset*>(request->asset());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text(), R"({"volume": 3})");
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->asset(), nullptr);
}

TEST_F(ResourceManagerTest, CopyWritesTheRawBytesOrSaysWhatFailed) {
  const fs::path target = persistent / "settings.json";
  auto [ok, failure] = Z5ResourceManager::Copy("config/settings.json", target.string());
  EXPECT_TRUE(ok);
  EXPECT_FALSE(failure.has_value());
  EXPECT_EQ(testfx::ReadFile(target), R"({"volume": 3})");
  WriteText(target, "a much longer earlier content that the copy truncates");
  EXPECT_TRUE(std::get<0>(Z5ResourceManager::Copy("config/settings", target.string())));
  EXPECT_EQ(testfx::ReadFile(target), R"({"volume": 3})");

  struct Case {
    const char* name;
    std::string resource, target;
    const char* says;
  } cases[] = {
      {"missing resource", "config/none.json", (persistent / "x.json").string(), "config/none.json"},
      {"not a text resource", "ui/face.png", (persistent / "x.png").string(), "ui/face.png"},
      {"missing folder", "config/settings.json", (persistent / "no/x.json").string(), "Could not find a part"},
      {"a folder as target", "config/settings.json", persistent.string(), "is denied"},
      {"empty target", "config/settings.json", "", "empty"},
      {"NUL in the target", "config/settings.json", (persistent / "y.json").string() + std::string("\0z", 2),
       "Null character in path."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [copied, why] = Z5ResourceManager::Copy(c.resource, c.target);
    EXPECT_FALSE(copied);
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find(c.says), std::string::npos) << *why;
  }
  EXPECT_FALSE(fs::exists(persistent / "x.json"));
  EXPECT_FALSE(fs::exists(persistent / "y.json"));
}

TEST_F(ResourceManagerTest, TheAsyncLoaderStepsThroughBundleAndBuiltInRoads) {
  using R = Z5ResourceAsyncLoader;
  const std::string texts = (bundles / "texts.ab").string();
  struct Case {
    const char* name;
    std::string bundle, asset, resource;
    std::vector<int> results;  // per call, one frame apart
    const char* got;           // the object's name given to the function, or null
  } cases[] = {
      {"bundle asset", texts, "Assets/Res/texts/hello.txt", "items/sword", {R::NORMAL, R::FINISHED_OK}, "hello"},
      {"bundle asset from the cache", texts, "Assets/Res/texts/hello.txt", "items/sword", {R::FINISHED_OK}, "hello"},
      {"missing bundle asset", texts, "Assets/Res/none.txt", "items/sword", {R::NORMAL, R::FINISHED_OK}, "sword"},
      {"no bundle path", "", "x", "items/sword", {R::NORMAL, R::FINISHED_OK}, "sword"},
      {"missing bundle file", (bundles / "none.ab").string(), "x", "items/sword",
       {R::NORMAL, R::NORMAL, R::FINISHED_OK}, "sword"},
      {"nothing anywhere", "", "", "items/none", {R::NORMAL, R::FINISHED_WITH_ERROR, R::LOGIC_ERROR}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> got;
    auto loader = R::Create(c.resource, c.bundle, c.asset, [&got](engine::Object* o) { got.push_back(o->name()); });
    EXPECT_EQ(loader->resourcePath(), "runtime/" + c.resource);
    for (int want : c.results) {
      EXPECT_EQ(loader->LoadingAysnc(), want);
      Frames(1);
    }
    EXPECT_EQ(got, c.got ? std::vector<std::string>{c.got} : std::vector<std::string>{});
  }
  auto noFunction = R::Create("items/sword", "", "", nullptr);
  EXPECT_EQ(noFunction->LoadingAysnc(), R::INVALID_DATA);
  EXPECT_EQ(R::TYPE_INITIAL, 10);
  EXPECT_EQ(R::TYPE_CREAT_BUNDLE, 9);
  EXPECT_EQ(R::TYPE_FROM_RESOURCE, 7);
}

TEST_F(ResourceManagerTest, TheSyncLoaderFallsBackToTheBuiltInResource) {
  const std::string texts = (bundles / "texts.ab").string();
  using resources::Z5ResourceSyncLoader;
  engine::Object* hello = Z5ResourceSyncLoader::Load("items/sword", texts, "Assets/Res/texts/hello.txt");
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->name(), "hello");
  EXPECT_NE(resources::Z5AssetBundleRuntimeCache::GetInstance().GetBundle(texts), nullptr) << "cached";
  EXPECT_EQ(Z5ResourceSyncLoader::Load("items/sword", texts, "Assets/Res/texts/hello.txt"), hello);
  for (auto [bundle, asset] : {std::pair{texts, std::string("Assets/Res/none.txt")}, std::pair{std::string(), std::string()},
                               std::pair{(bundles / "none.ab").string(), std::string("x")}}) {
    engine::Object* o = Z5ResourceSyncLoader::Load("items/sword", bundle, asset);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), "sword");
  }
  EXPECT_EQ(Z5ResourceSyncLoader::Load("items/none", "", ""), nullptr);
}

}  // namespace
}  // namespace bundletest
