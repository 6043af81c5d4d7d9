#pragma once
// The UI event system: the handler interfaces, ExecuteEvents (delivery of one event to
// the handlers on an object or up its hierarchy), raycasters, the input modules that
// turn the frame's touches and mouse (Input.h) into pointer events, the EventSystem that
// keeps the selection and runs its module once per frame, and EventTrigger.
//
// One frame of the current event system (its Update):
//   1. UpdateSelected to the selected object;
//   2. navigation (when sendNavigationEvents): Move from the "Horizontal" and "Vertical"
//      axes (again after repeatDelay, then inputActionsPerSecond times a second while
//      held), Submit and Cancel from their buttons, to the selected object;
//   3. each touch in the frame's order (or, without touches, the mouse when present):
//      raycast at its position, then press (enter, down, click count, potential drag),
//      move (exit and enter along the hierarchy), drag (begin after the drag threshold,
//      drag) and release (up, click when released over the pressed handler, drop and end
//      drag, exit), and the mouse wheel's Scroll.
// A handler's exception is logged and the rest of the frame goes on.

#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/UIEvents.h"

namespace engine {

class Camera;
struct Touch;

// Base of every handler interface; components implement the interfaces they handle.
class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& eventData) = 0;
};
class IUpdateSelectedHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};
class IMoveHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnMove(AxisEventData& eventData) = 0;
};
class ISubmitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSubmit(BaseEventData& eventData) = 0;
};
class ICancelHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnCancel(BaseEventData& eventData) = 0;
};

namespace ExecuteEvents {
enum class Kind {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  BeginDrag,
  Drag,
  EndDrag,
  Drop,
  InitializePotentialDrag,
  Scroll,
  UpdateSelected,
  Select,
  Deselect,
  Move,
  Submit,
  Cancel
};

// Calls the handler of that kind on every component of the object that implements it
// and is active and enabled (components that are not behaviours always count), in
// component order. The pointer kinds need pointer event data and Move axis event data
// (other data reaches no handler). An exception from a handler is logged and the rest
// still run. True when some handler was called. A null or destroyed object does nothing.
bool Execute(GameObject* target, BaseEventData& eventData, Kind kind);
// The object itself or its nearest parent that can handle the kind, or null.
GameObject* GetEventHandler(GameObject* target, Kind kind);
bool CanHandleEvent(GameObject* target, Kind kind);
// Execute on GetEventHandler(target); returns the object that handled it, or null.
GameObject* ExecuteHierarchy(GameObject* target, BaseEventData& eventData, Kind kind);
}  // namespace ExecuteEvents

// The common base of the UI toolkit's components.
class UIBehaviour : public MonoBehaviour {
  Z5_COMPONENT(UIBehaviour, MonoBehaviour)
 public:
  bool IsActive() const { return isActiveAndEnabled(); }
  // Marks the events this component owns destroyed (call the base when overriding).
  void OnDestroy() override;

 protected:
  // Makes the event one of this component's own.
  void Own(UIEventBase& event);

 private:
  std::vector<UIEventBase*> owned_;
};

// What a component on a graphic's object (or above it) implements to let a raycast
// through at a screen point or not (images' alpha test, canvas groups).
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) = 0;
};

// Finds what lies under a pointer; the event system asks every enabled raycaster.
class BaseRaycaster : public UIBehaviour {
  Z5_COMPONENT(BaseRaycaster, UIBehaviour)
 public:
  // Appends the hits at the pointer's position, front to back within this raycaster.
  virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {}
  virtual Camera* eventCamera() const { return nullptr; }
  // Orders results of different raycasters: higher first (the lowest int: no priority).
  virtual int sortOrderPriority() const;
  virtual int renderOrderPriority() const;
  // The raycaster of the root canvas (results' depths compare only under one root).
  virtual BaseRaycaster* rootRaycaster() const { return const_cast<BaseRaycaster*>(this); }

