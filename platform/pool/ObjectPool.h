#pragma once
// The object-pool package: an ObjectPool component spawns instances of its object
// template and takes them back. A despawned instance is deactivated and kept under the
// pool's object until spawned again; destroying the pool destroys every instance it made.

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace pool {

// Registers ObjectPool with the component registry (also done when the library starts).
void RegisterComponents();

class ObjectPool : public engine::MonoBehaviour {
  Z5_COMPONENT(ObjectPool, engine::MonoBehaviour)
 public:
  void SetTemplate(engine::ObjectTemplate templ);
  bool HasTemplate() const { return templ_ != nullptr; }

  // A kept instance when there is one, else a new one; at the position when given.
  // Active, a root object (or under `parent`). Null (error log) without a template,
  // when the template cannot be built, or when maxCount instances exist.
  engine::GameObject* Spawn(std::optional<engine::Vector3> position = std::nullopt,
                            engine::Transform* parent = nullptr);
  // Takes an active instance of this pool back. False (warning) for anything else.
  bool Despawn(engine::GameObject* instance);
  void DespawnAll();
  // Makes instances up to `count` kept ones.
  void Preload(int count);

  bool IsSpawned(const engine::GameObject* go) const;
  int CountActive() const;
  int CountInactive() const;
  int CountAll() const { return CountActive() + CountInactive(); }

  int maxCount = 0;  // 0: no limit

  void OnDestroy() override;

 private:
  engine::GameObject* Make();
  void Prune();

  std::shared_ptr<const engine::ObjectTemplate> templ_;
  std::vector<engine::Ref<engine::GameObject>> spawned_;
  std::vector<engine::Ref<engine::GameObject>> kept_;
};

// Every ObjectPool on an object that is active in the hierarchy, in creation order.
std::vector<ObjectPool*> FindActivePools();

}  // namespace pool
