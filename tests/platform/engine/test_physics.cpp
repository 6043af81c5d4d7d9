// Physics queries on the collision world: rays and line casts with layer masks and hit
// data, sweeps, overlaps, colliders following their transforms, triggers and back faces.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Physics.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-3f;

class PhysicsTest : public ::testing::Test {
 protected:
  EngineScope scope_;

  static BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position({position.x, position.y, position.z});
    auto* box = go->AddComponent<BoxCollider>();
    box->set_size(size);
    return box;
  }

  // A flat grid of quads on y = height, `cells` per side of `size`, front faces up.
  static MeshCollider* Ground(float size, int cells, float height = 0.0f, int layer = 0) {
    Mesh* mesh = Mesh::Create("ground");
    std::vector<Vector3> v;
    std::vector<int> t;
    const float step = size / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z)
      for (int x = 0; x <= cells; ++x)
        v.emplace_back(-size / 2 + static_cast<float>(x) * step, height, -size / 2 + static_cast<float>(z) * step);
    auto at = [cells](int x, int z) { return z * (cells + 1) + x; };
    for (int z = 0; z < cells; ++z)
      for (int x = 0; x < cells; ++x) {
        // Clockwise seen from above: (x,z), (x,z+1), (x+1,z) faces up.
        t.insert(t.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
        t.insert(t.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
      }
    mesh->set_vertices(v);
    EXPECT_TRUE(mesh->set_triangles(t));
    GameObject* go = GameObject::Create("Ground");
    go->set_layer(layer);
    auto* mc = go->AddComponent<MeshCollider>();
    mc->set_sharedMesh(mesh);
    return mc;
  }
};

void ExpectNear(Vector3 got, Vector3 want, float tol = kTol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(PhysicsTest, RayHitsTheNearestBoxFaceWithPointNormalDistanceAndCollider) {
  BoxCollider* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
  Box("Behind", {0, 0, 9}, {4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, &hit));
  ExpectNear(hit.point, {0, 0, 4.5f});
  ExpectNear(hit.normal, {0, 0, -1});
  EXPECT_NEAR(hit.distance, 4.5f, kTol);
  EXPECT_EQ(hit.collider.get(), wall);
  EXPECT_EQ(hit.transform(), wall->transform());
  EXPECT_EQ(hit.triangleIndex, -1);

  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->gameObject()->name(), "Wall");
  EXPECT_EQ(all[1].collider->gameObject()->name(), "Behind");
  EXPECT_NEAR(all[1].distance, 8.5f, kTol);
}

TEST_F(PhysicsTest, DistanceLimitsAndDegenerateInputs) {
  Box("Wall", {0, 0, 5}, {4, 4, 1});
  struct Case {
    const char* what;
    Vector3 direction;
    float maxDistance;
    bool hits;
  };
  const Case cases[] = {
      {"reaches the face", {0, 0, 1}, 4.6f, true},
      {"stops short", {0, 0, 1}, 4.4f, false},
      {"zero direction", {0, 0, 0}, 10.0f, false},
      {"negative distance", {0, 0, 1}, -1.0f, false},
      {"NaN distance", {0, 0, 1}, std::nanf(""), false},
      {"NaN direction", {std::nanf(""), 0, 1}, 10.0f, false},
      {"infinite distance", {0, 0, 1}, Mathf::Infinity, true},
      {"away from it", {0, 0, -1}, 100.0f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Physics::Raycast({0, 0, 0}, c.direction, nullptr, c.maxDistance), c.hits) << c.what;
  EXPECT_FALSE(Physics::Linecast({1, 1, 1}, {1, 1, 1}, nullptr)) << "a line cast of no length";
}

TEST_F(PhysicsTest, LayerMaskSelectsTheObjectsLayerGroup) {
  Box("Near", {0, 0, 3}, {2, 2, 1}, 9);
  Box("Far", {0, 0, 6}, {2, 2, 1}, 8);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 10}, &hit, 1 << 8));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 10}, &hit, (1 << 8) | (1 << 9)));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 10}, &hit, 0));
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 10}, &hit, 1 << 3));

  // A layer change is seen by the next query.
  GameObject::Find("Near")->set_layer(8);
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 10}, &hit, 1 << 8));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
  // The default mask leaves out the "Ignore Raycast" layer.
  GameObject::Find("Near")->set_layer(2);
  GameObject::Find("Far")->set_layer(2);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nullptr));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nullptr, 100, Physics::AllLayers));
}

