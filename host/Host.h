#pragma once
// Start-up registration of the host subsystem.

namespace lua {
class Registrar;
}

namespace host {

// Registers every host component type with the engine's component registry (with the
// placeholder sprite and streaming managers when no real ones are registered), the
// receiver's Java-facing messages, and the lua binders "engine" and "host".
void Register();

// Back to a fresh process for the host's static state: no host, splash stage 0, no
// receiver or one-shot callbacks, no sender, no hooks, an empty log overlay, no touch
// handler and no fingers down (tests).
void ResetStatics();

// The engine's small script surface (GameObject, Transform, the value types,
// SceneManager, Application, Time, Debug).
void BindEngine(lua::Registrar& r);

}  // namespace host
