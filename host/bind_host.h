#pragma once
// Script registration of the host's callback-form classes.

namespace lua {
class Registrar;
}

namespace host {

// Binds Z5CommonEvent, Z5ListenerAdapter, CallLuaFunc, LuaScript,
// AnimatorStateReceiver, AnimationEventHandler, Z5DynamicObject and C2QVKrSdk,
// each under its own name.
void BindCallbackForms(lua::Registrar& r);

// Registers LuaScript, AnimatorStateReceiver, AnimationEventHandler and
// Z5ListenerAdapter with the engine's component registry, and the clips' event
// method "Enter" of AnimationEventHandler.
void RegisterCallbackFormComponents();

}  // namespace host
