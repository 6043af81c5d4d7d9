#pragma once
// Threads of the stand-in Java side: the Android interface thread ("main", where an
// activity's runOnUiThread runs its runnables) and the threads of Java services (the
// push service's "push"). Tasks queued to a thread run there one at a time, in the
// order queued. Each queued task counts as the engine's pending work until it has
// run, so a simulated frame loop (which waits for pending work before each frame) sees
// whatever it posted to the main thread by the next frame.
//
// A failure that escapes a task is logged as an error on the engine's main thread, as
// an uncaught Java exception would be reported, and the thread goes on.

#include <functional>
#include <string>
#include <thread>

namespace java::StandInThreads {

inline constexpr const char* kUiThread = "main";

// Queues `task` on the named thread, made on first use. Any thread.
void Run(const std::string& thread, std::function<void()> task);
// Waits until every task queued so far, on every thread, has run.
void Drain();
// The id of the named thread (made when needed).
std::thread::id Id(const std::string& thread);

}  // namespace java::StandInThreads
