#include "host/Hooks.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"
#include "platform/java/Java.h"
#include "platform/lua/Handles.h"

namespace host {

namespace placeholder {
// Stand in for the sprite manager and the streaming manager until those register.
class Z5SpriteManager : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5SpriteManager, engine::MonoBehaviour)
};
class Z5QuadTreeObjMgr : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5QuadTreeObjMgr, engine::MonoBehaviour)
};
}  // namespace placeholder

namespace hooks {

namespace {
struct HookSet {
  AddComponentHook spriteManager;
  AddComponentHook streamingManager;
  FrameHook gameCamera;
  FrameHook photoCamera;
  std::function<void()> loaderReset;
  TemplateHook loadTemplate;
  std::function<bool()> storageCheck;
  std::function<void(const std::string&)> cleanupObserver;
  TouchRouting touchRouting;
  std::function<bool()> photoMode;
  std::function<bool(engine::GameObject*)> countsAsWorld;
  std::function<void()> screenResolutionChanged;
  CullingCameraHook cullingCamera;
  CullingDistanceHook cullingDistance;
};
HookSet g_hooks;  // used only after start-up, never from static initialisers
inline HookSet& set() { return g_hooks; }

engine::Component* AddByName(engine::GameObject* go, const char* typeName) {
  if (!go) return nullptr;
  if (engine::Component* c = engine::ComponentRegistry::Add(go, typeName)) return c;
  if (std::string_view(typeName) == "Z5SpriteManager") return go->AddComponent<placeholder::Z5SpriteManager>();
  return go->AddComponent<placeholder::Z5QuadTreeObjMgr>();
}
}  // namespace

void SetSpriteManager(AddComponentHook hook) { set().spriteManager = std::move(hook); }
void SetStreamingManager(AddComponentHook hook) { set().streamingManager = std::move(hook); }

engine::Component* AddSpriteManager(engine::GameObject* go) {
  if (set().spriteManager) return set().spriteManager(go);
  return AddByName(go, "Z5SpriteManager");
}

engine::Component* AddStreamingManager(engine::GameObject* go) {
  if (set().streamingManager) return set().streamingManager(go);
  return AddByName(go, "Z5QuadTreeObjMgr");
}

void SetGameCameraUpdate(FrameHook hook) { set().gameCamera = std::move(hook); }
void SetPhotoCameraUpdate(FrameHook hook) { set().photoCamera = std::move(hook); }

void GameCameraUpdate(float deltaTime) {
  if (set().gameCamera) set().gameCamera(deltaTime);
}

void PhotoCameraUpdate(float deltaTime) {
  if (set().photoCamera) set().photoCamera(deltaTime);
}

void CameraUpdates() {
  HookSet& h = set();
  if (!h.gameCamera && !h.photoCamera) return;
  const float dt = engine::Time::deltaTime();
  GameCameraUpdate(dt);
  PhotoCameraUpdate(dt);
}

void SetLoaderReset(std::function<void()> hook) { set().loaderReset = std::move(hook); }

void LoaderReset() {
  if (set().loaderReset) set().loaderReset();
}

void SetLoadTemplate(TemplateHook hook) { set().loadTemplate = std::move(hook); }

std::shared_ptr<const engine::ObjectTemplate> LoadTemplate(const std::string& path) {
  if (!set().loadTemplate) return nullptr;
  return set().loadTemplate(path);
}

void SetStoragePermissionCheck(std::function<bool()> hook) { set().storageCheck = std::move(hook); }

bool CheckStoragePermission() {
  if (set().storageCheck) return set().storageCheck();
  return CheckStoragePermissionThroughActivity();
}

bool CheckStoragePermissionThroughActivity() {
  // The activity class's static "CheckPermission": 0 granted, -1 denied. A failure of
  // the Java side counts as not granted, so the host asks for the permissions.
  try {
    java::Object activity = java::Activity();
    int write = activity.CallStatic<int>("CheckPermission", std::string("android.permission.WRITE_EXTERNAL_STORAGE"));
    int read = activity.CallStatic<int>("CheckPermission", std::string("android.permission.READ_EXTERNAL_STORAGE"));
    return write + read == 0;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("storage permission check failed: ") + e.what());
    return false;
  }
}

void SetCleanupObserver(std::function<void(const std::string& step)> observer) {
  set().cleanupObserver = std::move(observer);
}

void NoteCleanup(const std::string& step) {
  if (set().cleanupObserver) set().cleanupObserver(step);
}

void SetTouchRouting(TouchRouting routing) { set().touchRouting = std::move(routing); }

void TouchDown(int fingerId, const engine::Vector3& position, bool isLeft) {
  if (auto& f = set().touchRouting.down) f(fingerId, position, isLeft);
}

void TouchMove(int fingerId, const engine::Vector3& position) {
  if (auto& f = set().touchRouting.move) f(fingerId, position);
}

void TouchUp(int fingerId, const engine::Vector3& position) {
  if (auto& f = set().touchRouting.up) f(fingerId, position);
}

void SetJoyStickHandle(const lua::Function& handle) {
  if (auto& f = set().touchRouting.setJoyStickHandle) f(handle);
}

void SetPhotoModeCheck(std::function<bool()> hook) { set().photoMode = std::move(hook); }

bool PhotoModeOn() { return set().photoMode && set().photoMode(); }

void SetCountsAsWorld(std::function<bool(engine::GameObject*)> hook) { set().countsAsWorld = std::move(hook); }

bool CountsAsWorld(engine::GameObject* go) { return go && set().countsAsWorld && set().countsAsWorld(go); }

void SetScreenResolutionChanged(std::function<void()> hook) { set().screenResolutionChanged = std::move(hook); }

void ScreenResolutionChanged() {
  if (set().screenResolutionChanged) set().screenResolutionChanged();
}

void SetCullingManagerHooks(CullingCameraHook camera, CullingDistanceHook distance) {
  set().cullingCamera = std::move(camera);
  set().cullingDistance = std::move(distance);
}

void UpdateCullingCamera(engine::Component* manager, engine::Camera* camera) {
  if (manager && set().cullingCamera) set().cullingCamera(manager, camera);
}

void UpdateCullingDistance(engine::Component* manager, float distance, float percentage, float min, float max) {
  if (manager && set().cullingDistance) set().cullingDistance(manager, distance, percentage, min, max);
}

void Reset() { set() = HookSet{}; }

void RegisterPlaceholders() {
  if (!engine::ComponentRegistry::Has("Z5SpriteManager"))
    engine::ComponentRegistry::Register<placeholder::Z5SpriteManager>("Z5SpriteManager");
  if (!engine::ComponentRegistry::Has("Z5QuadTreeObjMgr"))
    engine::ComponentRegistry::Register<placeholder::Z5QuadTreeObjMgr>("Z5QuadTreeObjMgr");
}

}  // namespace hooks
}  // namespace host
