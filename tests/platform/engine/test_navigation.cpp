// Navigation meshes built from the colliders that surfaces name: paths around walls, to
// points off the mesh, over area masks, partial paths between islands, no mesh at all,
// and the agent's destination.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Physics.h"

using namespace engine;

namespace {

class NavigationTest : public ::testing::Test {
 protected:
  EngineScope scope_;

  static GameObject* Box(GameObject* parent, const std::string& name, Vector3 position, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform());
    go->transform()->set_position({position.x, position.y, position.z});
    go->AddComponent<BoxCollider>()->set_size(size);
    return go;
  }

  // A 20 x 20 floor (top at y = 0) with a wall across its middle from z = -6 to 6.
  static NavMeshSurface* FloorWithWall(int area = NavMesh::kWalkableArea) {
    GameObject* level = GameObject::Create("Level");
    Box(level, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    Box(level, "Wall", {0, 1, 0}, {1, 2, 12});
    auto* surface = level->AddComponent<NavMeshSurface>();
    surface->defaultArea = area;
    return surface;
  }

  static float Length(const std::vector<Vector3>& corners) {
    float sum = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) sum += Vector3::Distance(corners[i - 1], corners[i]);
    return sum;
  }
};

TEST_F(NavigationTest, APathGoesAroundTheWall) {
  FloorWithWall();
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 4u);
  // Starts and ends at the points given (on the floor), every corner on the floor.
  EXPECT_NEAR(path.corners.front().x, -5, 0.05f);
  EXPECT_NEAR(path.corners.front().z, 0, 0.05f);
  EXPECT_NEAR(path.corners.back().x, 5, 0.05f);
  EXPECT_NEAR(path.corners.back().z, 0, 0.05f);
  for (const Vector3& c : path.corners) EXPECT_NEAR(c.y, 0, 0.25f) << c.ToString();
  // No leg crosses the wall's plane within the wall (plus the agent's radius).
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    const Vector3 a = path.corners[i - 1], b = path.corners[i];
    if ((a.x < 0) == (b.x < 0) || a.x == b.x) continue;
    const float z = a.z + (b.z - a.z) * (0 - a.x) / (b.x - a.x);
    EXPECT_GE(std::fabs(z), 6.0f + NavMesh::kAgentRadius - 0.1f) << "leg " << i;
  }
  // Around an end of the wall: at least twice the way to it, a bit longer than straight.
  const float around = 2 * std::sqrt(5.0f * 5.0f + 6.5f * 6.5f);
  EXPECT_GT(Length(path.corners), around - 0.5f);
  EXPECT_LT(Length(path.corners), around + 2.0f);

  // The same path on the open side of the floor is one straight leg.
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 8}, {5, 0, 8}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(NavigationTest, NoPathWithoutAPlaceOnTheMeshOrAnArea) {
  FloorWithWall(3);
  struct Case {
    const char* what;
    Vector3 from, to;
    int mask;
    bool found;
  } cases[] = {
      {"the surface's area", {-5, 0, 0}, {5, 0, 0}, 1 << 3, true},
      {"all areas", {-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, true},
      {"a mask without the area", {-5, 0, 0}, {5, 0, 0}, ~(1 << 3), false},
      {"no area", {-5, 0, 0}, {5, 0, 0}, 0, false},
      {"the end beside the floor", {-5, 0, 0}, {30, 0, 0}, NavMesh::AllAreas, false},
      {"the start far above the floor", {-5, 10, 0}, {5, 0, 0}, NavMesh::AllAreas, false},
      {"a point not a number", {-5, 0, 0}, {NAN, 0, 0}, NavMesh::AllAreas, false},
      {"an infinite point", {INFINITY, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, false},
  };
  for (const Case& c : cases) {
    NavMeshPath path;
    path.corners = {{1, 2, 3}};
    EXPECT_EQ(NavMesh::CalculatePath(c.from, c.to, c.mask, path), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << c.what;
      EXPECT_GE(path.corners.size(), 2u) << c.what;
    } else {
      EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid) << c.what;
      EXPECT_TRUE(path.corners.empty()) << c.what;
    }
  }
}

TEST_F(NavigationTest, AnIslandOutOfReachGivesAPartialPath) {
  GameObject* level = GameObject::Create("Level");
  Box(level, "Near", {0, -0.5f, 0}, {6, 1, 6});
  Box(level, "Far", {12, -0.5f, 0}, {6, 1, 6});
  level->AddComponent<NavMeshSurface>();
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {12, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ASSERT_GE(path.corners.size(), 2u);
  // Ends at the near island's edge (its border less the agent's radius) toward the goal.
  EXPECT_NEAR(path.corners.back().x, 3 - NavMesh::kAgentRadius, 0.3f);
  EXPECT_NEAR(path.corners.back().z, 0, 0.3f);
}

TEST_F(NavigationTest, TheMeshFollowsItsSurfaces) {
  NavMeshPath path;
  // No surface: no mesh, and colliders alone are not walkable geometry.
  Box(nullptr, "Loose", {0, -0.5f, 0}, {20, 1, 20});
  EXPECT_FALSE(NavMesh::HasData());
  EXPECT_FALSE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);

  // A surface marked not walkable only blocks; a trigger is not geometry.
  GameObject* level = GameObject::Create("Level");
  GameObject* floor = Box(level, "Floor", {40, -0.5f, 0}, {10, 1, 10});
  floor->GetComponent<BoxCollider>()->set_isTrigger(true);
  NavMeshSurface* surface = level->AddComponent<NavMeshSurface>();
  EXPECT_FALSE(NavMesh::HasData());
  floor->GetComponent<BoxCollider>()->set_isTrigger(false);
  surface->defaultArea = NavMesh::kNotWalkableArea;
  surface->BuildNavMesh();
  EXPECT_FALSE(NavMesh::HasData());

  surface->defaultArea = NavMesh::kWalkableArea;
  surface->BuildNavMesh();
  EXPECT_TRUE(NavMesh::CalculatePath({38, 0, 0}, {42, 0, 0}, NavMesh::AllAreas, path));

  // Moved geometry is read at the next build.
  floor->transform()->set_position({40, -0.5f, 30});
  EXPECT_TRUE(NavMesh::CalculatePath({38, 0, 0}, {42, 0, 0}, NavMesh::AllAreas, path));
  surface->BuildNavMesh();
  EXPECT_FALSE(NavMesh::CalculatePath({38, 0, 0}, {42, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_TRUE(NavMesh::CalculatePath({38, 0, 30}, {42, 0, 30}, NavMesh::AllAreas, path));

  // Disabled or destroyed, the surface's mesh is gone.
  surface->set_enabled(false);
  EXPECT_FALSE(NavMesh::HasData());
  surface->set_enabled(true);
  EXPECT_TRUE(NavMesh::HasData());
  Object::DestroyImmediate(level);
  EXPECT_FALSE(NavMesh::HasData());
  EXPECT_FALSE(NavMesh::CalculatePath({38, 0, 30}, {42, 0, 30}, NavMesh::AllAreas, path));
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavigationTest, AnAgentTakesADestinationOnTheMesh) {
  FloorWithWall();
  GameObject* walker = GameObject::Create("Walker");
  walker->transform()->set_position({-5, 0, 0});
  auto* agent = walker->AddComponent<NavMeshAgent>();
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({30, 0, 0}));
  EXPECT_FALSE(agent->hasPath());
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->destination(), Vector3(5, 0, 0));
  EXPECT_EQ(agent->path().status, NavMeshPathStatus::PathComplete);
  EXPECT_GE(agent->path().corners.size(), 4u);

  walker->transform()->set_position({-5, 0, 50});
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({-5, 0, 5}));
  EXPECT_EQ(agent->destination(), Vector3(5, 0, 0));
}

}  // namespace
