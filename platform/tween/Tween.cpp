#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace tween {

namespace {

// At most this many whole loops are shown in one move; further ones are passed over.
constexpr int kMaxLoopsPerMove = 64;
// Line pieces per segment when a Catmull-Rom path's length is measured.
constexpr int kPathSamples = 16;

bool Finite(float v) { return std::isfinite(v); }
float NonNegative(float v) { return Finite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

// ---- TweenParams ----

TweenParams& TweenParams::Clear() {
  settings_ = Settings{};
  callbacks_ = Callbacks{};
  return *this;
}
TweenParams& TweenParams::SetAutoKill(bool on) {
  settings_.autoKill = on;
  return *this;
}
TweenParams& TweenParams::SetId(std::string id) {
  settings_.id = std::move(id);
  return *this;
}
TweenParams& TweenParams::SetLoops(int loops, std::optional<LoopType> type) {
  settings_.loops = loops;
  if (type) settings_.loopType = *type;
  return *this;
}
TweenParams& TweenParams::SetEase(Ease ease, std::optional<float> overshoot, std::optional<float> period) {
  settings_.ease = ease;
  settings_.overshoot = overshoot && Finite(*overshoot) ? *overshoot : kDefaultOvershoot;
  settings_.period = period && Finite(*period) ? *period : 0.0f;
  return *this;
}
TweenParams& TweenParams::SetDelay(float seconds) {
  settings_.delay = NonNegative(seconds);
  return *this;
}
TweenParams& TweenParams::SetRelative(bool on) {
  settings_.relative = on;
  return *this;
}
TweenParams& TweenParams::SetSpeedBased(bool on) {
  settings_.speedBased = on;
  return *this;
}
TweenParams& TweenParams::SetUpdate(bool independent) {
  settings_.independentUpdate = independent;
  return *this;
}
TweenParams& TweenParams::OnStart(TweenCallback cb) {
  callbacks_.onStart = std::move(cb);
  return *this;
}
TweenParams& TweenParams::OnPlay(TweenCallback cb) {
  callbacks_.onPlay = std::move(cb);
  return *this;
}
TweenParams& TweenParams::OnRewind(TweenCallback cb) {
  callbacks_.onRewind = std::move(cb);
  return *this;
}
TweenParams& TweenParams::OnUpdate(TweenCallback cb) {
  callbacks_.onUpdate = std::move(cb);
  return *this;
}
TweenParams& TweenParams::OnStepComplete(TweenCallback cb) {
  callbacks_.onStepComplete = std::move(cb);
  return *this;
}
TweenParams& TweenParams::OnComplete(TweenCallback cb) {
  callbacks_.onComplete = std::move(cb);
  return *this;
}
TweenParams& TweenParams::OnKill(TweenCallback cb) {
  callbacks_.onKill = std::move(cb);
  return *this;
}
TweenParams& TweenParams::OnWaypointChange(TweenCallbackInt cb) {
  callbacks_.onWaypointChange = std::move(cb);
  return *this;
}

// ---- Tween: settings ----

Tween::Tween() : createdFrame_(engine::Time::frameCount()) {}

Tween& Tween::SetAs(const TweenParams& params) {
  const Settings& p = params.settings();
  const Ease keep = settings_.ease;
  const float keepDelay = settings_.delay;
  settings_ = p;
  if (p.ease == Ease::Unset) settings_.ease = keep;
  if (started_)
    settings_.delay = keepDelay;
  else
    delayDone_ = false;
  callbacks_ = params.callbacks();
  return *this;
}
Tween& Tween::SetAutoKill(bool on) {
  settings_.autoKill = on;
  return *this;
}
Tween& Tween::SetId(std::string id) {
  settings_.id = std::move(id);
  return *this;
}
Tween& Tween::SetLoops(int loops, std::optional<LoopType> type) {
  if (started_) return *this;
  settings_.loops = loops;
  if (type) settings_.loopType = *type;
  return *this;
}
Tween& Tween::SetEase(Ease ease, std::optional<float> overshoot, std::optional<float> period) {
  settings_.ease = ease;
  settings_.overshoot = overshoot && Finite(*overshoot) ? *overshoot : kDefaultOvershoot;
  settings_.period = period && Finite(*period) ? *period : 0.0f;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (started_) return *this;
  settings_.delay = NonNegative(seconds);
  delayDone_ = false;
  return *this;
}
Tween& Tween::SetRelative(bool on) {
  if (!started_) settings_.relative = on;
  return *this;
}
Tween& Tween::SetSpeedBased(bool on) {
  if (!started_) settings_.speedBased = on;
  return *this;
}
Tween& Tween::SetUpdate(bool independent) {
  settings_.independentUpdate = independent;
  return *this;
}
Tween& Tween::OnStart(TweenCallback cb) {
  callbacks_.onStart = std::move(cb);
  return *this;
}
Tween& Tween::OnPlay(TweenCallback cb) {
  callbacks_.onPlay = std::move(cb);
  return *this;
}
Tween& Tween::OnRewind(TweenCallback cb) {
  callbacks_.onRewind = std::move(cb);
  return *this;
}
Tween& Tween::OnUpdate(TweenCallback cb) {
  callbacks_.onUpdate = std::move(cb);
  return *this;
}
Tween& Tween::OnStepComplete(TweenCallback cb) {
  callbacks_.onStepComplete = std::move(cb);
  return *this;
}
Tween& Tween::OnComplete(TweenCallback cb) {
  callbacks_.onComplete = std::move(cb);
  return *this;
}
Tween& Tween::OnKill(TweenCallback cb) {
  callbacks_.onKill = std::move(cb);
  return *this;
}
Tween& Tween::OnWaypointChange(TweenCallbackInt cb) {
  callbacks_.onWaypointChange = std::move(cb);
  return *this;
}

// ---- Tween: timeline ----

float Tween::Total() const {
  if (Infinite()) return std::numeric_limits<float>::infinity();
  return LoopDuration() * static_cast<float>(LoopCount());
}

// A time on a loop boundary shows the end of the loop before it.
int Tween::LoopAt(float full) const {
  const float d = LoopDuration();
  if (!(d > 0.0f) || !(full > 0.0f)) return 0;
  int loop = full >= 2.0e9f * d ? 2000000000 : static_cast<int>(std::ceil(full / d)) - 1;
  if (!Infinite() && loop > LoopCount() - 1) loop = LoopCount() - 1;
  return loop < 0 ? 0 : loop;
}

int Tween::CompletedAt(float full) const {
  const float d = LoopDuration();
  if (!(d > 0.0f)) return 0;
  int done = full >= 2.0e9f * d ? 2000000000 : static_cast<int>(std::floor(full / d));
  if (!Infinite() && done > LoopCount()) done = LoopCount();
  return done;
}

int Tween::CompletedLoops() const { return complete_ ? LoopCount() : CompletedAt(fullPos_); }

float Tween::Duration(bool includeLoops) const { return includeLoops ? Total() : LoopDuration(); }

float Tween::Elapsed(bool includeLoops) const {
  if (includeLoops) return fullPos_;
  return fullPos_ - static_cast<float>(LoopAt(fullPos_)) * LoopDuration();
}

float Tween::ElapsedPercentage(bool includeLoops) const {
  const float d = Duration(includeLoops);
  if (!(d > 0.0f) || !Finite(d)) return complete_ ? 1.0f : 0.0f;
  return Elapsed(includeLoops) / d;
}

bool Tween::Fire(const TweenCallback& cb) {
  if (cb) {
    TweenCallback copy = cb;  // the callback may replace its own slot
    copy();
  }
  return active_;
}

bool Tween::EnsureStarted(bool fire) {
  if (!started_) {
    started_ = true;
    Startup();
  }
  if (fire && !startFired_) {
    startFired_ = true;
    return Fire(callbacks_.onStart);
  }
  return active_;
}

bool Tween::MoveTo(float full, bool fire) {
  const unsigned serial = ++moveSerial_;
  const float d = LoopDuration();
  const float total = Total();
  if (!(full > 0.0f)) full = 0.0f;  // NaN too
  if (full > total) full = total;
  const float old = fullPos_;
  const bool wasComplete = complete_;
  const int oldLoop = LoopAt(old), newLoop = LoopAt(full);
  auto posIn = [&](float f, int loop) { return f - static_cast<float>(loop) * d; };

  fullPos_ = full;
  complete_ = !Infinite() && full >= total;
  int oldDone = wasComplete ? LoopCount() : CompletedAt(old);
  if (!wasComplete && !Infinite() && oldDone >= LoopCount()) oldDone = LoopCount() - 1;
  const int newDone = complete_ ? LoopCount() : CompletedAt(full);
  if (full >= old) {
    float from = posIn(old, oldLoop);
    int loop = oldLoop;
    if (newLoop - oldLoop > kMaxLoopsPerMove) {
      Render(loop, from, d, fire);
      loop = newLoop - 1;
      from = 0.0f;
    }
    for (; loop < newLoop; ++loop) {
      Render(loop, from, d, fire);
      if (moveSerial_ != serial || !active_) return false;
      from = 0.0f;
    }
    Render(newLoop, from, posIn(full, newLoop), fire);
  } else {
    float from = posIn(old, oldLoop);
    int loop = oldLoop;
    if (oldLoop - newLoop > kMaxLoopsPerMove) {
      Render(loop, from, 0.0f, fire);
      loop = newLoop + 1;
      from = d;
    }
    for (; loop > newLoop; --loop) {
      Render(loop, from, 0.0f, fire);
      if (moveSerial_ != serial || !active_) return false;
      from = d;
    }
    Render(newLoop, from, posIn(full, newLoop), fire);
  }
  if (!fire || moveSerial_ != serial || !active_) return complete_ && !wasComplete;

  if (!Fire(callbacks_.onUpdate) || moveSerial_ != serial) return false;
  const int steps = std::min(newDone - oldDone, kMaxLoopsPerMove);
  for (int i = 0; i < steps; ++i) {
    if (!Fire(callbacks_.onStepComplete) || moveSerial_ != serial) return false;
  }
  if (complete_ && !wasComplete) {
    if (!Fire(callbacks_.onComplete) || moveSerial_ != serial) return false;
    return true;
  }
  return false;
}

void Tween::AfterMove(bool reachedEnd) {
  if (!active_) return;
  if (reachedEnd && settings_.autoKill) {
    Kill();
    return;
  }
  if (complete_ && !backwards_) playing_ = false;
}

void Tween::Advance(float dt) {
  if (!active_ || !playing_ || nested_) return;
  auto keep = weak_from_this().lock();
  if (TargetGone()) {
    Kill();
    return;
  }
  if (!(dt > 0.0f) || !Finite(dt)) dt = 0.0f;
  if (!delayDone_) {
    elapsedDelay_ += dt;
    if (elapsedDelay_ < settings_.delay) return;
    dt = elapsedDelay_ - settings_.delay;
    elapsedDelay_ = settings_.delay;
    delayDone_ = true;
  }
  if (!EnsureStarted(true)) return;
  if (playPending_) {
    playPending_ = false;
    if (!Fire(callbacks_.onPlay)) return;
  }
  if (!playing_) return;  // paused by a callback
  const float step = dt * timeScale_;
  const unsigned serial = moveSerial_;
  const bool end = MoveTo(backwards_ ? fullPos_ - step : fullPos_ + step, true);
  if (!active_ || moveSerial_ != serial + 1) return;  // a callback took over
  if (backwards_ && fullPos_ <= 0.0f) {
    playing_ = false;
    Fire(callbacks_.onRewind);
    return;
  }
  AfterMove(end);
}

// ---- Tween: control ----

void Tween::Play() {
  if (!active_ || nested_ || playing_) return;
  if (complete_ && !backwards_) return;
  playing_ = true;
  playPending_ = true;
}

void Tween::Pause() {
  if (!active_ || nested_) return;
  playing_ = false;
}

void Tween::TogglePause() {
  if (playing_)
    Pause();
  else
    Play();
}

void Tween::PlayForward() {
  if (!active_ || nested_) return;
  backwards_ = false;
  Play();
}

void Tween::PlayBackwards() {
  if (!active_ || nested_) return;
  backwards_ = true;
  if (fullPos_ <= 0.0f) return;
  if (!playing_) {
    playing_ = true;
    playPending_ = true;
  }
}

void Tween::Rewind(bool includeDelay) {
  if (!active_ || nested_) return;
  auto keep = weak_from_this().lock();
  playing_ = false;
  if (started_) MoveTo(0.0f, false);
  fullPos_ = 0.0f;
  complete_ = false;
  if (includeDelay) {
    elapsedDelay_ = 0.0f;
    delayDone_ = settings_.delay <= 0.0f;
  }
  Fire(callbacks_.onRewind);
}

void Tween::Restart(bool includeDelay) {
  if (!active_ || nested_) return;
  auto keep = weak_from_this().lock();
  if (started_) MoveTo(0.0f, false);
  fullPos_ = 0.0f;
  complete_ = false;
  if (includeDelay) {
    elapsedDelay_ = 0.0f;
    delayDone_ = settings_.delay <= 0.0f;
  }
  backwards_ = false;
  playing_ = true;
  playPending_ = true;
}

void Tween::Complete() {
  if (!active_ || nested_ || Infinite()) return;
  auto keep = weak_from_this().lock();
  delayDone_ = true;
  elapsedDelay_ = settings_.delay;
  if (!EnsureStarted(true)) return;
  const unsigned serial = moveSerial_;
  const bool end = MoveTo(Total(), true);
  if (!active_ || moveSerial_ != serial + 1) return;
  if (settings_.autoKill) {
    Kill();
    return;
  }
  (void)end;
  playing_ = false;
}

void Tween::Kill(bool complete) {
  if (!active_ || nested_) return;
  auto keep = weak_from_this().lock();
  if (complete) {
    Complete();
    if (!active_) return;
  }
  active_ = false;
  playing_ = false;
  ++moveSerial_;
  KillNested();
  TweenCallback onKill = callbacks_.onKill;
  if (onKill) onKill();
  Forget();
}

void Tween::Forget() {
  callbacks_ = Callbacks{};
  owner_.reset();
}

void Tween::Goto(float time, bool andPlay) {
  if (!active_ || nested_) return;
  auto keep = weak_from_this().lock();
  delayDone_ = true;
  elapsedDelay_ = settings_.delay;
  if (!EnsureStarted(true)) return;
  const unsigned serial = moveSerial_;
  const bool end = MoveTo(Finite(time) ? time : 0.0f, true);
  if (!active_ || moveSerial_ != serial + 1) return;
  if (complete_ || !andPlay) {
    playing_ = false;
    AfterMove(end);
    return;
  }
  if (!playing_) {
    playing_ = true;
    playPending_ = true;
  }
}

// ---- Tween: inside a sequence ----

void Tween::DriveNested(float time, bool fire) {
  if (!active_) return;
  const bool fresh = !started_ || freshLoop_;
  if (fresh && time <= 0.0f && Total() > 0.0f) return;  // not reached yet
  if (!EnsureStarted(fire)) return;
  if (!fresh && time == fullPos_) return;
  freshLoop_ = false;
  MoveTo(time, fire);
}

void Tween::ResetNested() {
  if (!active_ || !started_) return;
  MoveTo(0.0f, false);
  fullPos_ = 0.0f;
  complete_ = false;
  freshLoop_ = true;
}

void Tween::KillAsNested() {
  if (!active_) return;
  active_ = false;
  playing_ = false;
  ++moveSerial_;
  KillNested();
  TweenCallback onKill = callbacks_.onKill;
  if (onKill) onKill();
  Forget();
}

// ---- Tweener ----

Tweener::Tweener(int size, Getter getter, Setter setter, Values end, float duration)
    : size_(size < 1 ? 1 : (size > 4 ? 4 : size)),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      endInput_(end),
      duration_(NonNegative(duration)) {}

std::shared_ptr<Tweener> Tweener::Make(int size, Getter getter, Setter setter, Values end, float duration) {
  auto t = std::make_shared<Tweener>(size, std::move(getter), std::move(setter), end, duration);
  Manager::Add(t);
  return t;
}

std::shared_ptr<Tweener> Tweener::MakePath(int size, Getter getter, Setter setter, std::vector<Values> waypoints,
                                           float duration, PathType type) {
  Values end{};
  if (!waypoints.empty()) end = waypoints.back();
  auto t = std::make_shared<Tweener>(size, std::move(getter), std::move(setter), end, duration);
  t->path_ = true;
  t->pathType_ = type;
  t->waypointsInput_ = std::move(waypoints);
  Manager::Add(t);
  return t;
}

void Tweener::Startup() {
  if (getter_) start_ = getter_();
  auto offset = [&](const Values& v) {
    Values out = v;
    if (settings_.relative)
      for (int i = 0; i < size_; ++i) out[i] += start_[i];
    return out;
  };
  end_ = offset(endInput_);
  float distance = 0.0f;
  if (path_) {
    points_.clear();
    points_.push_back(start_);
    for (const Values& w : waypointsInput_) points_.push_back(offset(w));
    end_ = points_.back();
    cumulative_.assign(points_.size(), 0.0f);
    for (size_t i = 1; i < points_.size(); ++i) {
      float length = 0.0f;
      const int samples = pathType_ == PathType::CatmullRom ? kPathSamples : 1;
      Values prev = points_[i - 1];
      for (int s = 1; s <= samples; ++s) {
        const float frac = static_cast<float>(s) / static_cast<float>(samples);
        // Walk the segment by its own parameter.
        Values p{};
        if (pathType_ == PathType::Linear) {
          p = points_[i];
        } else {
          const Values& p0 = points_[i >= 2 ? i - 2 : 0];
          const Values& p1 = points_[i - 1];
          const Values& p2 = points_[i];
          const Values& p3 = points_[i + 1 < points_.size() ? i + 1 : i];
          const float t = frac, t2 = t * t, t3 = t2 * t;
          for (int k = 0; k < size_; ++k)
            p[k] = 0.5f *
                   ((2.0f * p1[k]) + (-p0[k] + p2[k]) * t + (2.0f * p0[k] - 5.0f * p1[k] + 4.0f * p2[k] - p3[k]) * t2 +
                    (-p0[k] + 3.0f * p1[k] - 3.0f * p2[k] + p3[k]) * t3);
        }
        float sq = 0.0f;
        for (int k = 0; k < size_; ++k) sq += (p[k] - prev[k]) * (p[k] - prev[k]);
        length += std::sqrt(sq);
        prev = p;
      }
      cumulative_[i] = cumulative_[i - 1] + length;
    }
    distance = cumulative_.back();
  } else {
    float sq = 0.0f;
    for (int i = 0; i < size_; ++i) sq += (end_[i] - start_[i]) * (end_[i] - start_[i]);
    distance = std::sqrt(sq);
  }
  if (settings_.speedBased) duration_ = duration_ > 0.0f ? distance / duration_ : 0.0f;
}

Tweener::Values Tweener::PathPoint(float distance, int& segment) const {
  // The last point whose distance is reached, then the point along the next segment.
  const size_t n = points_.size();
  if (n == 1) {
    segment = 0;
    return points_[0];
  }
  size_t i = 0;
  while (i + 1 < n && cumulative_[i + 1] <= distance) ++i;
  segment = static_cast<int>(i);
  if (i + 1 >= n) return points_[n - 1];
  const float len = cumulative_[i + 1] - cumulative_[i];
  const float t = len > 0.0f ? (distance - cumulative_[i]) / len : 1.0f;
  Values out{};
  if (pathType_ == PathType::Linear) {
    for (int k = 0; k < size_; ++k) out[k] = points_[i][k] + (points_[i + 1][k] - points_[i][k]) * t;
    return out;
  }
  const Values& p0 = points_[i >= 1 ? i - 1 : 0];
  const Values& p1 = points_[i];
  const Values& p2 = points_[i + 1];
  const Values& p3 = points_[i + 2 < n ? i + 2 : i + 1];
  const float t2 = t * t, t3 = t2 * t;
  for (int k = 0; k < size_; ++k)
    out[k] = 0.5f * ((2.0f * p1[k]) + (-p0[k] + p2[k]) * t + (2.0f * p0[k] - 5.0f * p1[k] + 4.0f * p2[k] - p3[k]) * t2 +
                     (-p0[k] + 3.0f * p1[k] - 3.0f * p2[k] + p3[k]) * t3);
  return out;
}

void Tweener::Forget() {
  Tween::Forget();
  getter_ = nullptr;
  setter_ = nullptr;
  alive_ = nullptr;
}

void Tweener::Render(int loop, float from, float to, bool fire) {
  const bool reverse = settings_.loopType == LoopType::Yoyo && loop % 2 == 1;
  float pos = reverse ? duration_ - to : to;
  const float t = duration_ > 0.0f ? pos / duration_ : (reverse ? 0.0f : 1.0f);
  const float e = Evaluate(ease(), t, settings_.overshoot, settings_.period);
  const float shift = settings_.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
  Values v = start_;
  int segment = 0;
  if (path_) {
    v = PathPoint(e * cumulative_.back(), segment);
    if (e >= 1.0f) segment = static_cast<int>(points_.size()) - 1;
  } else {
    for (int i = 0; i < size_; ++i) v[i] = start_[i] + (end_[i] - start_[i]) * e;
  }
  if (shift != 0.0f)
    for (int i = 0; i < size_; ++i) v[i] += (end_[i] - start_[i]) * shift;
  if (setter_ && !TargetGone()) setter_(v);
  if (!path_) return;
  const int before = waypoint_;
  waypoint_ = segment;
  if (!fire || !callbacks_.onWaypointChange || segment == before) return;
  TweenCallbackInt cb = callbacks_.onWaypointChange;
  const unsigned serial = moveSerial();
  if (segment > before) {
    for (int i = before + 1; i <= segment; ++i) {
      cb(i);
      if (!IsActive() || moveSerial() != serial) return;
    }
  } else {
    cb(segment);
  }
}

// ---- Sequence ----

Sequence::Sequence() = default;

std::shared_ptr<Sequence> Sequence::Make() {
  auto s = std::make_shared<Sequence>();
  Manager::Add(s);
  return s;
}

bool Sequence::CanAdd(const std::shared_ptr<Tween>& t) const {
  if (IsInitialized() || !IsActive() || !t || t.get() == this) return false;
  if (!t->IsActive() || t->IsInitialized() || t->IsNested()) return false;
  return true;
}

float Sequence::Span(const Tween& t) {
  const int loops = t.settings_.loops < 1 ? 1 : t.settings_.loops;
  return t.settings_.delay + t.LoopDuration() * static_cast<float>(loops);
}

void Sequence::Take(const std::shared_ptr<Tween>& t) {
  t->nested_ = true;
  t->playing_ = false;
  if (t->settings_.loops < 0) t->settings_.loops = 1;
}

void Sequence::Shift(float by) {
  for (Item& item : items_) item.start += by;
  lastAppendStart_ += by;
  duration_ += by;
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& t) {
  if (!CanAdd(t)) return *this;
  Take(t);
  lastAppendStart_ = duration_;
  items_.push_back({duration_, t, {}});
  duration_ += Span(*t);
  return *this;
}

Sequence& Sequence::Join(const std::shared_ptr<Tween>& t) {
  if (!CanAdd(t)) return *this;
  Take(t);
  items_.push_back({lastAppendStart_, t, {}});
  duration_ = std::max(duration_, lastAppendStart_ + Span(*t));
  return *this;
}

Sequence& Sequence::Insert(float at, const std::shared_ptr<Tween>& t) {
  if (!CanAdd(t)) return *this;
  Take(t);
  at = NonNegative(at);
  items_.push_back({at, t, {}});
  duration_ = std::max(duration_, at + Span(*t));
  return *this;
}

Sequence& Sequence::Prepend(const std::shared_ptr<Tween>& t) {
  if (!CanAdd(t)) return *this;
  Take(t);
  Shift(Span(*t));
  lastAppendStart_ = 0.0f;
  items_.insert(items_.begin(), Item{0.0f, t, {}});
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!IsInitialized()) duration_ += NonNegative(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!IsInitialized()) Shift(NonNegative(seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback cb) {
  if (!IsInitialized() && cb) items_.push_back({duration_, nullptr, std::move(cb)});
  return *this;
}

Sequence& Sequence::InsertCallback(float at, TweenCallback cb) {
  if (IsInitialized() || !cb) return *this;
  at = NonNegative(at);
  items_.push_back({at, nullptr, std::move(cb)});
  duration_ = std::max(duration_, at);
  return *this;
}

Sequence& Sequence::PrependCallback(TweenCallback cb) {
  if (!IsInitialized() && cb) items_.insert(items_.begin(), Item{0.0f, nullptr, std::move(cb)});
  return *this;
}

void Sequence::Render(int loop, float from, float to, bool fire) {
  if (loop != renderedLoop_) {
    if (renderedLoop_ >= 0 && settings_.loopType != LoopType::Yoyo) {
      for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->tween) it->tween->ResetNested();
    }
    renderedLoop_ = loop;
    lastLocal_ = -1.0f;
  }
  const bool reverse = settings_.loopType == LoopType::Yoyo && loop % 2 == 1;
  const float d = duration_;
  auto local = [&](float pos) {
    if (reverse) pos = d - pos;
    if (!(d > 0.0f)) return reverse ? 0.0f : d;
    return d * Evaluate(ease(), pos / d, settings_.overshoot, settings_.period);
  };
  const float now = local(to);
  const float before = lastLocal_;
  const bool forward = now >= before;
  auto keep = weak_from_this().lock();
  const unsigned serial = moveSerial_;
  auto drive = [&](Item& item) {
    if (item.tween) {
      const float span = Span(*item.tween);
      float t = now - item.start - item.tween->settings_.delay;
      if (t < 0.0f) t = 0.0f;
      if (t > span) t = span;
      if (now >= item.start + item.tween->settings_.delay || item.tween->IsInitialized())
        item.tween->DriveNested(t, fire);
    } else if (fire && forward && item.start > before && item.start <= now) {
      TweenCallback cb = item.callback;
      cb();
    }
    return IsActive() && moveSerial_ == serial;
  };
  if (forward) {
    for (Item& item : items_)
      if (!drive(item)) return;
  } else {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (!drive(*it)) return;
  }
  // Back at the start, the callbacks there run again when it plays forward.
  lastLocal_ = now <= 0.0f && (!fire || !forward) ? -1.0f : now;
  (void)from;
}

void Sequence::KillNested() {
  std::vector<Item> items = items_;
  for (Item& item : items)
    if (item.tween) item.tween->KillAsNested();
}

void Sequence::Forget() {
  Tween::Forget();
  for (Item& item : items_) item.callback = nullptr;
}

// ---- Manager and runner ----

namespace {

// Advances the tweens once per frame.
class TweenRunner : public engine::MonoBehaviour {
  Z5_COMPONENT(TweenRunner, engine::MonoBehaviour)
 public:
  void Update() override { Manager::Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); }
  void OnDestroy() override;
};

struct State {
  std::vector<std::shared_ptr<Tween>> tweens;  // top level, in the order made
  engine::Ref<TweenRunner> runner;
};

State& state() {
  static State s;
  return s;
}

void TweenRunner::OnDestroy() {
  if (state().runner.get() == this || !state().runner) Manager::Clear();
}

void EnsureRunner() {
  State& s = state();
  if (s.runner) return;
  engine::GameObject* go = engine::GameObject::Create("[DOTween]");
  engine::Object::DontDestroyOnLoad(go);
  s.runner = engine::Ref<TweenRunner>(go->AddComponent<TweenRunner>());
}

void Prune() {
  std::erase_if(state().tweens, [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); });
}

// The active top-level tweens of an id, in the order made.
std::vector<std::shared_ptr<Tween>> WithId(const std::string& id) {
  std::vector<std::shared_ptr<Tween>> out;
  if (id.empty()) return out;
  for (const auto& t : state().tweens)
    if (t->IsActive() && !t->IsNested() && t->id() == id) out.push_back(t);
  return out;
}

template <class F>
int ForId(const std::string& id, F&& f) {
  auto list = WithId(id);
  for (auto& t : list) f(*t);
  Prune();
  return static_cast<int>(list.size());
}

template <class F>
int ForAll(F&& f) {
  std::vector<std::shared_ptr<Tween>> list;
  for (const auto& t : state().tweens)
    if (t->IsActive() && !t->IsNested()) list.push_back(t);
  for (auto& t : list) f(*t);
  Prune();
  return static_cast<int>(list.size());
}

}  // namespace

