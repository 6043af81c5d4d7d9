#pragma once
// A component singleton: Instance is the live T, else the first T among the scene's
// objects, else a new scene object named after T's type with a new T; the object
// found or made is kept across scene loads.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "sdk/Statics.h"

namespace sdk {

namespace detail {
// Creates a root object named `name` (the start of a singleton's object).
engine::GameObject* NewSingletonObject(const char* name);
void KeepAcrossLoads(engine::Component* c);
}  // namespace detail

template <class T>
class TolvaSingletonBase : public engine::MonoBehaviour {
  Z5_COMPONENT(TolvaSingletonBase, engine::MonoBehaviour)
 public:
  static T* Instance() {
    if (T* live = _instance.get()) return live;
    T* found = engine::GameObject::FindObjectOfType<T>();
    if (!found) {
      engine::GameObject* go = detail::NewSingletonObject(T::StaticTypeName());
      found = go->AddComponent<T>();
    }
    if (!found) return nullptr;
    Remember(found);
    detail::KeepAcrossLoads(found);
    return found;
  }
  static void Touch() { static_cast<void>(Instance()); }
  static void Untouch() {
    T* live = _instance.get();
    if (!live) return;
    _instance.reset();
    engine::Object::Destroy(live->gameObject());
  }
  static bool IsTouched() { return _instance.get() != nullptr; }

 private:
  static void Remember(T* t) {
    static const int resetId = statics::Add([] { _instance.reset(); });
    static_cast<void>(resetId);
    _instance = t;
  }
  static inline engine::Ref<T> _instance;
};

}  // namespace sdk
