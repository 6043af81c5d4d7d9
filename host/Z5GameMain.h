#pragma once
// The host component: passes the splash and storage-permission stages, starts the
// script runtime, runs "lua/main" and relays every fixed step, frame, late frame,
// pause, resume and its own destruction to the table that `main` returns. It also
// serves the scripts with delays, start-up movies and the splash stage, and cleans up
// an earlier host when the scripts load the first scene again.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/Runtime.h"

namespace engine {
class VideoPlayer;
}

namespace host {

class Z5GameMain : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5GameMain, engine::MonoBehaviour)
 public:
  static constexpr const char* kMainScript = "lua/main";
  static constexpr const char* kSplashCanvas = "bg_cavas";
  static constexpr const char* kNoticePath = "Panel/bg_notice";
  static constexpr const char* kPermissionCallback = "onRequestPermissionsResult";
  static constexpr const char* kWritePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
  static constexpr const char* kReadPermission = "android.permission.READ_EXTERNAL_STORAGE";

  Z5GameMain();
  ~Z5GameMain() override;

  // The current host, or null.
  static Z5GameMain* GetInstance();
  static int MovieAndSplashStage();
  static void SetMovieAndSplashStage(int stage);

  // Calls the Java method "HideSplash", then `done` when present.
  void HideSplash(const lua::Function& done);
  // After `seconds` of scaled time, calls the function when present.
  void Delay(float seconds, lua::Function func);
  void DelayX(float seconds, std::function<void()> callback);
  // Full-screen movie on a canvas with "Panel/start_movie" and "Panel/LabPass".
  void PlayMovie(engine::GameObject* canvas, const std::string& moviePath, bool loop, bool canSkip,
                 lua::Function onEnd, int aspectMode);
  // Movie into a raw image on any object; playback starts with the player's own start.
  void PlayMovieRenderTexture(engine::GameObject* target, const std::string& moviePath, bool loop,
                              lua::Function onEnd, int aspectMode);
  // Waits 1 s, then calls `onEnd`; the other arguments are not used.
  void playMovie(engine::GameObject* canvas, const std::string& moviePath, bool loop, bool canSkip,
                 std::function<void()> onEnd, int aspectMode);

  static void RegisterPauseAndResumeFunc(Z5GameMain* host, lua::Function onPause, lua::Function onResume);
  static void GC_Collect();
  static bool GetIsObb() { return true; }
  static void PauseEditor() {}
  static void ResumeEditor() {}

  // Engine callbacks.
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // State, for tests and the helpers above.
  lua::Runtime* runtime() const { return runtime_.get(); }
  bool scriptsStarted() const { return scriptsStarted_; }
  // The main script could not run: missing, not compiling, raising while it loads, or
  // leaving no table from `main`. Nothing can run any more.
  bool mainScriptFailed() const { return mainScriptFailed_; }
  bool waitingForPermission() const { return waitingForPermission_; }
  engine::GameObject* bgCanvas() const { return bgCanvas_.get(); }
  const lua::Table& luaMain() const { return lua_main; }
  bool hasUpdate() const { return static_cast<bool>(lua_update); }
  bool hasLateUpdate() const { return static_cast<bool>(lua_lateUpdate); }
  bool hasFixedUpdate() const { return static_cast<bool>(lua_fixedUpdate); }
  bool hasOnDestroy() const { return static_cast<bool>(lua_onDestroy); }

  // Back to a fresh process: no host, stage 0 (tests).
  static void ResetStatics();

 private:
  struct MovieSession;
  static std::shared_ptr<MovieSession> BeginMovie(engine::VideoPlayer* player);
  static void SkipPressed(engine::GameObject* canvas, const std::shared_ptr<MovieSession>& session);
  static void ResetMovieSessions();

  static bool _clearInstance();
  static void DestroyPersistObjByName(const std::string& name);
  void scheduleMovie();
  void onGetPermission();
  void doStart();
  void _initLua();
  void _startLuaMain();
  engine::Routine DelayCall(float seconds, std::function<void()> callback);

  std::unique_ptr<lua::Runtime> runtime_;
  lua::Table lua_main;
  lua::Function lua_onDestroy, lua_update, lua_lateUpdate, lua_fixedUpdate;
  lua::Function onPause, onResume;
  engine::Ref<engine::GameObject> bgCanvas_;
  engine::Ref<engine::GameObject> persistObject_;
  bool scriptsStarted_ = false;
  bool mainScriptFailed_ = false;
  bool waitingForPermission_ = false;
};

}  // namespace host
