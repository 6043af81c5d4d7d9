// The input modules: pointer event data per touch and mouse button, and the press,
// move, drag and release steps that turn the frame's input into handler calls.

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/UIEventSystem.h"

namespace engine {

using ExecuteEvents::Kind;

// ---- BaseInputModule ----

EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
  for (const RaycastResult& r : results)
    if (r.gameObject) return r;
  return RaycastResult{};
}

namespace {

// The nearest object that is `a` or above it and also `b` or above it.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->parent())
    for (GameObject* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}

void RemoveHovered(PointerEventData& data, GameObject* go) {
  auto it = std::find_if(data.hovered.begin(), data.hovered.end(), [go](const Ref<GameObject>& h) { return h.get() == go; });
  if (it != data.hovered.end()) data.hovered.erase(it);
}

}  // namespace

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
  Ref<GameObject> target(newEnterTarget);
  if (!target || !data.pointerEnter) {
    std::vector<Ref<GameObject>> hovered = std::move(data.hovered);
    data.hovered.clear();
    for (auto& h : hovered) ExecuteEvents::Execute(h.get(), data, Kind::PointerExit);
    if (!target) {
      data.pointerEnter.reset();
      return;
    }
  }
  if (data.pointerEnter.get() == target.get()) return;

  Ref<GameObject> commonRoot(FindCommonRoot(data.pointerEnter.get(), target.get()));
  if (GameObject* old = data.pointerEnter.get()) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* go = old; go && go != commonRoot.get(); go = go->parent()) chain.emplace_back(go);
    for (auto& go : chain) {
      ExecuteEvents::Execute(go.get(), data, Kind::PointerExit);
      RemoveHovered(data, go.get());
    }
  }
  data.pointerEnter = target;
  if (!target) return;
  std::vector<Ref<GameObject>> chain;
  for (GameObject* go = target.get(); go && go != commonRoot.get(); go = go->parent()) chain.emplace_back(go);
  for (auto& go : chain) {
    if (!go) continue;
    ExecuteEvents::Execute(go.get(), data, Kind::PointerEnter);
    data.hovered.push_back(go);
  }
}

// ---- PointerInputModule ----

std::shared_ptr<PointerEventData> PointerInputModule::GetPointerData(int id, bool& created) {
  created = false;
  auto it = pointerData_.find(id);
  if (it != pointerData_.end()) return it->second;
  auto data = std::make_shared<PointerEventData>();
  data->pointerId = id;
  data->currentInputModule = this;
  pointerData_.emplace(id, data);
  created = true;
  return data;
}

void PointerInputModule::RemovePointerData(int id) { pointerData_.erase(id); }

PointerEventData* PointerInputModule::GetLastPointerEventData(int pointerId) const {
  auto it = pointerData_.find(pointerId);
  return it == pointerData_.end() ? nullptr : it->second.get();
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
  PointerEventData* d = GetLastPointerEventData(pointerId);
  return d && d->pointerEnter;
}

std::shared_ptr<PointerEventData> PointerInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed,
                                                                              bool& released) {
  bool created = false;
  std::shared_ptr<PointerEventData> data = GetPointerData(touch.fingerId, created);
  data->Reset();
  // A finger's data is kept after its release (for click counts); a finger seen for the
  // first time while it is already down counts as pressed.
  pressed = touch.phase == TouchPhase::Began || (created && touch.phase != TouchPhase::Ended &&
                                                 touch.phase != TouchPhase::Canceled);
  released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  if (created) data->position = touch.position;
  data->delta = pressed ? Vector2::zero
                        : Vector2(touch.position.x - data->position.x, touch.position.y - data->position.y);
  data->position = touch.position;
  data->button = PointerEventData::InputButton::Left;
  data->scrollDelta = Vector2::zero;
  if (EventSystem* es = eventSystem()) data->selectedObject = es->currentSelectedGameObject();
  if (touch.phase == TouchPhase::Canceled) {
    data->pointerCurrentRaycast.Clear();
  } else if (EventSystem* es = eventSystem()) {
    es->RaycastAll(*data, raycastResultCache_);
    data->pointerCurrentRaycast = FindFirstRaycast(raycastResultCache_);
    raycastResultCache_.clear();
  }
  return data;
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
  EventSystem* es = eventSystem();
  if (!es) return;
  GameObject* selectHandler = ExecuteEvents::GetEventHandler(currentOverGo, Kind::Select);
  if (selectHandler != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr, &data);
}

