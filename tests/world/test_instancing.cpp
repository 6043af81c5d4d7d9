// Instancing and grass: when the groups refresh as the camera moves and turns, what a
// group and the grass draw (instanced, in slices and batches, or plain without
// instancing), the culling spheres and distance bands, the authoring of a group, the
// player's grass keyword and position, the scene data, and the script surface.

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/render/Draws.h"
#include "platform/engine/render/RenderSettings.h"
#include "tests/world/world_fixture.h"
#include "world/GrassGroupManager.h"
#include "world/GrassInteractive.h"
#include "world/InstanceGroup.h"
#include "world/InstanceGroupManager.h"
#include "world/RenderGlobals.h"

namespace worldtest {
namespace {

using engine::DrawRecord;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector4;
using world::GrassGroupManager;
using world::InstanceGroup;
using world::InstanceGroupManager;
using world::RenderGlobals;

Matrix4x4 At(Vector3 p) { return Matrix4x4::Translate(p); }
Vector3 PositionOf(const Matrix4x4& m) { return {m(0, 3), m(1, 3), m(2, 3)}; }

engine::Mesh* MakeMesh(const std::string& name) {
  engine::Mesh* m = engine::Mesh::Create(name);
  m->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m->set_triangles({0, 1, 2});
  return m;
}

std::vector<const DrawRecord*> DrawsOf(const engine::Mesh* mesh) {
  std::vector<const DrawRecord*> out;
  for (const DrawRecord& d : engine::Graphics::FrameDraws())
    if (d.mesh.get() == mesh) out.push_back(&d);
  return out;
}

class InstancingTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeRig();
    mesh = MakeMesh("rock");
  }
  void TearDown() override {
    engine::SystemInfo::set_supportsInstancing(true);
    WorldTest::TearDown();
  }

  // An object "Groups" with a manager and one group per list of positions (culling
  // spheres of radius 1 at the positions), switched on at the end.
  engine::GameObject* MakeGroups(const std::vector<std::vector<Vector3>>& groups, int lightmapIndex = -1) {
    engine::GameObject* go = engine::GameObject::Create("Groups");
    go->SetActive(false);
    manager = go->AddComponent<InstanceGroupManager>();
    int n = 0;
    for (const auto& positions : groups) {
      InstanceGroup* g = go->AddComponent<InstanceGroup>();
      g->mesh = mesh;
      g->realMaterial = engine::Material::Create("real" + std::to_string(n), nullptr);
      g->originalMaterial = engine::Material::Create("plain" + std::to_string(n), nullptr);
      g->lightmapIndex = lightmapIndex;
      g->instanceCount = static_cast<int>(positions.size());
      for (size_t i = 0; i < positions.size(); ++i) {
        g->mat44.push_back(At(positions[i]));
        g->packedSpheres.push_back(Vector4(positions[i].x, positions[i].y, positions[i].z, 1));
        g->lightmapST.push_back(Vector4(static_cast<float>(i), 1, 0, 0));
      }
      ++n;
    }
    go->SetActive(true);
    return go;
  }
  InstanceGroup* Group(size_t i) const { return manager->instanceGroups.at(i).get(); }

  void MoveCamera(Vector3 by) {
    camera->transform()->set_position(camera->transform()->position() + world::ToGlm(by));
  }
  void TurnCamera(float degrees) {
    camera->transform()->set_rotation(camera->transform()->rotation() * world::ToGlm(Quaternion::Euler(0, degrees, 0)));
  }

  engine::Mesh* mesh = nullptr;
  InstanceGroupManager* manager = nullptr;
};

// ---- the refresh ----

TEST_F(InstancingTest, NothingIsDrawnWhileTheCameraStaysStill) {
  MakeGroups({{{0, 0, 10}, {0, 0, 20}}});
  Step(5);
  EXPECT_EQ(manager->updateInterval, -1);
  EXPECT_FALSE(Group(0)->cullEnabled);
  EXPECT_EQ(Group(0)->resultNum, 0);
  EXPECT_TRUE(DrawsOf(mesh).empty());
  EXPECT_EQ(Group(0)->cullingGroup->boundingSphereCount(), 0);
  EXPECT_EQ(Group(0)->cullingGroup->targetCamera(), nullptr);
}

