#include "host/Z6DeviceUtil.h"

#include "host/Z5CallSelfAndroid.h"

namespace host {

std::string Z6DeviceUtil::GetDeivceName() { return Z5CallSelfAndroid::GetSystemModel(); }

}  // namespace host
