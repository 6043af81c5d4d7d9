// The scripts' grass and instancing switches reaching the world's own managers through
// the host's hooks.

#include "platform/engine/AssetTypes.h"
#include "platform/engine/render/Mesh.h"
#include "tests/world/world_fixture.h"
#include "world/GrassGroupManager.h"
#include "world/InstanceGroupManager.h"

namespace worldtest {
namespace {

using engine::GameObject;

class SceneHelpersWorldTest : public WorldTest {};

TEST_F(SceneHelpersWorldTest, ScriptsRetargetAndSwitchTheScenesManagers) {
  StartLua();
  GameObject* scene = GameObject::Create("scene");
  GameObject* grassGo = GameObject::Create("Grass");
  GameObject* groupsGo = GameObject::Create("Instances");
  grassGo->transform()->SetParent(scene->transform());
  groupsGo->transform()->SetParent(scene->transform());
  // The grass manager switches its object off without a mesh and a material.
  grassGo->SetActive(false);
  auto* grass = grassGo->AddComponent<world::GrassGroupManager>();
  grass->grassMesh = engine::Mesh::Create("grass");
  grass->grassMaterial = engine::Material::Create("grass", nullptr);
  grassGo->SetActive(true);
  auto* groups = groupsGo->AddComponent<world::InstanceGroupManager>();
  GameObject* rig = GameObject::Create("rig");
  GameObject* lens = GameObject::Create("lens");
  lens->transform()->SetParent(rig->transform());
  auto* camera = lens->AddComponent<engine::Camera>();
  Step();

  Run("Z5Util.SetCurrentCamera(GameObject.Find('rig'))");
  EXPECT_EQ(grass->mainCamera.get(), camera);
  EXPECT_EQ(groups->mainCamera.get(), camera);
  Run("Z5Util.SetInstacedGroupsCullingDistance(100, 0.5, 10, 600)");
  Run("Z5Util.SetInstacedGroupsActive(false)");
  EXPECT_FALSE(grassGo->activeSelf());
  EXPECT_FALSE(groupsGo->activeSelf());
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

}  // namespace
}  // namespace worldtest
