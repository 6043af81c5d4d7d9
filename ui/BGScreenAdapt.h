#pragma once
// Scales a background to the screen by a fit mode: by the screen's width or its height
// over the canvas's scale factor, against the rectangle's own width or height. It refits
// when enabled, when it starts, and whenever the scripts announce a change of screen
// resolution through the static event screenResolutionChanged (Z5Util).
//
// Without a canvas among its object and parents it logs an error and never refits.

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/UIEvents.h"
#include "platform/engine/ui/UIWidgets.h"

namespace ui {

class BGScreenAdapt : public engine::MonoBehaviour {
  Z5_COMPONENT(BGScreenAdapt, engine::MonoBehaviour)
 public:
  enum class Mode { FullScreen = 0, NoShield = 1, AlwaybyWidth = 2, AlwaysbyHeight = 3 };

  Mode mode = Mode::FullScreen;
  float defaultWidth = 16.0f;
  float defaultHeight = 8.0f;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::RectTransform> tRectTran;
  float defaultAspect = 0.0f;
  float screenAspect = 0.0f;
  float bgScale = 1.0f;
  float widthAdaption = 0.0f;
  float heightAdaption = 0.0f;

  // Raised by Z5Util.SetScreenResolutionChanged; every subscribed background refits.
  static engine::UIEvent<>& screenResolutionChanged();

  // The fit: the side chosen by the mode and the aspects, then the object's scale.
  void ResolutionChanged();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  // A fresh event without listeners (tests).
  static void ResetStatics();

 private:
  void FitBy(bool byWidth);

  engine::ListenerId listener_ = 0;
};

}  // namespace ui
