#include "world/Z6HeadFloatAnimation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdf/SdfText.h"
#include "world/Z6Camera.h"

namespace world {

using engine::Vector3;

void Z6HeadFloatAnimation::Awake() {
  if (engine::Transform* t = transform()) {
    moveFrom = ToVec(t->localPosition());
    scaleTo = ToVec(t->localScale());
  }
  duration = engine::Mathf::Max(moveDuration + moveDelay, scaleDuration + scaleDelay);
  colorDelay = 0.3f * duration;
  colorDuration = 0.7f * duration;
}

engine::Graphic* Z6HeadFloatAnimation::Label() const {
  if (auto* sdf = GetComponent<sdf::SdfText>()) return sdf;
  return GetComponent<engine::Text>();
}

void Z6HeadFloatAnimation::SetLabelText(const std::string& text) {
  if (auto* sdf = GetComponent<sdf::SdfText>()) {
    sdf->set_text(text);
    return;
  }
  if (auto* label = GetComponent<engine::Text>()) label->set_text(text);
}

void Z6HeadFloatAnimation::RunAnimation(Vector3 mountPos, const std::string& text, engine::Vector2 referenceResolution) {
  if (!mainCamera) mainCamera = engine::Camera::main();
  engine::Camera* camera = mainCamera.get();
  if (!camera) return;
  engine::Transform* self = transform();
  const Vector3 v = camera->WorldToViewportPoint(mountPos);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(self->parent()))
    rect->anchoredPosition = glm::vec2(referenceResolution.x * v.x, referenceResolution.y * v.y);
  SetLabelText(text);
  self->set_localScale(ToGlm(scaleTo));
  if (engine::Graphic* label = Label()) {
    engine::Color c = label->color();
    c.a = 1.0f;
    label->set_color(c);
  }
  animTime = 0.0f;
  updateAnim = true;
}

void Z6HeadFloatAnimation::Update() {
  if (!updateAnim) return;
  engine::Transform* self = transform();
  if (animTime > duration) {
    updateAnim = false;
    self->set_localScale(glm::vec3(0.0f));
    return;
  }
  if (scaleUpdate && animTime >= scaleDelay) {
    const float t = scaleCurve ? scaleCurve->Evaluate((animTime - scaleDelay) / scaleDuration) : 0.0f;
    self->set_localScale(ToGlm(Vector3::LerpUnclamped(scaleFrom, scaleTo, t)));
  }
  if (moveUpdate && animTime >= moveDelay) {
    const float t = moveCurve ? moveCurve->Evaluate((animTime - moveDelay) / moveDuration) : 0.0f;
    self->set_localPosition(ToGlm(Vector3::LerpUnclamped(moveFrom, moveTo, t)));
  }
  if (colorUpdate) {
    engine::Graphic* label = Label();
    engine::CanvasRenderer* renderer = label ? label->canvasRenderer() : GetComponent<engine::CanvasRenderer>();
    if (renderer) renderer->SetAlpha(engine::Mathf::Clamp01(1.0f - (animTime - colorDelay) / colorDuration));
  }
  animTime += engine::Time::deltaTime();
}

}  // namespace world
