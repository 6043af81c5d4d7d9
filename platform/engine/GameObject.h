#pragma once
// GameObject: a node of the world with a name, tag, layer, active flag, one Transform
// (or RectTransform) and components in the order they were added. The engine's world
// owns every GameObject; everything else holds them through Ref<GameObject>.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {

class GameObject;

namespace detail {
// Objects in sibling order. Taking one out leaves a hole that the next read closes, so
// taking out (destroying, reparenting) one object does not depend on its siblings' count.
class Siblings {
 public:
  // The objects, without holes.
  const std::vector<GameObject*>& items() const;
  bool empty() const { return items_.size() == holes_; }
  void Append(GameObject* go);
  void Remove(GameObject* go);
  // The object's index among its siblings, or -1 when it is not in the list.
  int IndexOf(const GameObject* go) const;
  // Moves the object to `index` (clamped to the list).
  void MoveTo(GameObject* go, int index);
  void Clear();

 private:
  mutable std::vector<GameObject*> items_;  // nulls where objects were taken out
  mutable size_t holes_ = 0;
};
}  // namespace detail

class GameObject final : public Object {
 public:
  const char* TypeName() const override { return "GameObject"; }

  // A new active root object in the active scene, with a Transform (a RectTransform
  // when `rect`).
  static GameObject* Create(std::string name = "New Game Object", bool rect = false);

  ~GameObject() override;

  void set_name(std::string name) override;
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }
  int hideFlags() const { return hideFlags_; }
  void set_hideFlags(int flags) { hideFlags_ = flags; }

  // Activation runs Awake/OnEnable (or OnDisable) over the subtree whose state changes.
  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;

  Transform* transform() const;
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_.items(); }

  // Adds a component; Awake and OnEnable run inside when the object is active. Adding
  // a RectTransform replaces the Transform (the pose and hierarchy carry over).
  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_same_v<T, RectTransform>) {
      return MakeRect();
    } else {
      return static_cast<T*>(Attach(std::make_unique<T>()));
    }
  }
  // Adds an already made component (the registry's factories use this).
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then the children depth first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject* go) {
      found = go->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject* go) {
      for (T* t : go->GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parent_)
      if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
  }
  // By type name: the component's class or one of its bases ("Transform", "Behaviour").
  Component* GetComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the message (one text) or method of that name on every component that has
  // one, at once. False, with the engine's warning, when none has.
  bool SendMessage(std::string_view method, const std::string& text = {});

  // The first active object named so, in tree order; "a/b" walks from the active root
  // a to its active child b.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // Components of the type on live objects, in creation order.
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* go : AllObjects()) {
      if (!includeInactive && !go->activeInHierarchy()) continue;
      for (T* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  // Every live object in creation order, and the roots in sibling order.
  static std::vector<GameObject*> AllObjects();
  static std::vector<GameObject*> RootObjects();

  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
  // Being destroyed: callbacks of the destruction are running.
  bool destroying() const { return destroying_; }

 protected:
  void DestroyNow() override;

 private:
  friend class Transform;
  friend struct GameObjectAccess;
  friend class detail::Siblings;
  explicit GameObject(std::string name);

  Component* Attach(std::unique_ptr<Component> c);  // null on a destroyed object
  RectTransform* MakeRect();
  void VisitTree(bool includeInactive, const std::function<bool(const GameObject*)>& visit) const;

  std::string tag_ = "Untagged";
  int layer_ = 0;
  int hideFlags_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool dontDestroyOnLoad_ = false;
  GameObject* parent_ = nullptr;
  detail::Siblings children_;
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
  size_t siblingSlot_ = 0;  // the object's slot in its sibling list
  size_t worldSlot_ = 0;    // the object's slot in the world's list of objects
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

// Engine internals shared by the frame loop, routines and scenes.
namespace detail {
// Every MonoBehaviour added and not yet pruned, in the order added (some may be dead).
std::vector<Ref<MonoBehaviour>> BehavioursSnapshot();
// The same list without taking a reference on each entry, for the frame's passes: an
// entry stays valid while the list holds it, which it does until the frame's end
// (FreeDestroyed), so `life->object` tells whether the behaviour is still alive.
struct BehaviourEntry {
  MonoBehaviour* behaviour;
  const ObjectLife* life;
  MonoBehaviour* get() const { return life->object ? behaviour : nullptr; }
};
void BehaviourEntries(std::vector<BehaviourEntry>& out);
// Behaviours whose Start has not run, in the order added: taken for a pass, and those
// still waiting (inactive or disabled) handed back.
std::vector<Ref<MonoBehaviour>> TakeUnstarted();
void KeepUnstarted(std::vector<Ref<MonoBehaviour>> waiting);
// Runs a callback; an exception from it is logged, never passed on.
void CallSafely(const char* what, const std::function<void()>& fn);
// Brings Awake/OnEnable/OnDisable of the subtree in line with its active state.
void SyncTree(GameObject* root);
void SyncComponent(Component* c);
// While a build is open, added components wait for SyncTree (scene and template builds).
void BeginBuild();
void EndBuild();
bool Building();
void ProcessPendingDestroys();  // deferred Destroy calls that are due
void FreeDestroyed();            // the safe point: frees destroyed objects' memory
void DestroyAllObjects();        // every object, DontDestroyOnLoad ones too
void ResetWorld();
size_t PendingFreeCount();
// The list that holds the object among its siblings: its parent's children or the roots.
Siblings& SiblingList(GameObject* go);
// Moves the object under `parent` (null: a root), last among its new siblings.
void Reparent(GameObject* go, GameObject* parent);
}  // namespace detail

}  // namespace engine
