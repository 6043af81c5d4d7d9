#pragma once
// The streaming tests' fixture: the world fixture plus a game folder whose bundle holds
// object templates (world/rock.prefab with a mesh-collider child, world/house.prefab
// with three children, world/lit.prefab with named renderers) and a text asset
// (world/note.txt), an initialised bundle loader, the streaming manager on a "host"
// object, and the parent object "WorldRoot".

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetTypes.h"
#include "platform/engine/Scene.h"
#include "resources/Z5AssetBundleLoader.h"
#include "resources/bind_resources.h"
#include "tests/world/world_fixture.h"
#include "tools/Pack.h"
#include "world/TreeNode.h"
#include "world/Z5QuadTree.h"
#include "world/Z5QuadTreeObjMgr.h"

namespace worldtest {

using world::SceneObjectSerializeInfo;
using world::TreeNode;
using world::Z5QuadTree;
using world::Z5QuadTreeObjMgr;

inline constexpr const char* kRock = "world/rock.prefab";
inline constexpr const char* kHouse = "world/house.prefab";
inline constexpr const char* kLit = "world/lit.prefab";
inline constexpr const char* kNote = "world/note.txt";
inline constexpr const char* kMissing = "world/missing.prefab";
inline constexpr const char* kBundle = "world.ab";

class StreamingTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    resources::ResetStatics();
    resources::Register();
    const fs::path src = dir / "src";
    testfx::WriteFile(src / kRock, R"({"object": {"name": "rock", "components": [{"type": "Renderer"}],
      "children": [{"name": "rock_collision", "components": [{"type": "MeshCollider"}]}]}})");
    testfx::WriteFile(src / kHouse, R"({"object": {"name": "house", "layer": 3,
      "children": [{"name": "walls", "layer": 3}, {"name": "roof", "layer": 3, "children": [{"name": "chimney", "layer": 3}]},
                   {"name": "door", "layer": 3}]}})");
    testfx::WriteFile(src / kLit, R"({"object": {"name": "lit", "components": [{"type": "Renderer"}],
      "children": [{"name": "lit_walls", "components": [{"type": "Renderer"}]},
                   {"name": "lit_roof", "components": [{"type": "Renderer"}, {"type": "MeshCollider"}]},
                   {"name": "hidden_walls", "active": false, "components": [{"type": "Renderer"}]}]}})");
    testfx::WriteFile(src / kNote, "not a template");
    tools::pack::Pack((src).string(),
                      tools::pack::ParseBuildList(R"({"bundles": [{"name": "world.ab", "assets": ["world/"]}]})"),
                      (dir / "StreamingAssets" / "AssetBundles").string(), {(dir / "resources" / "ablist.txt").string()});
    engine::Paths::SetStreamingAssets((dir / "StreamingAssets").string());
    engine::Paths::SetBuiltinResources((dir / "resources").string());
    loader = engine::GameObject::Create("loader")->AddComponent<resources::Z5AssetBundleLoader>();
    loader->Init();
    mgr = engine::GameObject::Create("host")->AddComponent<Z5QuadTreeObjMgr>();
    worldRoot = engine::GameObject::Create("WorldRoot");
    log.Clear();
  }

  void TearDown() override {
    WorldTest::TearDown();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Assets::Reset();
    resources::ResetStatics();
  }

  // A record of `path` named `name`.
  static std::shared_ptr<SceneObjectSerializeInfo> Record(const std::string& path, const std::string& name = "obj") {
    auto info = std::make_shared<SceneObjectSerializeInfo>();
    info->templatePath = path;
    info->parentPath = "WorldRoot";
    info->localScale = {1, 1, 1};
    info->name = name;
    return info;
  }

  // A cell at (x, z) with that range and records of the given paths.
  static std::shared_ptr<TreeNode> Cell(float x, float z, float range, const std::vector<std::string>& paths = {}) {
    auto cell = std::make_shared<TreeNode>();
    cell->center = {x, 0, z};
    cell->range = range;
    int i = 0;
    for (const auto& p : paths) cell->serializeInfo.push_back(Record(p, "obj" + std::to_string(i++)));
    return cell;
  }

  // Enters the cell as a visible-cell query does.
  static void Enter(const std::shared_ptr<TreeNode>& cell, bool async = true) {
    cell->isEnter = true;
    cell->asyncLoad = async;
    cell->OnEnter();
  }
  static void Leave(const std::shared_ptr<TreeNode>& cell) {
    cell->isEnter = false;
    cell->OnExit();
  }

  int Count(const std::string& path) const {
    auto it = mgr->templateMap.find(path);
    return it == mgr->templateMap.end() ? 0 : it->second.refcount;
  }
  int BundleUses() const { return loader->RefCount(kBundle); }
  int WorldChildren() const { return worldRoot->transform()->childCount(); }

  resources::Z5AssetBundleLoader* loader = nullptr;
  Z5QuadTreeObjMgr* mgr = nullptr;
  engine::GameObject* worldRoot = nullptr;
};

}  // namespace worldtest
