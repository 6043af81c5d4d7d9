#include "world/Z5QuadTreeObjMgr.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "resources/Z5AssetBundleLoader.h"
#include "world/Z5QuadTree.h"

namespace world {

namespace {

struct MgrStatics {
  engine::Ref<Z5QuadTreeObjMgr> instance;
};
MgrStatics& statics() {
  static MgrStatics s;
  return s;
}

resources::Z5AssetBundleLoader* Loader() { return resources::Z5AssetBundleLoader::Instance(); }

std::string NotATemplate(const std::string& path) {
  return "InvalidCastException: the asset at " + path + " is not an object template";
}

void CheckRecord(const std::shared_ptr<SceneObjectSerializeInfo>& info, const char* what) {
  if (!info) throw std::invalid_argument(std::string("Z5QuadTreeObjMgr.") + what + ": the record is missing");
}

}  // namespace

Z5QuadTreeObjMgr* Z5QuadTreeObjMgr::Instance() { return statics().instance.get(); }

void Z5QuadTreeObjMgr::ResetStatics() { statics() = MgrStatics{}; }

void Z5QuadTreeObjMgr::Awake() { statics().instance = this; }

void Z5QuadTreeObjMgr::OnDestroy() {
  // The requests hold cells and script functions: nothing runs them any more.
  loadRequestQueue.clear();
}

void Z5QuadTreeObjMgr::Update() {
  if (loadRequestQueue.empty()) return;
  LoadRquest request = std::move(loadRequestQueue.front());
  loadRequestQueue.pop_front();  // a request that fails is not run again
  if (!request.action) return;
  try {
    request.action(request.info, request.templ.get());
  } catch (const std::exception& e) {
    engine::Debug::LogException(std::string("Z5QuadTreeObjMgr: a clone request failed: ") + e.what());
  }
}

void Z5QuadTreeObjMgr::AddSceneObject(const std::shared_ptr<SceneObjectSerializeInfo>& info,
                                      SceneObjectCallback callback) {
  CheckRecord(info, "AddSceneObject");
  const std::string path = info->templatePath;
  auto entry = templateMap.find(path);
  if (entry != templateMap.end() && entry->second.templ) {
    ++entry->second.refcount;
    loadRequestQueue.push_back(LoadRquest{std::move(callback), info, entry->second.templ});
    return;
  }
  if (entry == templateMap.end())
    templateMap.insert_or_assign(path, ObjectTemplateEntry{nullptr, 1});
  else
    ++entry->second.refcount;
  // Every such request starts a load; the loader joins loads of one path.
  engine::Ref<Z5QuadTreeObjMgr> self(this);
  auto done = [self, path, info, callback = std::move(callback)](engine::Object* asset) {
    if (Z5QuadTreeObjMgr* mgr = self.get()) mgr->LoadEnded(path, info, callback, asset);
  };
  if (resources::Z5AssetBundleLoader* loader = Loader())
    loader->StartLoadAsset(path, std::move(done));
  else
    done(nullptr);
}

void Z5QuadTreeObjMgr::LoadEnded(const std::string& path, const std::shared_ptr<SceneObjectSerializeInfo>& info,
                                 const SceneObjectCallback& callback, engine::Object* asset) {
  auto* templ = dynamic_cast<engine::TemplateAsset*>(asset);
  if (asset && !templ) {
    engine::Debug::LogException(NotATemplate(path));
    RemoveSceneObject(path);  // no request will give this count back
    return;
  }
  loadRequestQueue.push_back(LoadRquest{callback, info, templ});
  auto entry = templateMap.find(path);
  if (entry == templateMap.end()) return;
  entry->second.templ = templ;
  if (!templ) engine::Debug::LogWarning("load asset is null :" + path);
}

void Z5QuadTreeObjMgr::AddSceneObjectSync(const std::shared_ptr<SceneObjectSerializeInfo>& info,
                                          SceneObjectCallback callback) {
  CheckRecord(info, "AddSceneObjectSync");
  const std::string path = info->templatePath;
  auto entry = templateMap.find(path);
  if (entry != templateMap.end()) {
    ++entry->second.refcount;
    engine::TemplateAsset* templ = entry->second.templ.get();
    if (callback) callback(info, templ);
    return;
  }
  resources::Z5AssetBundleLoader* loader = Loader();
  engine::Object* asset = loader ? loader->LoadAsset(path) : nullptr;
  auto* templ = dynamic_cast<engine::TemplateAsset*>(asset);
  if (asset && !templ) {
    loader->UnLoadAsset(path);  // the use the load took
    throw std::runtime_error(NotATemplate(path));
  }
  templateMap.insert_or_assign(path, ObjectTemplateEntry{templ, 1});
  if (callback) callback(info, templ);
}

void Z5QuadTreeObjMgr::RemoveSceneObject(const std::string& path) {
  auto entry = templateMap.find(path);
  if (entry == templateMap.end()) return;
  if (--entry->second.refcount > 0) return;
  templateMap.erase(entry);
  if (resources::Z5AssetBundleLoader* loader = Loader()) loader->UnLoadAsset(path);
}

void Z5QuadTreeObjMgr::RemoveAll() {
  if (!curEnterNodes) return;
  const NodeList current = *curEnterNodes;
  for (const auto& cell : current) {
    if (!cell) continue;
    cell->isEnter = false;
    cell->OnExit();
  }
}

void Z5QuadTreeObjMgr::cleanAll() {
  resources::Z5AssetBundleLoader* loader = Loader();
  if (!loader) return;
  for (const std::string& path : templateMap.Keys()) loader->UnLoadAsset(path);
}

void Z5QuadTreeObjMgr::getVisableNode(const std::shared_ptr<TreeNode>& cell, engine::Vector3 playPos,
                                      float visableRange, NodeList& list) {
  if (!cell) return;
  // Depth first, children in the order leftDown, leftUp, rightDown, rightUp: pushed in
  // reverse. The slots stay put while the walk runs (it calls nothing).
  static thread_local std::vector<const std::shared_ptr<TreeNode>*> stack;
  stack.clear();
  stack.push_back(&cell);
  const std::uint64_t traversal = TreeNode::NewTraversal();
  while (!stack.empty()) {
    const std::shared_ptr<TreeNode>& slot = *stack.back();
    stack.pop_back();
    TreeNode* node = slot.get();
    if (!node || !node->Reach(traversal)) continue;
    const float reach = node->range + visableRange;
    if (!(std::fabs(node->center.x - playPos.x) < reach && std::fabs(node->center.z - playPos.z) < reach)) continue;
    if (!node->serializeInfo.empty()) list.push_back(slot);
    stack.push_back(&node->rightUp);
    stack.push_back(&node->rightDown);
    stack.push_back(&node->leftUp);
    stack.push_back(&node->leftDown);
  }
}

Z5QuadTreeObjMgr::NodeList Z5QuadTreeObjMgr::getNodesAtPosition(engine::Vector3 playerPos, const Z5QuadTree* largeTree,
                                                                float largeRange, const Z5QuadTree* mediumTree,
                                                                float mediumRange, const Z5QuadTree* smallTree,
                                                                float smallRange) const {
  NodeList list;
  if (largeTree) getVisableNode(largeTree->root, playerPos, largeRange, list);
  if (mediumTree) getVisableNode(mediumTree->root, playerPos, mediumRange, list);
  if (smallTree) getVisableNode(smallTree->root, playerPos, smallRange, list);
  return list;
}

Z5QuadTreeObjMgr::NodeList Z5QuadTreeObjMgr::GetVisableNodes(bool isFirstLoad, const Z5QuadTree* largeTree,
                                                             const Z5QuadTree* midTree, const Z5QuadTree* smallTree,
                                                             engine::Vector3 playerPos, float largeRange,
                                                             float midRange, float smallRange) {
  NodeList list;
  if (largeTree) getVisableNode(largeTree->root, playerPos, largeRange, list);
  if (isFirstLoad) {
    curEnterNodes = list;  // the earlier set is dropped without leaving its cells
    return list;
  }
  if (midTree) getVisableNode(midTree->root, playerPos, midRange, list);
  if (smallTree) getVisableNode(smallTree->root, playerPos, smallRange, list);

  const NodeList previous = curEnterNodes.value_or(NodeList{});
  for (const auto& cell : previous)
    if (cell) cell->isEnter = false;
  for (const auto& cell : list) {
    cell->isEnter = true;
    cell->asyncLoad = true;
    cell->OnEnter();
  }
  for (const auto& cell : previous)
    if (cell && !cell->isEnter) cell->OnExit();
  curEnterNodes = list;
  return list;
}

}  // namespace world