  void OnEnable() override;
  void OnDisable() override;

  // Enabled raycasters, in the order enabled.
  static std::vector<BaseRaycaster*> All();
};

class EventSystem;

class BaseInputModule : public UIBehaviour {
  Z5_COMPONENT(BaseInputModule, UIBehaviour)
 public:
  EventSystem* eventSystem() const;

  // One frame of input (the event system calls it for its active module).
  virtual void Process() {}
  virtual bool IsModuleSupported() const { return true; }
  virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
  virtual void ActivateModule() {}
  virtual void DeactivateModule() {}
  virtual void UpdateModule() {}
  virtual bool IsPointerOverGameObject(int pointerId) const { return false; }

 protected:
  // The first valid result (nearest), or an empty one.
  static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);
  // Exits the hovered objects the pointer left and enters those it reached, up to their
  // common root; a null target exits everything hovered.
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
  std::vector<RaycastResult> raycastResultCache_;
};

// Pointer event data per pointer (touch finger ids; -1, -2, -3 the mouse buttons) and
// the press, move and drag steps the concrete module runs.
class PointerInputModule : public BaseInputModule {
  Z5_COMPONENT(PointerInputModule, BaseInputModule)
 public:
  static constexpr int kMouseLeftId = -1;
  static constexpr int kMouseRightId = -2;
  static constexpr int kMouseMiddleId = -3;
  // Presses of one object within this much unscaled time count up the click count.
  static constexpr float kDoubleClickTime = 0.3f;

  bool IsPointerOverGameObject(int pointerId) const override;
  // The data of a pointer, or null when it has none.
  PointerEventData* GetLastPointerEventData(int pointerId) const;

  void OnDisable() override;

 protected:
  // The pointer's data, made when missing (`created` tells).
  std::shared_ptr<PointerEventData> GetPointerData(int id, bool& created);
  void RemovePointerData(int id);
  // The touch's data for this frame, raycast at its position.
  std::shared_ptr<PointerEventData> GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
  void ProcessTouchPress(PointerEventData& data, bool pressed, bool released);
  void ProcessMousePress(PointerEventData& data, bool pressed, bool released);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
  // Clears the pointers' press, drag and hover states, with their exits and ends.
  void ClearSelection();

 private:
  void Press(PointerEventData& data, GameObject* currentOverGo);
  void Release(PointerEventData& data, GameObject* currentOverGo);
  std::map<int, std::shared_ptr<PointerEventData>> pointerData_;
};

class StandaloneInputModule : public PointerInputModule {
  Z5_COMPONENT(StandaloneInputModule, PointerInputModule)
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  float inputActionsPerSecond = 10.0f;
  float repeatDelay = 0.5f;
  bool forceModuleActive = false;

  void Process() override;
  void DeactivateModule() override;

 private:
  bool SendUpdateEventToSelectedObject();
  bool SendMoveEventToSelectedObject();
  bool SendSubmitEventToSelectedObject();
  bool ProcessTouchEvents();
  void ProcessMouseEvent();
  std::shared_ptr<BaseEventData> BaseData();

  std::shared_ptr<BaseEventData> baseData_;
  std::shared_ptr<AxisEventData> axisData_;
  double prevActionTime_ = 0.0;
  Vector2 lastMoveVector_;
  int consecutiveMoveCount_ = 0;
  Vector2 lastMousePosition_;
  bool hasMousePosition_ = false;
};

// One per scene: the first enabled event system is `current`. Enabling a second one
// logs a warning; it becomes current only when the first goes.
class EventSystem : public UIBehaviour {
  Z5_COMPONENT(EventSystem, UIBehaviour)
 public:
  static EventSystem* current();

