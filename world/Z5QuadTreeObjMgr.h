#pragma once
// The streaming manager, a component on the host's object: finds the cells of three
// quad trees (large, medium and small, each with its own visible range) near the
// player, enters the cells that came into view and leaves those that dropped out,
// counts the object templates it loads through the bundle loader, one count per
// request, and runs at most one clone request per frame.
//
// Visible cells: a cell whose square overlaps the player's square of half-side r
// (strictly, on x and z) is listed when it has records; its children are walked in
// the order leftDown, leftUp, rightDown, rightUp; a cell that does not overlap is
// pruned with its whole subtree.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/engine/AssetTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "world/SceneObjectSerializeInfo.h"
#include "world/TreeNode.h"

namespace world {

class Z5QuadTree;

// A template of the manager's map: null while loading or after a failed load.
struct ObjectTemplateEntry {
  engine::Ref<engine::TemplateAsset> templ;
  int refcount = 0;
};

class Z5QuadTreeObjMgr : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5QuadTreeObjMgr, engine::MonoBehaviour)
 public:
  using SceneObjectCallback =
      std::function<void(const std::shared_ptr<SceneObjectSerializeInfo>& info, engine::TemplateAsset* templ)>;
  struct LoadRquest {
    SceneObjectCallback action;
    std::shared_ptr<SceneObjectSerializeInfo> info;
    engine::Ref<engine::TemplateAsset> templ;
  };
  using NodeList = std::vector<std::shared_ptr<TreeNode>>;

  // The manager made last (null once destroyed).
  static Z5QuadTreeObjMgr* Instance();
  static void ResetStatics();

  core::OrderedMap<std::string, ObjectTemplateEntry> templateMap;
  std::deque<LoadRquest> loadRequestQueue;
  std::optional<NodeList> curEnterNodes;  // the last query's cells; none before the first
  float timeout = 5.0f;

  void Awake() override;
  void OnDestroy() override;
  // Runs the oldest clone request, if any.
  void Update() override;

  void setTimeout(float seconds) { timeout = seconds; }
  // One count on the record's template, then the callback from the queue: at once when
  // the template is loaded, else when a new load ends. A null record raises
  // std::invalid_argument.
  void AddSceneObject(const std::shared_ptr<SceneObjectSerializeInfo>& info, SceneObjectCallback callback);
  // One count, then the callback at once (with a synchronous load for a path not in the
  // map). An asset there that is not an object template raises std::runtime_error.
  void AddSceneObjectSync(const std::shared_ptr<SceneObjectSerializeInfo>& info, SceneObjectCallback callback);
  // One count back; at 0 the entry goes and the loader gets its use back.
  void RemoveSceneObject(const std::string& path);
  // Leaves every cell of the current set (which stays as it is).
  void RemoveAll();
  // The cells near the player: the large tree's on a first load (nothing entered or
  // left: the scripts enter them), else of all three trees, entering the new ones and
  // leaving those that dropped out. A missing tree has no cells.
  NodeList GetVisableNodes(bool isFirstLoad, const Z5QuadTree* largeTree, const Z5QuadTree* midTree,
                           const Z5QuadTree* smallTree, engine::Vector3 playerPos, float largeRange, float midRange,
                           float smallRange);
  NodeList getNodesAtPosition(engine::Vector3 playerPos, const Z5QuadTree* largeTree, float largeRange,
                              const Z5QuadTree* mediumTree, float mediumRange, const Z5QuadTree* smallTree,
                              float smallRange) const;
  // Appends the visible cells under `cell` to the list.
  static void getVisableNode(const std::shared_ptr<TreeNode>& cell, engine::Vector3 playPos, float visableRange,
                             NodeList& list);
  // Gives the loader one use back for every path in the map (the map stays).
  void cleanAll();

 private:
  // The load's end for a queued request.
  void LoadEnded(const std::string& path, const std::shared_ptr<SceneObjectSerializeInfo>& info,
                 const SceneObjectCallback& callback, engine::Object* asset);
};

}  // namespace world
