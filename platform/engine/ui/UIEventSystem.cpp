#include "platform/engine/ui/UIEventSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <limits>
#include <tuple>
#include <type_traits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/Camera.h"

namespace engine {

// ---- ExecuteEvents ----

namespace ExecuteEvents {

namespace {

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::PointerEnter: return "OnPointerEnter";
    case Kind::PointerExit: return "OnPointerExit";
    case Kind::PointerDown: return "OnPointerDown";
    case Kind::PointerUp: return "OnPointerUp";
    case Kind::PointerClick: return "OnPointerClick";
    case Kind::BeginDrag: return "OnBeginDrag";
    case Kind::Drag: return "OnDrag";
    case Kind::EndDrag: return "OnEndDrag";
    case Kind::Drop: return "OnDrop";
    case Kind::InitializePotentialDrag: return "OnInitializePotentialDrag";
    case Kind::Scroll: return "OnScroll";
    case Kind::UpdateSelected: return "OnUpdateSelected";
    case Kind::Select: return "OnSelect";
    case Kind::Deselect: return "OnDeselect";
    case Kind::Move: return "OnMove";
    case Kind::Submit: return "OnSubmit";
    case Kind::Cancel: return "OnCancel";
  }
  return "handler";
}

// Calls the handler when the component implements H and the data is a D; false otherwise.
template <class H, class D>
bool Call(Component* c, BaseEventData& data, void (H::*fn)(D&)) {
  auto* h = dynamic_cast<H*>(c);
  if (!h) return false;
  if constexpr (std::is_same_v<D, BaseEventData>) {
    (h->*fn)(data);
  } else {
    auto* d = dynamic_cast<D*>(&data);
    if (!d) return false;
    (h->*fn)(*d);
  }
  return true;
}

bool Deliver(Component* c, BaseEventData& d, Kind kind) {
  switch (kind) {
    case Kind::PointerEnter: return Call(c, d, &IPointerEnterHandler::OnPointerEnter);
    case Kind::PointerExit: return Call(c, d, &IPointerExitHandler::OnPointerExit);
    case Kind::PointerDown: return Call(c, d, &IPointerDownHandler::OnPointerDown);
    case Kind::PointerUp: return Call(c, d, &IPointerUpHandler::OnPointerUp);
    case Kind::PointerClick: return Call(c, d, &IPointerClickHandler::OnPointerClick);
    case Kind::BeginDrag: return Call(c, d, &IBeginDragHandler::OnBeginDrag);
    case Kind::Drag: return Call(c, d, &IDragHandler::OnDrag);
    case Kind::EndDrag: return Call(c, d, &IEndDragHandler::OnEndDrag);
    case Kind::Drop: return Call(c, d, &IDropHandler::OnDrop);
    case Kind::InitializePotentialDrag:
      return Call(c, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    case Kind::Scroll: return Call(c, d, &IScrollHandler::OnScroll);
    case Kind::UpdateSelected: return Call(c, d, &IUpdateSelectedHandler::OnUpdateSelected);
    case Kind::Select: return Call(c, d, &ISelectHandler::OnSelect);
    case Kind::Deselect: return Call(c, d, &IDeselectHandler::OnDeselect);
    case Kind::Move: return Call(c, d, &IMoveHandler::OnMove);
    case Kind::Submit: return Call(c, d, &ISubmitHandler::OnSubmit);
    case Kind::Cancel: return Call(c, d, &ICancelHandler::OnCancel);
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
    case Kind::InitializePotentialDrag: return dynamic_cast<IInitializePotentialDragHandler*>(c) != nullptr;
    case Kind::Scroll: return dynamic_cast<IScrollHandler*>(c) != nullptr;
    case Kind::UpdateSelected: return dynamic_cast<IUpdateSelectedHandler*>(c) != nullptr;
    case Kind::Select: return dynamic_cast<ISelectHandler*>(c) != nullptr;
    case Kind::Deselect: return dynamic_cast<IDeselectHandler*>(c) != nullptr;
    case Kind::Move: return dynamic_cast<IMoveHandler*>(c) != nullptr;
    case Kind::Submit: return dynamic_cast<ISubmitHandler*>(c) != nullptr;
    case Kind::Cancel: return dynamic_cast<ICancelHandler*>(c) != nullptr;
  }
  return false;
}

bool ShouldSend(Component* c) {
  if (!c || c->IsDestroyed()) return false;
  if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
  return true;
}

}  // namespace

bool Execute(GameObject* target, BaseEventData& eventData, Kind kind) {
  if (!target || target->IsDestroyed()) return false;
  std::vector<Ref<Component>> comps;
  for (auto& c : target->components())
    if (Implements(c.get(), kind)) comps.emplace_back(c.get());
  bool handled = false;
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!ShouldSend(c)) continue;
    const char* type = c->TypeName();
    try {
      handled = Deliver(c, eventData, kind) || handled;
    } catch (const std::exception& e) {
      handled = true;
      Debug::LogException(e.what(), std::string("in ") + type + "." + KindName(kind));
    } catch (...) {
      handled = true;
      Debug::LogException("Exception in a UI event handler", std::string("in ") + type + "." + KindName(kind));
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
  if (!target || target->IsDestroyed()) return nullptr;
  for (GameObject* go = target; go; go = go->parent())
    if (CanHandleEvent(go, kind)) return go;
  return nullptr;
}

GameObject* ExecuteHierarchy(GameObject* target, BaseEventData& eventData, Kind kind) {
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

// ---- raycasters ----

namespace {

std::vector<Ref<BaseRaycaster>>& enabledRaycasters() {
  static std::vector<Ref<BaseRaycaster>> list;
  return list;
}

std::vector<Ref<EventSystem>>& enabledSystems() {
  static std::vector<Ref<EventSystem>> list;
  return list;
}

}  // namespace

int BaseRaycaster::sortOrderPriority() const { return INT_MIN; }
int BaseRaycaster::renderOrderPriority() const { return INT_MIN; }

void BaseRaycaster::OnEnable() {
  auto& list = enabledRaycasters();
  if (std::none_of(list.begin(), list.end(), [this](const Ref<BaseRaycaster>& r) { return r.get() == this; }))
    list.emplace_back(this);
}

void BaseRaycaster::OnDisable() {
  std::erase_if(enabledRaycasters(), [this](const Ref<BaseRaycaster>& r) { return !r || r.get() == this; });
}

std::vector<BaseRaycaster*> BaseRaycaster::All() {
  auto& list = enabledRaycasters();
  std::erase_if(list, [](const Ref<BaseRaycaster>& r) { return !r; });
  std::vector<BaseRaycaster*> out;
  out.reserve(list.size());
  for (auto& r : list) out.push_back(r.get());
  return out;
}

// ---- EventSystem ----

EventSystem* EventSystem::current() {
  auto& list = enabledSystems();
  std::erase_if(list, [](const Ref<EventSystem>& r) { return !r; });
  return list.empty() ? nullptr : list.front().get();
}

BaseInputModule* EventSystem::currentInputModule() const {
  if (BaseInputModule* m = module_.get()) return m;
  for (BaseInputModule* m : gameObject()->GetComponents<BaseInputModule>())
    if (m->isActiveAndEnabled()) return m;
  return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData* eventData) {
  if (selecting_) {
    Debug::LogError("Attempting to select " + (go ? go->name() : std::string("null")) +
                    " while already selecting an object.");
    return;
  }
  if (go == selected_.get()) return;
  selecting_ = true;
  std::shared_ptr<BaseEventData> fresh;
  BaseEventData* data = eventData;
  if (!data) {
    fresh = std::make_shared<BaseEventData>();
    fresh->currentInputModule = currentInputModule();
    data = fresh.get();
  }
  Ref<GameObject> next(go);
  ExecuteEvents::Execute(selected_.get(), *data, ExecuteEvents::Kind::Deselect);
  selected_ = next;
  data->selectedObject = next;
  ExecuteEvents::Execute(next.get(), *data, ExecuteEvents::Kind::Select);
  selecting_ = false;
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results) {
  results.clear();
  std::vector<BaseRaycaster*> raycasters = BaseRaycaster::All();
  std::vector<Ref<BaseRaycaster>> keep(raycasters.begin(), raycasters.end());
  for (auto& r : keep)
    if (BaseRaycaster* rc = r.get(); rc && rc->IsActive()) rc->Raycast(eventData, results);

  // A total order (front first), so the sort is well defined.
  struct Key {
    float cameraDepth;  // +inf without a camera: overlays draw over every camera
    int sortOrder, renderOrder, sortingLayer, sortingOrder;
    size_t root;
    int depth;
    float distance, index;
  };
  auto rootOrder = [&keep](const BaseRaycaster* root) {
    for (size_t i = 0; i < keep.size(); ++i)
      if (keep[i].get() == root) return i;
    return keep.size();
  };
  std::vector<std::pair<Key, RaycastResult>> keyed;
  keyed.reserve(results.size());
  for (RaycastResult& r : results) {
    BaseRaycaster* m = r.module.get();
    Camera* cam = m ? m->eventCamera() : nullptr;
    Key k{cam ? cam->depth : std::numeric_limits<float>::infinity(),
          m ? m->sortOrderPriority() : INT_MIN,
          m ? m->renderOrderPriority() : INT_MIN,
          r.sortingLayer,
          r.sortingOrder,
          rootOrder(m ? m->rootRaycaster() : nullptr),
          r.depth,
          r.distance,
          r.index};
    keyed.emplace_back(k, std::move(r));
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    const Key& x = a.first;
    const Key& y = b.first;
    auto front = [](const Key& k) {
      return std::make_tuple(-k.cameraDepth, -static_cast<long long>(k.sortOrder), -static_cast<long long>(k.renderOrder),
                             -k.sortingLayer, -k.sortingOrder, k.root, -k.depth, k.distance, k.index);
    };
    return front(x) < front(y);
  });
  results.clear();
  for (auto& [k, r] : keyed) results.push_back(std::move(r));
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  BaseInputModule* m = currentInputModule();
  return m && m->IsPointerOverGameObject(pointerId);
}

void EventSystem::OnEnable() {
  if (current() != nullptr)
    Debug::LogWarning("There are 2 event systems in the scene. Please ensure there is always exactly one event system in the scene");
  enabledSystems().emplace_back(this);
}

void EventSystem::OnDisable() {
  if (BaseInputModule* m = module_.get()) {
    module_.reset();
    m->DeactivateModule();
  }
  auto& list = enabledSystems();
  std::erase_if(list, [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
}

void EventSystem::Start() {
  if (firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject.get());
}

void EventSystem::Update() {
  if (current() != this) return;
  std::vector<Ref<BaseInputModule>> modules;
  for (BaseInputModule* m : gameObject()->GetComponents<BaseInputModule>()) modules.emplace_back(m);
  for (auto& m : modules)
    if (BaseInputModule* mod = m.get(); mod && mod->isActiveAndEnabled()) mod->UpdateModule();
  BaseInputModule* chosen = nullptr;
  for (auto& m : modules) {
    BaseInputModule* mod = m.get();
    if (mod && mod->isActiveAndEnabled() && mod->IsModuleSupported() && mod->ShouldActivateModule()) {
      chosen = mod;
      break;
    }
  }
  if (chosen != module_.get()) {
    if (BaseInputModule* old = module_.get()) old->DeactivateModule();
    module_ = chosen;
    if (chosen) chosen->ActivateModule();
  }
  if (BaseInputModule* m = module_.get()) m->Process();
}

// ---- EventTrigger ----

std::string EventTriggerTypeName(EventTriggerType type) {
  static const char* const kNames[] = {"PointerEnter",  "PointerExit", "PointerDown",
                                       "PointerUp",     "PointerClick", "Drag",
                                       "Drop",          "Scroll",       "UpdateSelected",
                                       "Select",        "Deselect",     "Move",
                                       "InitializePotentialDrag", "BeginDrag", "EndDrag",
                                       "Submit",        "Cancel"};
  const int v = static_cast<int>(type);
  if (v >= 0 && v < static_cast<int>(std::size(kNames))) return kNames[v];
  return std::to_string(v);
}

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

namespace detail {
void ResetEventSystems() {
  enabledRaycasters().clear();
  enabledSystems().clear();
}
}  // namespace detail

}  // namespace engine
