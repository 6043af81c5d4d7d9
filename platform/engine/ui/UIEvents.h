#pragma once
// The UI toolkit's serialisable events and the event data they carry.
//
// UIEvent<> (no value, Button.onClick) and UIEvent<T> (T one of bool, float, int,
// std::string, BaseEventData*, Vector2) keep listeners in the order added; Invoke calls
// them over a snapshot: a listener added during the pass waits for the next one, and a
// listener removed during the pass is not called. Every event derives from UIEventBase,
// an engine Object, so Ref<UIEventBase> can hold it; an event owned by a component reads
// destroyed once its owner is destroyed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

// Listener ids are unique across every event of the process; 0 is never given.
using ListenerId = std::int64_t;

namespace detail {
ListenerId NextListenerId();
// Runs one listener; an exception from it is logged and the pass goes on.
void CallListener(const std::function<void()>& call);
}  // namespace detail

class UIEventBase : public Object {
 public:
  const char* TypeName() const override { return "UnityEvent"; }

  // The value type's name: "" for no value, else "bool", "float", "int", "string",
  // "BaseEventData" or "Vector2".
  virtual const char* ValueTypeName() const = 0;
  virtual int GetListenerCount() const = 0;
  // False when no listener has the id (already removed, or never added here).
  virtual bool RemoveListener(ListenerId id) = 0;
  virtual bool HasListener(ListenerId id) const = 0;
  virtual void RemoveAllListeners() = 0;

  // The component that owns the event (null for a free-standing one).
  Component* owner() const;
  void SetOwner(Component* owner);
  // The owner calls this when it is destroyed: the event reads destroyed from now on
  // and drops its listeners.
  void OwnerDestroyed();

 private:
  std::shared_ptr<ObjectLife> owner_;
  Component* ownerPtr_ = nullptr;
};

template <class T>
struct UIEventValueName;
template <>
struct UIEventValueName<bool> {
  static constexpr const char* value = "bool";
};
template <>
struct UIEventValueName<float> {
  static constexpr const char* value = "float";
};
template <>
struct UIEventValueName<int> {
  static constexpr const char* value = "int";
};
template <>
struct UIEventValueName<std::string> {
  static constexpr const char* value = "string";
};
class BaseEventData;
template <>
struct UIEventValueName<BaseEventData*> {
  static constexpr const char* value = "BaseEventData";
};
template <>
struct UIEventValueName<Vector2> {
  static constexpr const char* value = "Vector2";
};

template <class... Args>
class UIEvent : public UIEventBase {
  static_assert(sizeof...(Args) <= 1, "a UI event carries at most one value");

 public:
  using Callback = std::function<void(Args...)>;

  const char* ValueTypeName() const override {
    if constexpr (sizeof...(Args) == 0) {
      return "";
    } else {
      return UIEventValueName<std::decay_t<Args>...>::value;
    }
  }

  // Adds a listener and returns its id (an empty callback is refused with 0).
  ListenerId AddListener(Callback callback) {
    if (!callback) return 0;
    auto entry = std::make_shared<Entry>();
    entry->id = detail::NextListenerId();
    entry->callback = std::move(callback);
    listeners_.push_back(entry);
    return entry->id;
  }

  bool RemoveListener(ListenerId id) override {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        listeners_.erase(it);
        return true;
      }
    }
    return false;
  }

  bool HasListener(ListenerId id) const override {
    for (auto& e : listeners_)
      if (e->id == id) return true;
    return false;
  }

  void RemoveAllListeners() override {
    for (auto& e : listeners_) e->removed = true;
    listeners_.clear();
  }

  int GetListenerCount() const override { return static_cast<int>(listeners_.size()); }

  // Calls every listener present when the pass starts, in the order added, skipping
  // those removed meanwhile. Does nothing once the event is destroyed.
  void Invoke(Args... args) {
    if (IsDestroyed()) return;
    std::vector<std::shared_ptr<Entry>> snapshot = listeners_;
    for (auto& e : snapshot) {
      if (e->removed) continue;
      Callback cb = e->callback;  // the listener may remove itself while it runs
      detail::CallListener([&] { cb(args...); });
    }
  }

 private:
  struct Entry {
    ListenerId id = 0;
    Callback callback;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> listeners_;
};

// ---- event data ----
//
// Event data is shared: the event system makes its own with std::make_shared, and a
// holder that wants it to outlive the dispatch (a script, a component keeping the press)
// shares it through shared_from_this.

class BaseInputModule;
class BaseRaycaster;

class BaseEventData : public Object, public std::enable_shared_from_this<BaseEventData> {
 public:
  const char* TypeName() const override { return "BaseEventData"; }

  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

  // The object the event system has selected when the event was made (may be null).
  Ref<GameObject> selectedObject;
  // The input module that sent the event (null for data made elsewhere).
  Ref<BaseInputModule> currentInputModule;

 private:
  bool used_ = false;
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
 public:
  const char* TypeName() const override { return "AxisEventData"; }
  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

// One object a raycast hit. Results are ordered front to back (EventSystem::RaycastAll).
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<BaseRaycaster> module;
  float distance = 0.0f;
  float index = 0.0f;  // in its raycaster's results
  int depth = 0;       // drawing order in its canvas (later draws on top)
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;
  int displayIndex = 0;

  bool isValid() const { return module.get() != nullptr && gameObject.get() != nullptr; }
  void Clear() { *this = RaycastResult{}; }
};

class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };
  enum class FramePressState { Pressed = 0, Released = 1, PressedAndReleased = 2, NotChanged = 3 };

  const char* TypeName() const override { return "PointerEventData"; }

  int pointerId = -1;  // -1 the left mouse button (-2 right, -3 middle); touches: the finger id
  Vector2 position;    // screen position, bottom-left origin
  Vector2 delta;       // since the last event
  Vector2 pressPosition;
  Vector2 scrollDelta;
  InputButton button = InputButton::Left;
  int clickCount = 0;
  float clickTime = 0.0f;  // unscaled time of the last press
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  Ref<GameObject> pointerEnter;    // the object under the pointer
  Ref<GameObject> pointerPress;    // the object that received the press
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> lastPress;       // the pressed object before the current one
  Ref<GameObject> pointerDrag;     // the object being dragged
  Ref<GameObject> pointerClick;    // the object that will receive the click
  std::vector<Ref<GameObject>> hovered;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
  bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
  // Sets pointerPress; the object it held before becomes lastPress (when it changes).
  void SetPointerPress(GameObject* go) {
    if (pointerPress.get() == go) return;
    lastPress = pointerPress;
    pointerPress = go;
  }
};

// Holds event data past a dispatch: shares it when it is shared (the event system's, a
// script's), else refers to it weakly, reading null once it is gone.
template <class T>
class EventDataHandle {
 public:
  EventDataHandle() = default;
  explicit EventDataHandle(T* data) : ref_(data) {
    if (data)
      if (auto shared = data->weak_from_this().lock()) keep_ = std::shared_ptr<T>(shared, data);
  }
  T* get() const { return ref_.get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    keep_.reset();
    ref_.reset();
  }

 private:
  std::shared_ptr<T> keep_;
  Ref<T> ref_;
};

}  // namespace engine