TEST_F(InstancingTest, AMoveRefreshesAndTheNextFrameDrawsTheVisibleSet) {
  MakeGroups({{{0, 0, 10}, {0, 0, -10}, {0, 0, 20}}});
  Step(2);
  MoveCamera({0, 0, 1});
  Step();
  EXPECT_EQ(manager->updateInterval, 5);
  EXPECT_EQ(manager->updateIndex, 0);
  EXPECT_EQ(Group(0)->resultNum, 2);
  EXPECT_FALSE(Group(0)->cullEnabled) << "culling is off again after the render";
  EXPECT_TRUE(DrawsOf(mesh).empty()) << "the frame drew before its render refreshed";

  Step();
  auto draws = DrawsOf(mesh);
  ASSERT_EQ(draws.size(), 1u);
  const DrawRecord& d = *draws[0];
  EXPECT_EQ(d.kind, DrawRecord::Kind::MeshInstanced);
  EXPECT_EQ(d.material.get(), Group(0)->realMaterial.get());
  EXPECT_EQ(d.count, 2);
  ExpectNear(PositionOf(d.matrices[0]), {0, 0, 10});
  ExpectNear(PositionOf(d.matrices[1]), {0, 0, 20});
  EXPECT_EQ(d.castShadows, engine::ShadowCastingMode::Off);
  EXPECT_FALSE(d.receiveShadows);
  EXPECT_FALSE(d.hasProperties) << "a group without lightmap draws without a property block";
  EXPECT_TRUE(Group(0)->realMaterial->enableInstancing);

  // Still again: culling pauses, the last set keeps drawing.
  Step(3);
  EXPECT_EQ(manager->updateInterval, -1);
  EXPECT_EQ(DrawsOf(mesh).size(), 1u);
}

TEST_F(InstancingTest, SmallMovesRefreshEveryFifthGroupInTurnAndFastOnesAll) {
  std::vector<std::vector<Vector3>> groups(7, std::vector<Vector3>{{0, 0, 10}});
  MakeGroups(groups);
  Step();
  auto refreshed = [&] {
    std::string s;
    for (size_t i = 0; i < 7; ++i) s += Group(i)->resultNum ? "x" : ".";
    return s;
  };
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    for (size_t g = 0; g < 7; ++g) Group(g)->resultNum = 0;
    MoveCamera({0.1f, 0, 0});
    Step();
    seen.push_back(std::to_string(manager->updateIndex) + " " + refreshed());
  }
  EXPECT_THAT(seen, ::testing::ElementsAre("0 x....x.", "1 .x....x", "2 ..x....", "3 ...x...", "4 ....x..",
                                           "0 x....x."));

  // A turn that takes the forward dot below 0.985 (about 10 degrees) refreshes all.
  for (size_t g = 0; g < 7; ++g) Group(g)->resultNum = 0;
  TurnCamera(11);
  Step();
  EXPECT_EQ(manager->updateInterval, 1);
  EXPECT_EQ(manager->updateIndex, 0);
  EXPECT_EQ(refreshed(), "xxxxxxx");

  // A turn of 5 degrees (dot about 0.996) is small; a move over 5 is fast.
  TurnCamera(-5);
  Step();
  EXPECT_EQ(manager->updateInterval, 5);
  EXPECT_EQ(manager->updateIndex, 1);
  MoveCamera({0, 0, 5.5f});
  Step();
  EXPECT_EQ(manager->updateInterval, 1);
}

TEST_F(InstancingTest, SlowDriftAccumulatesAgainstTheLastRefresh) {
  MakeGroups({{{0, 0, 10}}});
  Step();
  std::vector<int> intervals;
  for (int i = 0; i < 4; ++i) {
    MoveCamera({0.004f, 0, 0});
    Step();
    intervals.push_back(manager->updateInterval);
  }
  // 0.004 and 0.008 are still; 0.012 refreshes and is the new reference; 0.004 again.
  EXPECT_THAT(intervals, ::testing::ElementsAre(-1, -1, 5, -1));
  ExpectNear(manager->preCameraPos, {0.012f, 0, 0}, 1e-5f);
}

TEST_F(InstancingTest, OnlyTheManagersCameraDrivesTheRefresh) {
  MakeGroups({{{0, 0, 10}}});
  engine::GameObject* other = engine::GameObject::Create("Other");
  auto* otherCamera = other->AddComponent<engine::Camera>();
  other->transform()->set_position({0, 0, 3});
  Step();
  other->transform()->set_position({50, 0, 0});  // moving the other camera changes nothing
  Step(2);
  EXPECT_EQ(manager->updateInterval, -1);
  EXPECT_EQ(Group(0)->resultNum, 0);

  // Retargeted to the other camera: it culls, measures from it and is the manager's.
  manager->UpdateCullingCamera(otherCamera);
  EXPECT_EQ(manager->mainCamera.get(), otherCamera);
  EXPECT_EQ(Group(0)->mainCamera.get(), otherCamera);
  EXPECT_EQ(Group(0)->cullingGroup->targetCamera(), otherCamera);
  other->transform()->set_position({0, 0, 1});  // measured against the last refresh's pose
  Step();
  EXPECT_EQ(Group(0)->resultNum, 1);

  manager->UpdateCullingCamera(nullptr);  // a missing camera changes nothing
  EXPECT_EQ(manager->mainCamera.get(), otherCamera);
  engine::Object::DestroyImmediate(other);
  MoveCamera({1, 0, 0});
  Step(2);  // the destroyed camera is nobody's: no refresh, no failure
  EXPECT_EQ(Group(0)->resultNum, 1);
}

