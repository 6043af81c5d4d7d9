#pragma once
// Sound marker of a window: which sounds the scripts play when it opens and closes (the
// default ones, or NotOpenDefaultEvent and NotCloseDefaultEvent). Only scripts read and
// write it.

#include <string>

#include "platform/engine/Component.h"

namespace ui {

class Z5WindowAudio : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5WindowAudio, engine::MonoBehaviour)
 public:
  bool OpenUseDefault = true;
  bool CloseUseDefault = true;
  bool OpenUseNotDefault = false;
  std::string NotOpenDefaultEvent;
  bool CloseUseNotDefault = false;
  std::string NotCloseDefaultEvent;
};

}  // namespace ui
