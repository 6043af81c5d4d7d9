#include "world/CameraShaker.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/render/Camera.h"

namespace world {

void CameraShaker::Reset() {
  sampleTime_ = 0.0f;
  set_enabled(true);
}

void CameraShaker::OnEnable() {
  engine::Camera* main = engine::Camera::main();
  if (!main) {
    cameraTransform_.reset();
    set_enabled(false);
    return;
  }
  cameraTransform_ = main->transform();
}

void CameraShaker::Update() {
  engine::Transform* cam = cameraTransform_.get();
  if (!cam) {
    set_enabled(false);
    return;
  }
  if (sampleTime_ < Duration) {
    float v = Curve ? Curve->Evaluate(sampleTime_ / Duration) : 0.0f;
    if (!Type.empty()) {
      v *= Peak;
      constexpr float kTwoPi = 2.0f * engine::Mathf::PI;
      if (Type == "xy") {
        const float theta = kTwoPi * engine::Random::value();
        cam->set_localPosition({std::cos(theta) * v, std::sin(theta) * v, 0.0f});
      } else if (Type == "y") {
        cam->set_localPosition({0.0f, (engine::Random::value() - 0.5f) * 2.0f * v, 0.0f});
      } else if (Type == "z") {
        cam->set_localPosition({0.0f, 0.0f, (engine::Random::value() - 0.5f) * 2.0f * v});
      } else if (Type == "xyz") {
        const float theta = kTwoPi * engine::Random::value();
        const float phi = kTwoPi * engine::Random::value();
        cam->set_localPosition(
            {std::sin(phi) * std::cos(theta) * v, std::sin(phi) * std::sin(theta) * v, std::cos(phi) * v});
      }
    }
    sampleTime_ += engine::Time::deltaTime();
  }
  if (sampleTime_ >= Duration) {
    cam->set_localPosition({0.0f, 0.0f, 0.0f});
    set_enabled(false);
  }
}

}  // namespace world