TEST_F(InstancingTest, WithoutAMainCameraNothingCullsOrFails) {
  engine::Object::DestroyImmediate(rig);
  MakeGroups({{{0, 0, 10}}});
  EXPECT_EQ(manager->mainCamera.get(), nullptr);
  EXPECT_EQ(Group(0)->cullingGroup->targetCamera(), nullptr);
  Step(3);
  EXPECT_EQ(Group(0)->resultNum, 0);
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

// ---- spheres and distances ----

TEST_F(InstancingTest, GroupsWithoutTheirOwnSpheresCullWithRadius20AtTheInstances) {
  MakeGroups({{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}}});
  Group(0)->packedSpheres.clear();
  Group(1)->packedSpheres.push_back(Vector4(0, 0, 0, 1));  // two spheres for one matrix
  manager->gameObject()->SetActive(false);
  manager->gameObject()->SetActive(true);
  const auto& a = Group(0)->cullingGroup->boundingSpheres();
  ASSERT_EQ(a.size(), 2u);
  ExpectNear(a[1].position, {4, 5, 6});
  EXPECT_EQ(a[1].radius, 20.0f);
  const auto& b = Group(1)->cullingGroup->boundingSpheres();
  ASSERT_EQ(b.size(), 1u);
  ExpectNear(b[0].position, {7, 8, 9});
  EXPECT_EQ(b[0].radius, 20.0f);
  EXPECT_THAT(Group(0)->cullingGroup->boundingDistances(), ::testing::ElementsAre(300.0f));
}

TEST_F(InstancingTest, TheCullingDistanceIsClampedAndHalvedWithoutInstancing) {
  MakeGroups({{{0, 0, 10}, {0, 0, 400}}});
  auto bound = [&] { return Group(0)->cullingGroup->boundingDistances().at(0); };
  MoveCamera({0, 0, 0.5f});
  Step();
  EXPECT_EQ(Group(0)->resultNum, 1) << "400 away lies beyond the first band, 300";

  struct Case {
    float distance, percentage, min, max, want;
  };
  for (const Case& c : std::vector<Case>{{1000, 0.5f, 10, 600, 500}, {1000, 0.1f, 150, 600, 150},
                                         {1000, 2, 10, 600, 600}, {NAN, 1, 10, 600, 600},
                                         {INFINITY, 1, 10, 700, 700}, {100, 1, 10, INFINITY, 100}}) {
    manager->UpdateCullingDistance(c.distance, c.percentage, c.min, c.max);
    EXPECT_EQ(bound(), c.want) << c.distance << " x " << c.percentage << " in " << c.min << ".." << c.max;
  }
  manager->UpdateCullingDistance(1000, 0.5f, 10, 600);
  MoveCamera({0, 0, 0.5f});
  Step();
  EXPECT_EQ(Group(0)->resultNum, 1) << "a small move refreshes the next group in turn, not this one";
  MoveCamera({0, 0, 6});
  Step();
  EXPECT_EQ(Group(0)->resultNum, 2);

  engine::SystemInfo::set_supportsInstancing(false);
  manager->UpdateCullingDistance(1000, 0.5f, 10, 600);
  EXPECT_EQ(bound(), 250.0f);
}

// ---- drawing ----

TEST_F(InstancingTest, LightmappedGroupsCarryTheVisibleScaleOffsets) {
  MakeGroups({{{0, 0, -10}, {0, 0, 10}, {0, 0, 20}}}, 0);
  Group(0)->lightmapST.resize(2);  // the third instance has none
  MoveCamera({0, 0, 1});
  Step(2);
  auto draws = DrawsOf(mesh);
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_TRUE(draws[0]->hasProperties);
  const auto st = draws[0]->properties.GetVectorArray(RenderGlobals::_LightMap_ST);
  ASSERT_EQ(st.size(), 3u) << "the whole buffer, one entry per instanceCount";
  EXPECT_EQ(st[0], Vector4(1, 1, 0, 0));
  EXPECT_EQ(st[1], Vector4(1, 1, 0, 0)) << "a missing scale-offset reads as the neutral one";
}

TEST_F(InstancingTest, WithoutInstancingEachVisibleInstanceIsDrawnPlain) {
  MakeGroups({{{0, 0, 10}, {0, 0, -10}, {0, 0, 20}}});
  engine::SystemInfo::set_supportsInstancing(false);
  MoveCamera({0, 0, 1});
  Step(2);
  auto draws = DrawsOf(mesh);
  ASSERT_EQ(draws.size(), 2u);
  for (const DrawRecord* d : draws) {
    EXPECT_EQ(d->kind, DrawRecord::Kind::Mesh);
    EXPECT_EQ(d->material.get(), Group(0)->originalMaterial.get());
    EXPECT_EQ(d->layer, 1);
    EXPECT_EQ(d->camera.get(), cameraComponent);
    EXPECT_FALSE(d->hasProperties);
    EXPECT_EQ(d->castShadows, engine::ShadowCastingMode::Off);
    EXPECT_FALSE(d->receiveShadows);
    EXPECT_FALSE(d->useLightProbes);
  }
  ExpectNear(PositionOf(draws[1]->matrices[0]), {0, 0, 20});
}

