#pragma once
// Script registration of the device bridge and the device facts.

namespace lua {
class Registrar;
}

namespace host {

// Binds Z5CallSelfAndroid, Z5ClipBoard, Z5Platform, Z6DeviceUtil, Z6IOSUtil and
// Z5MemoryManager, each under its own name. Z6IOSUtil and Z5MemoryManager derive
// from MonoBehaviour, which BindEngine registers first.
void BindDevice(lua::Registrar& r);

// Registers Z6IOSUtil and Z5MemoryManager with the engine's component registry, and
// their native-side messages.
void RegisterDeviceComponents();

}  // namespace host
