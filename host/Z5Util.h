#pragma once
// Small operations that the scripts call on the scene. Scripts may construct the class,
// to no effect; everything is static.

namespace host {

class Z5Util {
 public:
  // Raises the backgrounds' static event BGScreenAdapt.screenResolutionChanged (through
  // the ui subsystem's hook).
  static void SetScreenResolutionChanged();
};

}  // namespace host
