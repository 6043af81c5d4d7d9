#include "host/Z5Util.h"

#include "host/Hooks.h"

namespace host {

void Z5Util::SetScreenResolutionChanged() { hooks::ScreenResolutionChanged(); }

}  // namespace host
