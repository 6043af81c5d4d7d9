// The bundle loader over packed fixtures: counts, cache, joins, failures, reset, scene
// preload, the bundle list and path completion.

#include <gmock/gmock.h>

#include "test_bundle_fixture.h"

namespace bundletest {
namespace {

using resources::Z5AssetBundleLoader;

using LoaderTest = BundleFixture;

TEST_F(LoaderTest, LoadsAndReleasesBalanceToZeroKeepingTheShaderBundle) {
  engine::LogCapture log;
  Z5AssetBundleLoader* l = MakeLoader();
  ASSERT_TRUE(Open("allshader.ab"));
  ASSERT_NE(l->FindShader("Custom/Standard Terrain3"), nullptr);

  engine::Object* first = l->LoadAsset("mat/ground.mat");
  ASSERT_NE(first, nullptr);
  auto* mat = dynamic_cast<engine::Material*>(first);
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->shader.get(), l->FindShader("Custom/Standard Terrain3"));
  ASSERT_NE(mat->GetTexture("_BumpMap"), nullptr) << "the dependency's texture is found";
  EXPECT_EQ(l->LoadAsset("mat/ground"), first) << "completed to .mat, answered from the cache";
  EXPECT_EQ(l->LoadAsset("mat/ground.mat"), first);
  for (const char* b : {"mat.ab", "tex.ab", "allshader.ab"}) EXPECT_EQ(l->RefCount(b), 3) << b;

  engine::Ref<engine::Object> cached(first);
  engine::Ref<engine::Texture> tex(mat->GetTexture("_BumpMap"));
  l->UnLoadAsset("mat/ground.mat");
  l->UnLoadAsset("mat/ground");
  EXPECT_TRUE(Open("mat.ab"));
  EXPECT_TRUE(cached);
  l->UnLoadAsset("mat/ground.mat");
  EXPECT_FALSE(Open("mat.ab"));
  EXPECT_FALSE(Open("tex.ab"));
  EXPECT_TRUE(Open("allshader.ab")) << "the shader bundle is never unloaded by a release";
  EXPECT_FALSE(cached) << "objects go with their bundle";
  EXPECT_FALSE(tex);
  EXPECT_FALSE(l->HasRefCount("mat.ab"));
  EXPECT_FALSE(l->HasRefCount("tex.ab"));
  EXPECT_EQ(l->RefCount("allshader.ab"), 3) << "its counts are never lowered";
  EXPECT_NE(l->FindShader("Plain"), nullptr);

  // Further releases change nothing and never go below zero.
  l->UnLoadAsset("mat/ground.mat");
  l->UnLoadAssetBundle("tex.ab");
  EXPECT_EQ(l->RefCount("mat.ab"), 0);
  EXPECT_FALSE(l->HasRefCount("tex.ab"));
  EXPECT_FALSE(log.Contains(engine::LogType::Error, "load ab fail"));
}

TEST_F(LoaderTest, ObjectCacheAnswersWithoutReadingTheBundleAgain) {
  Z5AssetBundleLoader* l = MakeLoader();
  engine::Object* a = l->LoadAsset("texts/hello.txt");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(static_cast<engine::TextAsset*>(a)->text(), "hello bundles");
  engine::AssetBundle* b = l->CachedBundle("texts.ab");
  ASSERT_NE(b, nullptr);
  int reads = b->entryReads();
  EXPECT_EQ(l->LoadAsset("texts/hello.txt"), a);
  EXPECT_EQ(b->entryReads(), reads);
  EXPECT_EQ(l->RefCount("texts.ab"), 2);
}

TEST_F(LoaderTest, TwoStartsInOneFrameMakeOneLoadAndCallBackInOrder) {
  Z5AssetBundleLoader* l = MakeLoader();
  std::vector<std::pair<int, engine::Object*>> calls;
  l->StartLoadAsset("ui/panel.prefab", [&](engine::Object* o) { calls.emplace_back(1, o); });
  l->StartLoadAsset("ui/panel.prefab", [&](engine::Object* o) { calls.emplace_back(2, o); });
  EXPECT_EQ(l->RefCount("ui.ab"), 1) << "the joined request adds no count";
  EXPECT_TRUE(calls.empty()) << "never before the next frame";
  for (int i = 0; i < 10 && calls.empty(); ++i) Frames(1);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, 1);
  EXPECT_EQ(calls[1].first, 2);
  ASSERT_NE(calls[0].second, nullptr);
  EXPECT_EQ(calls[0].second, calls[1].second);
  EXPECT_NE(dynamic_cast<engine::TemplateAsset*>(calls[0].second), nullptr);
  EXPECT_EQ(l->RefCount("ui.ab"), 1);
  EXPECT_EQ(l->RefCount("mat.ab"), 1);
  EXPECT_TRUE(l->asyncLoadingList.empty());