namespace Manager {

void Add(const std::shared_ptr<Tween>& t) {
  EnsureRunner();
  state().tweens.push_back(t);
}

std::shared_ptr<Tweener> To(std::function<float()> getter, std::function<void(float)> setter, float end,
                            float duration) {
  Tweener::Getter get = [getter = std::move(getter)]() {
    Tweener::Values v{};
    if (getter) v[0] = getter();
    return v;
  };
  Tweener::Setter set = [setter = std::move(setter)](const Tweener::Values& v) {
    if (setter) setter(v[0]);
  };
  return Tweener::Make(1, std::move(get), std::move(set), Tweener::Values{end, 0.0f, 0.0f, 0.0f}, duration);
}

std::shared_ptr<Sequence> NewSequence() { return Sequence::Make(); }

void Update(float scaledDt, float unscaledDt) {
  const int frame = engine::Time::frameCount();
  std::vector<std::shared_ptr<Tween>> list = state().tweens;
  for (auto& t : list) {
    if (t->createdFrame() >= frame) continue;
    t->Advance(t->settings().independentUpdate ? unscaledDt : scaledDt);
  }
  Prune();
}

int Kill(const std::string& id, bool complete) {
  return ForId(id, [complete](Tween& t) { t.Kill(complete); });
}
int KillAll(bool complete) {
  return ForAll([complete](Tween& t) { t.Kill(complete); });
}
int Play(const std::string& id) {
  return ForId(id, [](Tween& t) { t.Play(); });
}
int Pause(const std::string& id) {
  return ForId(id, [](Tween& t) { t.Pause(); });
}
int Complete(const std::string& id) {
  return ForId(id, [](Tween& t) { t.Complete(); });
}
int Rewind(const std::string& id, bool includeDelay) {
  return ForId(id, [includeDelay](Tween& t) { t.Rewind(includeDelay); });
}
int Restart(const std::string& id, bool includeDelay) {
  return ForId(id, [includeDelay](Tween& t) { t.Restart(includeDelay); });
}
int TogglePause(const std::string& id) {
  return ForId(id, [](Tween& t) { t.TogglePause(); });
}
int PlayAll() {
  return ForAll([](Tween& t) { t.Play(); });
}
int PauseAll() {
  return ForAll([](Tween& t) { t.Pause(); });
}

bool IsTweening(const std::string& id) {
  for (const auto& t : WithId(id))
    if (t->IsPlaying()) return true;
  return false;
}

int TotalPlayingTweens() {
  int n = 0;
  for (const auto& t : state().tweens)
    if (!t->IsNested() && t->IsPlaying()) ++n;
  return n;
}

int TotalActiveTweens() {
  int n = 0;
  for (const auto& t : state().tweens)
    if (!t->IsNested() && t->IsActive()) ++n;
  return n;
}

void Clear() {
  State& s = state();
  std::vector<std::shared_ptr<Tween>> old;
  old.swap(s.tweens);
  s.runner = engine::Ref<TweenRunner>();
  old.clear();  // tweens go with their callbacks; nothing is called
}

}  // namespace Manager

}  // namespace tween
