#pragma once
// The component entry point of sharing: ShareTexture does nothing, and the stored result
// function is never called. Instance is whatever scripts set; nothing sets it here.

#include <string>

#include "platform/engine/Component.h"
#include "platform/lua/Handles.h"

namespace host {

class Z5ShareManager : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5ShareManager, engine::MonoBehaviour)
 public:
  static Z5ShareManager* Instance();
  static void set_Instance(Z5ShareManager* manager);
  static void SetShareResultHandle(lua::Function fn);
  static const lua::Function& shareResultHandle();

  // Shares nothing; the image path and the platform number are not looked at.
  void ShareTexture() {}

  // No instance and no function (tests).
  static void ResetStatics();
};

}  // namespace host
