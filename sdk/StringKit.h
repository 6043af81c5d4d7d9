#pragma once
// Random texts over the SDK's generator.

#include <string>

namespace sdk {

class StringKit {
 public:
  // `length` characters (none for 0 or less), each of code Randrange(1, 128).
  static std::string random_string(int length);
};

}  // namespace sdk
