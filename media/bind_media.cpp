// The media subsystem's script surface and start-up registration. One wrapper per class;
// each converts arguments and forwards.

#include "media/bind_media.h"

#include "platform/lua/Lua.h"

namespace media {

void Bind(lua::Registrar& r) {}

void Register() {
  lua::Bindings::Add("media", [](lua::Registrar& r) { Bind(r); });
}

void ResetStatics() {}

}  // namespace media
