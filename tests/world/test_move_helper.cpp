// Movement probes against boxes in the physics world: walls before a target point and
// slopes that are not walls, height to the ground, the five-ray link and edge tests,
// segment and ceiling rays, the follow point, and the controller steps and turns.

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Collider.h"
#include "tests/world/world_fixture.h"
#include "world/Z5MoveHelper.h"

namespace worldtest {
namespace {

using engine::GameObject;
using engine::Vector3;
using world::Z5MoveHelper;

constexpr int kAll = -1;

class MoveHelperTest : public WorldTest {
 protected:
  // The walker at the origin, looking along +z.
  engine::Transform* Walker(Vector3 at = {0, 0, 0}, float yaw = 0) {
    GameObject* go = GameObject::Create("Walker");
    go->transform()->set_position(world::ToGlm(at));
    go->transform()->set_eulerAngles({0, yaw, 0});
    return go->transform();
  }
  // A box turned about x by `tilt` degrees.
  static engine::BoxCollider* Box(Vector3 center, Vector3 size, float tilt = 0) {
    engine::BoxCollider* box = Wall(center, size, 0);
    box->transform()->set_eulerAngles({tilt, 0, 0});
    return box;
  }
};

TEST_F(MoveHelperTest, WallCountsUpToTheTargetsHorizontalDistanceOnly) {
  engine::Transform* t = Walker();
  Box({0, 0, 5.5f}, {4, 4, 1});  // its near face at z = 5
  struct Case {
    Vector3 target;
    std::vector<float> offsets;
    bool wall;
  } cases[] = {
      {{0, 0, 5}, {0}, true},        // exactly at the target's distance
      {{0, 9, 5}, {0}, true},        // the target's height is not used
      {{0, 0, 7}, {0}, true},
      {{0, 0, 4.9f}, {0}, false},    // beyond the target, though within castLen
      {{0, 0, 5}, {}, false},        // no offsets, no rays
      {{0, 0, 5}, {3, 0.5f}, true},  // the second offset meets it
      {{0, 0, 5}, {3, -3}, false},   // over and under the box
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Z5MoveHelper::WallDetection(t, c.target.x, c.target.y, c.target.z, 10, kAll, c.offsets), c.wall)
        << c.target.ToString() << " offsets " << c.offsets.size();
  }
}

TEST_F(MoveHelperTest, SlopesGentlerThanSixtyDegreesAreNotWalls) {
  engine::Transform* t = Walker();
  // Turned about x, the box's face toward the walker leans back: its normal's up part
  // is sin(tilt).
  struct Case {
    float tilt;
    bool wall;
  } cases[] = {{0, true}, {20, true}, {25, true}, {35, false}, {45, false}};
  for (const Case& c : cases) {
    engine::BoxCollider* box = Box({0, 0, 6}, {4, 4, 1}, c.tilt);
    EXPECT_EQ(Z5MoveHelper::WallDetection(t, 0, 0, 8, 10, kAll, {0}), c.wall) << c.tilt;
    engine::Object::DestroyImmediate(box->gameObject());
  }
}

TEST_F(MoveHelperTest, HeightToGroundAndItsNormal) {
  Box({0, -0.5f, 0}, {10, 1, 10});  // ground top at y = 0
  Vector3 normal{9, 9, 9};
  EXPECT_NEAR(Z5MoveHelper::GetHeightToGround(Walker({0, 2, 0}), 5, kAll, normal), 2.0f, 1e-4f);
  EXPECT_NEAR(normal.y, 1.0f, 1e-4f);
  // No ground within castLen: -1 and a zero normal.
  EXPECT_EQ(Z5MoveHelper::GetHeightToGround(Walker({0, 8, 0}), 5, kAll, normal), -1.0f);
  EXPECT_EQ(normal, Vector3(0, 0, 0));
  // Another layer's ground is not seen.
  EXPECT_EQ(Z5MoveHelper::GetHeightToGround(Walker({0, 2, 0}), 5, 1 << 8, normal), -1.0f);
}

TEST_F(MoveHelperTest, FiveRayTestsHitUnderAnyCorner) {
  // A post under the corner (x + r, z + r) of the square around the origin only.
  Box({1, -1, 1}, {0.2f, 2, 0.2f});
  EXPECT_TRUE(Z5MoveHelper::LinkDetection2(0, 0.5f, 0, 2, 1, kAll));
  EXPECT_FALSE(Z5MoveHelper::LinkDetection2(0, 0.5f, 0, 2, 0.5f, kAll));
  EXPECT_FALSE(Z5MoveHelper::LinkDetection2(0, 0.5f, 0, 0.4f, 1, kAll));  // too short
  EXPECT_TRUE(Z5MoveHelper::LinkDetection3(Walker({0, 0.5f, 0}), 2, 1, kAll));
  // Toward a point below: the rays from (o.x + r, o.z + r) run into the post.
  EXPECT_TRUE(Z5MoveHelper::EdgeDetection(Walker({0, 0, 0}), {0, -5, 0}, 0.5f, 3, 1, kAll));
  EXPECT_FALSE(Z5MoveHelper::EdgeDetection(Walker({0, 0, 0}), {0, 5, 0}, 0.5f, 3, 1, kAll));
}

TEST_F(MoveHelperTest, SegmentCeilingAndShapeTests) {
  Box({0, 0, 3}, {2, 2, 0.2f});
  Box({10, 6, 0}, {2, 0.2f, 2});  // a ceiling over x = 10
  EXPECT_TRUE(Z5MoveHelper::Raycast3(0, 0, 0, 0, 0, 4, kAll));
  EXPECT_FALSE(Z5MoveHelper::Raycast3(0, 0, 0, 0, 0, 2.5f, kAll));  // stops short of the box
  EXPECT_EQ(Z5MoveHelper::Raycast2_pos, Vector3(0, 0, 0));
  EXPECT_EQ(Z5MoveHelper::Raycast2_dir, Vector3(0, 0, 2.5f));
  EXPECT_TRUE(Z5MoveHelper::Raycast2(0, 0, 0, 0, 0, 7, 3, kAll));
  EXPECT_FALSE(Z5MoveHelper::Raycast2(0, 0, 0, 0, 0, 7, 2.5f, kAll));
  EXPECT_TRUE(Z5MoveHelper::Raycast(Walker(), 0, 0, 1, 5, kAll));
  EXPECT_TRUE(Z5MoveHelper::CheckPointUnderCeil(10, 0, 0, kAll));
  EXPECT_FALSE(Z5MoveHelper::CheckPointUnderCeil(10, 7, 0, kAll));
  EXPECT_TRUE(Z5MoveHelper::GroundedDetection(Walker({10, 5, 0}), 0.5f, 0.5f, kAll));
  EXPECT_FALSE(Z5MoveHelper::GroundedDetection(Walker({10, 5, 0}), -1.0f, 0.5f, kAll));
  EXPECT_TRUE(Z5MoveHelper::LinkDetection(Walker({10, 8, 0}), 3, 0.3f, kAll));
  EXPECT_FALSE(Z5MoveHelper::LinkDetection(Walker({10, 8, 0}), 1, 0.3f, kAll));
}

TEST_F(MoveHelperTest, FollowPointTurnsTheForwardAboutTheVertical) {
  engine::Transform* t = Walker({1, 2, 3});
  // Forward (0, 0, 1) turned 90 to +x, times 2; plus forward times 1 turned 180.
  const Vector3 p = Z5MoveHelper::GenFollowPosition(t, 2, 90, 180, 1);
  EXPECT_NEAR(p.x, 3.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  EXPECT_NEAR(p.z, 2.0f, 1e-5f);
}

TEST_F(MoveHelperTest, AutoRotateTowardTheOwnRightTurnsByAQuarterPiTimesSpeed) {
  Step();
  const float dt = engine::Time::deltaTime();
  ASSERT_GT(dt, 0.0f);
  engine::Transform* t = Walker({0, 0, 0}, 30);
  const glm::vec3 right = t->right();
  const Vector3 l = Z5MoveHelper::AutoRotate(t, right.x * 3, right.y * 3, right.z * 3, 2);
  EXPECT_NEAR(l.x, 1.0f, 1e-5f);
  EXPECT_NEAR(l.z, 0.0f, 1e-5f);
  EXPECT_NEAR(t->eulerAngles().y, 30.0f + static_cast<float>(M_PI / 2) * 2 * dt, 1e-3f);
}

TEST_F(MoveHelperTest, ControllerStepsFallToTheGroundAndStopAtWalls) {
  Box({0, -0.5f, 0}, {40, 1, 40});  // ground top at y = 0
  Box({0, 1, 3}, {4, 2, 0.2f});     // a wall across z = 3
  Step();
  GameObject* hero = GameObject::Create("Hero");
  hero->transform()->set_position({0, 1.5f, 0});
  auto* cc = hero->AddComponent<engine::CharacterController>();  // height 2, radius 0.5
  // A big fall lands on the ground: the capsule's bottom a skin above y = 0.
  int flags = Z5MoveHelper::HeroStep(hero->transform(), {0, -3, 0}, 0, 0, false, {0, 0, 0}, cc);
  EXPECT_EQ(flags, engine::CollisionFlags::Below);
  EXPECT_NEAR(hero->transform()->position().y, 1.0f + engine::CharacterController::kSkinWidth, 1e-3f);
  // Forward into the wall: stopped before it, touching its side.
  flags = Z5MoveHelper::HeroStep(hero->transform(), {0, 0, 5}, 0, 0, false, {0, 0, 0}, cc);
  EXPECT_EQ(flags, engine::CollisionFlags::Sides);
  EXPECT_NEAR(hero->transform()->position().z, 2.9f - 0.5f - engine::CharacterController::kSkinWidth, 1e-3f);
  // A local input: the hero turned to face +x moves along +x.
  hero->transform()->set_eulerAngles({0, 90, 0});
  const float x0 = hero->transform()->position().x;
  Z5MoveHelper::SimpleStep(hero->transform(), 6, 0, {0, 0, 1}, cc);
  EXPECT_NEAR(hero->transform()->position().x - x0, 6 * engine::Time::deltaTime(), 1e-4f);
  // FixedStep moves toward the point in world space and turns toward it.
  const glm::vec3 before = hero->transform()->position();
  Z5MoveHelper::FixedStep(hero->transform(), {before.x, before.y, before.z - 10}, 6, 60, cc);
  EXPECT_NEAR(hero->transform()->position().z - before.z, -6 * engine::Time::deltaTime(), 1e-4f);
  // Toward world -z, which lies on its right: the turn is positive.
  EXPECT_GT(hero->transform()->eulerAngles().y, 90.0f);
}

TEST_F(MoveHelperTest, ScriptsCallEveryProbeAndGetErrorsForMissingArguments) {
  StartLua();
  Box({0, -0.5f, 0}, {10, 1, 10});
  Box({0, 2, 4}, {4, 4, 1});  // a wall whose near face is at z = 3.5
  Walker({0, 2, 0});
  GameObject* hero = GameObject::Create("Hero");
  hero->transform()->set_position({0, 1.1f, -3});
  hero->AddComponent<engine::CharacterController>();
  Step();
  Run(R"(
    local t = GameObject.Find('Walker').transform
    local hero = GameObject.Find('Hero')
    local cc = hero:GetComponent('CharacterController')
    local h, n = Z5MoveHelper.GetHeightToGround(t, 5, -1, Vector3.zero)
    Record(string.format('%.2f %.2f', h, n.y))
    Record(tostring(Z5MoveHelper.WallDetection(t, 0, 0, 5, 10, -1, {})) ..
      tostring(Z5MoveHelper.WallDetection(t, 0, 0, 5, 10, -1, {'0.5', 1})))
    Record(tostring(Z5MoveHelper.Raycast(t, 0, -1, 0, 5, -1)) .. tostring(Z5MoveHelper.Raycast2(0, 2, 0, 0, -1, 0, 1, -1)) ..
      tostring(Z5MoveHelper.Raycast3(0, 2, 0, 0, -2, 0, -1)) .. tostring(Z5MoveHelper.LinkDetection(t, 3, 0.2, -1)) ..
      tostring(Z5MoveHelper.LinkDetection2(0, 2, 0, 3, 0.2, -1)) .. tostring(Z5MoveHelper.LinkDetection3(t, 3, 0.2, -1)) ..
      tostring(Z5MoveHelper.EdgeDetection(t, Vector3.New(0, -1, 0), 0, 5, 0.2, -1)) ..
      tostring(Z5MoveHelper.GroundedDetection(t, -2, 0.5, -1)) .. tostring(Z5MoveHelper.CheckPointUnderCeil(0, -5, 0, -1)))
    Record(Z5MoveHelper.Raycast2_pos:ToString())
    Record(Z5MoveHelper.GenFollowPosition(t, 1, 0, 0, 0):ToString())
    Z5MoveHelper.SimpleStep(hero.transform, 1, -9.8, Vector3.New(0, 0, 1), cc)
    Record(tostring(Z5MoveHelper.HeroStep(hero.transform, Vector3.zero, 1, -9.8, true, Vector3.zero, cc)))
    Z5MoveHelper.FixedStep(hero.transform, Vector3.New(3, 0, 0), 1, 1, cc)
    Record(Z5MoveHelper.AutoRotate(t, 1, 0, 0, 1):ToString())
    local found, path = Z5PathFind.GetPath(Vector3.zero, Vector3.New(3, 0, 0), -1)
    local found2, path2 = Z5PathFind.GetPath(Vector3.zero, Vector3.New(3, 0, 0), 1, NavMeshPath.New())
    Record(tostring(found) .. ' ' .. path.status .. ' ' .. #path.corners .. ' ' .. tostring(found2) .. ' ' .. path2.status)
  )");
  EXPECT_EQ(Records(), (std::vector<std::string>{"2.00 1.00", "falsetrue", "truefalsetruetruetruetruetruetruetrue",
                                                 "(0.00, 2.00, 0.00)", "(0.00, 2.00, 1.00)", "4", "(1.00, 0.00, 0.00)",
                                                 // no navigation mesh is baked here
                                                 "false 2 0 false 2"}));
  struct Case {
    std::string code, error;
  } cases[] = {
      {"Z5MoveHelper.Raycast(nil, 0, -1, 0, 5, -1)", "Z5MoveHelper.Raycast: transform is missing"},
      {"Z5MoveHelper.SimpleStep(GameObject.Find('Walker').transform, 1, 0, Vector3.zero, nil)",
       "Z5MoveHelper.SimpleStep: character controller is missing"},
      {"Z5MoveHelper.WallDetection(GameObject.Find('Walker').transform, 0, 0, 5, 10, -1, {'high'})",
       "Z5MoveHelper.WallDetection: offset 1 is not a number"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.code);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.code << "\n" << error;
  }
}

TEST_F(MoveHelperTest, ScriptsFindPathsOnASurfaceAndTheRunnerSendsItsAgent) {
  StartLua();
  Run(R"(
    local level = GameObject.New()
    level.name = 'Level'
    local function box(name, x, y, z, sx, sy, sz)
      local go = GameObject.New()
      go.name = name
      go.transform.parent = level.transform
      go.transform.position = Vector3.New(x, y, z)
      go:AddComponent('BoxCollider').size = Vector3.New(sx, sy, sz)
    end
    box('Floor', 0, -0.5, 0, 20, 1, 20)
    box('Wall', 0, 1, 0, 1, 2, 12)
    level:AddComponent('NavMeshSurface')
    local found, path = Z5PathFind.GetPath(Vector3.New(-5, 0, 0), Vector3.New(5, 0, 0), -1, NavMeshPath.New())
    local c = path.corners
    Record(tostring(found) .. ' ' .. path.status .. ' ' .. tostring(#c >= 4) .. ' ' ..
      string.format('%.1f %.1f', c[1].x, c[#c].x))
    local off, offPath = Z5PathFind.GetPath(Vector3.New(-5, 0, 0), Vector3.New(5, 0, 40), -1)
    local masked, maskedPath = Z5PathFind.GetPath(Vector3.New(-5, 0, 0), Vector3.New(5, 0, 0), 2)
    Record(tostring(off) .. ' ' .. offPath.status .. ' ' .. #offPath.corners .. ' ' .. tostring(masked) .. ' ' ..
      maskedPath.status .. ' ' .. #maskedPath.corners)

    local runner = GameObject.New()
    runner.name = 'Runner'
    runner.transform.position = Vector3.New(-5, 0, 2)
    local agent = runner:AddComponent('NavMeshAgent')
    runner:AddComponent('Z5NavRunnerTest')
    local target = GameObject.New()
    target.name = 'TargetCube'
    target.transform.position = Vector3.New(5, 0, 2)
  )");
  Step();
  Run(R"(
    local agent = GameObject.Find('Runner'):GetComponent('NavMeshAgent')
    Record(tostring(agent.isOnNavMesh) .. ' ' .. tostring(agent.hasPath) .. ' ' .. agent.destination:ToString() .. ' ' ..
      agent.path.status)
  )");
  EXPECT_EQ(Records(), (std::vector<std::string>{"true 0 true -5.0 5.0", "false 2 0 false 2 0",
                                                 "true true (5.00, 0.00, 2.00) 0"}));
}

}  // namespace
}  // namespace worldtest
