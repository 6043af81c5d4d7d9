// The ui subsystem's script surface and start-up registration. One wrapper per class;
// each converts arguments and forwards.

#include "ui/bind_ui.h"

#include "platform/lua/Lua.h"

namespace ui {

void Bind(lua::Registrar& r) {}

void Register() {
  lua::Bindings::Add("ui", [](lua::Registrar& r) { Bind(r); });
}

void ResetStatics() {}

}  // namespace ui
