#pragma once
// Puts a flowing-light material (shader "Z5/Effect/Flowlight") on the image of its
// object while enabled, with the flash colour, flow angle, loop time and pause between
// loops, and gives the image back its plain material when disabled or destroyed.
//
// The plain material is defaultMat when set, else one made from the shader named
// defaultMatStr, else the image's own material. Without an image on the object, or
// without the flowing-light shader, the image keeps its material.

#include <string>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UIWidgets.h"

namespace ui {

class SetFlowTexMaterial : public engine::MonoBehaviour {
  Z5_COMPONENT(SetFlowTexMaterial, engine::MonoBehaviour)
 public:
  static constexpr const char* kFlowShaderName = "Z5/Effect/Flowlight";
  // Shader property identifiers, looked up when a component is created.
  static int _FlashColor;
  static int _Angle;
  static int _LoopTime;
  static int _Interval;

  engine::Color tintCol{1.0f, 1.0f, 1.0f, 1.0f};
  float angle = 120.0f;
  float looptime = 2.0f;
  float interval = 0.0f;
  std::string defaultMatStr = "UI/Default";
  engine::Ref<engine::Material> defaultMat;
  engine::Ref<engine::MaskableGraphic> maskableGraphic;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Material> imageMat;

  // The four values onto the graphic's material (nothing without a graphic).
  void SetShader();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // The image gets its plain material back (scripts may call it too).
  void OnDestroy() override;
};

}  // namespace ui
