#pragma once
// Push-notification tags for scripts, through UMPush. No answer reaches the scripts:
// the functions given are not used.

#include <string>

#include "platform/lua/Handles.h"

namespace host {

class Z6Notification {
 public:
  static void AddTag(const std::string& tag, const lua::Function& fn);
  static void DeleteTag(const std::string& tag, const lua::Function& fn);
  static void GetTags();
};

}  // namespace host
