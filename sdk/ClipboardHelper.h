#pragma once
// The engine's system copy buffer as one static property.

#include <string>

namespace sdk {

class ClipboardHelper {
 public:
  static std::string clipBoard();
  static void set_clipBoard(std::string text);
};

}  // namespace sdk
