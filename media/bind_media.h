#pragma once
// Start-up registration of the media subsystem (audio, voice and cutscenes).

namespace lua {
class Registrar;
}

namespace media {

// Registers the subsystem's component types, its hooks into the host, and the lua
// binder "media". Call after the subsystems below it have registered.
void Register();

// Back to a fresh process for the subsystem's static state (tests).
void ResetStatics();

// The subsystem's script surface.
void Bind(lua::Registrar& r);

}  // namespace media
