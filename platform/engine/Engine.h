#pragma once
// The frame loop and the engine's global state: Time, Application, Screen, GL.
//
// Engine::Step(dt) runs one frame:
//   1. microphone recordings catch up with the clock; queued main-thread work (posted
//      callbacks, then object messages); the frame's input (Input.h)
//   2. Start of behaviours that have not started
//   3. FixedUpdate, zero or more fixed steps on scaled time
//   4. Update
//   5. delayed calls (Invoke), then routines waiting on time, the next frame or a predicate
//   6. LateUpdate
//   7. the canvas update (CanvasUpdateRegistry: layout and graphic rebuilds), cameras
//      draw (lowest depth first), then render hooks
//   8. OnGUI
//   9. routines waiting for the end of the frame
//  10. deferred destruction, a deferred scene load, then destroyed objects' memory is freed

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <glm/glm.hpp>

namespace engine {

namespace Engine {
void Step(float dt);
// Destroys every object (OnDisable/OnDestroy run), ends routines and delayed calls,
// clears the main-thread queue, time, screen and application state, hooks and the
// scene state. Registered component types and method tables stay.
void Reset();
bool InFrame();

// Called once per frame after LateUpdate, in the order added.
int AddRenderHook(std::function<void()> fn);
void RemoveRenderHook(int id);

// Sends OnApplicationPause(paused) to every active and enabled behaviour.
void SetPaused(bool paused);
bool IsPaused();
// Sends OnApplicationQuit to every active and enabled behaviour (the player, at shutdown).
void SendApplicationQuit();

// The process's stop request (the player's signal flag; null: none). While it is set,
// blocking transfers end early and scripts are interrupted.
void SetStopFlag(const std::atomic<bool>* flag);
bool StopRequested();
}  // namespace Engine

// Work that the engine hands to another thread and that the frame loop waits for on a
// frame boundary (the script runtime's binding, asynchronous loads). The work counts as
// pending from Begin until Complete, or until the ticket is destroyed. A worker posts its
// result to the main thread (MainThread::Post) before it completes its ticket, so a frame
// stepped after WaitIdle sees the result. Any thread.
class PendingWork {
 public:
  PendingWork() = default;  // holds nothing
  static PendingWork Begin();
  PendingWork(PendingWork&& other) noexcept : live_(std::exchange(other.live_, false)) {}
  PendingWork& operator=(PendingWork&& other) noexcept;
  PendingWork(const PendingWork&) = delete;
  PendingWork& operator=(const PendingWork&) = delete;
  ~PendingWork() { Complete(); }

  // Ends this piece of work; later calls do nothing.
  void Complete();
  bool pending() const { return live_; }

  // Pieces of work begun and not completed, in the whole process.
  static int Count();
  // Waits until nothing is pending or `timeout` has passed; true when nothing is pending.
  static bool WaitIdle(std::chrono::milliseconds timeout);

 private:
  bool live_ = false;
};

// Resets the engine when made and when gone: a test's first member.
struct EngineScope {
  EngineScope() { Engine::Reset(); }
  ~EngineScope() { Engine::Reset(); }
  EngineScope(const EngineScope&) = delete;
  EngineScope& operator=(const EngineScope&) = delete;
};

namespace Time {
float deltaTime();  // scaled; fixedDeltaTime inside FixedUpdate
float unscaledDeltaTime();
float time();  // scaled time at the start of the frame; the fixed time inside FixedUpdate
double timeAsDouble();
float unscaledTime();
float realtimeSinceStartup();
double realtimeAsDouble();
float fixedDeltaTime();
void set_fixedDeltaTime(float seconds);  // values <= 0 are refused
float fixedTime();
float timeScale();
void set_timeScale(float scale);  // negative values are refused
// Caps how much scaled time one frame's fixed steps catch up (default 1/3 s).
float maximumDeltaTime();
void set_maximumDeltaTime(float seconds);
int frameCount();
bool inFixedTimeStep();
// By default real time advances by each Step's dt; with a clock set (seconds since any
// origin), real time follows it. Null restores the default.
void SetRealClock(std::function<double()> clock);
}  // namespace Time

namespace Application {
void Quit();
bool IsQuitRequested();
int targetFrameRate();  // -1: the platform default
void set_targetFrameRate(int fps);
const std::string& platform();  // "Android" unless set
void set_platform(std::string name);
bool runInBackground();
void set_runInBackground(bool on);
bool isFocused();
void set_isFocused(bool on);
const std::string& productName();  // "z5host" unless set
void set_productName(std::string name);
}  // namespace Application

enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

// Screen data as plain settable values; Engine::Reset restores the defaults.
struct Screen {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;

  static int width;   // 1920
  static int height;  // 1080
  static float dpi;   // 160
  static int sleepTimeout;  // SystemSetting
  static bool autorotateToPortrait;
  static bool autorotateToPortraitUpsideDown;
  static bool autorotateToLandscapeLeft;
  static bool autorotateToLandscapeRight;
  static ScreenOrientation orientation;  // LandscapeLeft
  static void SetResolution(int w, int h) {
    width = w;
    height = h;
  }
  static void ResetDefaults();
};

namespace GL {
struct ClearRecord {
  bool clearDepth = false;
  bool clearColor = false;
  glm::vec4 color{0.0f};
  float depth = 1.0f;
  int frame = 0;  // Time::frameCount when cleared
};
void Clear(bool clearDepth, bool clearColor, const glm::vec4& color, float depth = 1.0f);
std::optional<ClearRecord> LastClear();
int ClearCount();
}  // namespace GL

}  // namespace engine