TEST_F(PhysicsTest, CollidersFollowTheirTransformsScaleAndActiveState) {
  BoxCollider* box = Box("Box", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_NEAR(hit.distance, 4.5f, kTol);

  box->transform()->set_position({0, 0, 8});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_NEAR(hit.distance, 7.5f, kTol);

  box->transform()->set_localScale({1, 1, 3});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_NEAR(hit.distance, 6.5f, kTol);

  box->set_center({0, 0, -1});  // local: scaled to -3 along z
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_NEAR(hit.distance, 3.5f, kTol);

  box->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  box->gameObject()->SetActive(true);
  box->set_enabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  box->set_enabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  Object::DestroyImmediate(box->gameObject());
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
}

TEST_F(PhysicsTest, ChildColliderOfARotatedParent) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->set_position({0, 0, 10});
  parent->transform()->set_eulerAngles({0, 90, 0});
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->set_localPosition({0, 0, 3});  // three units along the parent's forward: world +x
  child->AddComponent<SphereCollider>()->set_radius(1.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, &hit));
  ExpectNear(hit.point, {3, 0, 9});
  ExpectNear(hit.normal, {0, 0, -1});
}

TEST_F(PhysicsTest, RayStartingInsideAConvexColliderDoesNotHitIt) {
  Box("Room", {0, 0, 0}, {4, 4, 4});
  Box("Outside", {0, 0, 6}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Outside");
}

TEST_F(PhysicsTest, MeshCollidersAreHitOnTheirFrontFacesWithTheTriangleIndex) {
  MeshCollider* ground = Ground(10, 2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1.0f, 5, 1.5f}, {0, -1, 0}, &hit));
  ExpectNear(hit.point, {1.0f, 0, 1.5f});
  ExpectNear(hit.normal, {0, 1, 0});
  EXPECT_NEAR(hit.distance, 5.0f, kTol);
  EXPECT_EQ(hit.collider.get(), ground);
  EXPECT_GE(hit.triangleIndex, 0);
  EXPECT_LT(hit.triangleIndex, 8);
  // From below: a back face.
  EXPECT_FALSE(Physics::Raycast({1.0f, -5, 1.5f}, {0, 1, 0}, &hit));
  Physics::set_queriesHitBackfaces(true);
  ASSERT_TRUE(Physics::Raycast({1.0f, -5, 1.5f}, {0, 1, 0}, &hit));
  ExpectNear(hit.normal, {0, -1, 0});
  // Engine::Reset puts the setting back.
  Engine::Reset();
  EXPECT_FALSE(Physics::queriesHitBackfaces());
}

TEST_F(PhysicsTest, TriggersAreHitUnlessAskedOrSetOtherwise) {
  BoxCollider* trigger = Box("Trigger", {0, 0, 3}, {2, 2, 1});
  trigger->set_isTrigger(true);
  Box("Solid", {0, 0, 6}, {2, 2, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.collider.get(), trigger);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Solid");
  Physics::set_queriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Solid");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider.get(), trigger);
}

TEST_F(PhysicsTest, SphereAndCapsuleCastsReportTravelAndContact) {
  Ground(20, 4);
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, &hit, 10));
  EXPECT_NEAR(hit.distance, 4.5f, 2e-2f);
  ExpectNear(hit.point, {0, 0, 0}, 2e-2f);
  ExpectNear(hit.normal, {0, 1, 0}, 2e-2f);
  EXPECT_FALSE(Physics::SphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, &hit, 4.0f));
  EXPECT_FALSE(Physics::SphereCast({0, 5, 0}, 0.0f, {0, -1, 0}, &hit, 10)) << "no radius";

  Box("Wall", {0, 1, 5}, {4, 2, 1});
  ASSERT_TRUE(Physics::CapsuleCast({0, 0.5f, 0}, {0, 1.5f, 0}, 0.25f, {0, 0, 1}, &hit, 10));
  EXPECT_NEAR(hit.distance, 4.25f, 2e-2f);
  EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
  ExpectNear(hit.normal, {0, 0, -1}, 2e-2f);

  // A sphere that starts inside a box ignores it and finds the next one.
  Box("Around", {0, 10, 0}, {2, 2, 2});
  ASSERT_TRUE(Physics::SphereCast({0, 10, 0}, 0.5f, {0, -1, 0}, &hit, 20));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
}