TEST_F(InstancingTest, MoreVisibleInstancesThanOneDrawHoldsGoInSlices) {
  std::vector<Vector3> many;
  for (int i = 0; i < 2100; ++i) many.push_back({0, 0, 10.0f + static_cast<float>(i) * 0.1f});
  MakeGroups({many}, 0);
  MoveCamera({0, 0, 1});
  Step(2);
  auto draws = DrawsOf(mesh);
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0]->count, 1023);
  EXPECT_EQ(draws[1]->count, 1023);
  EXPECT_EQ(draws[2]->count, 54);
  ExpectNear(PositionOf(draws[1]->matrices[0]), many[1023]);
  const auto st = draws[2]->properties.GetVectorArray(RenderGlobals::_LightMap_ST);
  ASSERT_EQ(st.size(), 54u);
  EXPECT_EQ(st[0].x, 2046.0f);
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(InstancingTest, TheVisibleSetIsBoundedByInstanceCount) {
  MakeGroups({{{0, 0, 10}, {0, 0, 11}, {0, 0, 12}}});
  Group(0)->instanceCount = 2;
  InstanceGroup* huge = Group(0);
  manager->gameObject()->SetActive(false);
  manager->gameObject()->SetActive(true);
  MoveCamera({0, 0, 1});
  Step(2);
  EXPECT_EQ(huge->resultNum, 2);
  EXPECT_EQ(DrawsOf(mesh).at(0)->count, 2);

  // A count far beyond the matrices allocates no more than they need; a negative one nothing.
  for (int count : {1 << 30, -4}) {
    huge->instanceCount = count;
    manager->gameObject()->SetActive(false);
    manager->gameObject()->SetActive(true);
    EXPECT_LE(huge->_mat44.size(), 3u);
    EXPECT_EQ(huge->resultNum, 0);
  }
  MoveCamera({0, 0, 1});
  Step(2);
  EXPECT_EQ(huge->resultNum, 0);
  EXPECT_TRUE(DrawsOf(mesh).empty());
}

