// The sprite manager's atlases: counts per sprite, the release pass, atlas and
// non-atlas roads, the single-sprite load, and paths that find nothing.

#include "test_sprites_fixture.h"

namespace spritetest {
namespace {

using engine::Sprite;
using resources::Z5SpriteManager;

using SpriteTest = SpriteFixture;

TEST_F(SpriteTest, InstanceIsSetAtTheFirstFrameAndClearedWhenDestroyed) {
  engine::GameObject* go = engine::GameObject::Create("GameMain");
  auto* m = go->AddComponent<Z5SpriteManager>();
  EXPECT_EQ(Z5SpriteManager::Instance(), nullptr) << "not before its first frame";
  Step(0.0f);
  EXPECT_EQ(Z5SpriteManager::Instance(), m);
  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(Z5SpriteManager::Instance(), nullptr);
}

TEST_F(SpriteTest, PathsSplitIntoAtlasSpriteAndKey) {
  struct Case {
    const char* path;
    bool split;
    const char* atlas;
    const char* name;
  } cases[] = {
      {"UI/Atlas/Icons/Heart.png", true, "ui/atlas/icons.png", "heart"},
      {"ui/atlas/icons/heart", true, "ui/atlas/icons.png", "heart"},
      {"ui/atlas.png/icons/a.png.png", true, "ui/atlas/icons.png", "a"},
      {"atlas_only", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string atlas, name, key;
    ASSERT_EQ(Z5SpriteManager::SplitAtlasPath(c.path, atlas, name, key), c.split);
    if (!c.split) continue;
    EXPECT_EQ(atlas, c.atlas);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(key, std::string(c.atlas) + "/" + c.name);
  }
  EXPECT_TRUE(Z5SpriteManager::IsAtlasPath("ui/Atlas/x"));
  EXPECT_FALSE(Z5SpriteManager::IsAtlasPath("ui/ATLAS/x")) << "only the two spellings";
}

TEST_F(SpriteTest, LoadTwiceReleaseTwiceThenThePassUnloadsAndALaterLoadRegistersAgain) {
  MakeLoaderAndManager();
  Advance(0.5f);
  Sprite* a = manager->LoadSprite("ui/atlas/icons/heart.png");
  Sprite* b = manager->LoadSprite("UI/Atlas/Icons/Heart");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->name(), "heart");
  ASSERT_NE(a->texture.get(), nullptr);
  EXPECT_EQ(a->texture->name(), "icons");
  EXPECT_EQ(loader->RefCount(kAtlasBundle), 1) << "the atlas is registered once";
  EXPECT_EQ(manager->spriteDic.at("ui/atlas/icons.png/heart").refCount, 2);
  EXPECT_EQ(manager->textureDic.at("ui/atlas/icons.png").refSprite.size(), 3u);
  EXPECT_EQ(manager->textureDic.at("ui/atlas/icons.png").usedSprite, std::vector<std::string>{"ui/atlas/icons.png/heart"});

  manager->ReleaseSprite("ui/atlas/icons/heart.png");
  EXPECT_EQ(manager->unloadCount, 0);
  manager->ReleaseSprite("ui/atlas/icons/heart.png", true);
  EXPECT_EQ(manager->unloadCount, 1);
  Advance(1.25f);  // 1.75 s since the first frame
  EXPECT_TRUE(Open(kAtlasBundle)) << "the pass runs every 2 s from the first frame";
  Advance(0.5f);
  EXPECT_FALSE(Open(kAtlasBundle));
  EXPECT_FALSE(loader->HasRefCount(kAtlasBundle));
  EXPECT_TRUE(manager->spriteDic.empty());
  EXPECT_TRUE(manager->textureDic.empty());
  EXPECT_EQ(manager->unloadCount, 0);
  EXPECT_TRUE(a->IsDestroyed()) << "unloaded with its bundle";

  Sprite* again = manager->LoadSprite("ui/atlas/icons/heart");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->IsDestroyed());
  EXPECT_EQ(again->name(), "heart");
  EXPECT_EQ(loader->RefCount(kAtlasBundle), 1);
  EXPECT_TRUE(Open(kAtlasBundle));
}

TEST_F(SpriteTest, TwoSpritesInUseAndOneReleasedKeepTheAtlas) {
  MakeLoaderAndManager();
  manager->LoadSprite("ui/atlas/icons/heart");
  manager->LoadSprite("ui/atlas/icons/star");
  manager->ReleaseSprite("ui/atlas/icons/heart");
  manager->releaseUnusedSprite();
  EXPECT_TRUE(Open(kAtlasBundle));
  EXPECT_EQ(manager->spriteDic.size(), 3u);
  EXPECT_EQ(manager->unloadCount, 0) << "reset by the pass";
  manager->ReleaseSprite("ui/atlas/icons/star");
  manager->releaseUnusedSprite();
  EXPECT_FALSE(Open(kAtlasBundle));
  EXPECT_EQ(loader->RefCount(kAtlasBundle), 0);
}

TEST_F(SpriteTest, PathsThatFindNothingGiveNewEmptySpritesAndCountNothingMore) {
  MakeLoaderAndManager();
  Sprite* heart = manager->LoadSprite("ui/atlas/icons/heart");
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"a name the atlas lacks", "ui/atlas/icons/none"},
      {"a name the atlas keeps in upper case", "ui/atlas/icons/Mixed"},
      {"an atlas path without a folder", "atlas_icon"},
      {"an atlas the list lacks", "ui/atlas/unknown/x"},
      {"a non-atlas path the list lacks", "ui/icons/none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 3; ++i) {
      Sprite* s = manager->LoadSprite(c.path);
      ASSERT_NE(s, nullptr);
      EXPECT_NE(s, heart);
      EXPECT_EQ(s->texture.get(), nullptr);
    }
  }
  EXPECT_EQ(loader->RefCount(kAtlasBundle), 1) << "the atlas is not loaded again for a missing name";
  EXPECT_EQ(manager->spriteDic.at("ui/atlas/icons.png/heart").refCount, 1) << "nor are its counts reset";
  EXPECT_EQ(manager->spriteDic.at("ui/atlas/icons.png/heart").sprite.get(), heart);
  EXPECT_FALSE(manager->textureDic.contains("ui/atlas/unknown.png"));
  EXPECT_NE(manager->LoadSprite("ui/atlas/icons/none"), manager->LoadSprite("ui/atlas/icons/none")) << "new each time";

  // Releases of paths never loaded change nothing.
  manager->ReleaseSprite("ui/atlas/icons/none");
  manager->ReleaseSprite("ui/atlas/unknown/x");
  manager->ReleaseSprite("atlas_icon");
  EXPECT_EQ(manager->unloadCount, 0);
  EXPECT_EQ(loader->RefCount(kAtlasBundle), 1);
}

