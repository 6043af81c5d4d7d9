// The sprite manager, the resource facade and the hashing class from scripts, as a
// game calls them: names, argument orders, results and error texts.

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include "host/Hooks.h"
#include "host/Host.h"
#include "platform/engine/Messages.h"
#include "platform/lua/Lua.h"
#include "resources/bind_resources.h"
#include "test_sprites_fixture.h"

namespace spritetest {
namespace {

using resources::Z5SpriteManager;

class SpriteLuaTest : public SpriteFixture {
 protected:
  void SetUp() override {
    SpriteFixture::SetUp();
    engine::MainThread::Clear();
    lua::Bindings::Clear();
    host::ResetStatics();
    host::Register();
    resources::Register();
    rt = testfx::StartRuntime();
    testfx::Run(*rt, "DATA = '" + persistent.string() + "'");
  }
  void TearDown() override {
    rt->Close();
    engine::Engine::Reset();
    rt.reset();
    lua::Bindings::Clear();
    host::ResetStatics();
    engine::MainThread::Clear();
    SpriteFixture::TearDown();
  }
  std::vector<lua::Value> Run(const std::string& code) { return testfx::Run(*rt, code); }
  std::string Text(const std::string& code) { return testfx::RunText(*rt, code); }
  std::string ErrorOf(const std::string& code) { return testfx::ErrorOf(*rt, code); }

  // A loader from the scripts, and the sprite manager the host adds through its hook.
  void Start() {
    Run("loader = GameObject.New('loader'):AddComponent('Z5AssetBundleLoader') loader:Init()");
    engine::GameObject* host = engine::GameObject::Create("GameMain");
    engine::Component* added = host::hooks::AddSpriteManager(host);
    ASSERT_NE(dynamic_cast<Z5SpriteManager*>(added), nullptr) << "the real component, not the placeholder";
    Step(0.0f);
  }

  std::unique_ptr<lua::Runtime> rt;
};

TEST_F(SpriteLuaTest, ScriptsLoadAndReleaseAtlasSprites) {
  EXPECT_EQ(Text("return tostring(Z5SpriteManager.Instance)"), "nil");
  Start();
  Run(R"(
    m = Z5SpriteManager.Instance
    a = m:LoadSprite("ui/atlas/icons/heart.png")
    b = m:LoadSprite("ui/atlas/icons/heart")
    none = m:LoadSprite("ui/atlas/icons/none")
  )");
  auto v = Run("return a == b, a.name, a.texture.width, a.rect.width, a.rect.y, none ~= nil, none.texture, "
               "loader:RefCount('ui_atlas_icons.ab')");
  EXPECT_TRUE(v[0].AsBool());
  EXPECT_EQ(v[1].AsString(), "heart");
  EXPECT_EQ(v[2].AsInteger(), 8);
  EXPECT_EQ(v[3].AsNumber(), 4.0);
  EXPECT_EQ(v[4].AsNumber(), 4.0);
  EXPECT_TRUE(v[5].AsBool());
  EXPECT_TRUE(v[6].IsNil());
  EXPECT_EQ(v[7].AsInteger(), 1);
  Run(R"(
    m:ReleaseSprite(nil)
    m:ReleaseSprite("ui/atlas/icons/heart.png", false)
    m:ReleaseSprite("ui/atlas/icons/heart")
    m:releaseUnusedSprite()
  )");
  EXPECT_FALSE(Open(kAtlasBundle));
  auto s = Run("local s = m:LoadSprite1('ui/Atlas/Singles/Gem.png') return s.name, m:LoadSprite1('ui/face').texture.height");
  EXPECT_EQ(s[0].AsString(), "gem");
  EXPECT_EQ(s[1].AsInteger(), 2);
}

TEST_F(SpriteLuaTest, ScriptsGetTexturesFromTheCache) {
  Start();
  testfx::WriteFile(persistent / "pic.gif", testfx::EncodeGif(testfx::RedTopLeft(6, 4)));
  testfx::WriteFile(persistent / "two.bin", "ab");
  Run(R"(
    got = {}
    local m = Z5SpriteManager.Instance
    m:GetTextureFromPath("http://127.0.0.1:9/unused", DATA .. "/pic.gif", function(t)
      local c = t:GetPixel(0, t.height - 1)
      got[#got + 1] = t.width .. "x" .. t.height .. " " .. c.r .. "," .. c.b
    end)
    m:GetTextureFromPath("http://127.0.0.1:9/unused", DATA .. "/two.bin", function(t)
      got[#got + 1] = t.width .. "x" .. t.height
    end)
    m:GetTextureFromPath("http://127.0.0.1:9/unused", DATA .. "/pic.gif", nil)
  )");
  EXPECT_EQ(Text("return table.concat(got, ';')"), "6x4 1.0,0.0;100x100");
}

TEST_F(SpriteLuaTest, ScriptsHashAndEncrypt) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(1024), &EVP_PKEY_free);
  BIGNUM* n = nullptr;
  ASSERT_EQ(EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &n), 1);
  char* hex = BN_bn2hex(n);
  Run(std::string("MODULUS_HEX = '") + hex + "'");
  OPENSSL_free(hex);
  BN_free(n);

