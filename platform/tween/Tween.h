#pragma once
// The tweening library: a tween moves a value from its start to an end value over a
// time; a sequence plays tweens, intervals and callbacks on one timeline; tween
// parameters are a set of settings and callbacks that SetAs applies to a tween.
//
// Timeline: a tween waits its delay once, then plays its loops (each one loop's
// duration long; -1 or any negative loop count plays for ever), eased by its ease.
// Loop types: Restart starts each loop again from the start value, Yoyo plays every
// second loop backwards, Incremental moves the start and end on by their difference
// each loop. Tweens are advanced once per frame by the runner (TweenRunner, on the
// object "[DOTween]" that the first tween makes); a tween made during a frame first
// advances in the next one, by that frame's time (scaled, or unscaled with
// SetUpdate(true)).
//
// Callbacks, in the order they are called within one advance:
//   onStart         once, the first time the tween plays after its delay
//   onPlay          when it plays after its delay, and each time it plays again after a pause
//   onUpdate        every advance that moves it
//   onStepComplete  once per loop completed
//   onComplete      when its last loop completes
//   onKill          when it is killed (a completed tween with auto-kill, the default, is)
//   onRewind        by Rewind, and when playing backwards reaches the start
//   onWaypointChange (int)  path tweens: each waypoint reached, 0 being the start
// A callback may control, kill or make tweens; each is copied before it is called.
//
// Everything here runs on the main thread.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tween/Ease.h"

namespace tween {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };
enum class PathType { Linear = 0, CatmullRom = 1 };

using TweenCallback = std::function<void()>;
using TweenCallbackInt = std::function<void(int)>;

struct Callbacks {
  TweenCallback onStart, onPlay, onRewind, onUpdate, onStepComplete, onComplete, onKill;
  TweenCallbackInt onWaypointChange;
};

struct Settings {
  std::string id;  // "" for none
  bool autoKill = true;
  int loops = 1;  // below 1 counts as 1, except negative: for ever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Unset;  // Unset: the tween's default (OutQuad; Linear for a sequence)
  float overshoot = kDefaultOvershoot;
  float period = 0.0f;
  float delay = 0.0f;
  bool relative = false;           // the end value is an offset from the start value
  bool speedBased = false;         // the duration is a speed, in units per second
  bool independentUpdate = false;  // advanced by unscaled time
};

// A set of settings and callbacks that SetAs applies to tweens. Setters return the set.
class TweenParams {
 public:
  TweenParams() = default;
  virtual ~TweenParams() = default;

  TweenParams& Clear();
  TweenParams& SetAutoKill(bool on = true);
  TweenParams& SetId(std::string id);
  TweenParams& SetLoops(int loops, std::optional<LoopType> type = std::nullopt);
  TweenParams& SetEase(Ease ease, std::optional<float> overshoot = std::nullopt,
                       std::optional<float> period = std::nullopt);
  TweenParams& SetDelay(float seconds);
  TweenParams& SetRelative(bool on = true);
  TweenParams& SetSpeedBased(bool on = true);
  TweenParams& SetUpdate(bool independent);

  TweenParams& OnStart(TweenCallback cb);
  TweenParams& OnPlay(TweenCallback cb);
  TweenParams& OnRewind(TweenCallback cb);
  TweenParams& OnUpdate(TweenCallback cb);
  TweenParams& OnStepComplete(TweenCallback cb);
  TweenParams& OnComplete(TweenCallback cb);
  TweenParams& OnKill(TweenCallback cb);
  TweenParams& OnWaypointChange(TweenCallbackInt cb);

  const Settings& settings() const { return settings_; }
  const Callbacks& callbacks() const { return callbacks_; }

 private:
  Settings settings_;
  Callbacks callbacks_;
};