  Ref<GameObject> firstSelectedGameObject;
  bool sendNavigationEvents = true;
  int pixelDragThreshold = 10;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselect goes to the old selection, then Select to the new one (both with the data,
  // or with fresh base data). The same object again does nothing; a selection made from
  // inside a Select or Deselect handler is refused with the toolkit's error.
  void SetSelectedGameObject(GameObject* go, BaseEventData* eventData = nullptr);
  bool alreadySelecting() const { return selecting_; }
  // The module that ran last (the first enabled input module on the object).
  BaseInputModule* currentInputModule() const;

  // Every enabled raycaster's hits at the data's position, front to back: higher camera
  // depth, then higher sort order and render order priority of the raycaster, then
  // higher sorting order, then later drawn (under one root canvas), then nearer, then
  // the raycaster's own order.
  void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results);
  // Whether the pointer (default: the left mouse button) is over an object that a
  // raycast hit.
  bool IsPointerOverGameObject(int pointerId = PointerInputModule::kMouseLeftId) const;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  Ref<GameObject> selected_;
  Ref<BaseInputModule> module_;
  bool selecting_ = false;
};

// Event ids of EventTrigger entries (the engine's numbering).
enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16
};
// The type's name ("PointerClick"), or the number in decimal for another value.
std::string EventTriggerTypeName(EventTriggerType type);

class TriggerEvent : public UIEvent<BaseEventData*> {
 public:
  const char* TypeName() const override { return "TriggerEvent"; }
};

// Entries of (event id, event); each event received invokes every entry with that id,
// in entry order, with the event data.
class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IInitializePotentialDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
  Z5_COMPONENT(EventTrigger, UIBehaviour)
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    TriggerEvent callback;
  };

  // A new entry (owned by the trigger; its event goes with the trigger).
  Entry& AddEntry(EventTriggerType id);
  // Removes the entry; false when it is not one of this trigger's.
  bool RemoveEntry(const Entry& entry);
  void ClearEntries();
  const std::vector<std::shared_ptr<Entry>>& triggers() const { return triggers_; }

  // Invokes the entries with the id over a snapshot of the list.
  void Execute(EventTriggerType id, BaseEventData* eventData);

  void OnPointerEnter(PointerEventData& e) override { Execute(EventTriggerType::PointerEnter, &e); }
  void OnPointerExit(PointerEventData& e) override { Execute(EventTriggerType::PointerExit, &e); }
  void OnPointerDown(PointerEventData& e) override { Execute(EventTriggerType::PointerDown, &e); }
  void OnPointerUp(PointerEventData& e) override { Execute(EventTriggerType::PointerUp, &e); }
  void OnPointerClick(PointerEventData& e) override { Execute(EventTriggerType::PointerClick, &e); }
  void OnBeginDrag(PointerEventData& e) override { Execute(EventTriggerType::BeginDrag, &e); }
  void OnInitializePotentialDrag(PointerEventData& e) override {
    Execute(EventTriggerType::InitializePotentialDrag, &e);
  }
  void OnDrag(PointerEventData& e) override { Execute(EventTriggerType::Drag, &e); }
  void OnEndDrag(PointerEventData& e) override { Execute(EventTriggerType::EndDrag, &e); }
  void OnDrop(PointerEventData& e) override { Execute(EventTriggerType::Drop, &e); }
  void OnScroll(PointerEventData& e) override { Execute(EventTriggerType::Scroll, &e); }
  void OnUpdateSelected(BaseEventData& e) override { Execute(EventTriggerType::UpdateSelected, &e); }
  void OnSelect(BaseEventData& e) override { Execute(EventTriggerType::Select, &e); }
  void OnDeselect(BaseEventData& e) override { Execute(EventTriggerType::Deselect, &e); }
  void OnMove(AxisEventData& e) override { Execute(EventTriggerType::Move, &e); }
  void OnSubmit(BaseEventData& e) override { Execute(EventTriggerType::Submit, &e); }
  void OnCancel(BaseEventData& e) override { Execute(EventTriggerType::Cancel, &e); }

  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<Entry>> triggers_;
};

namespace detail {
void ResetEventSystems();
}  // namespace detail

}  // namespace engine
