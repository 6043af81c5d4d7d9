// The terrain's height field (bilinear samples, edges, degenerate input), the active
// terrain, and the box helpers beside the mesh.

#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/render/Mesh.h"

using namespace engine;

namespace {

class TerrainTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

TEST_F(TerrainTest, SamplesBilinearlyAndHoldsTheEdges) {
  GameObject* go = GameObject::Create("Terrain");
  go->transform()->set_position({100, 7, -50});
  Terrain* t = go->AddComponent<Terrain>();
  t->size = {10, 20, 10};
  EXPECT_EQ(t->SampleHeight({100, 0, -50}), 0.0f);  // no heightmap yet
  // 3 x 3 heights, row by row along z: a peak of 1 in the middle.
  ASSERT_TRUE(t->SetHeights(3, {0, 0, 0, 0, 1, 0, 0, 0, 0}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vector3 world;
    float height;
  } cases[] = {
      {{105, 0, -45}, 20},        // the peak
      {{102.5f, 99, -45}, 10},    // halfway up along x; the point's own y is ignored
      {{102.5f, 0, -47.5f}, 5},   // bilinear: a quarter of the peak
      {{100, 0, -50}, 0},         // a corner
      {{90, 0, -45}, 0},          // beyond the west edge: the edge's height
      {{105, 0, 0}, 0},           // beyond the north edge
      {{nan, 0, -45}, 0},         // NaN counts as the first column
  };
  for (const Case& c : cases) EXPECT_NEAR(t->SampleHeight(c.world), c.height, 1e-4f) << c.world.ToString();
  EXPECT_EQ(t->GetPosition(), Vector3(100, 7, -50));

  // Refused heightmaps keep the old one; a size without extent samples the first column.
  EXPECT_FALSE(t->SetHeights(1, {1}));
  EXPECT_FALSE(t->SetHeights(3, {1, 2}));
  EXPECT_FALSE(t->SetHeights(-2, {}));
  EXPECT_EQ(t->heightmapResolution(), 3);
  t->size = {0, 20, 10};
  EXPECT_NEAR(t->SampleHeight({105, 0, -45}), 0.0f, 1e-6f);
  t->size = {10, nan, 10};
  EXPECT_EQ(t->SampleHeight({105, 0, -45}), 0.0f);
}

TEST_F(TerrainTest, ActiveTerrainIsTheFirstEnabledOne) {
  EXPECT_EQ(Terrain::activeTerrain(), nullptr);
  Terrain* first = GameObject::Create("a")->AddComponent<Terrain>();
  Terrain* second = GameObject::Create("b")->AddComponent<Terrain>();
  EXPECT_EQ(Terrain::activeTerrain(), first);
  first->set_enabled(false);
  EXPECT_EQ(Terrain::activeTerrain(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Terrain::activeTerrain(), nullptr);
}

TEST(BoundsTest, MinMaxAndIntersection) {
  Bounds b;
  b.SetMinMax({-1, 0, 2}, {3, 4, 6});
  EXPECT_EQ(b.center, Vector3(1, 2, 4));
  EXPECT_EQ(b.extents, Vector3(2, 2, 2));
  struct Case {
    Vector3 min, max;
    bool hit;
  } cases[] = {{{2, 3, 5}, {9, 9, 9}, true},   {{3, 4, 6}, {5, 5, 7}, true},  // touching corners
               {{3.1f, 0, 2}, {5, 4, 6}, false}, {{-9, -9, -9}, {9, 9, 9}, true},  // around
               {{0, 5, 0}, {1, 6, 1}, false}};
  for (const Case& c : cases) {
    Bounds o;
    o.SetMinMax(c.min, c.max);
    EXPECT_EQ(b.Intersects(o), c.hit) << c.min.ToString();
    EXPECT_EQ(o.Intersects(b), c.hit);
  }
}

}  // namespace
