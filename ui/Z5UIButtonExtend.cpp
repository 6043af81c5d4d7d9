#include "ui/Z5UIButtonExtend.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/Error.h"

namespace ui {

using engine::Button;
using engine::PointerEventData;

float Z5UIButtonExtend::long_touch_intervel = 0.25f;

void Z5UIButtonExtend::RegisterMethods() {
  engine::RegisterMethod<Z5UIButtonExtend>("tryDispatchLongTouch", &Z5UIButtonExtend::tryDispatchLongTouch);
}

namespace {

float RealTime() { return engine::Time::realtimeSinceStartup(); }

// The object's first live button, or null.
Button* LiveButtonOf(const engine::GameObject* go) {
  if (!go) return nullptr;
  for (Button* b : go->GetComponents<Button>())
    if (!b->IsDestroyed()) return b;
  return nullptr;
}

}  // namespace

Button* Z5UIButtonExtend::button() {
  if (Button* b = attached_button.get()) return b;
  engine::GameObject* go = gameObject();
  if (!go || go->IsDestroyed()) throw lua::Error(kNoButton);
  Button* b = LiveButtonOf(go);
  if (!b) b = go->AddComponent<Button>();
  if (!b) throw lua::Error(kNoButton);
  attached_button = b;
  return b;
}

bool Z5UIButtonExtend::interactable() { return button()->interactable(); }
void Z5UIButtonExtend::set_interactable(bool on) { button()->set_interactable(on); }
engine::Selectable::Transition Z5UIButtonExtend::transition() { return button()->transition; }
void Z5UIButtonExtend::set_transition(engine::Selectable::Transition t) { button()->transition = t; }
void Z5UIButtonExtend::Select() { button()->Select(); }

void Z5UIButtonExtend::SetAlphaTest(bool active, float threshold) {
  isAlphaTest = active;
  alphaThreshold = threshold;
  if (!active) return;
  if (engine::Image* image = GetComponent<engine::Image>()) image->alphaHitTestMinimumThreshold = threshold;
}

bool Z5UIButtonExtend::IsMoving() const { return engine::Vector2::Distance(downPosition, upPosition) > dragJudgement; }

bool Z5UIButtonExtend::IsQuick() const { return upTime - downTime < long_touch_intervel; }

bool Z5UIButtonExtend::IsHitButton(const PointerEventData* eventData) const {
  if (!eventData || !gameObject()) return false;
  const engine::GameObject* self = gameObject();
  return std::any_of(eventData->hovered.begin(), eventData->hovered.end(),
                     [self](const engine::Ref<engine::GameObject>& h) { return h.get() == self; });
}

void Z5UIButtonExtend::Fire(const EventPtr& table, PointerEventData* eventData, const char* tag) {
  EventPtr keep = table;
  if (keep) keep->Invoke(eventData, this, std::string(tag));
}

bool Z5UIButtonExtend::checkDisabled(PointerEventData* eventData) {
  if (interactable()) return true;
  Fire(m_onDisabled, eventData, ON_DISABLED_INTERACTION);
  return false;
}

void Z5UIButtonExtend::ForceClick(PointerEventData* eventData) {
  if (!checkDisabled(eventData)) return;
  Fire(m_onClick, eventData, ON_CLICK);
}

void Z5UIButtonExtend::OnPointerDown(PointerEventData& eventData) {
  if (!interactable()) return;
  press_down_data = engine::EventDataHandle<PointerEventData>(&eventData);
  isTouchDown = true;
  isTouchExit = false;
  downPosition = eventData.position;
  downTime = RealTime();
  Fire(m_onTouchBegin, &eventData, ON_TOUCH_BEGIN);
  if (m_onLongTouch && !IsDestroyed()) Invoke("tryDispatchLongTouch", long_touch_intervel);
}

void Z5UIButtonExtend::OnPointerUp(PointerEventData& eventData) {
  if (!interactable()) return;
  press_down_data.reset();
  isTouchDown = false;
  upPosition = eventData.position;
  upTime = RealTime();
  Fire(m_onTouchEnd, &eventData, ON_TOUCH_END);
}

void Z5UIButtonExtend::OnPointerExit(PointerEventData& eventData) {
  if (!interactable()) return;
  press_down_data.reset();
  isTouchExit = true;
  Fire(m_onTouchExit, &eventData, ON_TOUCH_EXIT);
}

void Z5UIButtonExtend::OnPointerEnter(PointerEventData& eventData) {
  if (!interactable()) return;
  isTouchExit = false;
  Fire(m_onTouchEnter, &eventData, ON_TOUCH_ENTER);
}

void Z5UIButtonExtend::OnPointerClick(PointerEventData& eventData) {
  if (!checkDisabled(&eventData)) return;
  if (!enableDoubleClick) {
    const float now = RealTime();
    if (last_click_time >= 0.0f && now - last_click_time < clickSpan) return;
    last_click_time = now;
  }
  Fire(m_onClick, &eventData, ON_CLICK);
  if (enableDoubleClick && m_onDoubleClick && eventData.clickCount == DOUBLE_CLICK)
    Fire(m_onDoubleClick, &eventData, ON_DOUBLE_CLICK);
}

void Z5UIButtonExtend::tryDispatchLongTouch() {
  // A button destroyed since the press ends the check (no new one is added for it).
  Button* b = attached_button.get();
  if (!b) b = LiveButtonOf(gameObject());
  if (!b) return;
  if (isTouchDown && !isTouchExit && b->interactable()) Fire(m_onLongTouch, press_down_data.get(), ON_LONG_TOUCH);
}

void Z5UIButtonExtend::OnDestroy() {
  for (EventPtr* field : {&m_onClick, &m_onDoubleClick, &m_onTouchBegin, &m_onTouchEnd, &m_onTouchEnter,
                          &m_onTouchExit, &m_onLongTouch, &m_onDisabled}) {
    Table(*field)->RemoveAllListeners();
    field->reset();
  }
  press_down_data.reset();
}

}  // namespace ui
