#pragma once
// A square cell of a streaming quad tree on the horizontal X/Z plane (centre ± range on
// x and on z; y is not used), with up to four children, the records of the scene
// objects that belong to it, and the clones made from them while the cell is entered.
//
// Entering (OnEnter) hands every record to the streaming manager, queued (asyncLoad) or
// at once; each clone request that arrives with a template is noted in loadedTemplate
// (one template reference), cloned and placed, given to onSceneObjectLoad and kept in
// objects. Leaving (OnExit) destroys the clones and gives every reference back.
//
// A request that reaches its turn after its cell was left (and maybe entered again)
// gives its reference back at once and makes no clone; so does a request that arrives
// without a template ("no prefab:" and the path), so a failed load holds no count.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/lua/Lua.h"
#include "world/SceneObjectSerializeInfo.h"

namespace world {

class TreeNode : public std::enable_shared_from_this<TreeNode> {
  // First, beside the fields a walk reads, so a walk touches few cache lines per cell.
  mutable std::uint64_t mark_ = 0;

 public:
  engine::Vector3 center;
  float range = 0;
  // left: smaller x, right: larger x; up: smaller z, down: larger z.
  std::shared_ptr<TreeNode> leftUp, leftDown, rightUp, rightDown;
  std::vector<std::shared_ptr<SceneObjectSerializeInfo>> serializeInfo;
  std::vector<engine::Ref<engine::GameObject>> objects;
  bool isEnter = false;
  float priority = 0;
  bool isLoading = false;
  engine::Ref<engine::GameObject> cube;
  std::vector<std::string> loadedTemplate;
  bool asyncLoad = true;
  lua::Function onSceneObjectLoad;

  // Requests every record unless the cell has clones or is loading already. Raises
  // std::runtime_error when there is no streaming manager.
  void OnEnter();
  void OnExit();
  bool equal(const TreeNode* other) const { return other == this; }

  // Destroys the clones and gives back every template reference in loadedTemplate.
  void Unload();

  // The arrival of one clone request made in load round `round`.
  void AddSceneObjectAction(const std::shared_ptr<SceneObjectSerializeInfo>& info, engine::TemplateAsset* templ,
                            std::uint64_t round);
  std::uint64_t loadRound() const { return round_; }

  // Traversals mark the cells they reach, so a cell reached twice in one traversal (a
  // tree that scripts linked into a cycle, or one cell in two slots) is passed over.
  static std::uint64_t NewTraversal();
  // False when the cell was reached already in this traversal.
  bool Reach(std::uint64_t traversal) const {
    if (mark_ == traversal) return false;
    mark_ = traversal;
    return true;
  }

 private:
  std::uint64_t round_ = 0;  // grows at every unload: requests of an earlier round are stale
};

}  // namespace world
