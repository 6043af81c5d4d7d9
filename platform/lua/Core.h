#pragma once
// Internals shared by the handles, the stack traits and the class builder. Not for
// use outside platform/lua.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "lauxlib.h"
#include "lua.h"
#include "platform/engine/Object.h"

namespace lua::detail {

struct ClassRecord;

// The part of a runtime that handles share. `alive` turns false when the runtime
// closes; from then on every handle is inert and `L` must not be touched.
struct Core : std::enable_shared_from_this<Core> {
  lua_State* L = nullptr;
  bool alive = false;
  int depth = 0;  // native -> Lua entries in progress (beside a call on the call thread)

  // A thread kept for calls from native code, with the message handler at slot 1;
  // busy while such a call runs (nested calls then use the main thread's stack). A busy
  // call thread counts as an entry.
  lua_State* callThread = nullptr;

  // What a call on the call thread checks before it (one byte, main thread only) and
  // after it (one atomic byte). The gate is 0 while the call thread may be taken; its
  // closed bit mirrors `alive`, which other threads read under `deadMutex`.
  static constexpr std::uint8_t kGateClosed = 1, kGateBusy = 2;
  std::uint8_t gate = kGateClosed;
  // kPendingDead: references to give back (set from any thread); kPendingClose: Close()
  // asked for while in an entry.
  static constexpr std::uint8_t kPendingDead = 1, kPendingClose = 2;
  std::atomic<std::uint8_t> pending{0};

  bool callBusy() const { return gate & kGateBusy; }
  bool closePending() const { return pending.load(std::memory_order_relaxed) & kPendingClose; }
  bool InEntry() const { return depth > 0 || callBusy(); }

  // Registry references whose last handle went away; given back on the main thread.
  std::mutex deadMutex;
  std::vector<int> deadRefs;

  std::string lastTraceback;  // written by the message handler

  // After a call on the call thread that failed or left something pending: reports the
  // error, clears the thread, gives dropped references back, closes when Close() was
  // asked for and no entry is left; false on error.
  bool EndCall(int status);

  // Bound classes of this state, by type tag and by script name.
  std::unordered_map<const void*, std::unique_ptr<ClassRecord>> classes;
  std::unordered_map<std::string, ClassRecord*> classesByName;

  void QueueUnref(int ref);
  void DrainDead() {
    if (pending.load(std::memory_order_acquire) & kPendingDead) DrainDeadSlow();
  }
  void DrainDeadSlow();
  ClassRecord* Find(const void* tag) const {
    auto it = classes.find(tag);
    return it == classes.end() ? nullptr : it->second.get();
  }
};

inline Core* CoreOf(lua_State* L) { return *static_cast<Core**>(lua_getextraspace(L)); }

// One registry reference held by every copy of a Function, Table or Value.
struct RefBlock {
  RefBlock(std::shared_ptr<Core> c, int r) : core(std::move(c)), ref(r) {}
  ~RefBlock() {
    if (ref > 0 && core) core->QueueUnref(ref);
  }
  RefBlock(const RefBlock&) = delete;
  RefBlock& operator=(const RefBlock&) = delete;

  // The state to use, or null when released or the runtime is closed.
  lua_State* Live() const { return ref > 0 && core->alive ? core->L : nullptr; }
  void Release() {
    if (ref > 0 && core->alive) luaL_unref(core->L, LUA_REGISTRYINDEX, ref);
    ref = LUA_NOREF;
  }

  std::shared_ptr<Core> core;
  int ref;
};

// Makes a reference to the value at `idx` (not nil).
std::shared_ptr<RefBlock> MakeRef(lua_State* L, int idx);

// A unique address per C++ type: the key of its class in a state.
template <class T>
inline constexpr char kTypeTag = 0;
template <class T>
constexpr const void* TagOf() {
  return &kTypeTag<std::remove_cv_t<T>>;
}

// What a state knows of one bound class.
struct ClassRecord {
  const void* tag = nullptr;
  std::string name;
  ClassRecord* base = nullptr;
  void* (*toBase)(void*) = nullptr;                  // this class's pointer -> base's
  void* (*fromObject)(engine::Object*) = nullptr;    // dynamic cast, for engine objects
  engine::Object* (*toObject)(void*) = nullptr;      // for engine objects
  int metatable = LUA_NOREF;                         // instances' metatable
  int methods = LUA_NOREF, getters = LUA_NOREF, setters = LUA_NOREF;
  int classTable = LUA_NOREF, staticGetters = LUA_NOREF, staticSetters = LUA_NOREF;
  int overloads = LUA_NOREF;  // name -> { closures } for methods with overloads
  bool hasGetters = false;
};

inline constexpr std::uint32_t kBoxMagic = 0x5a35424fu;

// The userdata of a bound object.
struct Box {
  std::uint32_t magic = kBoxMagic;
  const ClassRecord* cls = nullptr;
  void* ptr = nullptr;                       // as a pointer to cls's type
  std::shared_ptr<engine::ObjectLife> life;  // engine objects: null object when destroyed
  std::shared_ptr<void> own;                 // values owned by scripts

  bool Destroyed() const { return life && life->object == nullptr; }
};

// The box at `idx`, or null when the value is not one of ours.
inline Box* ToBox(lua_State* L, int idx) {
  void* p = lua_touserdata(L, idx);
  if (!p || lua_rawlen(L, idx) != sizeof(Box)) return nullptr;
  Box* b = static_cast<Box*>(p);
  return b->magic == kBoxMagic ? b : nullptr;
}

// The box's pointer as the class `tag`, or null when the box is of another class.
inline void* CastBox(const Box* b, const void* tag) {
  void* p = b->ptr;
  for (const ClassRecord* r = b->cls; r; r = r->base) {
    if (r->tag == tag) return p;
    if (!r->toBase) return nullptr;
    p = r->toBase(p);
  }
  return nullptr;
}

// A script-facing type name for the value at idx: the class name for our boxes.
std::string TypeNameAt(lua_State* L, int idx);
// The class name for a tag in this state, or a fallback.
std::string ClassName(lua_State* L, const void* tag, const char* fallback);

// Pushes a box for an object; reuses the one userdata per object (by instance id
// for engine objects, by address for values scripts own). Pushes nil for null or
// destroyed objects.
void PushObject(lua_State* L, const void* tag, void* ptr, engine::Object* object,
                std::shared_ptr<void> own, const char* typeName);

// Errors raised from inside a lua_CFunction; never return.
[[noreturn]] int RaiseMessage(lua_State* L, const std::string& message);

// The message handler of every protected call: keeps the traceback in the core.
int MessageHandler(lua_State* L);

// Logs a failed protected call (status, error message on top) as an exception
// with the traceback the message handler kept; returns the message.
std::string ReportError(lua_State* L, int status, const char* what);

// Registry key of the weak-valued table: instance id / address -> userdata.
extern const char kObjectCacheKey;

void CloseCore(Core* core);

// Counts an entry from native code into Lua; closes a state whose Close() was
// asked for inside the entry when the outermost one ends.
class Entry {
 public:
  explicit Entry(Core* c) : core_(c) { ++core_->depth; }
  ~Entry() {
    if (--core_->depth == 0 && core_->closePending() && !core_->callBusy()) [[unlikely]]
      CloseCore(core_);
  }
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

 private:
  Core* core_;
};

}  // namespace lua::detail