  // A third start after completion is answered at once from the cache and counts.
  engine::Object* third = nullptr;
  l->StartLoadAsset("ui/panel.prefab", [&](engine::Object* o) { third = o; });
  EXPECT_EQ(third, calls[0].second);
  EXPECT_EQ(l->RefCount("ui.ab"), 2);
}

TEST_F(LoaderTest, UnlistedPathGivesNullAndCountsNothing) {
  Z5AssetBundleLoader* l = MakeLoader();
  EXPECT_EQ(l->LoadAsset("nowhere/thing.prefab"), nullptr);
  EXPECT_FALSE(l->LoadAllAssets("nowhere/thing.prefab").has_value());
  EXPECT_EQ(l->LoadAssetBunleByResPath("nowhere/thing.prefab"), nullptr);
  bool called = false;
  engine::Object* got = reinterpret_cast<engine::Object*>(1);
  l->StartLoadAsset("nowhere/thing", [&](engine::Object* o) {
    called = true;
    got = o;
  });
  Frames(2);
  EXPECT_TRUE(called);
  EXPECT_EQ(got, nullptr);
  l->UnLoadAsset("nowhere/thing.prefab");
  EXPECT_FALSE(l->HasRefCount("ui.ab"));
}

TEST_F(LoaderTest, ResetDuringAnAsynchronousLoadNeverCallsBack) {
  Z5AssetBundleLoader* l = MakeLoader();
  int calls = 0;
  l->StartLoadAsset("ui/panel.prefab", [&](engine::Object*) { ++calls; });
  l->Reset();
  Frames(5);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(l->resAbMap.empty());
  EXPECT_TRUE(l->cacheMap.empty());
  EXPECT_TRUE(l->refCountMap.empty());
  EXPECT_EQ(l->FindShader("Plain"), nullptr);
  EXPECT_FALSE(Open("allshader.ab")) << "the shader bundle goes with a reset";
  EXPECT_EQ(l->LoadAsset("ui/panel.prefab"), nullptr) << "every load fails until Init";
  l->Init();
  EXPECT_NE(l->LoadAsset("ui/panel.prefab"), nullptr);
}

// An asynchronous load whose bundle or a dependency does not open calls back with null.
TEST_F(LoaderTest, FailedAsynchronousLoadsCallBackWithNull) {
  struct Case {
    const char* name;
    const char* removed;  // bundle file taken away after Init
    const char* path;
  } cases[] = {
      {"missing bundle", "ui.ab", "ui/panel.prefab"},
      {"missing direct dependency", "mat.ab", "ui/panel.prefab"},
      {"missing indirect dependency", "tex.ab", "mat/ground.mat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    resources::Z5AssetBundleLoader::ResetStatics();
    fs::path file = bundles / c.removed;
    fs::rename(file, root / "aside");
    engine::LogCapture log;
    Z5AssetBundleLoader* l = MakeLoader();
    int calls = 0;
    engine::Object* got = reinterpret_cast<engine::Object*>(1);
    auto cb = [&](engine::Object* o) {
      ++calls;
      got = o;
    };
    l->StartLoadAsset(c.path, cb);
    l->StartLoadAsset(c.path, cb);
    for (int i = 0; i < 20 && calls < 2; ++i) Frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "load ab fail:"));
    EXPECT_TRUE(l->asyncLoadingList.empty());
    fs::rename(root / "aside", file);
    // The synchronous road opens again what the asynchronous one could not.
    EXPECT_NE(l->LoadAsset(c.path), nullptr);
  }
}

