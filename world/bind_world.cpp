// The world subsystem's script surface and start-up registration. One wrapper per class;
// each converts arguments and forwards.

#include "world/bind_world.h"

#include "platform/lua/Lua.h"

namespace world {

void Bind(lua::Registrar& r) {}

void Register() {
  lua::Bindings::Add("world", [](lua::Registrar& r) { Bind(r); });
}

void ResetStatics() {}

}  // namespace world