TEST_F(InstancingTest, AGroupThatCannotDrawSwitchesItsObjectOff) {
  for (int missing = 0; missing < 3; ++missing) {
    SCOPED_TRACE(missing);
    engine::GameObject* go = MakeGroups({{{0, 0, 10}}, {{0, 0, 11}}});
    EXPECT_TRUE(go->activeSelf());
    go->SetActive(false);
    InstanceGroup* g = go->GetComponents<InstanceGroup>().at(1);
    if (missing == 0) g->mat44.clear();
    if (missing == 1) g->mesh.reset();
    if (missing == 2) g->realMaterial.reset();
    go->SetActive(true);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->GetComponents<InstanceGroup>().at(0)->cullingGroup, nullptr);
    EXPECT_EQ(engine::Camera::onPreCull().count(), 0) << "the manager went off with its object";
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(InstancingTest, OverrideCullModeClearsTheCullingFloat) {
  engine::GameObject* go = MakeGroups({{{0, 0, 10}}});
  go->SetActive(false);
  Group(0)->overrideCullMode = true;
  Group(0)->realMaterial->SetFloat(RenderGlobals::_Culling, 2);
  go->SetActive(true);
  EXPECT_TRUE(Group(0)->realMaterial->HasProperty(RenderGlobals::_Culling));
  EXPECT_EQ(Group(0)->realMaterial->GetFloat(RenderGlobals::_Culling), 0.0f);
  go->SetActive(false);
  EXPECT_EQ(Group(0)->cullingGroup, nullptr) << "released when disabled";
}

// ---- authoring ----

TEST_F(InstancingTest, InitMakesThePlainAndTheInstancedMaterial) {
  engine::Shader* plain = engine::Shader::Create("Z5General/Standard Environment");
  engine::Shader* instanced = engine::Shader::Create("Z5General/Standard Environment(instanced)");
  engine::Material* source = engine::Material::Create("rock", plain);
  source->EnableKeyword("LIGHTMAP_ON");
  auto* light = engine::Texture2D::Create(2, 2);
  auto* dir = engine::Texture2D::Create(2, 2);
  engine::LightmapSettings::lightmaps = {{}, {light, dir}};

  engine::GameObject* go = engine::GameObject::Create("Authoring");
  InstanceGroup* g = go->AddComponent<InstanceGroup>();  // switches the empty group's object off
  struct Case {
    int lightmapIndex;
    bool lightmapOn;
    engine::Texture* light;
  };
  for (const Case& c : std::vector<Case>{{-1, false, nullptr}, {1, true, light}, {7, true, nullptr}}) {
    SCOPED_TRACE(c.lightmapIndex);
    g->Init(mesh, source, {Vector4(1, 1, 0, 0)}, c.lightmapIndex, 1, {At({0, 0, 5})}, {});
    ASSERT_TRUE(g->realMaterial && g->originalMaterial);
    EXPECT_NE(g->originalMaterial.get(), source);
    EXPECT_EQ(g->originalMaterial->shader.get(), plain);
    EXPECT_EQ(g->realMaterial->shader.get(), instanced);
    EXPECT_TRUE(g->realMaterial->IsKeywordEnabled("INSTANCING_ON"));
    EXPECT_EQ(g->realMaterial->IsKeywordEnabled("LIGHTMAP_ON"), c.lightmapOn);
    EXPECT_EQ(g->realMaterial->GetTexture(RenderGlobals::_LightMap_Light), c.light);
    EXPECT_EQ(g->lightmapIndex, c.lightmapIndex);
    EXPECT_EQ(g->mat44.size(), 1u);
  }
  EXPECT_TRUE(source->IsKeywordEnabled("LIGHTMAP_ON")) << "the source material is left alone";
  EXPECT_EQ(g->realMaterial->GetTexture(RenderGlobals::_LightMap_Dir), nullptr);

  g->Init(mesh, nullptr, {}, -1, 0, {}, {});
  EXPECT_FALSE(g->realMaterial);
  EXPECT_FALSE(g->originalMaterial);
}

// ---- grass ----

class GrassTest : public InstancingTest {
 protected:
  // A grass manager with one group per clump count, all in front of the camera.
  engine::GameObject* MakeGrass(const std::vector<int>& counts) {
    engine::GameObject* go = engine::GameObject::Create("Grass");
    go->SetActive(false);
    grass = go->AddComponent<GrassGroupManager>();
    grass->grassMesh = mesh;
    grass->grassMaterial = engine::Material::Create("grass", nullptr);
    int clump = 0;
    for (size_t g = 0; g < counts.size(); ++g) {
      world::GrassGroupInfo info;
      info.grassCount = counts[g];
      for (int i = 0; i < counts[g]; ++i, ++clump) {
        info.mat44.push_back(At({static_cast<float>(g), 0, 10}));
        info.packedInfo.push_back(Vector4(static_cast<float>(clump), 0, 0, 0));
      }
      grass->grassGroupInfos.push_back(std::move(info));
      grass->packedSpheres.push_back(Vector4(static_cast<float>(g), 0, 10, 2));
    }
    go->SetActive(true);
    return go;
  }
  GrassGroupManager* grass = nullptr;
};

TEST_F(GrassTest, VisibleClumpsAreDrawnInBatchesOfAThousand) {
  MakeGrass({800, 900, 800});
  EXPECT_TRUE(grass->grassMaterial->enableInstancing);
  Step(2);
  EXPECT_EQ(grass->resultNum, 3);
  auto draws = DrawsOf(mesh);
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0]->count, 1000);
  EXPECT_EQ(draws[1]->count, 1000);
  EXPECT_EQ(draws[2]->count, 500);
  for (const DrawRecord* d : draws) {
    EXPECT_EQ(d->kind, DrawRecord::Kind::MeshInstanced);
    EXPECT_EQ(d->castShadows, engine::ShadowCastingMode::Off);
    EXPECT_FALSE(d->receiveShadows);
    EXPECT_EQ(d->properties.GetVectorArray(engine::Shader::PropertyToID("_PackedInfo")).size(), 1000u);
  }
  // The second group is split across the first two batches.
  ExpectNear(PositionOf(draws[0]->matrices[999]), {1, 0, 10});
  ExpectNear(PositionOf(draws[1]->matrices[0]), {1, 0, 10});
  EXPECT_EQ(draws[1]->properties.GetVectorArray(engine::Shader::PropertyToID("_PackedInfo"))[0].x, 1000.0f);
  EXPECT_EQ(draws[2]->properties.GetVectorArray(engine::Shader::PropertyToID("_PackedInfo"))[499].x, 2499.0f);
}

TEST_F(GrassTest, OnlyVisibleGroupsNearTheCameraAreDrawn) {
  MakeGrass({3, 4, 5});
  grass->packedSpheres[1] = Vector4(0, 0, -10, 2);  // behind the camera
  grass->packedSpheres[2] = Vector4(0, 0, 100, 2);  // inside 120, beyond 60
  grass->packedSpheres.push_back(Vector4(0, 0, 150, 2));  // beyond 120 (a sphere without a group)
  grass->gameObject()->SetActive(false);
  grass->gameObject()->SetActive(true);
  Step(2);
  EXPECT_THAT(std::vector<int>(grass->resultIndices.begin(), grass->resultIndices.begin() + grass->resultNum),
              ::testing::ElementsAre(0, 2));
  ASSERT_EQ(DrawsOf(mesh).size(), 1u);
  EXPECT_EQ(DrawsOf(mesh)[0]->count, 8);

  struct Case {
    float distance, want;
  };
  for (const Case& c : std::vector<Case>{{10, 60}, {200, 100}, {1000, 120}, {NAN, 120}, {-INFINITY, 60}}) {
    grass->UpdateCullingDistance(c.distance);
    EXPECT_EQ(grass->cullingGroup->boundingDistances().at(0), c.want) << c.distance;
  }
  grass->UpdateCullingDistance(10);
  Step(2);
  EXPECT_EQ(grass->resultNum, 1);
  EXPECT_EQ(DrawsOf(mesh).at(0)->count, 3);
}

