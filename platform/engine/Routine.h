#pragma once
// Routines: C++20 coroutines owned by a MonoBehaviour.
//
//   Routine Blink() {
//     for (;;) { co_await WaitForSeconds{0.5f}; Toggle(); }
//   }
//   StartCoroutine(Blink());
//
// A Routine does nothing until started (StartCoroutine) or awaited by another routine
// (`co_await Other();` runs it to its end, then goes on). It runs synchronously up to
// its first wait, then resumes in the frame loop: NextFrame, WaitForSeconds,
// WaitForSecondsRealtime and WaitUntil after Update; EndOfFrame after OnGUI. Stopping
// a routine destroys its frame at once (locals' destructors run). An exception that
// escapes a routine is logged and ends it.

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class MonoBehaviour;

namespace detail {
struct RoutineRecord;
}

class Routine {
 public:
  struct promise_type {
    detail::RoutineRecord* record = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the frame (the engine's record takes it).
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine runs it inside the awaiting one.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

 private:
  Handle handle_;
};

// Resumes after `seconds` of scaled time (Time::time), never while the time scale is 0.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes after `seconds` of real time (Time::realtimeSinceStartup).
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of the frame (this frame when awaited before the end-of-frame step).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the first later frame, after Update, where the predicate is true.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Engine internals: the frame loop's side of routines and delayed calls.
namespace detail {
struct InvokeRecord;
void ResumeRoutines(bool endOfFrame);  // the after-Update step, or the end-of-frame step
void RunInvokes();
void StopRoutinesOf(MonoBehaviour* owner);
void CancelInvokesOf(MonoBehaviour* owner);
void PruneRoutines();  // drops finished records (a safe point)
void ResetRoutines();  // ends every routine and delayed call
int LiveRoutineCount();
}  // namespace detail

}  // namespace engine
