#pragma once
// Relays the platform's low-memory warning to a stored script function.

#include <string>

#include "platform/engine/Component.h"
#include "platform/lua/Handles.h"

namespace host {

class Z5MemoryManager : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5MemoryManager, engine::MonoBehaviour)
 public:
  // A message target of the native side: calls onMemoryWarning with no arguments
  // when it is set; the message text is not passed.
  void ReceivedMemoryWarning(const std::string& message);
  void SetMemoryWarningCb(lua::Function fn) { onMemoryWarning = std::move(fn); }

  static void RegisterMessages();

  lua::Function onMemoryWarning;
};

}  // namespace host
