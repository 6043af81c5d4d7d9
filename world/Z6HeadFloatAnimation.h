#pragma once
// A floating text over a world point (damage numbers and the like): RunAnimation puts
// the parent rectangle at the point's place on the canvas and sets the text; then every
// frame the text scales from scaleFrom to its own scale, moves from its own local
// position to moveTo and fades out, each by its curve, delay and duration, and ends
// hidden (scale zero) after the longer of the move and the scale.
//
// The text is the label on the same object: the signed-distance-field label when the
// renderer is built in, else the toolkit's text label.

#include <memory>
#include <string>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class Camera;
class Graphic;
}  // namespace engine

namespace world {

class Z6HeadFloatAnimation : public engine::MonoBehaviour {
  Z5_COMPONENT(Z6HeadFloatAnimation, engine::MonoBehaviour)
 public:
  // Scene data (and scripts).
  bool moveUpdate = false, scaleUpdate = false, colorUpdate = false;
  float moveDuration = 0.0f, moveDelay = 0.0f, scaleDuration = 0.0f, scaleDelay = 0.0f;
  std::shared_ptr<engine::AnimationCurve> moveCurve = std::make_shared<engine::AnimationCurve>();
  std::shared_ptr<engine::AnimationCurve> scaleCurve = std::make_shared<engine::AnimationCurve>();
  engine::Vector3 moveTo, scaleFrom;

  // Captured when the component is created.
  engine::Vector3 moveFrom, scaleTo;
  float duration = 0.0f, colorDelay = 0.0f, colorDuration = 0.0f;

  float animTime = 0.0f;
  bool updateAnim = false;
  engine::Ref<engine::Camera> mainCamera;

  void RunAnimation(engine::Vector3 mountPos, const std::string& text, engine::Vector2 referenceResolution);
  // The fade's length (0.7 of the whole run).
  float GetDuration() const { return colorDuration; }

  void Awake() override;
  void Update() override;

 private:
  engine::Graphic* Label() const;
  void SetLabelText(const std::string& text);
};

}  // namespace world
