#include "ui/delay.h"

#include "platform/engine/GameObject.h"

namespace ui {

void delay::RegisterMethods() { engine::RegisterMethod<delay>("DelayFunc", &delay::DelayFunc); }

void delay::OnEnable() {
  if (inDelay) return;
  gameObject()->SetActive(false);
  Invoke("DelayFunc", delayTime);
  inDelay = true;
}

void delay::DelayFunc() {
  gameObject()->SetActive(true);
  inDelay = false;
}

}  // namespace ui
