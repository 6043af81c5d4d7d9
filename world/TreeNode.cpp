#include "world/TreeNode.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "world/Z5QuadTreeObjMgr.h"

namespace world {

namespace {

glm::vec3 Glm(const engine::Vector3& v) { return {v.x, v.y, v.z}; }

// The layer of that name, as the engine sets a layer: an unknown name (layer -1) is
// refused with the engine's error and the object keeps its layer.
void SetLayerByName(engine::GameObject* go, const std::string& layerName) {
  const int layer = engine::LayerMask::NameToLayer(layerName);
  if (layer < 0 || layer > 31) {
    engine::Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
    return;
  }
  go->set_layer(layer);
}

void Release(const std::string& path) {
  if (Z5QuadTreeObjMgr* mgr = Z5QuadTreeObjMgr::Instance()) mgr->RemoveSceneObject(path);
}

}  // namespace

std::uint64_t TreeNode::NewTraversal() {
  static std::uint64_t counter = 0;
  return ++counter;
}

void TreeNode::OnEnter() {
  if (!objects.empty() || isLoading) return;
  if (!Z5QuadTreeObjMgr::Instance()) throw std::runtime_error("TreeNode.OnEnter: there is no Z5QuadTreeObjMgr");
  isLoading = true;
  const std::uint64_t round = round_;
  const std::shared_ptr<TreeNode> self = weak_from_this().lock();
  // Records added while the requests go out (by a clone's script) wait for the next entry.
  const std::vector<std::shared_ptr<SceneObjectSerializeInfo>> records = serializeInfo;
  for (const auto& record : records) {
    if (!record) continue;
    // The request holds its cell until it has run, as the cell's own callback would.
    Z5QuadTreeObjMgr::SceneObjectCallback action =
        [self, raw = this, round](const std::shared_ptr<SceneObjectSerializeInfo>& info, engine::TemplateAsset* templ) {
          (self ? self.get() : raw)->AddSceneObjectAction(info, templ, round);
        };
    Z5QuadTreeObjMgr* current = Z5QuadTreeObjMgr::Instance();
    if (!current) break;
    if (asyncLoad)
      current->AddSceneObject(record, std::move(action));
    else
      current->AddSceneObjectSync(record, std::move(action));
  }
}

void TreeNode::OnExit() {
  isLoading = false;
  Unload();
}

void TreeNode::Unload() {
  ++round_;
  std::vector<engine::Ref<engine::GameObject>> clones;
  clones.swap(objects);
  std::vector<std::string> paths;
  paths.swap(loadedTemplate);
  for (auto& clone : clones)
    if (engine::GameObject* go = clone.get()) engine::Object::Destroy(go);
  for (const std::string& path : paths) Release(path);
}

void TreeNode::AddSceneObjectAction(const std::shared_ptr<SceneObjectSerializeInfo>& info,
                                    engine::TemplateAsset* templ, std::uint64_t round) {
  if (!info) return;
  const std::string path = info->templatePath;
  if (!templ || !templ->objectTemplate()) {
    engine::Debug::LogWarning("no prefab:" + path);
    Release(path);  // the request's count, which no clone will give back
    return;
  }
  if (round != round_) {
    Release(path);  // left since the request was made: no clone, the reference back at once
    return;
  }
  loadedTemplate.push_back(path);
  if (!isEnter) {
    Unload();
    return;
  }

  engine::GameObject* clone = engine::Instantiate(*templ->objectTemplate());
  if (!clone) return;  // given back when the cell unloads
  engine::GameObject* parent = info->parentPath.empty() ? nullptr : engine::GameObject::Find(info->parentPath);

  for (engine::Renderer* renderer : clone->GetComponentsInChildren<engine::Renderer>()) {
    const std::string& objectName = renderer->gameObject()->name();
    for (const auto& lightmap : info->lightmapInfos) {
      if (!lightmap || objectName.find(lightmap->sceneObjectName) == std::string::npos) continue;
      renderer->lightmapIndex = lightmap->lightmapIndex;
      renderer->lightmapScaleOffset = lightmap->lightmapScaleOffset;
    }
  }
  for (engine::MeshCollider* collider : clone->GetComponentsInChildren<engine::MeshCollider>())
    collider->set_enabled(false);

  engine::Transform* t = clone->transform();
  const int children = t->childCount();
  for (int i = 0; i < children && i < static_cast<int>(info->childLayer.size()); ++i)
    if (engine::Transform* child = t->GetChild(i))
      SetLayerByName(child->gameObject(), info->childLayer[static_cast<size_t>(i)]);

  if (parent) t->SetParent(parent->transform(), true);
  clone->set_name(info->name);
  t->set_localScale(Glm(info->localScale));
  t->set_localEulerAngles(Glm(info->localRotation));
  t->set_localPosition(Glm(info->localPositioon));
  if (!info->layer.empty()) SetLayerByName(clone, info->layer);

  engine::Ref<engine::GameObject> kept(clone);
  if (onSceneObjectLoad) onSceneObjectLoad.Call(clone);
  objects.push_back(kept);
}

}  // namespace world
