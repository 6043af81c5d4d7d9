#include "host/Z5GameMain.h"

#include <optional>
#include <unordered_map>

#include "host/Hooks.h"
#include "host/Z5AndroidReceiver.h"
#include "host/Z5AndroidSender.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GUI.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/engine/Video.h"
#include "platform/pool/ObjectPool.h"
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
void DestroyObjectPools() {
  for (pool::ObjectPool* p : pool::FindActivePools()) engine::Object::DestroyImmediate(p);
}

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
  ResetMovieSessions();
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
  mainScriptFailed_ = true;  // until main's table is in hand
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
  mainScriptFailed_ = false;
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
  hooks::CameraUpdates();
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

// ---- movies ----

// One PlayMovie or PlayMovieRenderTexture call. Its teardown and end call happen once,
// whichever comes first: the clip's end or a skip. A later call on the same video
// player supersedes it: its handlers are removed and its render texture given back
// (once), without its end call.
struct Z5GameMain::MovieSession {
  engine::Ref<engine::VideoPlayer> player;
  engine::Ref<engine::RawImage> image;
  engine::Ref<engine::RenderTexture> texture;
  std::function<void()> onEnd;
  int prepareId = 0;
  int endId = 0;
  bool done = false;

  void ReleaseTexture() {
    if (engine::RenderTexture* rt = texture.get(); rt && rt->isTemporary())
      engine::RenderTexture::ReleaseTemporary(rt);
    texture.reset();
  }
  // Stops the player, clears the textures, gives the render texture back, then calls
  // the end function.
  void Finish() {
    if (done) return;
    done = true;
    if (engine::VideoPlayer* p = player.get()) {
      p->Stop();
      if (p->targetTexture == texture) p->targetTexture.reset();
    }
    if (engine::RawImage* img = image.get(); img && img->texture == texture) img->texture.reset();
    ReleaseTexture();
    if (onEnd) onEnd();
  }
  void Supersede() {
    if (engine::VideoPlayer* p = player.get()) {
      p->prepareCompleted.Remove(prepareId);
      p->loopPointReached.Remove(endId);
    }
    if (!done) ReleaseTexture();
    done = true;
  }
};

namespace {
std::unordered_map<int, std::shared_ptr<void>>& movieSessions() {
  static std::unordered_map<int, std::shared_ptr<void>> sessions;
  return sessions;
}

template <class T>
T* GetOrAdd(engine::GameObject* go) {
  if (T* c = go->GetComponent<T>()) return c;
  return go->AddComponent<T>();
}

engine::VideoAspectRatio AspectFrom(int mode) {
  if (mode < 0 || mode > 5) {
    engine::Debug::LogWarning("PlayMovie: aspect mode " + std::to_string(mode) + " is not 0 to 5; fitting inside");
    return engine::VideoAspectRatio::FitInside;
  }
  return static_cast<engine::VideoAspectRatio>(mode);
}

void SetUpPlayer(engine::VideoPlayer* player, engine::AudioSource* audio, engine::RenderTexture* rt,
                 const std::string& moviePath, bool loop, int aspectMode, bool playOnAwake) {
  player->targetTexture = engine::Ref<engine::RenderTexture>(rt);
  player->renderMode = engine::VideoRenderMode::RenderTexture;
  player->playOnAwake = playOnAwake;
  player->targetCameraAlpha = 1.0f;
  player->isLooping = loop;
  player->source = engine::VideoSource::Url;
  player->url = engine::Paths::StreamingAssets() + "/" + moviePath;
  player->aspectRatio = AspectFrom(aspectMode);
  player->set_controlledAudioTrackCount(1);
  player->audioOutputMode = engine::VideoAudioOutputMode::AudioSource;
  player->EnableAudioTrack(0, true);
  player->SetTargetAudioSource(0, audio);
  audio->playOnAwake = playOnAwake;
}
}  // namespace

std::shared_ptr<Z5GameMain::MovieSession> Z5GameMain::BeginMovie(engine::VideoPlayer* player) {
  auto& sessions = movieSessions();
  const int key = player->GetInstanceID();
  if (auto it = sessions.find(key); it != sessions.end()) {
    std::static_pointer_cast<MovieSession>(it->second)->Supersede();
  }
  auto session = std::make_shared<MovieSession>();
  session->player = engine::Ref<engine::VideoPlayer>(player);
  sessions[key] = session;
  return session;
}

