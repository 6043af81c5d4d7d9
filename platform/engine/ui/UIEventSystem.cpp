#include "platform/engine/ui/UIEventSystem.h"

#include <algorithm>
#include <exception>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine {

// ---- ExecuteEvents ----

namespace ExecuteEvents {

namespace {

// Calls the kind's handler when the component implements it; false when it does not.
bool Deliver(Component* c, PointerEventData& d, Kind kind) {
  switch (kind) {
    case Kind::PointerEnter:
      if (auto* h = dynamic_cast<IPointerEnterHandler*>(c)) return h->OnPointerEnter(d), true;
      return false;
    case Kind::PointerExit:
      if (auto* h = dynamic_cast<IPointerExitHandler*>(c)) return h->OnPointerExit(d), true;
      return false;
    case Kind::PointerDown:
      if (auto* h = dynamic_cast<IPointerDownHandler*>(c)) return h->OnPointerDown(d), true;
      return false;
    case Kind::PointerUp:
      if (auto* h = dynamic_cast<IPointerUpHandler*>(c)) return h->OnPointerUp(d), true;
      return false;
    case Kind::PointerClick:
      if (auto* h = dynamic_cast<IPointerClickHandler*>(c)) return h->OnPointerClick(d), true;
      return false;
    case Kind::BeginDrag:
      if (auto* h = dynamic_cast<IBeginDragHandler*>(c)) return h->OnBeginDrag(d), true;
      return false;
    case Kind::Drag:
      if (auto* h = dynamic_cast<IDragHandler*>(c)) return h->OnDrag(d), true;
      return false;
    case Kind::EndDrag:
      if (auto* h = dynamic_cast<IEndDragHandler*>(c)) return h->OnEndDrag(d), true;
      return false;
    case Kind::Drop:
      if (auto* h = dynamic_cast<IDropHandler*>(c)) return h->OnDrop(d), true;
      return false;
  }
  return false;
}

bool Implements(Component* c, Kind kind) {
  switch (kind) {
    case Kind::PointerEnter: return dynamic_cast<IPointerEnterHandler*>(c) != nullptr;
    case Kind::PointerExit: return dynamic_cast<IPointerExitHandler*>(c) != nullptr;
    case Kind::PointerDown: return dynamic_cast<IPointerDownHandler*>(c) != nullptr;
    case Kind::PointerUp: return dynamic_cast<IPointerUpHandler*>(c) != nullptr;
    case Kind::PointerClick: return dynamic_cast<IPointerClickHandler*>(c) != nullptr;
    case Kind::BeginDrag: return dynamic_cast<IBeginDragHandler*>(c) != nullptr;
    case Kind::Drag: return dynamic_cast<IDragHandler*>(c) != nullptr;
    case Kind::EndDrag: return dynamic_cast<IEndDragHandler*>(c) != nullptr;
    case Kind::Drop: return dynamic_cast<IDropHandler*>(c) != nullptr;
  }
  return false;
}

bool ShouldSend(Component* c) {
  if (!c || c->IsDestroyed()) return false;
  if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
  return true;
}

}  // namespace

bool Execute(GameObject* target, PointerEventData& eventData, Kind kind) {
  if (!target || target->IsDestroyed()) return false;
  std::vector<Ref<Component>> comps;
  for (auto& c : target->components())
    if (Implements(c.get(), kind)) comps.emplace_back(c.get());
  bool handled = false;
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!ShouldSend(c)) continue;
    try {
      handled = Deliver(c, eventData, kind) || handled;
    } catch (const std::exception& e) {
      handled = true;
      Debug::LogException(std::string("Exception in a pointer event handler: ") + e.what());
    } catch (...) {
      handled = true;
      Debug::LogException("Exception in a pointer event handler");
    }
  }
  return handled;
}

bool CanHandleEvent(GameObject* target, Kind kind) {
  if (!target || target->IsDestroyed()) return false;
  for (auto& c : target->components())
    if (Implements(c.get(), kind) && ShouldSend(c.get())) return true;
  return false;
}

GameObject* GetEventHandler(GameObject* target, Kind kind) {
  for (GameObject* go = target; go; go = go->parent())
    if (CanHandleEvent(go, kind)) return go;
  return nullptr;
}

GameObject* ExecuteHierarchy(GameObject* target, PointerEventData& eventData, Kind kind) {
  GameObject* handler = GetEventHandler(target, kind);
  if (!handler) return nullptr;
  Ref<GameObject> keep(handler);
  Execute(handler, eventData, kind);
  return keep.get();
}

}  // namespace ExecuteEvents

// ---- UIBehaviour ----

void UIBehaviour::Own(UIEventBase& event) {
  event.SetOwner(this);
  owned_.push_back(&event);
}

void UIBehaviour::OnDestroy() {
  for (UIEventBase* e : owned_) e->OwnerDestroyed();
}

// ---- EventSystem ----

namespace {
std::vector<Ref<EventSystem>>& enabledSystems() {
  static std::vector<Ref<EventSystem>> list;
  return list;
}
}  // namespace

EventSystem* EventSystem::current() {
  auto& list = enabledSystems();
  std::erase_if(list, [](const Ref<EventSystem>& r) { return !r; });
  return list.empty() ? nullptr : list.front().get();
}

BaseInputModule* EventSystem::currentInputModule() const { return GetComponent<BaseInputModule>(); }

void EventSystem::OnEnable() {
  if (current() != nullptr)
    Debug::LogWarning("There are 2 event systems in the scene. Please ensure there is always exactly one event system in the scene");
  enabledSystems().emplace_back(this);
}

void EventSystem::OnDisable() {
  auto& list = enabledSystems();
  std::erase_if(list, [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
}

// ---- EventTrigger ----

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType id) {
  auto e = std::make_shared<Entry>();
  e->eventID = id;
  e->callback.SetOwner(this);  // not Own(): entries come and go
  triggers_.push_back(e);
  return *e;
}

bool EventTrigger::RemoveEntry(const Entry& entry) {
  auto it = std::find_if(triggers_.begin(), triggers_.end(), [&](auto& p) { return p.get() == &entry; });
  if (it == triggers_.end()) return false;
  (*it)->callback.OwnerDestroyed();
  triggers_.erase(it);
  return true;
}

void EventTrigger::ClearEntries() {
  auto old = std::move(triggers_);
  triggers_.clear();
  for (auto& e : old) e->callback.OwnerDestroyed();
}

void EventTrigger::Execute(EventTriggerType id, BaseEventData* eventData) {
  std::vector<std::shared_ptr<Entry>> snapshot = triggers_;
  for (auto& e : snapshot)
    if (e->eventID == id && !e->callback.IsDestroyed()) e->callback.Invoke(eventData);
}

void EventTrigger::OnDestroy() {
  for (auto& e : triggers_) e->callback.OwnerDestroyed();
  UIBehaviour::OnDestroy();
}

}  // namespace engine
