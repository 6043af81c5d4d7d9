#include "host/Z5GameMain.h"

#include <optional>

#include "host/Hooks.h"
#include "host/Z5AndroidReceiver.h"
#include "host/Z5AndroidSender.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

namespace host {

namespace {
engine::Ref<Z5GameMain>& instance() {
  static engine::Ref<Z5GameMain> r;
  return r;
}
int g_movieAndSplashStage = 0;

// The engine's garbage collection and asset unloading, and the pools of the object-pool
// package.
void CollectEngineGarbage() { engine::GC::Collect(); }
void UnloadUnusedAssets() { engine::Resources::UnloadUnusedAssets(); }
void DestroyObjectPools() {}

engine::GameObject* Child(engine::GameObject* root, const char* path) {
  if (!root) return nullptr;
  engine::Transform* t = root->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}
}  // namespace

Z5GameMain::Z5GameMain() = default;
Z5GameMain::~Z5GameMain() = default;

Z5GameMain* Z5GameMain::GetInstance() { return instance().get(); }
int Z5GameMain::MovieAndSplashStage() { return g_movieAndSplashStage; }
void Z5GameMain::SetMovieAndSplashStage(int stage) { g_movieAndSplashStage = stage; }

void Z5GameMain::ResetStatics() {
  instance().reset();
  g_movieAndSplashStage = 0;
}

// ---- creation ----

void Z5GameMain::Awake() {
  engine::Debug::SetStackTraceForLog(false);
  _clearInstance();
  engine::Object::DontDestroyOnLoad(gameObject());
  bgCanvas_ = engine::Ref<engine::GameObject>(engine::GameObject::Find(kSplashCanvas));
  if (engine::GameObject* canvas = bgCanvas_.get()) {
    engine::Object::DontDestroyOnLoad(canvas);
    if (engine::GameObject* notice = Child(canvas, kNoticePath); notice && g_movieAndSplashStage >= 3)
      notice->SetActive(true);
  }
  instance() = engine::Ref<Z5GameMain>(this);
  scheduleMovie();
}

void Z5GameMain::scheduleMovie() {
  if (g_movieAndSplashStage != 0) return;
  if (engine::GameObject* notice = Child(bgCanvas_.get(), kNoticePath)) notice->SetActive(false);
  engine::Ref<Z5GameMain> self(this);
  StartCoroutine(DelayCall(0.5f, [self] {
    if (self) self->HideSplash(lua::Function());
  }));
  g_movieAndSplashStage = 1;
  g_movieAndSplashStage = 2;
}

void Z5GameMain::DestroyPersistObjByName(const std::string& name) {
  if (engine::GameObject* go = engine::GameObject::Find(name)) engine::Object::DestroyImmediate(go);
}

bool Z5GameMain::_clearInstance() {
  Z5GameMain* old = instance().get();
  if (!old) return false;
  if (engine::GameObject* canvas = old->bgCanvas_.get()) {
    engine::Object::DestroyImmediate(canvas);
    hooks::NoteCleanup("canvas");
  }
  if (engine::GameObject* go = old->gameObject()) {
    engine::Object::DestroyImmediate(go);
    hooks::NoteCleanup("host");
  }
  DestroyPersistObjByName(lua::Runtime::PersistentObjectName());
  hooks::NoteCleanup("persistent object");
  DestroyPersistObjByName("EventSystem");
  hooks::NoteCleanup("event system");
  instance().reset();
  hooks::NoteCleanup("forget host");
  CollectEngineGarbage();
  hooks::NoteCleanup("gc");
  UnloadUnusedAssets();
  hooks::NoteCleanup("unload unused assets");
  DestroyObjectPools();
  hooks::NoteCleanup("object pools");
  hooks::LoaderReset();
  hooks::NoteCleanup("loader reset");
  return true;
}

// ---- permission gate and start ----

void Z5GameMain::Start() {
  if (hooks::CheckStoragePermission()) {
    onGetPermission();
    return;
  }
  engine::Debug::Log("Z5GameMain: storage permission not granted, asking the Java side");
  waitingForPermission_ = true;
  engine::Ref<Z5GameMain> self(this);
  Z5AndroidReceiver::AddAndroidCallback(kPermissionCallback, [self] {
    if (self) self->onGetPermission();
  });
  Z5AndroidSender::GetInstance().CallJavaFunction(
      "CheckPermissionByString",
      std::vector<java::Value>{java::Value(kWritePermission), java::Value(kReadPermission)});
}

void Z5GameMain::onGetPermission() {
  waitingForPermission_ = false;
  Z5AndroidReceiver::RemoveAndroidCallback(kPermissionCallback);
  doStart();
}

void Z5GameMain::doStart() {
  engine::GL::Clear(false, true, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  engine::Screen::orientation = engine::ScreenOrientation::AutoRotation;
  engine::Screen::autorotateToLandscapeLeft = true;
  engine::Screen::autorotateToLandscapeRight = true;
  engine::Screen::autorotateToPortrait = false;
  engine::Screen::autorotateToPortraitUpsideDown = false;
  engine::Screen::sleepTimeout = engine::Screen::NeverSleep;
  hooks::AddSpriteManager(gameObject());
  hooks::AddStreamingManager(gameObject());
  _initLua();
}

void Z5GameMain::_initLua() {
  engine::Debug::Log("Z5GameMain: starting the script runtime");
  runtime_ = std::make_unique<lua::Runtime>();
  if (!engine::GameObject::Find(lua::Runtime::PersistentObjectName())) {
    engine::GameObject* keep = engine::GameObject::Create(lua::Runtime::PersistentObjectName());
    engine::Object::DontDestroyOnLoad(keep);
    persistObject_ = engine::Ref<engine::GameObject>(keep);
  }
  engine::Ref<Z5GameMain> self(this);
  runtime_->Start([self] {
    if (self) self->_startLuaMain();
  });
}

void Z5GameMain::_startLuaMain() {
  if (!runtime_ || runtime_->IsClosed()) return;
  try {
    runtime_->DoFile(kMainScript);
  } catch (const lua::Error&) {
    return;  // logged by the runtime with its traceback
  }
  engine::Debug::Log(std::string("Z5GameMain: running ") + kMainScript);
  lua::Value mainFn = runtime_->Global("main");
  if (!mainFn.IsFunction()) {
    engine::Debug::LogException("Z5GameMain: \"" + std::string(kMainScript) + "\" defines no global function main");
    return;
  }
  std::optional<std::vector<lua::Value>> results = mainFn.AsFunction().CallValues();
  if (!results) return;  // the error is logged by the call
  if (results->empty() || !results->front().IsTable()) {
    engine::Debug::LogException("Z5GameMain: main returned no table (got " +
                                std::string(results->empty() ? "nothing" : results->front().TypeName()) + ")");
    return;
  }
  lua_main = results->front().AsTable();
  scriptsStarted_ = true;
  try {
    lua_onDestroy = lua_main.Get<lua::Function>("OnDestroy");
    lua_update = lua_main.Get<lua::Function>("Update");
    lua_lateUpdate = lua_main.Get<lua::Function>("LateUpdate");
    lua_fixedUpdate = lua_main.Get<lua::Function>("FixedUpdate");
  } catch (const lua::Error& e) {
    engine::Debug::LogException(std::string("Z5GameMain: main table: ") + e.what());
  }
}

// ---- relay ----

void Z5GameMain::FixedUpdate() {
  if (lua_fixedUpdate) lua_fixedUpdate.Call();
}

void Z5GameMain::Update() {
  if (lua_update) lua_update.Call();
  const float dt = engine::Time::deltaTime();
  hooks::GameCameraUpdate(dt);
  hooks::PhotoCameraUpdate(dt);
}

void Z5GameMain::LateUpdate() {
  if (lua_lateUpdate) lua_lateUpdate.Call();
}

void Z5GameMain::OnApplicationPause(bool paused) {
  const lua::Function& fn = paused ? onPause : onResume;
  if (fn) fn.Call();
}

void Z5GameMain::OnDestroy() {
  // A host that goes while it waits for the permission answer takes its one-shot
  // registration with it, so the next host can register its own.
  if (waitingForPermission_ && Z5AndroidReceiver::HasAndroidCallback(kPermissionCallback))
    Z5AndroidReceiver::RemoveAndroidCallback(kPermissionCallback);
  waitingForPermission_ = false;
  if (lua_onDestroy) lua_onDestroy.Call();
  if (runtime_) runtime_->Close();
}

// ---- script services ----

void Z5GameMain::HideSplash(const lua::Function& done) {
  Z5AndroidSender::GetInstance().CallJavaFunction("HideSplash", std::nullopt);
  if (done) done.Call();
}

engine::Routine Z5GameMain::DelayCall(float seconds, std::function<void()> callback) {
  co_await engine::WaitForSeconds{seconds};
  if (callback) callback();
}

void Z5GameMain::Delay(float seconds, lua::Function func) {
  StartCoroutine(DelayCall(seconds, [func] {
    if (func) func.Call();
  }));
}

void Z5GameMain::DelayX(float seconds, std::function<void()> callback) {
  StartCoroutine(DelayCall(seconds, std::move(callback)));
}

void Z5GameMain::playMovie(engine::GameObject*, const std::string&, bool, bool, std::function<void()> onEnd, int) {
  StartCoroutine(DelayCall(1.0f, std::move(onEnd)));
}

void Z5GameMain::PlayMovie(engine::GameObject*, const std::string&, bool, bool, lua::Function, int) {}
void Z5GameMain::PlayMovieRenderTexture(engine::GameObject*, const std::string&, bool, lua::Function, int) {}

void Z5GameMain::RegisterPauseAndResumeFunc(Z5GameMain* host, lua::Function pause, lua::Function resume) {
  if (!host) return;
  host->onPause = std::move(pause);
  host->onResume = std::move(resume);
}

void Z5GameMain::GC_Collect() {
  if (Z5GameMain* host = GetInstance(); host && host->runtime_ && !host->runtime_->IsClosed() &&
                                        host->runtime_->IsReady())
    host->runtime_->CollectGarbage();
  CollectEngineGarbage();
}

}  // namespace host
