#include "platform/pool/ObjectPool.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace pool {

using engine::GameObject;
using engine::Ref;

void ObjectPool::SetTemplate(engine::ObjectTemplate templ) {
  templ_ = std::make_shared<const engine::ObjectTemplate>(std::move(templ));
}

void ObjectPool::Prune() {
  auto dead = [](const Ref<GameObject>& r) { return !r; };
  std::erase_if(spawned_, dead);
  std::erase_if(kept_, dead);
}

GameObject* ObjectPool::Make() {
  auto templ = templ_;  // a callback during the build may replace the template
  try {
    return engine::Instantiate(*templ, nullptr);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("ObjectPool: cannot build the template: ") + e.what());
    return nullptr;
  }
}

GameObject* ObjectPool::Spawn(std::optional<engine::Vector3> position, engine::Transform* parent) {
  Prune();
  if (!templ_) {
    engine::Debug::LogError("ObjectPool '" + name() + "': no template to spawn");
    return nullptr;
  }
  GameObject* go = nullptr;
  if (!kept_.empty()) {
    go = kept_.front().get();
    kept_.erase(kept_.begin());
  } else {
    if (maxCount > 0 && CountAll() >= maxCount) {
      engine::Debug::LogError("ObjectPool '" + name() + "': the pool is full");
      return nullptr;
    }
    go = Make();
    if (!go) return nullptr;
  }
  Ref<GameObject> ref(go);
  spawned_.push_back(ref);
  go->transform()->SetParent(parent, false);
  if (position) go->transform()->set_position(glm::vec3(position->x, position->y, position->z));
  go->SetActive(true);  // may run callbacks that destroy it
  return ref.get();
}

bool ObjectPool::Despawn(GameObject* instance) {
  Prune();
  auto it = std::find_if(spawned_.begin(), spawned_.end(), [&](const Ref<GameObject>& r) { return r.get() == instance; });
  if (!instance || it == spawned_.end()) {
    engine::Debug::LogWarning("ObjectPool '" + name() + "': the object is not a spawned instance of this pool");
    return false;
  }
  spawned_.erase(it);
  Ref<GameObject> ref(instance);
  instance->SetActive(false);
  if (!ref) return true;
  if (gameObject() && !IsDestroyed()) instance->transform()->SetParent(transform(), false);
  kept_.push_back(ref);
  return true;
}

void ObjectPool::DespawnAll() {
  Prune();
  auto list = spawned_;
  for (auto& r : list)
    if (r) Despawn(r.get());
}

void ObjectPool::Preload(int count) {
  Prune();
  if (!templ_) {
    engine::Debug::LogError("ObjectPool '" + name() + "': no template to preload");
    return;
  }
  while (static_cast<int>(kept_.size()) < count && (maxCount <= 0 || CountAll() < maxCount)) {
    GameObject* go = Make();
    if (!go) return;
    Ref<GameObject> ref(go);
    go->SetActive(false);
    if (!ref) return;
    if (gameObject()) go->transform()->SetParent(transform(), false);
    kept_.push_back(ref);
  }
}

bool ObjectPool::IsSpawned(const GameObject* go) const {
  return go && std::any_of(spawned_.begin(), spawned_.end(), [&](const Ref<GameObject>& r) { return r.get() == go; });
}

int ObjectPool::CountActive() const {
  return static_cast<int>(std::count_if(spawned_.begin(), spawned_.end(), [](auto& r) { return static_cast<bool>(r); }));
}

int ObjectPool::CountInactive() const {
  return static_cast<int>(std::count_if(kept_.begin(), kept_.end(), [](auto& r) { return static_cast<bool>(r); }));
}

void ObjectPool::OnDestroy() {
  auto all = spawned_;
  all.insert(all.end(), kept_.begin(), kept_.end());
  spawned_.clear();
  kept_.clear();
  for (auto& r : all)
    if (GameObject* go = r.get()) engine::Object::DestroyImmediate(go);
}

std::vector<ObjectPool*> FindActivePools() { return GameObject::FindObjectsOfType<ObjectPool>(false); }

void RegisterComponents() {
  engine::ComponentRegistry::Register<ObjectPool>("ObjectPool")
      .Field("maxCount", &ObjectPool::maxCount)
      .Field("template", [](ObjectPool& p, const nlohmann::json& v) {
        // An object inline, or the path of a template file.
        if (v.is_object())
          p.SetTemplate(engine::ObjectTemplate::FromJson(v, "ObjectPool.template"));
        else if (v.is_string())
          p.SetTemplate(engine::ObjectTemplate::FromFile(v.get<std::string>()));
        else
          throw engine::FieldError("field 'template' expects an object or a file path, got " + v.dump());
      });
}

namespace {
[[maybe_unused]] const bool g_registered = (RegisterComponents(), true);
}

}  // namespace pool
