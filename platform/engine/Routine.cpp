#include "platform/engine/Routine.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine {

namespace detail {

enum class WaitKind { NextFrame, Seconds, Realtime, EndOfFrame, Until };

struct RoutineRecord {
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost routine, where the next resume goes
  Ref<MonoBehaviour> owner;
  MonoBehaviour* ownerRaw = nullptr;  // compared only while the record is live
  WaitKind kind = WaitKind::NextFrame;
  double until = 0.0;
  std::function<bool()> predicate;
  int frameSet = 0;                 // Time::frameCount when the wait began
  unsigned long long endPassSet = 0;  // end-of-frame pass number when the wait began
  bool running = false;
  bool stopRequested = false;
  bool failed = false;
  bool done = false;
};

struct InvokeRecord {
  Ref<MonoBehaviour> owner;
  MonoBehaviour* ownerRaw = nullptr;
  std::string method;
  double due = 0.0;
  double repeat = -1.0;  // < 0: once
  int frameSet = 0;
  bool cancelled = false;
};

}  // namespace detail

namespace {

using detail::InvokeRecord;
using detail::RoutineRecord;
using detail::WaitKind;

// Records by their owner, in start order, so that ending one owner's routines and
// delayed calls does not scan everyone else's.
template <class Record>
struct ByOwner {
  std::unordered_map<const MonoBehaviour*, std::vector<std::weak_ptr<Record>>> map;

  void Add(const std::shared_ptr<Record>& rec) { map[rec->ownerRaw].push_back(rec); }
  // The owner's records, taken out of the index.
  std::vector<std::shared_ptr<Record>> Take(const MonoBehaviour* owner) {
    std::vector<std::shared_ptr<Record>> out;
    auto it = map.find(owner);
    if (it == map.end()) return out;
    for (auto& w : it->second)
      if (auto rec = w.lock()) out.push_back(std::move(rec));
    map.erase(it);
    return out;
  }
  // Drops the entries of records that are gone.
  void Prune() {
    for (auto it = map.begin(); it != map.end();) {
      std::erase_if(it->second, [](const std::weak_ptr<Record>& w) { return w.expired(); });
      it = it->second.empty() ? map.erase(it) : std::next(it);
    }
  }
};

struct RoutineState {
  std::vector<std::shared_ptr<RoutineRecord>> routines;  // start order
  std::vector<std::shared_ptr<InvokeRecord>> invokes;
  ByOwner<RoutineRecord> routinesByOwner;
  ByOwner<InvokeRecord> invokesByOwner;
  unsigned long long endPass = 0;
};

RoutineState& state() {
  static RoutineState s;
  return s;
}

// Ends the routine: its frame (and every nested routine's) is destroyed now, or, when
// it is running, as soon as it suspends.
void Finish(RoutineRecord* rec) {
  if (rec->done) return;
  if (rec->running) {
    rec->stopRequested = true;
    return;
  }
  rec->done = true;
  rec->predicate = {};
  if (Routine::Handle h = rec->root) {
    rec->root = {};
    rec->leaf = {};
    h.destroy();
  }
}

void Resume(const std::shared_ptr<RoutineRecord>& rec) {
  rec->running = true;
  rec->kind = WaitKind::NextFrame;  // a bare suspension waits a frame
  rec->frameSet = Time::frameCount();
  rec->predicate = {};
  try {
    rec->leaf.resume();
  } catch (...) {
    rec->running = false;
    Finish(rec.get());
    throw;
  }
  rec->running = false;
  if (!rec->root || rec->root.done() || rec->failed || rec->stopRequested || !rec->owner) Finish(rec.get());
}

void SetWait(Routine::Handle h, WaitKind kind, double until, std::function<bool()> pred = {}) {
  RoutineRecord* rec = h.promise().record;
  if (!rec) return;
  rec->leaf = h;
  rec->kind = kind;
  rec->until = until;
  rec->predicate = std::move(pred);
  rec->frameSet = Time::frameCount();
  rec->endPassSet = state().endPass;
}

bool OwnerLive(const RoutineRecord& rec) {
  MonoBehaviour* o = rec.owner.get();
  return o && o->gameObject() && o->gameObject()->activeInHierarchy();
}

}  // namespace

