/*
 * Runs one Lua state from creation to close. The constructor prepares libraries, the stop hook,
 * the call thread, the object cache and a `require` limited to built-in resources; Start() then
 * runs a snapshot of the registered binders on a worker thread, which has the state to itself
 * meanwhile. Calls that use the state join that worker first, and chunks go through Run(), which
 * logs and throws failures. Close() stops the worker and shuts the state, or leaves that to the
 * end of the running entry.
 */
#include "platform/lua/Runtime.h"

#include <mutex>

#include "lualib.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Paths.h"

namespace lua {

namespace Bindings {
namespace {
// A function-local static is built on first use, so Add() also works from static initializers of
// other source files.
std::mutex& ListMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::pair<std::string, Binder>>& List() {
  static std::vector<std::pair<std::string, Binder>> list;
  return list;
}
}  // namespace

void Add(std::string name, Binder binder) {
  std::lock_guard<std::mutex> lock(ListMutex());
  for (auto& entry : List()) {
    if (entry.first == name) {
      // Replaces in place, so a binder registered again under its name keeps its position in the
      // running order.
      entry.second = std::move(binder);
      return;
    }
  }
  List().emplace_back(std::move(name), std::move(binder));
}

void Remove(const std::string& name) {
  std::lock_guard<std::mutex> lock(ListMutex());
  auto& list = List();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->first == name) {
      list.erase(it);
      return;
    }
  }
}

std::vector<std::string> Names() {
  std::lock_guard<std::mutex> lock(ListMutex());
  std::vector<std::string> out;
  for (const auto& entry : List()) out.push_back(entry.first);
  return out;
}

void Clear() {
  std::lock_guard<std::mutex> lock(ListMutex());
  List().clear();
}

// The copy lets the worker run binders without holding the lock; a later Add() or Remove() does
// not affect a runtime already started.
static std::vector<std::pair<std::string, Binder>> Snapshot() {
  std::lock_guard<std::mutex> lock(ListMutex());
  return List();
}
}  // namespace Bindings

namespace {

// ---- interruption ----

constexpr int kStopHookCount = 4096;  // instructions between two looks at the stop flag
std::atomic<std::chrono::steady_clock::rep> g_allowUntil{0};  // 0: no grace

// True once a stop is requested and any grace has run out: with a limit of 500 ticks, a script
// goes on at 499 and is interrupted at 500.
bool InterruptNow() {
  if (!engine::Engine::StopRequested()) return false;
  const auto until = g_allowUntil.load(std::memory_order_acquire);
  return until == 0 || std::chrono::steady_clock::now().time_since_epoch().count() >= until;
}

void StopHook(lua_State* L, lua_Debug*) {
  if (!InterruptNow()) {
    if (lua_gethookcount(L) != kStopHookCount) lua_sethook(L, &StopHook, LUA_MASKCOUNT, kStopHookCount);
    return;
  }
  // From now on the hook fires at each instruction, so a script that catches the error with pcall
  // is interrupted again at once. It must be set before luaL_error, which does not return. If a
  // grace is granted later, the branch above restores the normal interval.
  lua_sethook(L, &StopHook, LUA_MASKCOUNT, 1);
  luaL_error(L, "interrupted");
}

// "@name": Lua's chunk name for a file-like source.
std::string ChunkName(std::string_view name) {
  std::string chunk;
  chunk.reserve(name.size() + 1);
  chunk.push_back('@');
  chunk.append(name);
  return chunk;
}

// An error outside every protected call: thrown to the native caller instead of
// aborting the process.
int Panic(lua_State* L) {
  const char* msg = lua_tostring(L, -1);
  throw Error(std::string("lua: unprotected error: ") + (msg ? msg : "(no message)"));
}

// package.searchers entry: "a.b" is the built-in text resource "a/b".
int ResourceSearcher(lua_State* L) {
  std::string name = luaL_checkstring(L, 1);
  std::string path = name;
  for (char& c : path)
    if (c == '.') c = '/';
  std::optional<std::string> text = engine::Resources::LoadText(path);
  // Returning a string is not an error: `require` adds it to its message and tries the next
  // searcher. A resource that exists but does not compile raises instead.
  if (!text) {
    lua_pushfstring(L, "no built-in resource '%s'", path.c_str());
    return 1;
  }
  std::string chunk = ChunkName(path);
  if (luaL_loadbuffer(L, text->data(), text->size(), chunk.c_str()) != LUA_OK) {
    return luaL_error(L, "error loading module '%s' from resource '%s':\n\t%s", name.c_str(), path.c_str(),
                      lua_tostring(L, -1));
  }
  lua_pushstring(L, path.c_str());
  return 2;
}

struct BinderJob {
  const std::string* name;
  const Bindings::Binder* binder;
};

// Catches C++ exceptions here so that they do not cross Lua's C frames; Lua errors pass on to the
// lua_pcall in Start(). Either way the failure is logged and the next binder still runs.
int RunBinder(lua_State* L) {
  auto* job = static_cast<BinderJob*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  try {
    Registrar r(L);
    (*job->binder)(r);
  } catch (const std::exception& e) {
    engine::Debug::LogException("lua: binder '" + *job->name + "' failed: " + e.what());
  }
  return 0;
}

}  // namespace

