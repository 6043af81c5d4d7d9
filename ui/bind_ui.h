#pragma once
// Start-up registration of the ui subsystem (user interface widgets and text).

namespace lua {
class Registrar;
}

namespace ui {

// Registers the subsystem's component types, its hooks into the host, and the lua
// binder "ui". Call after the subsystems below it have registered.
void Register();

// Back to a fresh process for the subsystem's static state (tests).
void ResetStatics();

// The subsystem's script surface.
void Bind(lua::Registrar& r);

// The tweening library's script surface (ui/bind_tween.cpp); Bind calls it after the
// UI toolkit's classes, whose graphics and transforms get the tween shortcuts.
void BindTweenLibrary(lua::Registrar& r);

// The small UI behaviours (ui/bind_ui_behaviours.cpp): their script surface, their
// component and data types with the host's screen-resolution hook, and their statics.
void BindUiBehaviours(lua::Registrar& r);
void RegisterUiBehaviours();
void ResetUiBehaviours();
// The SDF text (ui/bind_ui_sdf.cpp): its script surface (Bind calls it after the rich
// text), its component types and data type (Register), its static state (ResetStatics).
void BindSdf(lua::Registrar& r);
void RegisterSdf();
void ResetSdfStatics();
// The input field and the engine's text input (ui/bind_ui_input.cpp): its script
// surface, its component type, and the reset of its listeners.
void BindInputField(lua::Registrar& r);
void RegisterInputFieldComponents();
void ResetInputFieldStatics();

}  // namespace ui
