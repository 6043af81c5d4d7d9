#pragma once
// Script registration of the host's classes, and their component types.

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

// Binds Z5GameMain, Z5UILuaScriptLoadingProgress, OutLog and the Java bridge
// (Z5AndroidSender, Z5AndroidReceiver, Z5AndroidInterface).
void BindHostMain(lua::Registrar& r);

// Binds Z5CallSelfAndroid, Z5ClipBoard, Z5Platform, Z6DeviceUtil, Z6IOSUtil and
// Z5MemoryManager, each under its own name. Z6IOSUtil and Z5MemoryManager derive
// from MonoBehaviour, which BindEngine registers first.
void BindDevice(lua::Registrar& r);

// Registers Z6IOSUtil and Z5MemoryManager with the engine's component registry, and
// their native-side messages.
void RegisterDeviceComponents();

// Binds PhotoPicker, Z5PhotoManger, Z5MediaPlayer, ShareManager, Z5ShareManager and
// Z6Notification, and the texture classes a pick hands over. The components derive
// from MonoBehaviour, which BindEngine registers first.
void BindDeviceServices(lua::Registrar& r);

// Registers Z5PhotoManger, Z5MediaPlayer and Z5ShareManager with the engine's component
// registry, and the media player's native-side messages.
void RegisterDeviceServiceComponents();

// Binds Z5InputManager and Z5InitialScene (which derives from MonoBehaviour, bound by
// BindEngine first, and has no members for scripts).
void BindTouch(lua::Registrar& r);

// Registers Z5InitialScene with the engine's component registry, with its scene-data
// field "beadList".
void RegisterTouchComponents();
// Binds Z5Util (the scene helpers for scripts).
void BindSceneHelpers(lua::Registrar& r);

}  // namespace host