Runtime::Runtime() : core_(std::make_shared<detail::Core>()) {
  lua_State* L = luaL_newstate();
  if (!L) throw Error("lua: cannot create a state");
  // The core pointer must be in the extra space before any thread is made: new Lua threads copy
  // that area from the main one, which lets CoreOf work in coroutines.
  core_->L = L;
  core_->alive = true;
  *static_cast<detail::Core**>(lua_getextraspace(L)) = core_.get();
  lua_atpanic(L, &Panic);
  luaL_openlibs(L);
  lua_sethook(L, &StopHook, LUA_MASKCOUNT, kStopHookCount);  // threads made from here on inherit it

  // The thread for calls from native code, anchored in the registry.
  lua_State* T = lua_newthread(L);
  lua_pushcfunction(T, &detail::MessageHandler);
  core_->callThread = T;
  core_->gate = 0;
  // Pops the thread from the stack, which alone kept it from collection until now. The reference
  // number is not kept, so the thread lives as long as the state.
  luaL_ref(L, LUA_REGISTRYINDEX);

  // One userdata per object: a weak-valued cache.
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushstring(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &detail::kObjectCacheKey);

  // require: the preload table, then the built-in resources; nothing from disk.
  lua_getglobal(L, "package");       // package
  lua_createtable(L, 2, 0);          // package, searchers
  lua_getfield(L, -2, "searchers");  // package, searchers, old
  // Only the first standard searcher is carried over; the ones for Lua files and C libraries drop
  // out with the old list.
  lua_rawgeti(L, -1, 1);             // package, searchers, old, preload
  lua_rawseti(L, -3, 1);
  lua_pop(L, 1);
  lua_pushcfunction(L, &ResourceSearcher);
  lua_rawseti(L, -2, 2);
  lua_setfield(L, -2, "searchers");
  lua_pushstring(L, "");
  lua_setfield(L, -2, "path");
  lua_pushstring(L, "");
  lua_setfield(L, -2, "cpath");
  lua_settop(L, 0);
}

Runtime::~Runtime() { Close(); }

void Runtime::AllowScriptsUntil(std::chrono::steady_clock::time_point until) {
  g_allowUntil.store(until.time_since_epoch().count(), std::memory_order_release);
}

void Runtime::Start(std::function<void()> done) {
  if (started_) {
    engine::Debug::LogError("lua: Runtime::Start called twice");
    return;
  }
  if (!core_->alive) {
    engine::Debug::LogError("lua: Runtime::Start on a closed runtime");
    return;
  }
  started_ = true;
  // Shared with the posted callback, which may run after this Runtime is gone and so must not
  // reach the flag through it.
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  binding_ = engine::PendingWork::Begin();
  auto binders = Bindings::Snapshot();
  lua_State* L = core_->L;
  worker_ = std::thread([this, L, binders = std::move(binders), cancel = cancel_, done = std::move(done)]() mutable {
    for (const auto& [name, binder] : binders) {
      // Looked at between binders only, so Close() may have to wait for the one in progress.
      if (cancel->load()) break;
      BinderJob job{&name, &binder};
      lua_pushcfunction(L, &RunBinder);
      lua_pushlightuserdata(L, &job);
      if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
        const char* msg = lua_tostring(L, -1);
        engine::Debug::LogException("lua: binder '" + name + "' failed: " + (msg ? msg : "(no message)"));
      }
      lua_settop(L, 0);
    }
    ready_.store(true, std::memory_order_release);
    // Last: from here on the main thread may use the state.
    engine::MainThread::Post([cancel, done = std::move(done)] {
      // Checked again on the main thread, since Close() may have come between the post and this
      // call.
      if (!cancel->load() && done) done();
    });
    binding_.Complete();
  });
}

// Blocks until the binders are done; later calls, or calls before Start(), return at once. A
// binder must not get here, as a thread cannot join itself.
void Runtime::WaitReady() {
  if (worker_.joinable()) worker_.join();
}

void Runtime::CheckUsable() {
  if (!core_->alive) throw Error("lua: the runtime is closed");
  if (!started_) throw Error("lua: the runtime has not been started");
  WaitReady();
}

