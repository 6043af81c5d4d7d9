#pragma once
// Freezes the 3D view behind a full-screen interface: on the camera's object, its first
// rendered frame after being enabled is kept, the camera then draws no layer, and every
// frame shows the kept picture, until the component is disabled.

#include "platform/engine/Component.h"
#include "platform/engine/Texture.h"
#include "platform/engine/render/Camera.h"

namespace world {

class ScreenGrabForUI : public engine::MonoBehaviour {
  Z5_COMPONENT(ScreenGrabForUI, engine::MonoBehaviour)
 public:
  engine::Ref<engine::Camera> m_Camera;
  int cameraCullingMask = 0;
  engine::Ref<engine::RenderTexture> screenRT;
  bool bScreenCaptured = false;

  void OnEnable() override;
  void OnDisable() override;
  // The camera's post-processing hook.
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination);

 private:
  int effect_ = 0;
};

}  // namespace world
