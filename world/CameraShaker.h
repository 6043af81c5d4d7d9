#pragma once
// Shakes the main camera's local position along a curve: each frame while enabled, the
// curve's value at the elapsed share of Duration, times Peak, sets a random offset of
// that size on the axes Type names ("xy", "y", "z", "xyz"). At the end the local
// position returns to zero and the component disables itself; Reset() starts again.

#include <memory>
#include <string>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace world {

class CameraShaker : public engine::MonoBehaviour {
  Z5_COMPONENT(CameraShaker, engine::MonoBehaviour)
 public:
  std::string Type = "xy";
  float Duration = 1.0f;
  float Peak = 1.0f;
  // Shared with scripts that hold it (a curve is a reference in the engine).
  std::shared_ptr<engine::AnimationCurve> Curve = std::make_shared<engine::AnimationCurve>();

  // Restarts the shake: sampleTime 0 and the component enabled.
  void Reset();

  void OnEnable() override;
  void Update() override;

  float sampleTime() const { return sampleTime_; }

 private:
  float sampleTime_ = 0.0f;
  engine::Ref<engine::Transform> cameraTransform_;
};

}  // namespace world
