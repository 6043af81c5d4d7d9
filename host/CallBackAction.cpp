#include "host/CallBackAction.h"

#include <utility>

#include "platform/lua/Stack.h"

namespace host {

CallBackAction::CallBackAction(const std::string&, std::function<void(const std::string&)> callback)
    : csCallback(std::move(callback)), callbackType(CallbackType::e_CS) {}

CallBackAction::CallBackAction(const std::string&, lua::Function callback)
    : luaCallback(std::move(callback)), callbackType(CallbackType::e_LUA) {}

void CallBackAction::Invoke(const std::string& text) const {
  switch (callbackType) {
    case CallbackType::e_CS:
      if (csCallback) csCallback(text);
      break;
    case CallbackType::e_LUA:
      if (luaCallback) luaCallback.Call(text);
      break;
  }
}

}  // namespace host