class Sequence;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  virtual bool IsSequence() const { return false; }

  // Settings: each returns the tween. A tween that has started keeps its delay.
  // SetAs copies every setting and callback of the set; an Unset ease keeps the
  // tween's own.
  Tween& SetAs(const TweenParams& params);
  Tween& SetAutoKill(bool on = true);
  Tween& SetId(std::string id);
  Tween& SetLoops(int loops, std::optional<LoopType> type = std::nullopt);
  Tween& SetEase(Ease ease, std::optional<float> overshoot = std::nullopt, std::optional<float> period = std::nullopt);
  Tween& SetDelay(float seconds);
  Tween& SetRelative(bool on = true);
  Tween& SetSpeedBased(bool on = true);
  Tween& SetUpdate(bool independent);
  Tween& OnStart(TweenCallback cb);
  Tween& OnPlay(TweenCallback cb);
  Tween& OnRewind(TweenCallback cb);
  Tween& OnUpdate(TweenCallback cb);
  Tween& OnStepComplete(TweenCallback cb);
  Tween& OnComplete(TweenCallback cb);
  Tween& OnKill(TweenCallback cb);
  Tween& OnWaypointChange(TweenCallbackInt cb);
  // Keeps `owner` (the parameter set applied) alive as long as the tween is active.
  void KeepAlive(std::shared_ptr<const void> owner) { owner_ = std::move(owner); }

  // Control. Every operation does nothing on a killed tween or one inside a sequence
  // (the sequence controls it).
  void Play();
  void Pause();
  void TogglePause();
  void PlayForward();
  void PlayBackwards();
  // Back to the start (and its delay, when asked), paused; onRewind.
  void Rewind(bool includeDelay = true);
  // Back to the start without onRewind, then plays forward.
  void Restart(bool includeDelay = true);
  // To the end of the last loop (nothing for a tween that loops for ever); killed
  // then with auto-kill, else paused at the end.
  void Complete();
  // With `complete`, Complete first. Then onKill; the tween stays inactive, and lets go
  // of its callbacks, values and what it kept alive.
  void Kill(bool complete = false);
  // To a time from the start (loops included, the delay not), playing on when asked.
  void Goto(float time, bool andPlay = false);

  // State.
  bool IsActive() const { return active_; }
  bool IsPlaying() const { return active_ && playing_; }
  bool IsComplete() const { return complete_; }
  bool IsBackwards() const { return backwards_; }
  bool IsInitialized() const { return started_; }
  bool IsNested() const { return nested_; }
  int CompletedLoops() const;
  int Loops() const { return settings_.loops; }
  float Delay() const { return settings_.delay; }
  float ElapsedDelay() const { return elapsedDelay_; }
  // One loop's duration, or all loops' (infinity when they never end).
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  float ElapsedPercentage(bool includeLoops = true) const;
  const std::string& id() const { return settings_.id; }
  const Settings& settings() const { return settings_; }
  const Callbacks& callbacks() const { return callbacks_; }

  // A multiplier of the time this tween advances by (0 or more).
  float timeScale() const { return timeScale_; }
  void set_timeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

  // The runner's step: advances a playing top-level tween by `dt` seconds.
  void Advance(float dt);
  // The frame it was made in (it first advances in a later one).
  int createdFrame() const { return createdFrame_; }

 protected:
  Tween();

  // Reads start values and fixes the timeline, when the tween first plays.
  virtual void Startup() {}
  // One loop's length once started (before: as known so far).
  virtual float LoopDuration() const = 0;
  // Shows loop `loop` at `to` (0..LoopDuration), coming from `from` in that loop.
  virtual void Render(int loop, float from, float to, bool fire) = 0;
  // Whether the tween's target is gone (a destroyed engine object).
  virtual bool TargetGone() const { return false; }
  virtual void KillNested() {}
  // Lets go of what the tween's callbacks and values hold, once it is killed.
  virtual void Forget();
  virtual Ease DefaultEase() const { return kDefaultEase; }

  Ease ease() const { return settings_.ease == Ease::Unset ? DefaultEase() : settings_.ease; }
  bool Fire(const TweenCallback& cb);  // false when the tween stopped being active
  // Moves to a time on the whole timeline, rendering each loop passed; fires
  // onUpdate, onStepComplete and onComplete with `fire`. True when the end was
  // newly reached.
  bool MoveTo(float full, bool fire);
  bool EnsureStarted(bool fire);
  float Total() const;
  bool Infinite() const { return settings_.loops < 0; }
  int LoopCount() const { return settings_.loops < 1 ? 1 : settings_.loops; }

  // For sequences driving their tweens.
  void DriveNested(float time, bool fire);
  void ResetNested();
  void KillAsNested();
  float FullPosition() const { return fullPos_; }
  // Changes with every move, kill and takeover of the timeline.
  unsigned moveSerial() const { return moveSerial_; }

  Settings settings_;
  Callbacks callbacks_;

 private:
  friend class Sequence;

  int LoopAt(float full) const;
  int CompletedAt(float full) const;
  void AfterMove(bool reachedEnd);

  bool active_ = true;
  bool playing_ = true;
  bool playPending_ = true;
  bool backwards_ = false;
  bool started_ = false;
  bool startFired_ = false;
  bool delayDone_ = false;
  bool complete_ = false;
  bool nested_ = false;
  bool freshLoop_ = false;  // nested: back at the start of a new loop of its sequence
  float elapsedDelay_ = 0.0f;
  float fullPos_ = 0.0f;
  float timeScale_ = 1.0f;
  int createdFrame_ = 0;
  unsigned moveSerial_ = 0;
  std::shared_ptr<const void> owner_;
};

// A value of one to four floats moved from its start to an end value, or along a
// path of waypoints.
class Tweener : public Tween {
 public:
  using Values = std::array<float, 4>;
  using Getter = std::function<Values()>;
  using Setter = std::function<void(const Values&)>;

