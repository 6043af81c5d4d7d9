#pragma once
// Press-effect settings for scripts: data only (from the scene data or the scripts);
// nothing native reads them.

#include "platform/engine/Component.h"

namespace ui {

class Z5UIButtonEffect : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5UIButtonEffect, engine::MonoBehaviour)
 public:
  bool isScale = false;
  bool isAlphaTest = false;
  float alphaThreshold = 0.0f;
  bool enableDoubleClick = false;
  float clickSpan = 0.25f;
};

}  // namespace ui