TEST_F(PhysicsTest, OverlapsListTouchingCollidersInJoinOrder) {
  Box("A", {0, 0, 0}, {1, 1, 1}, 8);
  Box("B", {1.2f, 0, 0}, {1, 1, 1}, 9);
  Box("C", {10, 0, 0}, {1, 1, 1}, 8);
  auto names = [](const std::vector<Collider*>& cs) {
    std::string out;
    for (Collider* c : cs) out += c->gameObject()->name();
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere({0.6f, 0, 0}, 0.5f)), "AB");
  EXPECT_EQ(names(Physics::OverlapSphere({0.6f, 0, 0}, 0.5f, 1 << 9)), "B");
  EXPECT_EQ(names(Physics::OverlapSphere({5, 0, 0}, 0.5f)), "");
  EXPECT_EQ(names(Physics::OverlapBox({10, 0, 0}, {0.2f, 0.2f, 0.2f})), "C");
  EXPECT_EQ(names(Physics::OverlapCapsule({0, 0, 0}, {10, 0, 0}, 0.1f)), "ABC");
  EXPECT_TRUE(Physics::CheckSphere({10, 0.6f, 0}, 0.2f));
  EXPECT_FALSE(Physics::CheckSphere({10, 2, 0}, 0.2f));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
}

TEST_F(PhysicsTest, CollidersFromSceneData) {
  SceneManager::LoadSceneFromText(R"({"objects": [
    {"name": "Terrain", "layer": 8, "components": [
      {"type": "MeshCollider", "fields": {"mesh": {
        "vertices": [-5, 0, -5,  -5, 0, 5,  5, 0, -5,  5, 0, 5],
        "triangles": [0, 1, 2,  2, 1, 3]}}}]},
    {"name": "Wall", "layer": 8, "transform": {"position": [0, 1, 3]},
     "components": [{"type": "BoxCollider", "fields": {"size": [4, 2, 0.5]}}]},
    {"name": "Ball", "transform": {"position": [0, 1, -3]},
     "components": [{"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": true}},
                    {"type": "Rigidbody", "fields": {"freezeRotation": true}}]}
  ]})",
                                  "<test>", "test");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Linecast({0, 1, 0}, {0, 1, 10}, &hit, 1 << 8));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
  EXPECT_NEAR(hit.distance, 2.75f, kTol);
  ASSERT_TRUE(Physics::Linecast({2, 3, 0}, {2, -3, 0}, &hit, 1 << 8));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Terrain");
  ASSERT_TRUE(Physics::Linecast({0, 1, 0}, {0, 1, -10}, &hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Ball");
  EXPECT_TRUE(hit.collider->isTrigger());
  ASSERT_NE(hit.rigidbody(), nullptr);
  EXPECT_TRUE(hit.rigidbody()->freezeRotation());

  EXPECT_THROW(SceneManager::LoadSceneFromText(R"({"objects": [{"name": "Bad", "components": [
      {"type": "MeshCollider", "fields": {"mesh": {"vertices": [0, 0, 0], "triangles": [0, 1, 2]}}}]}]})",
                                               "<bad>", "bad"),
               SceneError);
}

TEST_F(PhysicsTest, MeshRefusesTrianglesOutsideItsVertices) {
  LogCapture log;
  Mesh* mesh = Mesh::Create();
  mesh->set_vertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
  EXPECT_FALSE(mesh->set_triangles({0, 1, 3}));
  EXPECT_FALSE(mesh->set_triangles({0, 1}));
  EXPECT_TRUE(mesh->triangles().empty());
  EXPECT_TRUE(mesh->set_triangles({0, 1, 2}));
  EXPECT_TRUE(log.Contains(LogType::Error, "Some indices are referencing out of bounds vertices"));
}

TEST_F(PhysicsTest, LayerNames) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Terrain"), -1);
  LayerMask::SetLayerName(8, "Terrain");
  EXPECT_EQ(LayerMask::NameToLayer("Terrain"), 8);
  EXPECT_EQ(LayerMask::GetMask({"Terrain", "Water", "Nope"}), (1 << 8) | (1 << 4));
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  Engine::Reset();
  EXPECT_EQ(LayerMask::NameToLayer("Terrain"), -1);
}

}  // namespace
