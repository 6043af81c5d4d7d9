#pragma once
// Sound marker of a button: which sound the scripts play for it (the default one, or
// notDefaultEvent). Only scripts read and write it.

#include <string>

#include "platform/engine/Component.h"

namespace ui {

class Z5ButtonAudio : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5ButtonAudio, engine::MonoBehaviour)
 public:
  bool UseDefault = true;
  bool UseNotDefault = false;
  std::string notDefaultEvent;
};

}  // namespace ui