TEST_F(GrassTest, GroupDataOfUnevenLengthsIsReadWithinBounds) {
  MakeGrass({2, 3});
  grass->grassGroupInfos[0].grassCount = 50;         // more than its two placements
  grass->grassGroupInfos[1].packedInfo.resize(1);    // shader data for one clump of three
  grass->packedSpheres.push_back(Vector4(0, 0, 12, 2));  // a sphere without a group
  grass->gameObject()->SetActive(false);
  grass->gameObject()->SetActive(true);
  Step(2);
  EXPECT_EQ(grass->resultNum, 3);
  auto draws = DrawsOf(mesh);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0]->count, 5);
  const auto info = draws[0]->properties.GetVectorArray(engine::Shader::PropertyToID("_PackedInfo"));
  EXPECT_EQ(info[2].x, 2.0f);
  EXPECT_EQ(info[3], Vector4(0, 0, 0, 0));
}

TEST_F(GrassTest, TheCameraCanBeRetargetedAndTheCullingGroupReleased) {
  MakeGrass({4});
  engine::GameObject* other = engine::GameObject::Create("Other");
  auto* otherCamera = other->AddComponent<engine::Camera>();
  other->transform()->set_position({0, 0, 500});
  grass->UpdateCullingCamera(otherCamera);
  EXPECT_EQ(grass->mainCamera.get(), otherCamera);
  EXPECT_EQ(grass->cullingGroup->targetCamera(), otherCamera);
  Step(2);
  EXPECT_EQ(grass->resultNum, 0) << "the other camera is too far away";
  grass->UpdateCullingCamera(nullptr);
  EXPECT_EQ(grass->mainCamera.get(), otherCamera);

  grass->UpdateCullingCamera(cameraComponent);
  Step(2);
  EXPECT_EQ(grass->resultNum, 1);
  grass->destroyCullingGroup();
  EXPECT_EQ(grass->cullingGroup, nullptr);
  grass->UpdateCullingDistance(100);
  Step(2);
  EXPECT_EQ(DrawsOf(mesh).size(), 1u) << "the last visible groups keep drawing";
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(GrassTest, GrassWithoutMeshMaterialOrInstancingSwitchesItsObjectOff) {
  for (int missing = 0; missing < 3; ++missing) {
    SCOPED_TRACE(missing);
    engine::GameObject* go = MakeGrass({2});
    go->SetActive(false);
    if (missing == 0) grass->grassMesh.reset();
    if (missing == 1) grass->grassMaterial.reset();
    if (missing == 2) engine::SystemInfo::set_supportsInstancing(false);
    go->SetActive(true);
    EXPECT_FALSE(go->activeSelf());
    engine::SystemInfo::set_supportsInstancing(true);
    engine::Object::DestroyImmediate(go);
  }
  // Losing the material later switches it off at the next frame.
  engine::GameObject* go = MakeGrass({2});
  engine::Object::DestroyImmediate(grass->grassMaterial.get());
  Step();
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(engine::Camera::onPreRender().count(), 0);
}

// ---- the player in the grass ----

TEST_F(InstancingTest, GrassInteractivePublishesThePlayerWhileEnabled) {
  using world::GrassInteractive;
  auto* g = player->AddComponent<GrassInteractive>();
  EXPECT_TRUE(engine::Shader::IsKeywordEnabled("_PLAYER_INTERACTIVE_ON"));
  EXPECT_EQ(GrassInteractive::_PROPERTY_ID_CHARACTER_POS, engine::Shader::PropertyToID("_CharacterPos"));
  player->transform()->set_position({1, 2, 3});
  Step();
  EXPECT_EQ(engine::Shader::GetGlobalVector("_CharacterPos"), Vector4(1, 2, 3, 0));
  player->transform()->set_position({NAN, 0, 0});
  Step();
  EXPECT_EQ(engine::Shader::GetGlobalVector("_CharacterPos"), Vector4(1, 2, 3, 0)) << "no NaN reaches the shaders";
  g->set_enabled(false);
  EXPECT_FALSE(engine::Shader::IsKeywordEnabled("_PLAYER_INTERACTIVE_ON"));
}

// ---- scene data ----

TEST_F(InstancingTest, SceneDataConfiguresGroupsAndGrass) {
  engine::Object::DestroyImmediate(rig);
  engine::SceneManager::LoadSceneFromText(R"json({"objects": [
    {"name": "CameraRig", "children": [{"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]}]},
    {"name": "scene", "components": [
      {"type": "InstanceGroupManager"},
      {"type": "InstanceGroup", "fields": {"instanceCount": 2, "lightmapIndex": 0, "overrideCullMode": true,
        "mesh": {"vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0], "triangles": [0, 1, 2]},
        "mat44": [[1, 0, 0, 3, 0, 1, 0, 0, 0, 0, 1, 10, 0, 0, 0, 1], [1, 0, 0, -3, 0, 1, 0, 0, 0, 0, 1, 10, 0, 0, 0, 1]],
        "lightmapST": [[0.5, 0.5, 0, 0], [0.5, 0.5, 0.5, 0]],
        "realMaterial": {"name": "rock", "shader": "Z5General/Standard Environment(instanced)", "keywords": ["INSTANCING_ON"]},
        "originalMaterial": {"name": "rockPlain", "shader": "Z5General/Standard Environment"},
        "packedSpheres": null}}],
     "children": [{"name": "grass", "components": [{"type": "GrassGroupManager", "fields": {
        "grassMesh": {"vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0], "triangles": [0, 1, 2]},
        "grassMaterial": {"name": "grass", "shader": "Z5General/Grass"},
        "grassGroupInfos": [{"grassCount": 2, "mat44": [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 8, 0, 0, 0, 1],
                                                         [1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 8, 0, 0, 0, 1]],
                             "packedInfo": [[1, 2, 3, 4], [5, 6, 7, 8]]}],
        "packedSpheres": [[0, 0, 8, 2]], "castShadows": true, "receiveShadows": true, "DebugMode": false}}]}]},
    {"name": "Player", "components": [{"type": "GrassInteractive"}]}
  ]})json",
                                          "instancing", "instancing");
  engine::GameObject* scene = engine::GameObject::Find("scene");
  ASSERT_TRUE(scene && scene->activeSelf());
  auto* g = scene->GetComponent<InstanceGroup>();
  ASSERT_TRUE(g && g->mesh && g->realMaterial && g->originalMaterial);
  EXPECT_EQ(g->realMaterial->shaderName, "Z5General/Standard Environment(instanced)");
  EXPECT_TRUE(g->realMaterial->IsKeywordEnabled("INSTANCING_ON"));
  ExpectNear(PositionOf(g->mat44[1]), {-3, 0, 10});
  EXPECT_EQ(g->lightmapST[1], Vector4(0.5f, 0.5f, 0.5f, 0));
  EXPECT_EQ(g->realMaterial->GetFloat(RenderGlobals::_Culling), 0.0f);
  auto* grass = engine::GameObject::Find("scene/grass")->GetComponent<GrassGroupManager>();
  ASSERT_TRUE(grass && grass->grassMesh && grass->grassMaterial);
  ASSERT_EQ(grass->grassGroupInfos.size(), 1u);
  EXPECT_EQ(grass->grassGroupInfos[0].packedInfo[1], Vector4(5, 6, 7, 8));
  EXPECT_TRUE(engine::Shader::IsKeywordEnabled("_PLAYER_INTERACTIVE_ON"));

  engine::GameObject::Find("CameraRig/Main")->transform()->set_position({0, 0, 1});
  Step(2);
  EXPECT_EQ(g->resultNum, 2);
  EXPECT_EQ(grass->resultNum, 1);
  ASSERT_EQ(DrawsOf(g->mesh.get()).size(), 1u);
  ASSERT_EQ(DrawsOf(grass->grassMesh.get()).size(), 1u);
  EXPECT_EQ(DrawsOf(grass->grassMesh.get())[0]->count, 2);

  for (const char* bad : {R"("mat44": [[1, 2, 3]])", R"("lightmapST": [[1, 2]])", R"("mesh": {"vertices": [0, 0]})",
                          R"("realMaterial": 5)", R"("realMaterial": {"color": 1})", R"("packedSpheres": 1)"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(engine::SceneManager::LoadSceneFromText(
                     std::string(R"({"objects": [{"name": "bad", "components": [{"type": "InstanceGroup", "fields": {)") +
                         bad + "}}]}]}",
                     "bad", "bad"),
                 engine::SceneError);
  }
  EXPECT_THROW(engine::SceneManager::LoadSceneFromText(
                   R"({"objects": [{"name": "bad", "components": [{"type": "GrassGroupManager", "fields": {
                     "grassGroupInfos": [{"grassCount": 1, "colour": 2}]}}]}]})",
                   "bad", "bad"),
               engine::SceneError);
}