void PointerInputModule::Press(PointerEventData& data, GameObject* over) {
  Ref<GameObject> currentOverGo(over);
  data.eligibleForClick = true;
  data.delta = Vector2::zero;
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  DeselectIfSelectionChanged(currentOverGo.get(), data);

  Ref<GameObject> newPressed(ExecuteEvents::ExecuteHierarchy(currentOverGo.get(), data, Kind::PointerDown));
  Ref<GameObject> newClick(ExecuteEvents::GetEventHandler(currentOverGo.get(), Kind::PointerClick));
  if (!newPressed) newPressed = newClick;

  const float time = Time::unscaledTime();
  if (newPressed.get() == data.lastPress.get()) {
    const float diff = time - data.clickTime;
    if (diff < kDoubleClickTime)
      ++data.clickCount;
    else
      data.clickCount = 1;
  } else {
    data.clickCount = 1;
  }
  data.SetPointerPress(newPressed.get());
  data.rawPointerPress = currentOverGo;
  data.pointerClick = newClick;
  data.clickTime = time;

  data.pointerDrag = ExecuteEvents::GetEventHandler(currentOverGo.get(), Kind::Drag);
  if (data.pointerDrag) ExecuteEvents::Execute(data.pointerDrag.get(), data, Kind::InitializePotentialDrag);
}

void PointerInputModule::Release(PointerEventData& data, GameObject* over) {
  Ref<GameObject> currentOverGo(over);
  ExecuteEvents::Execute(data.pointerPress.get(), data, Kind::PointerUp);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler(currentOverGo.get(), Kind::PointerClick);
  if (clickHandler && data.pointerClick.get() == clickHandler && data.eligibleForClick)
    ExecuteEvents::Execute(clickHandler, data, Kind::PointerClick);
  if (data.pointerDrag && data.dragging) ExecuteEvents::ExecuteHierarchy(currentOverGo.get(), data, Kind::Drop);

  data.eligibleForClick = false;
  data.SetPointerPress(nullptr);
  data.rawPointerPress.reset();
  data.pointerClick.reset();
  if (data.pointerDrag && data.dragging) ExecuteEvents::Execute(data.pointerDrag.get(), data, Kind::EndDrag);
  data.dragging = false;
  data.pointerDrag.reset();
}

void PointerInputModule::ProcessTouchPress(PointerEventData& data, bool pressed, bool released) {
  Ref<GameObject> currentOverGo = data.pointerCurrentRaycast.gameObject;
  if (pressed) {
    // A finger enters what it lands on.
    if (data.pointerEnter.get() != currentOverGo.get()) HandlePointerExitAndEnter(data, currentOverGo.get());
    Press(data, currentOverGo.get());
  }
  if (released) {
    Release(data, currentOverGo.get());
    // A lifted finger leaves everything it was over.
    HandlePointerExitAndEnter(data, nullptr);
  }
}

