#include "host/CallLuaFunc.h"

#include <utility>

#include "platform/lua/Stack.h"

namespace host {

lua::Function& CallLuaFunc::onCommonCallBack() {
  static lua::Function func;
  return func;
}

void CallLuaFunc::RegAllLuaFunc(lua::Function func) { onCommonCallBack() = std::move(func); }

void CallLuaFunc::RemoveAllLuaFunc() { onCommonCallBack() = lua::Function{}; }

void CallLuaFunc::Call(const std::vector<lua::Value>& args) {
  if (args.empty()) return;
  const lua::Value& name = args.front();
  if (!name.IsString() || name.AsString().empty()) return;
  // A copy: the function may register another dispatcher while it runs.
  lua::Function func = onCommonCallBack();
  if (!func) return;
  func.Call(lua::Args(args));
}

}  // namespace host
