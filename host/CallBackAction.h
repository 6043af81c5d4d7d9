#pragma once
// A callback taking one text, held either as a native function or as a script
// function. Nothing in the program makes one; it has no script surface.

#include <functional>
#include <string>

#include "platform/lua/Handles.h"

namespace host {

class CallBackAction {
 public:
  enum class CallbackType { e_CS = 0, e_LUA = 1 };

  // The name is accepted and ignored (callbackName stays empty).
  CallBackAction(const std::string& name, std::function<void(const std::string&)> callback);
  CallBackAction(const std::string& name, lua::Function callback);

  // e_CS: the native callback when present; e_LUA: the script function when not nil.
  void Invoke(const std::string& text) const;

  std::string callbackName;
  std::function<void(const std::string&)> csCallback;
  lua::Function luaCallback;
  CallbackType callbackType = CallbackType::e_CS;
};

}  // namespace host