TEST_F(LoaderTest, CountReachingZeroWhileLoadingUnloadsWhenTheLoadEnds) {
  Z5AssetBundleLoader* l = MakeLoader();
  engine::Object* got = reinterpret_cast<engine::Object*>(1);
  bool called = false;
  l->StartLoadAsset("mat/ground.mat", [&](engine::Object* o) {
    called = true;
    got = o;
  });
  l->UnLoadAsset("mat/ground.mat");
  EXPECT_FALSE(l->HasRefCount("mat.ab"));
  for (int i = 0; i < 20 && !called; ++i) Frames(1);
  EXPECT_TRUE(called);
  EXPECT_EQ(got, nullptr);
  Frames(2);
  EXPECT_FALSE(Open("mat.ab"));
  EXPECT_FALSE(Open("tex.ab"));
  EXPECT_FALSE(l->cacheMap.contains("mat.ab"));
  EXPECT_FALSE(l->cacheMap.contains("tex.ab"));
  EXPECT_TRUE(Open("allshader.ab"));
}

// A listed name in upper case or with "/" is one key on every road: counts, cache and
// file name; releases unload it and never go below zero.
TEST_F(LoaderTest, BundleNamesAreOneKeyOnEveryRoad) {
  tools::pack::WriteBundle((bundles / "ui_main.ab").string(), "ui_main.ab",
                           {{"Assets/Res/big/one.txt", "text", "one"}});
  WriteText(builtin / "ablist.txt", "big/one.txt,UI/Main.ab\r\n");
  Z5AssetBundleLoader* l = MakeLoader();
  ASSERT_NE(l->LoadAsset("big/one.txt"), nullptr);
  EXPECT_EQ(l->RefCount("ui_main.ab"), 1);
  EXPECT_EQ(l->RefCount("UI/Main.ab"), 1);
  bool called = false;
  l->StartLoadAsset("big/one.txt", [&](engine::Object* o) { called = o != nullptr; });
  for (int i = 0; i < 10 && !called; ++i) Frames(1);
  EXPECT_TRUE(called);
  EXPECT_EQ(l->RefCount("ui_main.ab"), 2);
  EXPECT_EQ(l->cacheMap.size(), 2u) << "allshader.ab and one entry for the bundle";
  l->UnLoadAsset("big/one.txt");
  l->UnLoadAsset("big/one.txt");
  EXPECT_FALSE(Open("ui_main.ab"));
  l->UnLoadAsset("big/one.txt");
  EXPECT_FALSE(l->HasRefCount("ui_main.ab"));
  EXPECT_EQ(l->RefCount("ui_main.ab"), 0);
}

TEST_F(LoaderTest, SceneBundlePreloadCallsStartThenOneUpdatePerBundle) {
  Z5AssetBundleLoader* l = MakeLoader();
  int started = -1, updates = 0;
  l->LoadSceneAb("scenes/field.unity", 1, [&](int n) { started = n; }, [&] { ++updates; });
  EXPECT_EQ(started, 2) << "tex.ab and scene.ab";
  EXPECT_EQ(updates, 0);
  for (int i = 0; i < 10 && updates < 2; ++i) Frames(1);
  EXPECT_EQ(updates, 2);
  EXPECT_TRUE(Open("scene.ab"));
  EXPECT_EQ(l->RefCount("scene.ab"), 1);
  EXPECT_EQ(l->RefCount("tex.ab"), 1);

  // Entries that exist already are answered at once.
  int again = 0;
  l->LoadSceneAb("scenes/field.unity", 1, nullptr, [&] { ++again; });
  EXPECT_EQ(again, 2);
  l->UnLoadAsset("scenes/field.unity");
  l->UnLoadAsset("scenes/field.unity");
  EXPECT_FALSE(Open("scene.ab"));
  EXPECT_FALSE(Open("tex.ab"));

  engine::LogCapture log;
  EXPECT_THROW(l->LoadSceneAb("scenes/none.unity", 1, nullptr, nullptr), std::out_of_range);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "scenes/none.unity"));
}