void Z5GameMain::PlayMovie(engine::GameObject* canvas, const std::string& moviePath, bool loop, bool canSkip,
                           lua::Function onEnd, int aspectMode) {
  if (!canvas) {
    engine::Debug::LogError("PlayMovie: no canvas");
    return;
  }
  std::function<void()> endCallback = [onEnd] {
    if (onEnd) onEnd.Call();
  };
  engine::RenderTexture* rt = engine::RenderTexture::GetTemporary(1920, 1080, 0);
  auto* player = GetOrAdd<engine::VideoPlayer>(canvas);
  auto* audio = GetOrAdd<engine::AudioSource>(canvas);
  GetOrAdd<engine::AudioListener>(canvas);
  std::shared_ptr<MovieSession> session = BeginMovie(player);
  session->texture = engine::Ref<engine::RenderTexture>(rt);
  session->onEnd = std::move(endCallback);

  if (canSkip && !engine::EventSystem::current()) {
    engine::GameObject* es = engine::GameObject::Create("tempEventSys");
    es->AddComponent<engine::EventSystem>();
    es->AddComponent<engine::StandaloneInputModule>();
  }

  engine::GameObject* movieObject = Child(canvas, "Panel/start_movie");
  if (movieObject) {
    auto* button = GetOrAdd<engine::Button>(movieObject);
    button->onClick.RemoveAllListeners();
    if (canSkip) {
      engine::Ref<engine::GameObject> canvasRef(canvas);
      std::weak_ptr<MovieSession> weak = session;
      button->onClick.AddListener([canvasRef, weak] { SkipPressed(canvasRef.get(), weak.lock()); });
    }
    movieObject->SetActive(true);
    auto* image = GetOrAdd<engine::RawImage>(movieObject);
    image->texture = engine::Ref<engine::Texture>(rt);
    session->image = engine::Ref<engine::RawImage>(image);
  } else {
    engine::Debug::LogError("PlayMovie: the canvas " + canvas->name() + " has no Panel/start_movie");
  }

  SetUpPlayer(player, audio, rt, moviePath, loop, aspectMode, false);
  engine::Ref<engine::AudioSource> audioRef(audio);
  std::weak_ptr<MovieSession> weak = session;
  session->prepareId = player->prepareCompleted.Add([audioRef](engine::VideoPlayer* p) {
    p->Play();
    if (engine::AudioSource* a = audioRef.get()) a->Play();
  });
  session->endId = player->loopPointReached.Add([weak](engine::VideoPlayer*) {
    if (auto s = weak.lock()) s->Finish();
  });
  player->Prepare();
}

void Z5GameMain::SkipPressed(engine::GameObject* canvas, const std::shared_ptr<MovieSession>& session) {
  const int clickPass = engine::Settings::GetInt("clickPass", 0);
  if (clickPass == 0) {
    engine::Settings::SetInt("clickPass", 1);
    if (engine::GameObject* hint = Child(canvas, "Panel/LabPass")) hint->SetActive(true);
  } else if (clickPass == 1) {
    engine::Settings::SetInt("clickPass", 1);
    if (engine::GameObject* hint = Child(canvas, "Panel/LabPass")) hint->SetActive(false);
    if (engine::GameObject* movie = Child(canvas, "Panel/start_movie")) movie->SetActive(false);
    if (session) session->Finish();
  }
}

void Z5GameMain::PlayMovieRenderTexture(engine::GameObject* target, const std::string& moviePath, bool loop,
                                        lua::Function onEnd, int aspectMode) {
  if (!target) {
    engine::Debug::LogError("PlayMovieRenderTexture: no object");
    return;
  }
  auto* player = GetOrAdd<engine::VideoPlayer>(target);
  std::shared_ptr<MovieSession> session = BeginMovie(player);
  if (engine::RenderTexture* held = player->targetTexture.get(); held && held->isTemporary())
    engine::RenderTexture::ReleaseTemporary(held);
  player->targetTexture.reset();
  engine::RenderTexture* rt = loop ? engine::RenderTexture::GetTemporary(engine::Screen::width, engine::Screen::height, 0)
                                   : engine::RenderTexture::GetTemporary(1920, 1080, 0);
  session->texture = engine::Ref<engine::RenderTexture>(rt);
  auto* audio = GetOrAdd<engine::AudioSource>(target);
  engine::RawImage* image = target->GetComponentInChildren<engine::RawImage>(true);
  if (!image) image = target->AddComponent<engine::RawImage>();
  image->texture = engine::Ref<engine::Texture>(rt);
  session->image = engine::Ref<engine::RawImage>(image);

  SetUpPlayer(player, audio, rt, moviePath, loop, aspectMode, true);
  if (loop) audio->loop = true;
  engine::Ref<engine::AudioSource> audioRef(audio);
  session->prepareId = player->prepareCompleted.Add([audioRef](engine::VideoPlayer* p) {
    p->Play();
    if (engine::AudioSource* a = audioRef.get()) a->Play();
  });
  std::weak_ptr<MovieSession> weak = session;
  session->endId = player->loopPointReached.Add([weak, loop, onEnd](engine::VideoPlayer* p) {
    auto s = weak.lock();
    if (loop || !s || s->done) return;
    s->done = true;  // the texture stays with the image
    p->Stop();
    if (onEnd) onEnd.Call();
  });
}

void Z5GameMain::ResetMovieSessions() { movieSessions().clear(); }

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