// ---- Routine ----

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation && !(p.record && p.record->failed)) {
    if (p.record) p.record->leaf = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  if (record) record->failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogException(std::string(e.what()), "in a routine");
  }
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  promise_type& c = child.promise();
  c.record = parent.promise().record;
  c.continuation = parent;
  if (c.record) c.record->leaf = child;
  return child;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  SetWait(h, WaitKind::Seconds, Time::timeAsDouble() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  SetWait(h, WaitKind::Realtime, Time::realtimeAsDouble() + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const { SetWait(h, WaitKind::NextFrame, 0.0); }

void EndOfFrame::await_suspend(Routine::Handle h) const { SetWait(h, WaitKind::EndOfFrame, 0.0); }

void WaitUntil::await_suspend(Routine::Handle h) const { SetWait(h, WaitKind::Until, 0.0, predicate); }

// ---- MonoBehaviour's side ----

bool RoutineHandle::running() const {
  auto rec = rec_.lock();
  return rec && !rec->done;
}

RoutineHandle MonoBehaviour::StartCoroutine(Routine routine) {
  if (!routine.valid()) return {};
  if (IsDestroyed() || !gameObject() || !gameObject()->activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
    return {};
  }
  auto rec = std::make_shared<RoutineRecord>();
  rec->root = routine.Release();
  rec->leaf = rec->root;
  rec->owner = Ref<MonoBehaviour>(this);
  rec->ownerRaw = this;
  rec->root.promise().record = rec.get();
  state().routines.push_back(rec);
  state().routinesByOwner.Add(rec);
  Resume(rec);
  return RoutineHandle(rec);
}

void MonoBehaviour::StopCoroutine(const RoutineHandle& handle) {
  auto rec = handle.record().lock();
  if (rec && !rec->done && rec->ownerRaw == this) Finish(rec.get());
}

void MonoBehaviour::StopAllCoroutines() { detail::StopRoutinesOf(this); }

void MonoBehaviour::Invoke(const std::string& methodName, float seconds) {
  if (!classInfo().FindMethod(methodName)) {
    Debug::LogWarning(std::string("Trying to Invoke method: ") + TypeName() + "." + methodName + " couldn't be called.");
    return;
  }
  auto rec = std::make_shared<InvokeRecord>();
  rec->owner = Ref<MonoBehaviour>(this);
  rec->ownerRaw = this;
  rec->method = methodName;
  rec->due = Time::timeAsDouble() + (seconds > 0.0f ? seconds : 0.0f);
  rec->frameSet = Time::frameCount();
  state().invokesByOwner.Add(rec);
  state().invokes.push_back(std::move(rec));
}

void MonoBehaviour::InvokeRepeating(const std::string& methodName, float seconds, float repeatRate) {
  if (!(repeatRate > 0.00001f)) {
    Debug::LogError("Invoke repeat rate has to be larger than 0.00001F");
    return;
  }
  if (!classInfo().FindMethod(methodName)) {
    Debug::LogWarning(std::string("Trying to Invoke method: ") + TypeName() + "." + methodName + " couldn't be called.");
    return;
  }
  auto rec = std::make_shared<InvokeRecord>();
  rec->owner = Ref<MonoBehaviour>(this);
  rec->ownerRaw = this;
  rec->method = methodName;
  rec->due = Time::timeAsDouble() + (seconds > 0.0f ? seconds : 0.0f);
  rec->repeat = repeatRate;
  rec->frameSet = Time::frameCount();
  state().invokesByOwner.Add(rec);
  state().invokes.push_back(std::move(rec));
}

void MonoBehaviour::CancelInvoke() { detail::CancelInvokesOf(this); }

void MonoBehaviour::CancelInvoke(const std::string& methodName) {
  for (auto& r : state().invokes)
    if (!r->cancelled && r->ownerRaw == this && r->method == methodName) r->cancelled = true;
}

bool MonoBehaviour::IsInvoking() const {
  for (auto& r : state().invokes)
    if (!r->cancelled && r->ownerRaw == this && r->owner) return true;
  return false;
}

bool MonoBehaviour::IsInvoking(const std::string& methodName) const {
  for (auto& r : state().invokes)
    if (!r->cancelled && r->ownerRaw == this && r->owner && r->method == methodName) return true;
  return false;
}

// ---- the frame loop's side ----

namespace detail {

void ResumeRoutines(bool endOfFrame) {
  auto& s = state();
  if (endOfFrame) ++s.endPass;
  const unsigned long long pass = s.endPass;
  const int frame = Time::frameCount();
  auto snapshot = s.routines;
  for (auto& rec : snapshot) {
    if (rec->done || rec->running) continue;
    if (!OwnerLive(*rec)) {
      Finish(rec.get());
      continue;
    }
    bool ready = false;
    if (endOfFrame) {
      ready = rec->kind == WaitKind::EndOfFrame && rec->endPassSet < pass;
    } else if (rec->kind != WaitKind::EndOfFrame && rec->frameSet < frame) {
      switch (rec->kind) {
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::Seconds: ready = Time::timeAsDouble() >= rec->until; break;
        case WaitKind::Realtime: ready = Time::realtimeAsDouble() >= rec->until; break;
        case WaitKind::Until: {
          try {
            ready = !rec->predicate || rec->predicate();
          } catch (const std::exception& e) {
            Debug::LogException(std::string(e.what()), "in a routine's wait condition");
            Finish(rec.get());
            continue;
          }
          if (rec->done || !OwnerLive(*rec)) {
            Finish(rec.get());
            continue;
          }
          break;
        }
        case WaitKind::EndOfFrame: break;
      }
    }
    if (ready) Resume(rec);
  }
}

void RunInvokes() {
  auto& s = state();
  const int frame = Time::frameCount();
  auto snapshot = s.invokes;
  for (auto& rec : snapshot) {
    if (rec->cancelled) continue;
    MonoBehaviour* owner = rec->owner.get();
    if (!owner) {
      rec->cancelled = true;
      continue;
    }
    if (rec->frameSet >= frame || Time::timeAsDouble() < rec->due) continue;
    if (rec->repeat < 0.0)
      rec->cancelled = true;
    else
      rec->due += rec->repeat;
    const ClassInfo::Method* m = owner->classInfo().FindMethod(rec->method);
    if (!m) continue;
    CallSafely("Invoke", [&] { (*m)(owner); });
  }
}

void StopRoutinesOf(MonoBehaviour* owner) {
  for (auto& rec : state().routinesByOwner.Take(owner))
    if (!rec->done && rec->ownerRaw == owner) Finish(rec.get());
}

void CancelInvokesOf(MonoBehaviour* owner) {
  for (auto& r : state().invokesByOwner.Take(owner))
    if (r->ownerRaw == owner) r->cancelled = true;
}

void PruneRoutines() {
  auto& s = state();
  if (std::erase_if(s.routines, [](const std::shared_ptr<RoutineRecord>& r) { return r->done; }) > 0)
    s.routinesByOwner.Prune();
  if (std::erase_if(s.invokes, [](const std::shared_ptr<InvokeRecord>& r) { return r->cancelled; }) > 0)
    s.invokesByOwner.Prune();
}

void ResetRoutines() {
  auto& s = state();
  auto all = std::move(s.routines);
  s.routines.clear();
  for (auto& rec : all) {
    rec->running = false;
    Finish(rec.get());
  }
  s.invokes.clear();
  s.routinesByOwner.map.clear();
  s.invokesByOwner.map.clear();
  s.endPass = 0;
}

int LiveRoutineCount() {
  int n = 0;
  for (auto& r : state().routines)
    if (!r->done) ++n;
  return n;
}

}  // namespace detail

}  // namespace engine