TEST_F(LoaderTest, ReleaseDuringScenePreloadUnloadsWhenTheFileArrives) {
  Z5AssetBundleLoader* l = MakeLoader();
  int updates = 0;
  l->LoadSceneAb("scenes/field.unity", 1, nullptr, [&] { ++updates; });
  l->UnLoadAsset("scenes/field.unity");
  for (int i = 0; i < 10 && updates < 2; ++i) Frames(1);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(Open("scene.ab"));
  EXPECT_FALSE(Open("tex.ab"));
}

TEST_F(LoaderTest, ReferenceRoadsAndNonCountingRoads) {
  Z5AssetBundleLoader* l = MakeLoader();
  auto all = l->LoadAllAssets("mat/floor.mat");
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->size(), 2u) << "every asset of the bundle";
  EXPECT_EQ(l->RefCount("mat.ab"), 1);
  EXPECT_NE(l->LoadAssetBunleByResPath("mat/floor.mat"), nullptr);
  EXPECT_EQ(l->RefCount("mat.ab"), 2);
  EXPECT_NE(l->LoadAssetBundle("texts.ab"), nullptr);
  EXPECT_NE(l->LoadAsset("texts.ab", "texts/hello.txt"), nullptr);
  EXPECT_EQ(l->RefCount("texts.ab"), 0);
  EXPECT_EQ(l->LoadAsset("missing.ab", "texts/hello.txt"), nullptr);

  // The typed form appends ".mat" for materials only.
  EXPECT_NE(l->LoadAsset("mat/floor", resources::AssetType{"Material"}), nullptr);
  EXPECT_EQ(l->RefCount("mat.ab"), 3);
  EXPECT_NE(l->LoadAsset("texts/hello.txt", resources::AssetType{"TextAsset"}), nullptr);
}

TEST_F(LoaderTest, TextureReleaseByShaderFamily) {
  Z5AssetBundleLoader* l = MakeLoader();
  auto* ground = dynamic_cast<engine::Material*>(l->LoadAsset("mat/ground.mat"));
  auto* floor = dynamic_cast<engine::Material*>(l->LoadAsset("mat/floor.mat"));
  ASSERT_TRUE(ground && floor);
  engine::Ref<engine::Texture> main(ground->GetTexture("_MainTex"));
  engine::Ref<engine::Texture> bump(ground->GetTexture("_BumpMap"));
  engine::GameObject* root = engine::GameObject::Create("root");
  engine::GameObject* child = engine::GameObject::Create("child");
  child->transform()->SetParent(root->transform());
  child->SetActive(false);
  child->AddComponent<engine::Renderer>()->sharedMaterials.emplace_back(ground);
  l->UnloadUnusedTemplateTextures(root);
  EXPECT_EQ(ground->GetTexture("_BumpMap"), nullptr);
  EXPECT_EQ(ground->GetTexture("_BumpMap1"), nullptr);
  EXPECT_FALSE(bump) << "the texture is unloaded";
  EXPECT_TRUE(main) << "other slots are kept";
  EXPECT_NE(floor->GetTexture("_SpecGlossMap"), nullptr) << "not under the root";

  l->UnloadUnusedSceneTextures();
  EXPECT_EQ(floor->GetTexture("_SpecGlossMap"), nullptr);
  EXPECT_EQ(floor->GetTexture("_BumpMap"), nullptr);
  EXPECT_TRUE(main);
}

