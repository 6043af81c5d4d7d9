#pragma once
// Base of every engine object, and Ref<T>: the weak, checked handle through which
// everything outside the owner holds an object. A destroyed object compares equal to
// null through every Ref that still holds it; its memory is never freed under a Ref.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;
struct ObjectAccess;

// Shared between an object and every Ref to it. `object` turns null when the object
// is destroyed, before its memory goes.
struct ObjectLife {
  Object* object = nullptr;
};

// Raised on member access through a Ref whose object is destroyed or absent.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return id_; }
  const std::string& name() const { return name_; }
  virtual void set_name(std::string name) { name_ = std::move(name); }

  // The class name scripts and the component registry use ("Transform", "Z5GameMain").
  virtual const char* TypeName() const { return "Object"; }

  bool IsDestroyed() const { return life_->object == nullptr; }
  const std::shared_ptr<ObjectLife>& life() const { return life_; }

  // Destroys the object at the end of the current frame (after `delay` seconds of
  // scaled time when given). A GameObject goes with its whole subtree.
  static void Destroy(Object* obj, float delay = 0.0f);
  // Destroys the object now: its OnDisable/OnDestroy callbacks run before this returns.
  // Memory is still freed only at the frame's safe point.
  static void DestroyImmediate(Object* obj);
  // Keeps a root GameObject (or the GameObject of a component) across scene loads.
  static void DontDestroyOnLoad(Object* obj);

 protected:
  // Makes every Ref read null from now on. Called by the engine's destruction.
  void MarkDestroyed() { life_->object = nullptr; }

  // The destruction itself, run by Destroy (at the end of the frame) or DestroyImmediate.
  // The default only marks the object destroyed; its owner keeps the memory.
  virtual void DestroyNow() { MarkDestroyed(); }

 private:
  friend struct ObjectAccess;

  int id_;
  std::string name_;
  std::shared_ptr<ObjectLife> life_;
};

// The engine's access to the protected parts of Object.
struct ObjectAccess {
  static void MarkDestroyed(Object* o) { o->MarkDestroyed(); }
  static void DestroyNow(Object* o) { o->DestroyNow(); }
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : life_(p ? p->life() : nullptr), ptr_(p) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : life_(other.life()), ptr_(other.raw()) {}

  // The object, or null when absent or destroyed.
  T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  explicit operator bool() const { return get() != nullptr; }

  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const Object*>(get()) == static_cast<const Object*>(other.get());
  }
  bool operator==(const T* other) const { return get() == other; }

  // The other type when the object is one, else an empty Ref.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  void reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  // Access for conversions between Ref types; not for ordinary use.
  const std::shared_ptr<ObjectLife>& life() const { return life_; }
  T* raw() const { return ptr_; }

 private:
  T& deref() const {
    T* p = get();
    if (!p) throw MissingReference("The object has been destroyed or was never set");
    return *p;
  }

  std::shared_ptr<ObjectLife> life_;
  T* ptr_ = nullptr;
};

// True when the Ref or pointer holds a live object.
template <class T>
bool IsAlive(const Ref<T>& r) {
  return r.get() != nullptr;
}

}  // namespace engine
