#pragma once
// Components: Component (attached to one GameObject), Behaviour (can be enabled) and
// MonoBehaviour (the lifecycle virtuals, routines and delayed calls by name).
//
// Every component class starts its body with Z5_COMPONENT(Class, Base): it names the
// class for the registry, scripts and GetComponent("Name"), and gives the class its own
// table of methods callable by name (Invoke, object messages).

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Component;
class Collider;

// Per-class data: the type name, the base class's info and the methods callable by name.
struct ClassInfo {
  using Method = std::function<void(Component*)>;
  using Message = std::function<void(Component*, const std::string&)>;

  const char* name;
  const ClassInfo* base;
  std::unordered_map<std::string, Method> methods;    // no argument
  std::unordered_map<std::string, Message> messages;  // one text argument
  // The frame callbacks the class overrides (FrameCallback bits); the frame's passes
  // skip behaviours that would only run the empty default.
  unsigned frameCallbacks = ~0u;

  // Whether this class or one of its bases is named `typeName`.
  bool Is(std::string_view typeName) const;
  // The method of that name in this class or its nearest base, or null.
  const Method* FindMethod(std::string_view methodName) const;
  const Message* FindMessage(std::string_view methodName) const;
};

enum FrameCallback : unsigned {
  kFixedUpdateCallback = 1u,
  kUpdateCallback = 2u,
  kLateUpdateCallback = 4u,
  kOnGUICallback = 8u,
};
namespace detail {
template <class T>
unsigned FrameCallbacksOf();
}

#define Z5_COMPONENT(Class, Base)                                                  \
 public:                                                                           \
  using ThisClass [[maybe_unused]] = Class;                                        \
  using Super [[maybe_unused]] = Base;                                             \
  static const char* StaticTypeName() { return #Class; }                          \
  const char* TypeName() const override { return #Class; }                         \
  static ::engine::ClassInfo& StaticClassInfo() {                                  \
    static ::engine::ClassInfo info{#Class, &Base::StaticClassInfo(), {}, {},      \
                                    ::engine::detail::FrameCallbacksOf<Class>()};  \
    return info;                                                                   \
  }                                                                                \
  const ::engine::ClassInfo& classInfo() const override { return StaticClassInfo(); }

class Component : public Object {
 public:
  using ThisClass = Component;
  static const char* StaticTypeName() { return "Component"; }
  const char* TypeName() const override { return "Component"; }
  static ClassInfo& StaticClassInfo();
  virtual const ClassInfo& classInfo() const { return StaticClassInfo(); }

  Component();
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  // A component's name is its GameObject's; setting it renames the GameObject.
  void set_name(std::string name) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // Same as the GameObject's.
  template <class T>
  T* GetComponent() const;

  // Lifecycle hooks every component may use (MonoBehaviour exposes them to game code).
  // Awake runs once, when the component's GameObject is first active in the hierarchy.
  virtual void Awake() {}
  virtual void OnDestroy() {}

  bool awoken() const { return awoken_; }

 protected:
  void DestroyNow() override;

 private:
  friend class GameObject;
  friend struct ComponentAccess;

  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool enableSent_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroying_ = false;  // its destruction callbacks have started
};

class Behaviour : public Component {
  Z5_COMPONENT(Behaviour, Component)
 public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled and its GameObject active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void OnEnable() {}
  virtual void OnDisable() {}

 private:
  bool enabled_ = true;
};

// Identifies a routine started by StartCoroutine; empty when the start failed.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineRecord> rec) : rec_(std::move(rec)) {}
  // Still suspended (neither finished nor stopped).
  bool running() const;
  explicit operator bool() const { return !rec_.expired(); }
  const std::weak_ptr<detail::RoutineRecord>& record() const { return rec_; }

 private:
  std::weak_ptr<detail::RoutineRecord> rec_;
};

class MonoBehaviour : public Behaviour {
  Z5_COMPONENT(MonoBehaviour, Behaviour)
 public:
  MonoBehaviour();
  ~MonoBehaviour() override;

  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  // Trigger volumes (after each fixed step): a collider began, went on or stopped
  // touching a trigger collider; both objects' behaviours are told, with the other one.
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerStay(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}

  bool started() const { return started_; }
  // Whether the class overrides the frame callback (a FrameCallback bit).
  bool HasFrameCallback(unsigned callback) const { return (frameCallbacks_ & callback) != 0; }

  // Runs the routine at once up to its first wait; it then resumes in the frame loop
  // until it ends, is stopped, or this component is destroyed or its GameObject
  // deactivated. Fails (error log, empty handle) on an inactive GameObject.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Delayed calls of a method registered with RegisterMethod for this class or a base.
  void Invoke(const std::string& methodName, float seconds);
  void InvokeRepeating(const std::string& methodName, float seconds, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(const std::string& methodName);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& methodName) const;

  // Calls the method (or message with `text`) of that name at once; false when absent.
  bool CallMethod(std::string_view methodName);
  bool CallMessage(std::string_view methodName, const std::string& text);

 private:
  friend struct ComponentAccess;
  bool started_ = false;
  unsigned frameCallbacks_ = ~0u;
};

namespace detail {
// Which frame callbacks T overrides: an inherited member function's pointer has the
// type of the class that declares it.
template <class T>
unsigned FrameCallbacksOf() {
  if constexpr (!std::is_base_of_v<MonoBehaviour, T> || std::is_same_v<T, MonoBehaviour>) {
    return ~0u;
  } else {
    using Plain = void (MonoBehaviour::*)();
    unsigned mask = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) mask |= kFixedUpdateCallback;
    if (!std::is_same_v<decltype(&T::Update), Plain>) mask |= kUpdateCallback;
    if (!std::is_same_v<decltype(&T::LateUpdate), Plain>) mask |= kLateUpdateCallback;
    if (!std::is_same_v<decltype(&T::OnGUI), Plain>) mask |= kOnGUICallback;
    return mask;
  }
}
}  // namespace detail

// Registers a method with no argument, callable by Invoke and object messages.
template <class T>
void RegisterMethod(const std::string& name, void (T::*method)()) {
  static_assert(std::is_same_v<typename T::ThisClass, T>, "the class needs Z5_COMPONENT(Class, Base)");
  T::StaticClassInfo().methods[name] = [method](Component* c) { (static_cast<T*>(c)->*method)(); };
}

// Registers a method taking one text, the target of object messages (SendMessage).
template <class T>
void RegisterMessage(const std::string& name, void (T::*method)(const std::string&)) {
  static_assert(std::is_same_v<typename T::ThisClass, T>, "the class needs Z5_COMPONENT(Class, Base)");
  T::StaticClassInfo().messages[name] = [method](Component* c, const std::string& text) {
    (static_cast<T*>(c)->*method)(text);
  };
}

// The engine's access to component lifecycle state.
struct ComponentAccess {
  static bool& awoken(Component* c) { return c->awoken_; }
  static bool& enableSent(Component* c) { return c->enableSent_; }
  static bool& destroying(Component* c) { return c->destroying_; }
  static bool& started(MonoBehaviour* b) { return b->started_; }
  static void SetFrameCallbacks(MonoBehaviour* b, unsigned mask) { b->frameCallbacks_ = mask; }
  static void SetGameObject(Component* c, GameObject* go) { c->gameObject_ = go; }
};

}  // namespace engine
