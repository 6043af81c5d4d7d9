#include "ui/Z5UIButtonExtendCS.h"

#include "platform/engine/Engine.h"

namespace ui {

void Z5UIButtonExtendCS::OnPointerClick(engine::PointerEventData& e) {
  engine::Button::OnPointerClick(e);
  const float now = engine::Time::time();
  if (lastClickTime && now - *lastClickTime <= 1.0f) {
    lastClickTime.reset();
    onDoubleClick.Invoke();
  } else {
    lastClickTime = now;
  }
}

}  // namespace ui
