#pragma once
// Hooks through which the host reaches subsystems built above it. Each later subsystem
// sets its hook at start-up; until then the host falls back to the least it needs:
// placeholder components, no camera work, no loader, no loading-panel template, the
// storage check answered by the Java permission checks of the current activity, no
// touch routing, photo mode off, and no interface hit counted as a world hit.

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Camera;
class Component;
class GameObject;
class ObjectTemplate;
struct Vector3;
}  // namespace engine
namespace lua {
class Function;
}

namespace host::hooks {

using AddComponentHook = std::function<engine::Component*(engine::GameObject*)>;
using FrameHook = std::function<void(float deltaTime)>;
using TemplateHook = std::function<std::shared_ptr<const engine::ObjectTemplate>(const std::string& path)>;

// The sprite manager and the streaming object manager the host adds to its own object
// (the resources and the world subsystem set these; a placeholder stands in without them).
void SetSpriteManager(AddComponentHook hook);
void SetStreamingManager(AddComponentHook hook);
engine::Component* AddSpriteManager(engine::GameObject* go);
engine::Component* AddStreamingManager(engine::GameObject* go);

// Per-frame updates of the game camera and the photo camera, with the frame time.
void SetGameCameraUpdate(FrameHook hook);
void SetPhotoCameraUpdate(FrameHook hook);
void GameCameraUpdate(float deltaTime);
void PhotoCameraUpdate(float deltaTime);
// Both, in that order, with this frame's delta time (read only when one is set).
void CameraUpdates();

// The bundle loader's reset on a soft restart; the hook itself checks for a loader.
void SetLoaderReset(std::function<void()> hook);
void LoaderReset();

// The bundle loader's load of an object template by path; null when not loaded.
void SetLoadTemplate(TemplateHook hook);
std::shared_ptr<const engine::ObjectTemplate> LoadTemplate(const std::string& path);

// The storage permission check: true when reading and writing storage is granted.
void SetStoragePermissionCheck(std::function<bool()> hook);
bool CheckStoragePermission();
// The fallback: the activity's "CheckPermission" for the write and the read permission,
// granted when the two answers add up to 0.
bool CheckStoragePermissionThroughActivity();

// Told each step of the soft-restart clean-up by name, in order: "canvas", "host",
// "persistent object", "event system", "forget host", "gc", "unload unused assets",
// "object pools", "loader reset" (tests and diagnostics).
void SetCleanupObserver(std::function<void(const std::string& step)> observer);
void NoteCleanup(const std::string& step);

// The camera and joystick control that world touches feed (finger id, screen position
// with z = 0; a down also tells whether the finger is a joystick finger), and where the
// joystick function goes. Without it world touches reach only the scripts' handler.
struct TouchRouting {
  std::function<void(int fingerId, const engine::Vector3& position, bool isLeft)> down;
  std::function<void(int fingerId, const engine::Vector3& position)> move;
  std::function<void(int fingerId, const engine::Vector3& position)> up;
  std::function<void(const lua::Function& handle)> setJoyStickHandle;
};
void SetTouchRouting(TouchRouting routing);
void TouchDown(int fingerId, const engine::Vector3& position, bool isLeft);
void TouchMove(int fingerId, const engine::Vector3& position);
void TouchUp(int fingerId, const engine::Vector3& position);
void SetJoyStickHandle(const lua::Function& handle);

// Whether photo mode is on (the photo camera's enable flag); false without the hook.
void SetPhotoModeCheck(std::function<bool()> hook);
bool PhotoModeOn();

// Whether a user-interface raycast hit on the object counts as a hit on the world
// rather than on the interface (the name boards' click receiver); none does without
// the hook.
void SetCountsAsWorld(std::function<bool(engine::GameObject*)> hook);
bool CountsAsWorld(engine::GameObject* go);

// The scripts' announcement of a changed screen resolution (Z5Util), which the ui
// subsystem's backgrounds follow; nothing happens without the hook.
void SetScreenResolutionChanged(std::function<void()> hook);
void ScreenResolutionChanged();

// The culling operations of the scene's grass and instancing managers, for the scene
// helpers (the world subsystem sets them; without it they do nothing). `manager` is the
// component found by its type name ("GrassGroupManager", "InstanceGroupManager"); any
// other component is left alone. The grass manager takes only the distance.
using CullingCameraHook = std::function<void(engine::Component* manager, engine::Camera* camera)>;
using CullingDistanceHook =
    std::function<void(engine::Component* manager, float distance, float percentage, float min, float max)>;
void SetCullingManagerHooks(CullingCameraHook camera, CullingDistanceHook distance);
void UpdateCullingCamera(engine::Component* manager, engine::Camera* camera);
void UpdateCullingDistance(engine::Component* manager, float distance, float percentage, float min, float max);

// Drops every hook (tests).
void Reset();

// Registers the placeholder components "Z5SpriteManager" and "Z5QuadTreeObjMgr" with
// the component registry, unless a real one is registered under that name.
void RegisterPlaceholders();

}  // namespace host::hooks