TEST_F(LoaderTest, BrokenManifestAndMissingShaderBundleAreLoggedAndTheLoaderGoesOn) {
  std::ofstream(bundles / "AssetBundles", std::ios::binary | std::ios::trunc) << "PK\x03\x04 not really";
  fs::remove(bundles / "allshader.ab");
  engine::LogCapture log;
  Z5AssetBundleLoader* l = MakeLoader();
  EXPECT_TRUE(log.Contains("AssetBundles"));
  EXPECT_TRUE(log.Contains("allshader.ab"));
  EXPECT_EQ(l->FindShader("Plain"), nullptr);
  engine::Object* t = l->LoadAsset("texts/hello.txt");
  EXPECT_NE(t, nullptr) << "bundles without dependencies still load";
}

TEST_F(LoaderTest, DamagedBundleIsLoggedAndGivesNull) {
  std::ofstream(bundles / "texts.ab", std::ios::binary | std::ios::trunc) << "garbage";
  engine::LogCapture log;
  Z5AssetBundleLoader* l = MakeLoader();
  EXPECT_EQ(l->LoadAsset("texts/hello.txt"), nullptr);
  EXPECT_TRUE(log.Contains("load ab fail:"));
  EXPECT_EQ(l->RefCount("texts.ab"), 1) << "the count stays";
}

