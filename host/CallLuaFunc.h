#pragma once
// The global dispatcher: one script function, registered by the scripts, that native
// code sends named events to. Call passes an array whose first element is the event
// name; the function gets the whole array spread into its arguments.
//
// A function registered by a runtime that has since closed is never called: its
// handle is inert until the new scripts register theirs.

#include <vector>

#include "platform/lua/Handles.h"

namespace host {

class CallLuaFunc {
 public:
  // Scripts may construct one; it has no state of its own.
  CallLuaFunc() = default;

  // Stores the dispatcher function, replacing the earlier one (not released).
  static void RegAllLuaFunc(lua::Function func);
  // Clears the stored function.
  static void RemoveAllLuaFunc();
  // Calls the function with the array spread, when its first element is a non-empty
  // text and a function is stored; otherwise drops the event silently.
  static void Call(const std::vector<lua::Value>& args);

  static lua::Function& onCommonCallBack();
};

}  // namespace host