void PointerInputModule::ProcessMousePress(PointerEventData& data, bool pressed, bool released) {
  Ref<GameObject> currentOverGo = data.pointerCurrentRaycast.gameObject;
  if (pressed) Press(data, currentOverGo.get());
  if (released) {
    Release(data, currentOverGo.get());
    // The pointer may have moved off while pressed: enter what it is over now.
    if (currentOverGo.get() != data.pointerEnter.get()) {
      HandlePointerExitAndEnter(data, nullptr);
      HandlePointerExitAndEnter(data, currentOverGo.get());
    }
  }
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
  if (!data.IsPointerMoving() || !data.pointerDrag) return;
  EventSystem* es = eventSystem();
  const float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 10.0f;
  if (!data.dragging) {
    const Vector2 d{data.pressPosition.x - data.position.x, data.pressPosition.y - data.position.y};
    if (!data.useDragThreshold || d.sqrMagnitude() >= threshold * threshold) {
      ExecuteEvents::Execute(data.pointerDrag.get(), data, Kind::BeginDrag);
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // Dragging moves the press off whatever was pressed that does not drag.
  if (data.pointerPress.get() != data.pointerDrag.get()) {
    ExecuteEvents::Execute(data.pointerPress.get(), data, Kind::PointerUp);
    data.eligibleForClick = false;
    data.SetPointerPress(nullptr);
    data.rawPointerPress.reset();
  }
  ExecuteEvents::Execute(data.pointerDrag.get(), data, Kind::Drag);
}

void PointerInputModule::ClearSelection() {
  auto pointers = std::move(pointerData_);
  pointerData_.clear();
  for (auto& [id, data] : pointers) HandlePointerExitAndEnter(*data, nullptr);
  if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr);
}

void PointerInputModule::OnDisable() { ClearSelection(); }

// ---- StandaloneInputModule ----

namespace {

MoveDirection DetermineMoveDirection(float x, float y, float deadZone) {
  if (Vector2(x, y).sqrMagnitude() < deadZone * deadZone) return MoveDirection::None;
  if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
  return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

}  // namespace

std::shared_ptr<BaseEventData> StandaloneInputModule::BaseData() {
  if (!baseData_) baseData_ = std::make_shared<BaseEventData>();
  // Data kept by a script from an earlier event is left to it.
  if (baseData_.use_count() > 1) baseData_ = std::make_shared<BaseEventData>();
  baseData_->Reset();
  baseData_->currentInputModule = this;
  if (EventSystem* es = eventSystem()) baseData_->selectedObject = es->currentSelectedGameObject();
  return baseData_;
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
  EventSystem* es = eventSystem();
  if (!es || !es->currentSelectedGameObject()) return false;
  std::shared_ptr<BaseEventData> data = BaseData();
  ExecuteEvents::Execute(es->currentSelectedGameObject(), *data, Kind::UpdateSelected);
  return data->used();
}

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
  EventSystem* es = eventSystem();
  if (!es) return false;
  const double time = Time::unscaledTime();
  Vector2 movement{Input::GetAxisRaw(horizontalAxis), Input::GetAxisRaw(verticalAxis)};
  if (Input::GetButtonDown(horizontalAxis)) movement.x = movement.x < 0 ? -1.0f : (movement.x > 0 ? 1.0f : 0.0f);
  if (Input::GetButtonDown(verticalAxis)) movement.y = movement.y < 0 ? -1.0f : (movement.y > 0 ? 1.0f : 0.0f);
  if (Mathf::Approximately(movement.x, 0.0f) && Mathf::Approximately(movement.y, 0.0f)) {
    consecutiveMoveCount_ = 0;
    return false;
  }
  const bool similarDir = Vector2::Dot(movement, lastMoveVector_) > 0.0f;
  // The first repeat in one direction waits for repeatDelay; later ones (and a turn of
  // 90 degrees or more) come inputActionsPerSecond times a second.
  if (consecutiveMoveCount_ > 0) {
    const double wait = similarDir && consecutiveMoveCount_ == 1
                            ? static_cast<double>(repeatDelay)
                            : (inputActionsPerSecond > 0.0f ? 1.0 / inputActionsPerSecond : 0.0);
    if (time <= prevActionTime_ + wait) return false;
  }
  if (!axisData_ || axisData_.use_count() > 1) axisData_ = std::make_shared<AxisEventData>();
  AxisEventData& data = *axisData_;
  data.Reset();
  data.currentInputModule = this;
  data.selectedObject = es->currentSelectedGameObject();
  data.moveVector = movement;
  data.moveDir = DetermineMoveDirection(movement.x, movement.y, 0.6f);
  if (data.moveDir == MoveDirection::None) {
    consecutiveMoveCount_ = 0;
    return false;
  }
  std::shared_ptr<AxisEventData> keep = axisData_;
  ExecuteEvents::Execute(es->currentSelectedGameObject(), data, Kind::Move);
  if (!similarDir) consecutiveMoveCount_ = 0;
  ++consecutiveMoveCount_;
  prevActionTime_ = time;
  lastMoveVector_ = movement;
  return data.used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
  EventSystem* es = eventSystem();
  if (!es || !es->currentSelectedGameObject()) return false;
  std::shared_ptr<BaseEventData> data = BaseData();
  if (Input::GetButtonDown(submitButton)) ExecuteEvents::Execute(es->currentSelectedGameObject(), *data, Kind::Submit);
  if (Input::GetButtonDown(cancelButton)) ExecuteEvents::Execute(es->currentSelectedGameObject(), *data, Kind::Cancel);
  return data->used();
}

bool StandaloneInputModule::ProcessTouchEvents() {
  const std::vector<Touch> touches = Input::touches();  // a handler may feed more
  for (const Touch& touch : touches) {
    if (touch.type == TouchType::Indirect) continue;
    bool pressed = false, released = false;
    std::shared_ptr<PointerEventData> data = GetTouchPointerEventData(touch, pressed, released);
    ProcessTouchPress(*data, pressed, released);
    if (!released) {
      ProcessMove(*data);
      ProcessDrag(*data);
    }
  }
  return !touches.empty();
}

void StandaloneInputModule::ProcessMouseEvent() {
  EventSystem* es = eventSystem();
  const Vector3 m = Input::mousePosition();
  const Vector2 pos{m.x, m.y};
  bool created = false;
  std::shared_ptr<PointerEventData> left = GetPointerData(kMouseLeftId, created);
  left->Reset();
  if (created) left->position = pos;
  left->delta = {pos.x - left->position.x, pos.y - left->position.y};
  left->position = pos;
  left->scrollDelta = Input::mouseScrollDelta();
  left->button = PointerEventData::InputButton::Left;
  if (es) {
    left->selectedObject = es->currentSelectedGameObject();
    es->RaycastAll(*left, raycastResultCache_);
    left->pointerCurrentRaycast = FindFirstRaycast(raycastResultCache_);
    raycastResultCache_.clear();
  }
  std::shared_ptr<PointerEventData> right = GetPointerData(kMouseRightId, created);
  std::shared_ptr<PointerEventData> middle = GetPointerData(kMouseMiddleId, created);
  for (auto* other : {right.get(), middle.get()}) {
    other->Reset();
    other->position = left->position;
    other->delta = left->delta;
    other->scrollDelta = left->scrollDelta;
    other->pointerCurrentRaycast = left->pointerCurrentRaycast;
    other->pointerEnter = left->pointerEnter;
    other->selectedObject = left->selectedObject;
  }
  right->button = PointerEventData::InputButton::Right;
  middle->button = PointerEventData::InputButton::Middle;

  ProcessMousePress(*left, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
  ProcessMove(*left);
  ProcessDrag(*left);
  ProcessMousePress(*right, Input::GetMouseButtonDown(1), Input::GetMouseButtonUp(1));
  ProcessDrag(*right);
  ProcessMousePress(*middle, Input::GetMouseButtonDown(2), Input::GetMouseButtonUp(2));
  ProcessDrag(*middle);

  if (!Mathf::Approximately(left->scrollDelta.sqrMagnitude(), 0.0f)) {
    GameObject* scrollHandler =
        ExecuteEvents::GetEventHandler(left->pointerCurrentRaycast.gameObject.get(), Kind::Scroll);
    ExecuteEvents::ExecuteHierarchy(scrollHandler, *left, Kind::Scroll);
  }
}

void StandaloneInputModule::Process() {
  EventSystem* es = eventSystem();
  if (!es) return;
  bool used = SendUpdateEventToSelectedObject();
  if (es->sendNavigationEvents) {
    if (!used) used |= SendMoveEventToSelectedObject();
    if (!used) SendSubmitEventToSelectedObject();
  }
  if (!ProcessTouchEvents() && Input::mousePresent()) ProcessMouseEvent();
}

void StandaloneInputModule::DeactivateModule() { ClearSelection(); }

}  // namespace engine
