#include "platform/engine/Engine.h"

#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/GUI.h"

#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TextInput.h"
#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/FrameBuffer.h"

namespace engine {

namespace {

struct Clock {
  double time = 0.0;
  double unscaledTime = 0.0;
  double realtime = 0.0;
  double fixedTime = 0.0;
  double fixedAccumulator = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  bool inFixed = false;
  std::function<double()> realClock;
  double realClockOrigin = 0.0;
};

struct AppState {
  bool quitRequested = false;
  int targetFrameRate = -1;
  std::string platform = "Android";
  bool runInBackground = false;
  bool isFocused = true;
  std::string productName = "z5host";
};

struct EngineState {
  bool inFrame = false;
  bool paused = false;
  int nextHookId = 1;
  std::map<int, std::function<void()>> renderHooks;  // ordered by id: the order added
  std::optional<GL::ClearRecord> lastClear;
  int clearCount = 0;
};

Clock& clock() {
  static Clock c;
  return c;
}
AppState& app() {
  static AppState a;
  return a;
}
EngineState& eng() {
  static EngineState e;
  return e;
}

// Calls fn(b); an exception from it is logged, never passed on.
template <class Fn>
void CallLogged(const char* what, MonoBehaviour* b, Fn& fn) {
  try {
    fn(b);
  } catch (const std::exception& e) {
    Debug::LogException(std::string(e.what()), std::string("in ") + what);
  }
}

template <class Fn>
void ForEachLiveBehaviour(bool requireStarted, const char* what, Fn fn, unsigned callback = ~0u) {
  std::vector<detail::BehaviourEntry> entries;
  detail::BehaviourEntries(entries);
  for (const auto& entry : entries) {
    MonoBehaviour* b = entry.get();
    if (!b || (callback != ~0u && !b->HasFrameCallback(callback)) || !b->isActiveAndEnabled()) continue;
    if (requireStarted && !b->started()) continue;
    CallLogged(what, b, fn);
  }
}

void RunStarts() {
  std::vector<Ref<MonoBehaviour>> candidates = detail::TakeUnstarted();
  if (candidates.empty()) return;
  std::vector<Ref<MonoBehaviour>> waiting;
  auto start = [](MonoBehaviour* b) { b->Start(); };
  for (auto& ref : candidates) {
    MonoBehaviour* b = ref.get();
    if (!b || b->started()) continue;
    if (!b->isActiveAndEnabled()) {
      waiting.push_back(std::move(ref));
      continue;
    }
    ComponentAccess::started(b) = true;
    CallLogged("Start", b, start);
  }
  detail::KeepUnstarted(std::move(waiting));
}

void DeliverMainThreadWork() {
  MainThread::Pending pending = MainThread::TakePending();
  for (auto& fn : pending.callbacks)
    if (fn) detail::CallSafely("a posted callback", fn);
  for (auto& m : pending.messages) MainThread::Deliver(m);
}

std::atomic<const std::atomic<bool>*> g_stopFlag{nullptr};

struct PendingCount {
  std::mutex mutex;
  std::condition_variable idle;
  int count = 0;
};
PendingCount& pendingCount() {
  static PendingCount p;
  return p;
}

void RunFixedSteps() {
  Clock& c = clock();
  c.fixedAccumulator += static_cast<double>(c.deltaTime);
  const double step = c.fixedDeltaTime;
  // At most maximumDeltaTime of scaled time is caught up per frame.
  int maxSteps = static_cast<int>(std::ceil(static_cast<double>(c.maximumDeltaTime) / step - 1e-9));
  if (maxSteps < 1) maxSteps = 1;
  int steps = 0;
  while (c.fixedAccumulator + 1e-7 >= step) {
    if (steps == maxSteps) {
      c.fixedAccumulator = 0.0;
      break;
    }
    c.fixedAccumulator -= step;
    c.fixedTime += step;
    ++steps;
    c.inFixed = true;
    ForEachLiveBehaviour(true, "FixedUpdate", [](MonoBehaviour* b) { b->FixedUpdate(); }, kFixedUpdateCallback);
    detail::CallSafely("the trigger volumes", [] { detail::StepTriggers(); });
    c.inFixed = false;
  }
  if (c.fixedAccumulator < 0.0) c.fixedAccumulator = 0.0;
}

void AdvanceClock(float dt) {
  Clock& c = clock();
  if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  c.unscaledDeltaTime = dt;
  c.deltaTime = dt * c.timeScale;
  c.time += c.deltaTime;
  c.unscaledTime += dt;
  if (c.realClock)
    c.realtime = c.realClock() - c.realClockOrigin;
  else
    c.realtime += dt;
  ++c.frameCount;
}

}  // namespace

// ---- Engine ----

namespace Engine {

void Step(float dt) {
  EngineState& e = eng();
  if (e.inFrame) {
    Debug::LogError("Engine::Step called inside a frame; ignored");
    return;
  }
  e.inFrame = true;
  AdvanceClock(dt);
  Microphone::Update();
  DeliverMainThreadWork();
  detail::UpdateInput();
  RunStarts();
  RunFixedSteps();
  ForEachLiveBehaviour(true, "Update", [](MonoBehaviour* b) { b->Update(); }, kUpdateCallback);
  detail::RunInvokes();
  detail::ResumeRoutines(false);
  ForEachLiveBehaviour(true, "LateUpdate", [](MonoBehaviour* b) { b->LateUpdate(); }, kLateUpdateCallback);
  detail::CallSafely("the canvas update", [] { CanvasUpdateRegistry::PerformUpdate(); });
  detail::CallSafely("rendering the cameras", [] { detail::RenderCameras(); });
  {
    std::vector<std::function<void()>> hooks;
    for (auto& [id, fn] : e.renderHooks) hooks.push_back(fn);
    for (auto& fn : hooks) detail::CallSafely("a render hook", fn);
  }
  ForEachLiveBehaviour(true, "OnGUI", [](MonoBehaviour* b) { b->OnGUI(); }, kOnGUICallback);
  detail::ResumeRoutines(true);
  detail::ProcessPendingDestroys();
  detail::ProcessPendingSceneLoad();
  detail::ProcessPendingDestroys();
  detail::PruneRoutines();
  detail::FreeDestroyed();
  e.inFrame = false;
}

void Reset() {
  EngineState& e = eng();
  e.inFrame = false;
  detail::ResetWorld();
  detail::ResetRoutines();
  detail::ResetScenes();
  detail::FreeDestroyed();
  detail::ResetUI();
  detail::ResetInput();
  detail::ResetTextInput();
  Microphone::Reset();
  Assets::Reset();
  GUI::Reset();
  detail::ResetPhysics();
  detail::ResetRender();
  detail::ResetFrameBuffers();
  Random::InitState(Random::kDefaultSeed);
  MainThread::Clear();
  clock() = Clock{};
  app() = AppState{};
  e = EngineState{};
  Screen::ResetDefaults();
}

bool InFrame() { return eng().inFrame; }

int AddRenderHook(std::function<void()> fn) {
  int id = eng().nextHookId++;
  eng().renderHooks.emplace(id, std::move(fn));
  return id;
}

void RemoveRenderHook(int id) { eng().renderHooks.erase(id); }

void SetPaused(bool paused) {
  eng().paused = paused;
  ForEachLiveBehaviour(false, "OnApplicationPause", [paused](MonoBehaviour* b) { b->OnApplicationPause(paused); });
}

bool IsPaused() { return eng().paused; }

void SendApplicationQuit() {
  ForEachLiveBehaviour(false, "OnApplicationQuit", [](MonoBehaviour* b) { b->OnApplicationQuit(); });
}

void SetStopFlag(const std::atomic<bool>* flag) { g_stopFlag.store(flag, std::memory_order_release); }

bool StopRequested() {
  const std::atomic<bool>* flag = g_stopFlag.load(std::memory_order_acquire);
  return flag && flag->load(std::memory_order_relaxed);
}

}  // namespace Engine

// ---- PendingWork ----

PendingWork PendingWork::Begin() {
  PendingCount& p = pendingCount();
  std::lock_guard lock(p.mutex);
  ++p.count;
  PendingWork work;
  work.live_ = true;
  return work;
}

PendingWork& PendingWork::operator=(PendingWork&& other) noexcept {
  if (this != &other) {
    Complete();
    live_ = std::exchange(other.live_, false);
  }
  return *this;
}

void PendingWork::Complete() {
  if (!std::exchange(live_, false)) return;
  PendingCount& p = pendingCount();
  std::lock_guard lock(p.mutex);
  if (--p.count == 0) p.idle.notify_all();
}

int PendingWork::Count() {
  PendingCount& p = pendingCount();
  std::lock_guard lock(p.mutex);
  return p.count;
}

bool PendingWork::WaitIdle(std::chrono::milliseconds timeout) {
  PendingCount& p = pendingCount();
  std::unique_lock lock(p.mutex);
  return p.idle.wait_for(lock, timeout, [&p] { return p.count == 0; });
}

// ---- Time ----

namespace Time {
float deltaTime() { return clock().inFixed ? clock().fixedDeltaTime : clock().deltaTime; }
float unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float time() { return static_cast<float>(timeAsDouble()); }
double timeAsDouble() { return clock().inFixed ? clock().fixedTime : clock().time; }
float unscaledTime() { return static_cast<float>(clock().unscaledTime); }
float realtimeSinceStartup() { return static_cast<float>(realtimeAsDouble()); }
double realtimeAsDouble() {
  Clock& c = clock();
  return c.realClock ? c.realClock() - c.realClockOrigin : c.realtime;
}
float fixedDeltaTime() { return clock().fixedDeltaTime; }
void set_fixedDeltaTime(float seconds) {
  if (seconds > 0.0f && std::isfinite(seconds)) clock().fixedDeltaTime = seconds;
}
float fixedTime() { return static_cast<float>(clock().fixedTime); }
float timeScale() { return clock().timeScale; }
void set_timeScale(float scale) {
  if (scale >= 0.0f && std::isfinite(scale)) clock().timeScale = scale;
}
float maximumDeltaTime() { return clock().maximumDeltaTime; }
void set_maximumDeltaTime(float seconds) {
  if (seconds > 0.0f) clock().maximumDeltaTime = seconds;
}
int frameCount() { return clock().frameCount; }
bool inFixedTimeStep() { return clock().inFixed; }
void SetRealClock(std::function<double()> realClock) {
  Clock& c = clock();
  if (realClock) {
    // Real time carries on from where it is.
    double now = realClock();
    c.realClockOrigin = now - c.realtime;
  } else if (c.realClock) {
    c.realtime = c.realClock() - c.realClockOrigin;
  }
  c.realClock = std::move(realClock);
}
}  // namespace Time

// ---- Application ----

namespace Application {
void Quit() { app().quitRequested = true; }
bool IsQuitRequested() { return app().quitRequested; }
int targetFrameRate() { return app().targetFrameRate; }
void set_targetFrameRate(int fps) { app().targetFrameRate = fps; }
const std::string& platform() { return app().platform; }
void set_platform(std::string name) { app().platform = std::move(name); }
bool runInBackground() { return app().runInBackground; }
void set_runInBackground(bool on) { app().runInBackground = on; }
bool isFocused() { return app().isFocused; }
void set_isFocused(bool on) { app().isFocused = on; }
const std::string& productName() { return app().productName; }
void set_productName(std::string name) { app().productName = std::move(name); }
}  // namespace Application

// ---- Screen ----

int Screen::width = 1920;
int Screen::height = 1080;
float Screen::dpi = 160.0f;
int Screen::sleepTimeout = Screen::SystemSetting;
bool Screen::autorotateToPortrait = true;
bool Screen::autorotateToPortraitUpsideDown = true;
bool Screen::autorotateToLandscapeLeft = true;
bool Screen::autorotateToLandscapeRight = true;
ScreenOrientation Screen::orientation = ScreenOrientation::LandscapeLeft;

void Screen::ResetDefaults() {
  width = 1920;
  height = 1080;
  dpi = 160.0f;
  sleepTimeout = SystemSetting;
  autorotateToPortrait = true;
  autorotateToPortraitUpsideDown = true;
  autorotateToLandscapeLeft = true;
  autorotateToLandscapeRight = true;
  orientation = ScreenOrientation::LandscapeLeft;
}

// ---- GL ----

namespace GL {
void Clear(bool clearDepth, bool clearColor, const glm::vec4& color, float depth) {
  eng().lastClear = ClearRecord{clearDepth, clearColor, color, depth, Time::frameCount()};
  ++eng().clearCount;
}
std::optional<ClearRecord> LastClear() { return eng().lastClear; }
int ClearCount() { return eng().clearCount; }
}  // namespace GL

}  // namespace engine
