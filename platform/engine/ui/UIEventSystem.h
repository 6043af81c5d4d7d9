#pragma once
// Pointer handler interfaces, ExecuteEvents (delivery of one pointer event to the
// handlers on an object), the EventSystem with its input module, and EventTrigger.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/UIEvents.h"

namespace engine {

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

namespace ExecuteEvents {
enum class Kind { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Drop };

// Calls the handler of that kind on every component of the object that implements it
// and is active and enabled (components that are not behaviours always count), in
// component order. An exception from a handler is logged and the rest still run.
// True when some handler was called. A null or destroyed object does nothing.
bool Execute(GameObject* target, PointerEventData& eventData, Kind kind);
// The object itself or its nearest parent that can handle the kind, or null.
GameObject* GetEventHandler(GameObject* target, Kind kind);
bool CanHandleEvent(GameObject* target, Kind kind);
// Execute on GetEventHandler(target); returns the object that handled it, or null.
GameObject* ExecuteHierarchy(GameObject* target, PointerEventData& eventData, Kind kind);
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

class BaseInputModule : public UIBehaviour {
  Z5_COMPONENT(BaseInputModule, UIBehaviour)
};

class StandaloneInputModule : public BaseInputModule {
  Z5_COMPONENT(StandaloneInputModule, BaseInputModule)
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  float inputActionsPerSecond = 10.0f;
  float repeatDelay = 0.5f;
  bool forceModuleActive = false;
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
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }
  bool alreadySelecting() const { return false; }
  // The first input module on the event system's object.
  BaseInputModule* currentInputModule() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<GameObject> selected_;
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

class TriggerEvent : public UIEvent<BaseEventData*> {
 public:
  const char* TypeName() const override { return "TriggerEvent"; }
};

// Entries of (event id, event); each pointer event received invokes every entry with
// that id, in entry order, with the event data.
class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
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
  void OnDrag(PointerEventData& e) override { Execute(EventTriggerType::Drag, &e); }
  void OnEndDrag(PointerEventData& e) override { Execute(EventTriggerType::EndDrag, &e); }
  void OnDrop(PointerEventData& e) override { Execute(EventTriggerType::Drop, &e); }

  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<Entry>> triggers_;
};

}  // namespace engine