TEST_F(SpriteTest, AnAtlasWhoseBundleIsMissingHoldsOneReferenceUntilThePass) {
  MakeLoaderAndManager();
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    Sprite* s = manager->LoadSprite("ui/atlas/gone/a");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture.get(), nullptr);
  }
  EXPECT_EQ(loader->RefCount("ui_atlas_gone.ab"), 1) << "one reference, not one per request";
  EXPECT_EQ(log.Count("load ab fail:"), 1);
  // A pass that runs (some count fell to 0) gives the atlas back.
  manager->LoadSprite("ui/atlas/icons/heart");
  manager->ReleaseSprite("ui/atlas/icons/heart");
  manager->releaseUnusedSprite();
  EXPECT_EQ(loader->RefCount("ui_atlas_gone.ab"), 0);
  EXPECT_FALSE(manager->textureDic.contains("ui/atlas/gone.png"));
}

TEST_F(SpriteTest, SpritesOfAResetLoaderAreRegisteredAfresh) {
  MakeLoaderAndManager();
  Sprite* before = manager->LoadSprite("ui/atlas/icons/heart");
  loader->Reset();
  loader->Init();
  EXPECT_TRUE(before->IsDestroyed());
  Sprite* after = manager->LoadSprite("ui/atlas/icons/heart");
  ASSERT_NE(after, nullptr);
  EXPECT_FALSE(after->IsDestroyed()) << "never a destroyed sprite";
  EXPECT_EQ(after->name(), "heart");
  EXPECT_EQ(manager->spriteDic.at("ui/atlas/icons.png/heart").refCount, 1);
}

TEST_F(SpriteTest, NonAtlasSpritesComeStraightOutOfTheirBundle) {
  MakeLoaderAndManager();
  Sprite* coin = manager->LoadSprite("ui/icons/coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->name(), "coin");
  ASSERT_NE(coin->texture.get(), nullptr);
  EXPECT_EQ(manager->LoadSprite("ui/icons/coin.png"), coin);
  EXPECT_EQ(loader->RefCount("ui_coin.ab"), 2);
  EXPECT_TRUE(manager->spriteDic.empty()) << "no atlas records";
  manager->ReleaseSprite("ui/icons/coin");
  manager->ReleaseSprite("ui/icons/coin.png");
  EXPECT_FALSE(Open("ui_coin.ab"));
  EXPECT_EQ(manager->unloadCount, 0);
}

TEST_F(SpriteTest, SingleSpriteLoadsKeepNoAtlasRecord) {
  MakeLoaderAndManager();
  Sprite* gem = manager->LoadSprite1("ui/Atlas/Singles/Gem.png");
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->name(), "gem");
  ASSERT_NE(gem->texture.get(), nullptr);
  EXPECT_EQ(manager->spriteDic.at("ui/atlas/singles/gem").refCount, 1);
  EXPECT_TRUE(manager->textureDic.empty());
  EXPECT_EQ(loader->RefCount("ui_atlas_singles.ab"), 1);
  manager->ReleaseSprite("ui/Atlas/Singles/Gem.png");
  EXPECT_EQ(manager->spriteDic.at("ui/atlas/singles/gem").refCount, 1) << "not found by ReleaseSprite";

  Sprite* face = manager->LoadSprite1("ui/face.png");
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->texture.get(), nullptr);
  EXPECT_EQ(face->texture->width(), 4);
  EXPECT_EQ(face->texture->GetPixel32(0, 1), (engine::Color32{255, 0, 0, 255}));
  EXPECT_EQ(face->rect.width, 4.0f);
  EXPECT_EQ(manager->LoadSprite1("ui/face"), face) << "a built-in resource loads once";

  for (const char* missing : {"ui/atlas/singles/none", "ui/atlas/unknown/gem", "atlas", "ui/none.png"}) {
    Sprite* s = manager->LoadSprite1(missing);
    ASSERT_NE(s, nullptr) << missing;
    EXPECT_EQ(s->texture.get(), nullptr) << missing;
  }
}

TEST_F(SpriteTest, AtlasTexturesFromBundlesDecodeTheirPixels) {
  MakeLoaderAndManager();
  Sprite* heart = manager->LoadSprite("ui/atlas/icons/heart");
  engine::Texture2D* icons = manager->textureDic.at("ui/atlas/icons.png").texture.get();
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(heart->texture.get(), icons);
  EXPECT_EQ(icons->width(), 8);
  EXPECT_EQ(icons->GetPixel32(0, 7), (engine::Color32{255, 0, 0, 255})) << "the file's top-left";
  EXPECT_EQ(icons->GetPixel32(7, 0), (engine::Color32{0, 0, 255, 255}));
}

}  // namespace
}  // namespace spritetest
