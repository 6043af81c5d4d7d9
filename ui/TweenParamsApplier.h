#pragma once
// Applies a tween parameter set to a tween or a sequence, for scripts. The component
// itself does nothing.

#include "platform/engine/Component.h"
#include "platform/tween/Tween.h"

namespace ui {

class TweenParamsApplier : public engine::MonoBehaviour {
  Z5_COMPONENT(TweenParamsApplier, engine::MonoBehaviour)
 public:
  static void SetAs(tween::Tween& tween, const tween::TweenParams& params) { tween.SetAs(params); }
  static void SetAs(tween::Sequence& sequence, const tween::TweenParams& params) { sequence.SetAs(params); }
};

}  // namespace ui
