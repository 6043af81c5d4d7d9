#pragma once
// The device model name and the screen-notch facts.

#include <string>

namespace host {

class Z6DeviceUtil {
 public:
  // Scripts call it by this exact name: Z5CallSelfAndroid::GetSystemModel.
  static std::string GetDeivceName();
  static std::string GetAndroidNotchInfo() { return ""; }
  static std::string GetIOSNotchInfo() { return ""; }
};

}  // namespace host
