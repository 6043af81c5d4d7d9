// ObjectPool: spawning, despawning, reuse, limits, destruction and FindActivePools.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/pool/ObjectPool.h"

using namespace engine;
using pool::ObjectPool;

namespace {

struct PoolTest : ::testing::Test {
  EngineScope scope;
  LogCapture log;
  ObjectPool* MakePool(const char* name = "pool") {
    auto* p = GameObject::Create(name)->AddComponent<ObjectPool>();
    p->SetTemplate(ObjectTemplate::FromText(R"({"object": {"name": "bullet", "children": [{"name": "trail"}]}})", "bullet"));
    return p;
  }
};

TEST_F(PoolTest, DespawnedInstancesAreReused) {
  ObjectPool* p = MakePool();
  GameObject* a = p->Spawn(Vector3(1, 2, 3));
  GameObject* b = p->Spawn();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "bullet");
  EXPECT_EQ(a->transform()->position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(p->CountActive(), 2);

  EXPECT_TRUE(p->Despawn(a));
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform()->parent(), p->transform());
  EXPECT_EQ(p->CountActive(), 1);
  EXPECT_EQ(p->CountInactive(), 1);
  EXPECT_FALSE(p->Despawn(a));  // already back
  EXPECT_TRUE(log.Contains(LogType::Warning, "not a spawned instance"));

  GameObject* again = p->Spawn(Vector3(0, 0, 5));
  EXPECT_EQ(again, a);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(p->CountAll(), 2);
}

TEST_F(PoolTest, ForeignObjectsAndLimits) {
  ObjectPool* p = MakePool();
  ObjectPool* other = MakePool("other");
  GameObject* theirs = other->Spawn();
  EXPECT_FALSE(p->Despawn(theirs));
  EXPECT_FALSE(p->Despawn(nullptr));
  EXPECT_TRUE(theirs->activeSelf());

  p->maxCount = 2;
  p->Preload(5);
  EXPECT_EQ(p->CountInactive(), 2);
  EXPECT_NE(p->Spawn(), nullptr);
  EXPECT_NE(p->Spawn(), nullptr);
  EXPECT_EQ(p->Spawn(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "full"));

  auto* empty = GameObject::Create("empty")->AddComponent<ObjectPool>();
  EXPECT_EQ(empty->Spawn(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "no template"));
}

TEST_F(PoolTest, AnInstanceDestroyedElsewhereLeavesThePool) {
  ObjectPool* p = MakePool();
  GameObject* a = p->Spawn();
  p->Spawn();
  Object::DestroyImmediate(a);
  EXPECT_EQ(p->CountActive(), 1);
  p->DespawnAll();
  EXPECT_EQ(p->CountActive(), 0);
  EXPECT_EQ(p->CountInactive(), 1);
}

TEST_F(PoolTest, DestroyingThePoolDestroysEveryInstance) {
  ObjectPool* p = MakePool();
  Ref<GameObject> spawned(p->Spawn());
  Ref<GameObject> kept(p->Spawn());
  p->Despawn(kept.get());
  Object::DestroyImmediate(p);
  EXPECT_FALSE(spawned);
  EXPECT_FALSE(kept);
}

TEST_F(PoolTest, FindActivePoolsSkipsInactiveObjects) {
  ObjectPool* a = MakePool("a");
  ObjectPool* b = MakePool("b");
  ObjectPool* c = MakePool("c");
  b->gameObject()->SetActive(false);
  EXPECT_EQ(pool::FindActivePools(), (std::vector<ObjectPool*>{a, c}));
  for (ObjectPool* p : pool::FindActivePools()) Object::DestroyImmediate(p);
  EXPECT_EQ(pool::FindActivePools(), std::vector<ObjectPool*>{});
  b->gameObject()->SetActive(true);
  EXPECT_EQ(pool::FindActivePools(), std::vector<ObjectPool*>{b});
}

TEST_F(PoolTest, PoolFromSceneJson) {
  SceneManager::LoadSceneFromText(R"({"objects": [{"name": "pools", "components": [
      {"type": "ObjectPool", "fields": {"maxCount": 3, "template": {"name": "coin"}}}]}]})",
                                  "p.scene.json", "p");
  auto pools = pool::FindActivePools();
  ASSERT_EQ(pools.size(), 1u);
  EXPECT_EQ(pools[0]->maxCount, 3);
  GameObject* coin = pools[0]->Spawn();
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->name(), "coin");
  EXPECT_THROW(SceneManager::LoadSceneFromText(
                   R"({"objects": [{"name": "x", "components": [{"type": "ObjectPool", "fields": {"template": 4}}]}]})",
                   "bad.scene.json", "bad"),
               SceneError);
}

}  // namespace
