// Script surface of the SDK. The bridge classes (receiver, dispatch, platform classes,
// permissions, tools) are not exposed: scripts reach the SDK through its facade, whose
// wrapper goes here.

#include "platform/lua/Class.h"
#include "sdk/Sdk.h"

namespace sdk {

void BindSdk(lua::Registrar& r) { static_cast<void>(r); }

}  // namespace sdk