std::vector<Value> Runtime::DoFile(std::string_view name) {
  try {
    CheckUsable();
  } catch (const Error& e) {
    engine::Debug::LogException(e.what());
    throw;
  }
  std::optional<std::string> text = engine::Resources::LoadText(name);
  if (!text) {
    std::string msg = "lua: no built-in text resource '" + std::string(name) + "'";
    engine::Debug::LogException(msg);
    throw Error(msg);
  }
  std::string chunk = ChunkName(name);
  // The status is not checked here: Run() expects either the chunk or the load error on top of the
  // stack and handles both.
  int status = luaL_loadbuffer(core_->L, text->data(), text->size(), chunk.c_str());
  return Run(status, name);
}

std::vector<Value> Runtime::DoString(std::string_view code, std::string_view chunkName) {
  try {
    CheckUsable();
  } catch (const Error& e) {
    engine::Debug::LogException(e.what());
    throw;
  }
  std::string chunk(chunkName);
  int status = luaL_loadbuffer(core_->L, code.data(), code.size(), chunk.c_str());
  return Run(status, chunkName);
}

std::vector<Value> Runtime::Run(int loadStatus, std::string_view what) {
  detail::Core* c = core_.get();
  lua_State* L = c->L;
  c->DrainDead();
  detail::Entry entry(c);
  // With the chunk at index 3, base is 2: the handler goes in at 3, the chunk moves to 4, and the
  // results start at 4, which is base + 2. Cutting back to base removes them all.
  const int base = lua_gettop(L) - 1;  // below the chunk (or the load error)
  if (loadStatus != LUA_OK) {
    std::string msg = lua_tostring(L, -1) ? lua_tostring(L, -1) : "cannot load the chunk";
    lua_settop(L, base);
    engine::Debug::LogException(msg);
    throw Error(msg);
  }
  lua_pushcfunction(L, &detail::MessageHandler);
  lua_insert(L, base + 1);
  const int status = lua_pcall(L, 0, LUA_MULTRET, base + 1);
  if (status != LUA_OK) {
    std::string msg = detail::ReportError(L, status, std::string(what).c_str());
    lua_settop(L, base);
    throw Error(msg);
  }
  std::vector<Value> out;
  const int top = lua_gettop(L);
  for (int i = base + 2; i <= top; ++i) out.push_back(Value::FromStack(L, i));
  // The results are copied out before `entry` ends. If the script asked for Close(), the state may
  // close at that point, and tables or functions among the results are then inert.
  lua_settop(L, base);
  return out;
}

Table Runtime::Globals() {
  if (!core_->alive) return {};
  WaitReady();
  lua_State* L = core_->L;
  lua_pushglobaltable(L);
  Table t(detail::MakeRef(L, -1));
  lua_pop(L, 1);
  return t;
}

Table Runtime::NewTable() {
  if (!core_->alive) return {};
  WaitReady();
  lua_State* L = core_->L;
  lua_newtable(L);
  Table t(detail::MakeRef(L, -1));
  lua_pop(L, 1);
  return t;
}

Value Runtime::Global(const std::string& name) {
  if (!core_->alive) return {};
  WaitReady();
  lua_State* L = core_->L;
  lua_getglobal(L, name.c_str());
  Value v = Value::FromStack(L, -1);
  lua_pop(L, 1);
  return v;
}

void Runtime::CollectGarbage() {
  if (!core_->alive) return;
  WaitReady();
  // Gives back references of dropped handles first, so that this collection can already free what
  // they held.
  core_->DrainDead();
  lua_gc(core_->L, LUA_GCCOLLECT);
  core_->DrainDead();  // handles freed by finalizers
}

size_t Runtime::MemoryInUse() {
  if (!core_->alive) return 0;
  WaitReady();
  // Lua reports whole kilobytes and the remaining bytes separately: 3 and 100 make 3172.
  return static_cast<size_t>(lua_gc(core_->L, LUA_GCCOUNT)) * 1024 + static_cast<size_t>(lua_gc(core_->L, LUA_GCCOUNTB));
}

void Runtime::Close() {
  if (cancel_) cancel_->store(true);
  if (worker_.joinable()) worker_.join();
  if (!core_->L) return;
  // Closing now would free the stack under a running call. The runtime is only marked closed,
  // which makes handles inert, and the outermost entry closes the state when it ends.
  if (core_->InEntry()) {
    std::lock_guard<std::mutex> lock(core_->deadMutex);
    core_->alive = false;
    core_->gate |= detail::Core::kGateClosed;
    core_->pending.fetch_or(detail::Core::kPendingClose);
    return;
  }
  detail::CloseCore(core_.get());
}

}  // namespace lua