// Bundle names from the bundle list or from scripts are refused when they could
// leave the bundle folder; nothing is opened.
TEST_F(LoaderTest, UnsafeBundleNamesAreRefused) {
  tools::pack::WriteBundle((streaming / "secret.ab").string(), "secret.ab", {{"Assets/Res/s.txt", "text", "s"}});
  WriteText(persistent / Z5AssetBundleLoader::kPatchList,
            "a.txt,../secret.ab\r\nb.txt,/etc/passwd\r\nc.txt,sub\\x.ab\r\nd.txt,..\r\ntexts/hello.txt,texts.ab\r\n");
  engine::LogCapture log;
  Z5AssetBundleLoader* l = MakeLoader();
  EXPECT_EQ(l->resAbMap.size(), 1u);
  EXPECT_TRUE(l->resAbMap.contains("texts/hello.txt"));
  EXPECT_EQ(log.Count("refused bundle name"), 4);
  for (const char* name : {"../secret.ab", "/etc/passwd", "..\\secret.ab", "AssetBundles/../../secret.ab"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(l->LoadAssetBundle(name), nullptr);
  }
  EXPECT_FALSE(Open("secret.ab"));
  EXPECT_NE(l->LoadAsset("texts/hello.txt"), nullptr);
}

TEST_F(LoaderTest, PatchListIsPreferredToTheBuiltInOne) {
  WriteText(persistent / Z5AssetBundleLoader::kPatchList, "texts/other.txt,texts.ab\r\n");
  Z5AssetBundleLoader* l = MakeLoader();
  EXPECT_EQ(l->resAbMap.size(), 1u);
  EXPECT_TRUE(l->resAbMap.contains("texts/other.txt"));
}

TEST_F(LoaderTest, InitTwiceResetsFirst) {
  Z5AssetBundleLoader* l = MakeLoader();
  ASSERT_NE(l->LoadAsset("texts/hello.txt"), nullptr);
  l->Init();
  EXPECT_FALSE(Open("texts.ab"));
  EXPECT_EQ(l->RefCount("texts.ab"), 0);
  EXPECT_NE(l->FindShader("Plain"), nullptr);
  EXPECT_TRUE(Z5AssetBundleLoader::isInit);
}

TEST_F(LoaderTest, InstanceIsTheLiveComponent) {
  EXPECT_EQ(Z5AssetBundleLoader::Instance(), nullptr);
  Z5AssetBundleLoader* l = MakeLoader(false);
  EXPECT_EQ(Z5AssetBundleLoader::Instance(), l);
  EXPECT_NE(Z5AssetBundleLoader::normalL0, Z5AssetBundleLoader::sepcGlossMap);
  engine::Object::DestroyImmediate(l->gameObject());
  EXPECT_EQ(Z5AssetBundleLoader::Instance(), nullptr);
}

// ---- the bundle list and path completion (no files needed) ----

TEST(BundleListTest, LinesFieldsAndLineEnds) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> want;
  } cases[] = {
      {"crlf lines", "a.prefab,a.ab\r\nb.mat,b.ab\r\n", {{"a.prefab", "a.ab"}, {"b.mat", "b.ab"}}},
      {"no final line end", "a.prefab,a.ab", {{"a.prefab", "a.ab"}}},
      {"lf only is one line", "a.prefab,a.ab\nb.mat,b.ab\n", {}},
      {"lf only, one comma", "a.prefab,a.ab\nb.mat\n", {{"a.prefab", "a.ab\nb.mat\n"}}},
      {"one field", "lonely\r\na.prefab,a.ab\r\n", {{"a.prefab", "a.ab"}}},
      {"three fields", "a.prefab,a.ab,extra\r\nb.mat,b.ab\r\n", {{"b.mat", "b.ab"}}},
      {"empty lines", "\r\n\r\na.prefab,a.ab\r\n\r\n", {{"a.prefab", "a.ab"}}},
      {"not trimmed", " a.prefab ,a.ab \r\n", {{" a.prefab ", "a.ab "}}},
      {"later line replaces", "a.prefab,a.ab\r\na.prefab,b.ab\r\n", {{"a.prefab", "b.ab"}}},
      {"byte order mark", "\xEF\xBB\xBF" "a.prefab,a.ab\r\n", {{"a.prefab", "a.ab"}}},
      {"lone cr kept", "a.prefab,a.ab\rb\r\n", {{"a.prefab", "a.ab\rb"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::OrderedMap<std::string, std::string> map;
    Z5AssetBundleLoader::ParseBundleList(c.text, map);
    std::vector<std::pair<std::string, std::string>> got(map.begin(), map.end());
    EXPECT_EQ(got, c.want);
  }
}

TEST(PathCompletionTest, SuffixOrderAndPathsWithDots) {
  engine::EngineScope scope;
  engine::GameObject* go = engine::GameObject::Create("l");
  auto* l = go->AddComponent<Z5AssetBundleLoader>();
  for (const char* p : {"c/x.mat", "c/x.png", "c/y.png", "c/y.fbx", "c/z.prefab", "c/z.mat", "c/w.png"})
    l->resAbMap.insert_or_assign(p, "c.ab");
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {
      {"c/x", "c/x.mat"},       {"c/y", "c/y.fbx"},         {"c/z", "c/z.prefab"},
      {"c/w", "c/w.png"},       {"c/none", "c/none.prefab"}, {"v1.2/thing", "v1.2/thing"},
      {"c/x.png", "c/x.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(l->handleResPath(c.in), c.want) << c.in;
  engine::LogCapture log;
  EXPECT_EQ(l->handleResPath("common/a"), "common/a.prefab");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "res path error shoud not start with common"));
  resources::Z5AssetBundleLoader::ResetStatics();
}

TEST_F(LoaderTest, LanguagePathWhenTheLanguageFileExists) {
  Z5AssetBundleLoader* l = MakeLoader(false);
  const std::string sa = streaming.string();
  WriteText(streaming / "Languages/ko_kr/Res/a.txt", "ko");
  // Every "Assets/" is replaced, in the file looked for and in the answer.
  WriteText(sa + "/Languages/ko_kr/" + sa + "/Languages/ko_kr/b.txt", "ko");
  struct Case {
    const char* language;
    std::string path;
    std::string expected;
  } cases[] = {
      {"ko_kr", "Assets/Res/a.txt", "Assets/Languages/ko_kr/Res/a.txt"},
      {"zh_tw", "Assets/Res/a.txt", "Assets/Res/a.txt"},
      {"en_us", "Assets/Res/a.txt", "Assets/Res/a.txt"},
      {"ko_kr", "Assets/Res/missing.txt", "Assets/Res/missing.txt"},
      {"ko_kr", "Assets/Assets/b.txt", "Assets/Languages/ko_kr/Assets/Languages/ko_kr/b.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(l->getLanguageDataPath(c.language, c.path), c.expected) << c.path;
}

}  // namespace
}  // namespace bundletest
