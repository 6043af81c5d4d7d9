#pragma once
// Reading the clipboard through the current activity.

#include <string>

namespace host {

class Z5ClipBoard {
 public:
  // The activity's "systemCopyBuffer"(); the activity is read afresh for each call.
  // Java failures reach the caller.
  static std::string GetFromClipBoard();
  // Does nothing.
  static void CopyToClipBoard(const std::string& text) {}
};

}  // namespace host
