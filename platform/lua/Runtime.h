#pragma once
// The Lua runtime: one state, its class registration and its scripts.
//
//   lua::Bindings::Add("host", [](lua::Registrar& r) { r.Class<X>("X")...; });
//   lua::Runtime rt;
//   rt.Start([] { /* main thread, registration complete */ });
//   ... auto results = rt.DoFile("lua/main");
//
// Everything but the registration runs on the main thread.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/lua/Class.h"

namespace lua {

// The process-wide list of binders that Start() runs, in the order they were added.
// Subsystems add theirs explicitly at start-up.
namespace Bindings {
using Binder = std::function<void(Registrar&)>;
// Adds a binder; a binder of the same name is replaced in place.
void Add(std::string name, Binder binder);
void Remove(const std::string& name);
std::vector<std::string> Names();
void Clear();  // the reset: no binders (tests)
}  // namespace Bindings

class Runtime {
 public:
  // The scene object the host keeps across scene loads for the layer.
  static constexpr const char* PersistentObjectName() { return "LuaRuntime"; }

  // Creates the state with the standard libraries and the resource searcher.
  Runtime();
  ~Runtime();  // Close()
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Runs every binder on a worker thread, then posts `done` to the main thread
  // (engine::MainThread::Post). A binder that throws is logged and skipped. `done`
  // does not run when the runtime was closed before it came. Once only. The binding
  // counts as the engine's pending work (engine::PendingWork) until `done` is posted.
  void Start(std::function<void()> done);
  // Registration complete (the worker has finished).
  bool IsReady() const { return ready_.load(std::memory_order_acquire); }
  // Waits for a registration still running.
  void WaitReady();

  // Runs the built-in text resource `name` ("lua/main" -> <resources>/lua/main.lua)
  // and returns its results. A missing resource, a syntax error or a runtime error
  // is logged as an exception (with the traceback) and thrown as lua::Error. Waits
  // for a registration still running; throws when Start() was never called or the
  // runtime is closed.
  std::vector<Value> DoFile(std::string_view name);
  // The same for a piece of code (chunk name as Lua takes it: "=name" or "@file").
  std::vector<Value> DoString(std::string_view code, std::string_view chunkName = "=chunk");

  Table Globals();
  Table NewTable();
  // A global by name (nil when closed).
  Value Global(const std::string& name);

  // A full garbage collection; also gives back references of dropped handles.
  void CollectGarbage();
  // Memory in use, in bytes.
  size_t MemoryInUse();

  // Waits for a registration still running (binders not yet begun are skipped),
  // then closes the state. Safe twice. From then on every handle is inert. Called
  // while a script runs (from a callback), the state closes when that call returns.
  void Close();
  bool IsClosed() const { return !core_->alive; }

  lua_State* state() const { return core_->alive ? core_->L : nullptr; }

  // Scripts stop while the engine's stop is requested (engine::Engine::SetStopFlag): a
  // hook on every state raises the error "interrupted" in the running script within a
  // few thousand instructions, and then at every instruction until the script is back
  // in native code, so a protected call inside the script cannot hold on. Scripts run
  // normally again until `until` (the player's shutdown after a stop); a default time
  // point ends that grace.
  static void AllowScriptsUntil(std::chrono::steady_clock::time_point until);

 private:
  std::vector<Value> Run(int loadStatus, std::string_view what);
  void CheckUsable();

  std::shared_ptr<detail::Core> core_;
  std::thread worker_;
  bool started_ = false;
  std::atomic<bool> ready_{false};
  std::shared_ptr<std::atomic<bool>> cancel_;
  engine::PendingWork binding_;
};

}  // namespace lua
