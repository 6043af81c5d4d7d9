#include "host/C2QVKrSdk.h"

namespace host {

C2QVKrSdk::C2QVKrSdk() = default;

}  // namespace host