  auto v = Run(R"(
    Z5IO.SaveFile(DATA .. "/abc.txt", "abc")
    local function bytes(h) return (h:gsub("..", function(b) return string.char(tonumber(b, 16)) end)) end
    local n, e = bytes(MODULUS_HEX), bytes("010001")
    local c1, c2 = Z5Securety.RSAPublicEnc(n, e, "hello"), Z5Securety.RSAPublicEnc(n, e, "hello")
    return Z5Securety.Md5Sum(""), Z5Securety.FileMd5Sum(DATA .. "/abc.txt"), #c1, c1 ~= c2, #n
  )");
  EXPECT_EQ(v[0].AsString(), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(v[1].AsString(), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(v[2].AsInteger(), v[4].AsInteger());
  EXPECT_TRUE(v[3].AsBool());

  EXPECT_EQ(ErrorOf("Z5Securety.FileMd5Sum(DATA .. '/none')"),
            "FileMd5Sum() fail,error:Could not find a part of the path '" + (persistent / "none").string() + "'.");
  EXPECT_EQ(ErrorOf("Z5Securety.FileMd5Sum(DATA .. '/abc.txt\\0.x')").rfind("FileMd5Sum() fail,error:", 0), 0u);
  std::string tooLong = ErrorOf(R"(
    local n = (MODULUS_HEX:gsub("..", function(b) return string.char(tonumber(b, 16)) end))
    Z5Securety.RSAPublicEnc(n, "\1\0\1", string.rep("x", #n - 10)))");
  EXPECT_EQ(tooLong.rfind("RSAPublicEnc() fail,error:", 0), 0u) << tooLong;
  std::string nilBytes = ErrorOf("Z5Securety.Md5Sum(nil)");
  EXPECT_FALSE(nilBytes.empty());
  EXPECT_EQ(nilBytes.find("fail,error:"), std::string::npos) << nilBytes;
}

TEST_F(SpriteLuaTest, ScriptsUseTheResourceFacade) {
  Start();
  testfx::WriteFile(builtin / "texts/notice.txt", "welcome");
  engine::LogCapture log;
  auto v = Run(R"(
    local coin = Z5ResourceManager.LoadFromAssetBundle("ui/icons/coin")
    local mat = Z5ResourceManager.LoadFromAssetBundle("ui/none", AssetType.Material)
    local face = Z5ResourceManager.LoadFromResources("ui/face.png", AssetType.Sprite)
    local text = Z5ResourceManager.LoadFromResources("texts/notice.txt")
    request = Z5ResourceManager.LoadFromResourcesAsync("texts/notice.txt", AssetType.TextAsset)
    local ok, why = Z5ResourceManager.Copy("texts/notice.txt", DATA .. "/notice.txt")
    local bad, badWhy = Z5ResourceManager.Copy("texts/none.txt", DATA .. "/none.txt")
    return coin.name, mat, face.texture.width, text.text, request.isDone, ok, why, bad, badWhy
  )");
  EXPECT_EQ(v[0].AsString(), "coin");
  EXPECT_TRUE(v[1].IsNil());
  EXPECT_EQ(v[2].AsInteger(), 4);
  EXPECT_EQ(v[3].AsString(), "welcome");
  EXPECT_FALSE(v[4].AsBool());
  EXPECT_TRUE(v[5].AsBool());
  EXPECT_TRUE(v[6].IsNil());
  EXPECT_FALSE(v[7].AsBool());
  EXPECT_NE(v[8].AsString().find("texts/none.txt"), std::string::npos);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no res found:ui/none.mat"));
  EXPECT_EQ(testfx::ReadFile(persistent / "notice.txt"), "welcome");
  Step(1.0f / 60.0f);
  EXPECT_EQ(Text("return request.isDone and request.asset.text"), "welcome");
}

// The demo game's page (game/resources/lua/demo_sprites.lua) on the demo's own bundles.
TEST_F(SpriteLuaTest, TheDemoPageShowsEveryRoad) {
  engine::Paths::SetBuiltinResources(Z5_SOURCE_DIR "/game/resources");
  engine::Paths::SetStreamingAssets(Z5_SOURCE_DIR "/game/StreamingAssets");
  Start();
  engine::LogCapture log;
  Run("require('lua.demo_sprites').run(DATA)");
  const std::string want[] = {
      "[sprites] sprite heart (8.0x8.0 of demo_icons), the same both times: true; ui_atlas_demo.ab count 1",
      "[sprites] a name the atlas lacks gives an empty sprite: true",
      "[sprites] released twice; after the release pass ui_atlas_demo.ab count 0",
      "[sprites] image from the cache: 12x12, top-left r=1.0 b=0.0",
      "[sprites] md5 of \"abc\": 900150983cd24fb0d6963f7d28e17f72",
      "[sprites] md5 of demo_digest.txt: c668ef4dbda41fc7e863f5765cb57a7e",
      "[sprites] rsa cipher of 128 bytes",
      "[sprites] a missing file: false, FileMd5Sum() fail,error:",
  };
  EXPECT_EQ(log.Messages(engine::LogType::Log), std::vector<std::string>(std::begin(want), std::end(want)));
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

}  // namespace
}  // namespace spritetest