// ---- scripts ----

TEST_F(InstancingTest, ScriptsDriveTheManagersAndReadWhatIsDrawn) {
  MakeGroups({{{0, 0, 10}, {0, 0, 20}}});
  StartLua();
  Run(R"(
    local go = GameObject.Find("Groups")
    local m = go:GetComponent("InstanceGroupManager")
    Record(tostring(m.updateInterval) .. " " .. tostring(m.updateIndex) .. " " .. #m.instanceGroups)
    m:UpdateCullingDistance(30, 0.5, 10, 600)
    m:UpdateCullingCamera(Camera.main)
    m:UpdateCullingCamera(nil)
    local p = GameObject.Find("Player")
    local gi = p:AddComponent("GrassInteractive")
    Record(GrassInteractive._PLAYER_INTERACTIVE_ON .. " " .. GrassInteractive._CHARACTER_POS .. " " ..
      tostring(GrassInteractive._PROPERTY_ID_CHARACTER_POS == Shader.PropertyToID("_CharacterPos")) .. " " ..
      tostring(Shader.IsKeywordEnabled("_PLAYER_INTERACTIVE_ON")) .. " " .. tostring(SystemInfo.supportsInstancing))
  )");
  MoveCamera({0, 0, 1});
  Step(2);
  Run(R"(
    local g = GameObject.Find("Groups"):GetComponent("InstanceGroupManager").instanceGroups[1]
    local draws = Graphics.GetFrameDraws()
    local d = draws[#draws]
    local x, y, z = d:GetPosition(1)
    Record(string.format("%d of %d, cull %s; %s x%d at %.0f %.0f %.0f", g.resultNum, g.instanceCount,
      tostring(g.cullEnabled), d.kind, d.count, x, y, z))
    Record(tostring(Graphics.frameDrawCount >= 1) .. " " .. tostring(pcall(function() d:GetPosition(3) end)))
  )");
  EXPECT_THAT(Records(), ::testing::ElementsAre("5 -1 1", "_PLAYER_INTERACTIVE_ON _CharacterPos true true true",
                                                "1 of 2, cull false; MeshInstanced x1 at 0 0 10", "true false"));
}

TEST_F(InstancingTest, ScriptsAuthorAGroup) {
  engine::Shader::Create("Z5General/Rock");
  engine::Shader* instanced = engine::Shader::Create("Z5General/Rock(instanced)");
  StartLua();
  Run(R"(
    local g = GameObject("Authored"):AddComponent("InstanceGroup")  -- the empty group switches it off
    local mat = Material.New(Shader.Find("Z5General/Rock"))
    local at = {1, 0, 0, 4,  0, 1, 0, 5,  0, 0, 1, 6,  0, 0, 0, 1}
    g:Init(nil, mat, {Vector4(1, 1, 0, 0)}, -1, 1, {at})
    Record(tostring(g.realMaterial.shader.name) .. " " .. tostring(g.originalMaterial ~= nil) .. " " .. g.instanceCount)
    local ok, err = pcall(function() g:Init(nil, mat, {}, -1, 1, {{1, 2, 3}}, {}) end)
    Record(tostring(ok) .. " " .. tostring(string.find(err, "placement 1 has 3 numbers", 1, true) ~= nil))
  )");
  EXPECT_THAT(Records(), ::testing::ElementsAre("Z5General/Rock(instanced) true 1", "false true"));
  InstanceGroup* g = engine::GameObject::FindObjectOfType<InstanceGroup>(true);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->realMaterial->shader.get(), instanced);
  ASSERT_EQ(g->mat44.size(), 1u);
  EXPECT_EQ(PositionOf(g->mat44[0]), Vector3(4, 5, 6));
  EXPECT_TRUE(g->packedSpheres.empty());
}

TEST_F(InstancingTest, TheHostsHooksReachBothManagers) {
  MakeGroups({{{0, 0, 10}}});
  engine::GameObject* go = engine::GameObject::Create("Grass");
  go->SetActive(false);
  auto* grass = go->AddComponent<GrassGroupManager>();
  grass->grassMesh = mesh;
  grass->grassMaterial = engine::Material::Create("grass", nullptr);
  grass->packedSpheres = {Vector4(0, 0, 10, 1)};
  go->SetActive(true);
  engine::GameObject* other = engine::GameObject::Create("Other");
  auto* otherCamera = other->AddComponent<engine::Camera>();

  host::hooks::UpdateCullingCamera(grass, otherCamera);
  host::hooks::UpdateCullingCamera(manager, otherCamera);
  host::hooks::UpdateCullingCamera(cameraComponent, otherCamera);  // not a manager: left alone
  host::hooks::UpdateCullingCamera(nullptr, otherCamera);
  EXPECT_EQ(grass->mainCamera.get(), otherCamera);
  EXPECT_EQ(manager->mainCamera.get(), otherCamera);
  host::hooks::UpdateCullingDistance(grass, 300, 0.5f, 10, 600);
  host::hooks::UpdateCullingDistance(manager, 300, 0.5f, 10, 600);
  EXPECT_EQ(grass->cullingGroup->boundingDistances().at(0), 120.0f);
  EXPECT_EQ(Group(0)->cullingGroup->boundingDistances().at(0), 150.0f);
}

}  // namespace
}  // namespace worldtest
