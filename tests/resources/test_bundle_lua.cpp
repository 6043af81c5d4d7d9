// The loader's main paths from a script through the bindings, and the host's hooks.

#include "host/Hooks.h"
#include "host/Host.h"
#include "host/Z5UILuaScriptLoadingProgress.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Scene.h"
#include "platform/lua/Lua.h"
#include "resources/bind_resources.h"
#include "test_bundle_fixture.h"
#include "tests/fixtures/ScriptTest.h"

namespace bundletest {
namespace {

using resources::Z5AssetBundleLoader;

class BundleLuaTest : public BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    engine::MainThread::Clear();
    lua::Bindings::Clear();
    host::ResetStatics();
    host::Register();
    resources::Register();
    rt = testfx::StartRuntime();
  }
  void TearDown() override {
    rt->Close();
    engine::Engine::Reset();
    rt.reset();
    lua::Bindings::Clear();
    host::ResetStatics();
    engine::MainThread::Clear();
    BundleFixture::TearDown();
  }
  std::vector<lua::Value> Run(const std::string& code) { return rt->DoString(code, "=test"); }

  std::unique_ptr<lua::Runtime> rt;
};

TEST_F(BundleLuaTest, ScriptLoadsJoinsAndReleases) {
  Z5AssetBundleLoader* l = MakeLoader(false);
  Run(R"(
    loader = Z5AssetBundleLoader.Instance
    loader:Init()
    text = loader:LoadAsset("texts/hello.txt")
    mat = loader:LoadAsset("mat/ground", AssetType.Material)
    got = {}
    loader:LoadAsync("ui/panel.prefab", function(o) got[#got + 1] = "a:" .. o.name end)
    loader:LoadAsync("ui/panel.prefab", function(o) got[#got + 1] = "b:" .. o.name end)
    loader:LoadAsync("ui/panel.prefab", nil)
  )");
  auto v = Run("return text.text, mat.shaderName, mat:HasTexture('_BumpMap'), loader.resAbMap['texts/hello.txt']");
  EXPECT_EQ(v[0].AsString(), "hello bundles");
  EXPECT_EQ(v[1].AsString(), "Custom/Standard Terrain3");
  EXPECT_TRUE(v[2].AsBool());
  EXPECT_EQ(v[3].AsString(), "texts.ab");
  for (int i = 0; i < 10 && Run("return #got")[0].AsInteger() < 2; ++i) Frames(1);
  EXPECT_EQ(Run("return table.concat(got, ' ')")[0].AsString(), "a:panel b:panel");
  EXPECT_EQ(l->RefCount("ui.ab"), 1);

  Run(R"(
    local go = loader:LoadAsset("ui/panel.prefab"):Instantiate()
    inst = go.name
    loader:UnLoadAsset("ui/panel.prefab")
    loader:unLoadAsset("ui/panel.prefab")
    loader:UnLoadAsset("texts/hello.txt")
  )");
  EXPECT_EQ(Run("return inst")[0].AsString(), "panel");
  EXPECT_FALSE(Open("ui.ab"));
  EXPECT_FALSE(Open("texts.ab"));
  EXPECT_TRUE(Open("allshader.ab"));
  EXPECT_EQ(Run("return loader:FindShader('Plain').name")[0].AsString(), "Plain");
}

TEST_F(BundleLuaTest, StaticsReadAsReadOnlyFields) {
  auto none = Run("return Z5AssetBundleLoader.Instance");
  EXPECT_TRUE(none[0].IsNil()) << "no loader yet";
  MakeLoader();
  auto v = Run(R"(
    local text = Z5AssetBundleLoader.Instance:LoadAsset("texts/hello.txt")
    return text.text, Z5AssetBundleLoader.isInit, Z5AssetBundleLoader.s_ResPath,
           Z5AssetBundleLoader.normalL0 == Shader.PropertyToID("_BumpMap"),
           Z5AssetBundleLoader.sepcGlossMap == Shader.PropertyToID("_SpecGlossMap"),
           Z5HttpClient.Instance == Z5HttpClient.GetInstance()
  )");
  EXPECT_EQ(v[0].AsString(), "hello bundles");
  EXPECT_TRUE(v[1].AsBool());
  EXPECT_EQ(v[2].AsString(), "Assets/Res/");
  EXPECT_TRUE(v[3].AsBool());
  EXPECT_TRUE(v[4].AsBool());
  EXPECT_TRUE(v[5].AsBool());
  auto r = Run("local ok, err = pcall(function() Z5AssetBundleLoader.Instance = nil end) return ok, tostring(err)");
  EXPECT_FALSE(r[0].AsBool());
  EXPECT_NE(r[1].AsString().find("Z5AssetBundleLoader.Instance is read-only"), std::string::npos) << r[1].AsString();
}

TEST_F(BundleLuaTest, ScriptScenePreloadAndItsMissingKeyError) {
  MakeLoader();
  Run(R"(
    loader = Z5AssetBundleLoader.Instance
    total, seen = 0, 0
    loader:LoadSceneAb("scenes/field.unity", 1, function(n) total = n end, function() seen = seen + 1 end)
  )");
  for (int i = 0; i < 10 && Run("return seen")[0].AsInteger() < 2; ++i) Frames(1);
  EXPECT_EQ(Run("return total, seen")[0].AsInteger(), 2);
  EXPECT_EQ(Run("return seen")[0].AsInteger(), 2);
  auto r = Run(R"(
    local ok, err = pcall(function() loader:LoadSceneAb("scenes/none.unity", 1, nil, nil) end)
    return ok, tostring(err)
  )");
  EXPECT_FALSE(r[0].AsBool());
  EXPECT_NE(r[1].AsString().find("not present"), std::string::npos) << r[1].AsString();
}

TEST_F(BundleLuaTest, ScriptDelayAndUnlistedPath) {
  MakeLoader();
  Run(R"(
    loader = Z5AssetBundleLoader.Instance
    delayed, missing = false, "unset"
    loader:Delay(0.05, function() delayed = true end)
    loader:LoadAsync("none/such", function(o) missing = o end)
    nothing = loader:LoadAsset("none/such")
  )");
  Frames(5);
  auto v = Run("return delayed, missing, nothing");
  EXPECT_TRUE(v[0].AsBool());
  EXPECT_TRUE(v[1].IsNil());
  EXPECT_TRUE(v[2].IsNil());
}

TEST_F(BundleLuaTest, HostHooksReachTheLoader) {
  // Without a loader the hooks do nothing and the panel's template is missing.
  EXPECT_EQ(host::hooks::LoadTemplate("ui/loader.prefab"), nullptr);
  host::hooks::LoaderReset();

  Z5AssetBundleLoader* l = MakeLoader();
  auto templ = host::hooks::LoadTemplate("ui/loader");
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(templ->name(), "loader");
  EXPECT_EQ(l->RefCount("ui.ab"), 1);
  host::hooks::LoaderReset();
  EXPECT_TRUE(l->resAbMap.empty());
  EXPECT_FALSE(Open("ui.ab"));
}

TEST_F(BundleLuaTest, LoadingPanelTemplateComesFromItsBundle) {
  fs::path src = root / "src2";
  WriteText(src / "ui/programmer_test/lua_script_loader.prefab",
            R"({"object": {"name": "x", "components": [{"type": "Z5UILuaScriptLoadingProgress"}]}})");
  tools::pack::Pack(src.string(),
                    tools::pack::ParseBuildList(
                        R"({"bundles": [{"name": "ui_programmer_test.ab", "assets": ["ui/programmer_test/"]}]})"),
                    bundles.string(), {(builtin / "ablist.txt").string()});
  MakeLoader();
  host::Z5UILuaScriptLoadingProgress* panel = host::Z5UILuaScriptLoadingProgress::GetInstance();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject()->name(), "lua_script_loader");
}

}  // namespace
}  // namespace bundletest

namespace bundletest {
namespace {

// The demo game's own bundle sources and its Lua module, packed and run here.
TEST_F(BundleLuaTest, DemoModuleLoadsAndReleasesTheDemoBundles) {
  const fs::path game = fs::path(Z5_SOURCE_DIR) / "game";
  tools::pack::Pack((game / "bundles/src").string(), tools::pack::ReadBuildList((game / "bundles/bundles.json").string()),
                    bundles.string(), {(builtin / "ablist.txt").string()});
  fs::create_directories(builtin / "lua");
  fs::copy_file(game / "resources/lua/demo_bundles.lua", builtin / "lua/demo_bundles.lua");
  engine::LogCapture log;
  Run(R"(
    result = "pending"
    require("lua.demo_bundles").run(function(ok) result = ok end)
  )");
  for (int i = 0; i < 20 && Run("return result")[0].IsString(); ++i) Frames(1);
  auto v = Run("return result");
  ASSERT_FALSE(v[0].IsString()) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(v[0].AsBool()) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.Contains("[bundles] released; materials.ab count 0"));
  EXPECT_FALSE(Open("materials.ab"));
  EXPECT_TRUE(Open("allshader.ab"));
}

}  // namespace
}  // namespace bundletest
