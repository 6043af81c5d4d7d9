// Trigger volumes: enter, stay and exit after each fixed step, told to both objects;
// pairs ordered by the world's collider order; colliders leaving the world dropped
// without an exit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Physics.h"

using namespace engine;

namespace {

std::vector<std::string>& Events() {
  static std::vector<std::string> e;
  return e;
}

class Watcher : public MonoBehaviour {
  Z5_COMPONENT(Watcher, MonoBehaviour)
 public:
  void OnTriggerEnter(Collider* other) override { Note("enter", other); }
  void OnTriggerStay(Collider* other) override { Note("stay", other); }
  void OnTriggerExit(Collider* other) override { Note("exit", other); }

 private:
  void Note(const char* what, Collider* other) {
    Events().push_back(gameObject()->name() + " " + what + " " + other->gameObject()->name());
  }
};

class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Events().clear();
    Time::set_fixedDeltaTime(0.02f);
  }
  EngineScope scope_;

  static GameObject* Box(const std::string& name, Vector3 at, bool trigger, bool watch = true) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position({at.x, at.y, at.z});
    go->AddComponent<BoxCollider>()->set_isTrigger(trigger);
    if (watch) go->AddComponent<Watcher>();
    return go;
  }
  static void Move(GameObject* go, float x) { go->transform()->set_position({x, 0, 0}); }
  // One frame of exactly one fixed step.
  static void FixedStep() { Engine::Step(0.02f); }
};

TEST_F(TriggerTest, EnterStayAndExitReachBothObjects) {
  Box("zone", {0, 0, 0}, true);
  GameObject* player = Box("player", {5, 0, 0}, false);
  FixedStep();
  EXPECT_TRUE(Events().empty());

  Move(player, 0.5f);
  FixedStep();
  EXPECT_EQ(Events(), (std::vector<std::string>{"zone enter player", "player enter zone"}));
  Events().clear();
  FixedStep();
  FixedStep();
  EXPECT_EQ(Events(), (std::vector<std::string>{"zone stay player", "player stay zone", "zone stay player",
                                                "player stay zone"}));
  Events().clear();
  Move(player, 5);
  FixedStep();
  EXPECT_EQ(Events(), (std::vector<std::string>{"zone exit player", "player exit zone"}));
  Events().clear();
  FixedStep();
  EXPECT_TRUE(Events().empty());

  // A frame without a fixed step reports nothing; two steps report twice.
  Move(player, 0);
  Engine::Step(0.005f);
  EXPECT_TRUE(Events().empty());
  Engine::Step(0.04f);
  EXPECT_EQ(Events().size(), 4u);
}

TEST_F(TriggerTest, TwoSolidCollidersNeverTriggerAndTwoTriggersPairOnce) {
  Box("a", {0, 0, 0}, false);
  Box("b", {0.5f, 0, 0}, false);
  FixedStep();
  EXPECT_TRUE(Events().empty());

  Events().clear();
  Box("t1", {3, 0, 0}, true);
  Box("t2", {3.5f, 0, 0}, true);
  FixedStep();
  EXPECT_EQ(Events(), (std::vector<std::string>{"t1 enter t2", "t2 enter t1"}));
}

TEST_F(TriggerTest, OrderFollowsTheWorldAndLeaversAreDroppedWithoutExit) {
  Box("zoneA", {0, 0, 0}, true);
  Box("zoneB", {0.6f, 0, 0}, true, false);
  GameObject* player = Box("player", {0.3f, 0, 0}, false);
  FixedStep();
  EXPECT_EQ(Events(), (std::vector<std::string>{"zoneA enter zoneB", "zoneA enter player", "player enter zoneA",
                                                "player enter zoneB"}));
  Events().clear();
  player->GetComponent<BoxCollider>()->set_enabled(false);
  FixedStep();
  EXPECT_EQ(Events(), (std::vector<std::string>{"zoneA stay zoneB"})) << "no exit for a disabled collider";
  Events().clear();
  player->GetComponent<BoxCollider>()->set_enabled(true);
  FixedStep();
  EXPECT_EQ(Events(), (std::vector<std::string>{"zoneA stay zoneB", "zoneA enter player", "player enter zoneA",
                                                "player enter zoneB"}))
      << "back in the world, it enters again";

  // A callback that destroys the other object stops the rest of that pair's delivery.
  Events().clear();
  Object::DestroyImmediate(player);
  FixedStep();
  EXPECT_EQ(Events(), (std::vector<std::string>{"zoneA stay zoneB"}));
}

}  // namespace
