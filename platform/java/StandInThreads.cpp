#include "platform/java/StandInThreads.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"

namespace java::StandInThreads {

namespace {

struct Task {
  std::function<void()> fn;
  engine::PendingWork work;
};

// One thread with its queue. Never destroyed: a thread waiting for work at the end of
// the process is left waiting.
struct Worker {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Task> queue;
  bool busy = false;
  std::thread thread;

  Worker() : thread([this] { Loop(); }) {}

  void Loop() {
    for (;;) {
      Task task;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return !queue.empty(); });
        task = std::move(queue.front());
        queue.pop_front();
        busy = true;
      }
      try {
        if (task.fn) task.fn();
      } catch (const std::exception& e) {
        std::string what = e.what();
        engine::MainThread::Post(
            [what] { engine::Debug::LogError("java: uncaught exception on a Java thread: " + what); });
      } catch (...) {
        engine::MainThread::Post([] { engine::Debug::LogError("java: uncaught exception on a Java thread"); });
      }
      task.fn = nullptr;  // what the task held goes before its work completes
      {
        std::lock_guard lock(mutex);
        busy = false;
      }
      task.work.Complete();
      idle.notify_all();
    }
  }

  void Wait() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return queue.empty() && !busy; });
  }
};

std::mutex& mapMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::map<std::string, Worker*>& workers() {
  static auto* w = new std::map<std::string, Worker*>;
  return *w;
}

Worker& Get(const std::string& name) {
  // At exit, tasks still queued run before the statics they post to are gone.
  static const bool drainAtExit = [] { return std::atexit([] { Drain(); }) == 0; }();
  (void)drainAtExit;
  std::lock_guard lock(mapMutex());
  Worker*& w = workers()[name];
  if (!w) w = new Worker;
  return *w;
}

}  // namespace

void Run(const std::string& thread, std::function<void()> task) {
  Worker& w = Get(thread);
  {
    std::lock_guard lock(w.mutex);
    w.queue.push_back(Task{std::move(task), engine::PendingWork::Begin()});
  }
  w.wake.notify_one();
}

void Drain() {
  // A task may queue another on a thread already waited for: go round until all rest.
  for (bool again = true; again;) {
    std::vector<Worker*> list;
    {
      std::lock_guard lock(mapMutex());
      for (auto& [name, w] : workers()) list.push_back(w);
    }
    for (Worker* w : list) w->Wait();
    again = false;
    for (Worker* w : list) {
      std::lock_guard lock(w->mutex);
      if (!w->queue.empty() || w->busy) again = true;
    }
  }
}

std::thread::id Id(const std::string& thread) { return Get(thread).thread.get_id(); }

}  // namespace java::StandInThreads
