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

// The ui subsystem's slider sound (media/bind_slider_sound.cpp): its sound module and
// channels, and its followed channels for scripts.
void RegisterSliderSound();
void BindSliderSound(lua::Registrar& r);

}  // namespace media
