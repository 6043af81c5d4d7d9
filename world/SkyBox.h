#pragma once
// Keeps the sky object over the main camera: every frame the object takes the camera's
// x and z and keeps its own height.

#include "platform/engine/Component.h"
#include "platform/engine/render/Camera.h"

namespace world {

class SkyBox : public engine::MonoBehaviour {
  Z5_COMPONENT(SkyBox, engine::MonoBehaviour)
 public:
  engine::Ref<engine::Camera> mainCamera;

  void Start() override;
  void Update() override;
};

}  // namespace world