  // `size` floats (1 to 4) of the getter's and setter's values are tweened.
  static std::shared_ptr<Tweener> Make(int size, Getter getter, Setter setter, Values end, float duration);
  // A path from the value at the start through `waypoints` (each `size` floats).
  static std::shared_ptr<Tweener> MakePath(int size, Getter getter, Setter setter, std::vector<Values> waypoints,
                                           float duration, PathType type);

  // A destroyed target kills the tween at its next advance, and is never written.
  void SetTargetAlive(std::function<bool()> alive) { alive_ = std::move(alive); }

  int size() const { return size_; }
  const Values& startValue() const { return start_; }
  const Values& endValue() const { return end_; }
  bool isPath() const { return path_; }
  // The last waypoint reached (0: the start); -1 before the path tween starts.
  int waypointIndex() const { return waypoint_; }

  Tweener(int size, Getter getter, Setter setter, Values end, float duration);

 protected:
  void Startup() override;
  float LoopDuration() const override { return duration_; }
  void Render(int loop, float from, float to, bool fire) override;
  bool TargetGone() const override { return alive_ && !alive_(); }
  void Forget() override;

 private:
  Values PathPoint(float distance, int& segment) const;

  int size_;
  Getter getter_;
  Setter setter_;
  std::function<bool()> alive_;
  Values endInput_{};
  Values start_{};
  Values end_{};
  float duration_;
  bool path_ = false;
  PathType pathType_ = PathType::Linear;
  std::vector<Values> waypointsInput_;
  std::vector<Values> points_;     // start, then the waypoints
  std::vector<float> cumulative_;  // distance from the start to each point
  int waypoint_ = -1;
};

// Tweens, intervals and callbacks on one timeline. Built before it starts: once it
// has started, or for a tween that cannot go in (itself, a killed, started or nested
// tween, or one inside a sequence already), the builders do nothing. Tweens inside
// keep their own settings (a delay shifts them on the timeline; loops for ever count
// as one loop), are advanced only by the sequence and are killed with it.
class Sequence : public Tween {
 public:
  static std::shared_ptr<Sequence> Make();

  Sequence& Append(const std::shared_ptr<Tween>& t);
  Sequence& Join(const std::shared_ptr<Tween>& t);  // at the start of the last appended
  Sequence& Insert(float at, const std::shared_ptr<Tween>& t);
  Sequence& Prepend(const std::shared_ptr<Tween>& t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(TweenCallback cb);
  Sequence& InsertCallback(float at, TweenCallback cb);
  Sequence& PrependCallback(TweenCallback cb);

  bool IsSequence() const override { return true; }
  int itemCount() const { return static_cast<int>(items_.size()); }

  Sequence();

 protected:
  float LoopDuration() const override { return duration_; }
  void Render(int loop, float from, float to, bool fire) override;
  void KillNested() override;
  void Forget() override;
  Ease DefaultEase() const override { return Ease::Linear; }

 private:
  struct Item {
    float start = 0.0f;
    std::shared_ptr<Tween> tween;  // or a callback
    TweenCallback callback;
  };
  bool CanAdd(const std::shared_ptr<Tween>& t) const;
  void Shift(float by);
  void Take(const std::shared_ptr<Tween>& t);
  static float Span(const Tween& t);

  std::vector<Item> items_;
  float duration_ = 0.0f;
  float lastAppendStart_ = 0.0f;
  float lastLocal_ = -1.0f;  // below 0: nothing of the current loop shown yet
  int renderedLoop_ = -1;
};

// The library's global operations (the runner, and scripts' DOTween table).
namespace Manager {
// A value tween of one float.
std::shared_ptr<Tweener> To(std::function<float()> getter, std::function<void(float)> setter, float end,
                            float duration);
std::shared_ptr<Sequence> NewSequence();

// Advances every playing top-level tween by the frame's scaled or unscaled time.
void Update(float scaledDt, float unscaledDt);

// By id ("" matches no tween); each returns how many tweens it acted on.
int Kill(const std::string& id, bool complete = false);
int KillAll(bool complete = false);
int Play(const std::string& id);
int Pause(const std::string& id);
int Complete(const std::string& id);
int Rewind(const std::string& id, bool includeDelay = true);
int Restart(const std::string& id, bool includeDelay = true);
int TogglePause(const std::string& id);
int PlayAll();
int PauseAll();
bool IsTweening(const std::string& id);  // an active tween of the id is playing
int TotalPlayingTweens();
int TotalActiveTweens();  // top-level tweens

// Forgets every tween without calling anything (an engine reset, tests).
void Clear();

// The library records each new tween here (its constructor does).
void Add(const std::shared_ptr<Tween>& t);
}  // namespace Manager

}  // namespace tween
