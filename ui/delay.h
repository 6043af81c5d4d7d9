#pragma once
// Hides its object each time it is enabled and shows it again delayTime seconds later,
// through the engine's delayed call of DelayFunc (which fires while the object is
// inactive).

#include "platform/engine/Component.h"

namespace ui {

class delay : public engine::MonoBehaviour {
  Z5_COMPONENT(delay, engine::MonoBehaviour)
 public:
  float delayTime = 1.0f;  // seconds
  bool inDelay = false;

  void OnEnable() override;
  // Shows the object again.
  void DelayFunc();

  // Registers DelayFunc for delayed calls by name.
  static void RegisterMethods();
};

}  // namespace ui
