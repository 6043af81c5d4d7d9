#include "world/ScreenGrabForUI.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/render/FrameBuffer.h"

namespace world {

void ScreenGrabForUI::OnEnable() {
  engine::Camera* cam = GetComponent<engine::Camera>();
  m_Camera = cam;
  if (!cam) return;
  cameraCullingMask = cam->cullingMask;
  screenRT = engine::RenderTexture::GetTemporary(cam->pixelWidth(), cam->pixelHeight());
  engine::Ref<ScreenGrabForUI> self(this);
  effect_ = cam->AddImageEffect([self](engine::RenderTexture* source, engine::RenderTexture* destination) {
    if (ScreenGrabForUI* g = self.get()) g->OnRenderImage(source, destination);
  });
}

void ScreenGrabForUI::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
  if (!bScreenCaptured) {
    engine::Graphics::Blit(source, screenRT.get());
    if (engine::Camera* cam = m_Camera.get()) cam->cullingMask = 0;
    bScreenCaptured = true;
  }
  engine::Graphics::Blit(screenRT.get(), destination);
}

void ScreenGrabForUI::OnDisable() {
  if (engine::RenderTexture* rt = screenRT.get()) engine::RenderTexture::ReleaseTemporary(rt);
  screenRT.reset();
  if (engine::Camera* cam = m_Camera.get()) {
    cam->cullingMask |= cameraCullingMask;
    if (effect_) cam->RemoveImageEffect(effect_);
  }
  effect_ = 0;
  bScreenCaptured = false;
}

}  // namespace world
