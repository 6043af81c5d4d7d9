#include "platform/lua/Core.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/lua/Class.h"
#include "platform/lua/Error.h"

namespace lua {

void RaiseError(std::string_view message) { throw Error(std::string(message)); }

namespace detail {

const char kObjectCacheKey = 0;

void Core::QueueUnref(int ref) {
  std::lock_guard<std::mutex> lock(deadMutex);
  if (!alive) return;
  deadRefs.push_back(ref);
  pending.fetch_or(kPendingDead, std::memory_order_release);
}

void Core::DrainDeadSlow() {
  std::vector<int> refs;
  {
    std::lock_guard<std::mutex> lock(deadMutex);
    refs.swap(deadRefs);
    pending.fetch_and(static_cast<std::uint8_t>(~kPendingDead), std::memory_order_release);
  }
  if (!alive) return;
  for (int r : refs) luaL_unref(L, LUA_REGISTRYINDEX, r);
}

std::shared_ptr<RefBlock> MakeRef(lua_State* L, int idx) {
  Core* c = CoreOf(L);
  c->DrainDead();
  lua_pushvalue(L, idx);
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  return std::make_shared<RefBlock>(c->shared_from_this(), ref);
}

void CloseCore(Core* c) {
  if (!c->L) return;
  {
    std::lock_guard<std::mutex> lock(c->deadMutex);
    c->alive = false;
    c->gate = Core::kGateClosed;
    c->deadRefs.clear();
  }
  lua_close(c->L);
  c->L = nullptr;
  c->pending.store(0);
  c->classesByName.clear();
  c->classes.clear();
}

std::string ClassName(lua_State* L, const void* tag, const char* fallback) {
  if (Core* c = CoreOf(L))
    if (ClassRecord* r = c->Find(tag)) return r->name;
  return fallback;
}

std::string TypeNameAt(lua_State* L, int idx) {
  if (Box* b = ToBox(L, idx)) return b->cls->name;
  return luaL_typename(L, idx);
}

void PushObject(lua_State* L, const void* tag, void* ptr, engine::Object* object, std::shared_ptr<void> own,
                const char* typeName) {
  if (!ptr || (object && object->IsDestroyed())) {
    lua_pushnil(L);
    return;
  }
  Core* core = CoreOf(L);
  const bool cacheable = object || own;
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kObjectCacheKey);
  const int cache = lua_gettop(L);
  if (cacheable) {
    if (object)
      lua_pushinteger(L, object->GetInstanceID());
    else
      lua_pushlightuserdata(L, ptr);
    lua_pushvalue(L, -1);
    if (lua_rawget(L, cache) == LUA_TUSERDATA) {
      Box* b = ToBox(L, -1);
      bool same = b && (object ? b->life == object->life() : b->ptr == ptr);
      if (same && CastBox(b, tag)) {
        lua_replace(L, cache);
        lua_settop(L, cache);
        return;
      }
    }
    lua_pop(L, 1);  // key stays at cache + 1
  }
  ClassRecord* rec = nullptr;
  void* p = ptr;
  if (object) {
    auto it = core->classesByName.find(object->TypeName());
    if (it != core->classesByName.end() && it->second->fromObject) {
      if (void* q = it->second->fromObject(object)) {
        rec = it->second;
        p = q;
      }
    }
  }
  if (!rec) rec = core->Find(tag);
  if (!rec) {
    lua_settop(L, cache - 1);
    throw Error(std::string("no class is bound for the native type ") + typeName);
  }
  Box* b = new (lua_newuserdatauv(L, sizeof(Box), 0)) Box;
  b->cls = rec;
  b->ptr = p;
  if (object) b->life = object->life();
  b->own = std::move(own);
  lua_rawgeti(L, LUA_REGISTRYINDEX, rec->metatable);
  lua_setmetatable(L, -2);
  if (cacheable) {
    // cache, key, ud -> cache, ud (cache[key] = ud)
    lua_pushvalue(L, -1);
    lua_insert(L, cache + 1);  // cache, ud, key, ud
    lua_rawset(L, cache);
  }
  lua_replace(L, cache);
}

int RaiseMessage(lua_State* L, const std::string& message) {
  lua_pushlstring(L, message.data(), message.size());
  lua_error(L);
  __builtin_unreachable();
}

int MessageHandler(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  if (!msg) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
      msg = lua_tostring(L, -1);
    else
      msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  luaL_traceback(L, L, nullptr, 1);
  CoreOf(L)->lastTraceback = lua_tostring(L, -1);
  lua_pushstring(L, msg);
  return 1;
}

bool Core::EndCall(int status) {
  const bool ok = status == LUA_OK;
  if (!ok) {
    ReportError(callThread, status, "script callback");
    lua_settop(callThread, 1);
  }
  DrainDead();
  if (closePending() && !InEntry()) CloseCore(this);
  return ok;
}

std::string ReportError(lua_State* L, int status, const char* what) {
  Core* core = CoreOf(L);
  std::string msg;
  if (const char* s = lua_tostring(L, -1)) msg = s;
  switch (status) {
    case LUA_ERRRUN:
      break;
    case LUA_ERRMEM:
      msg = "not enough memory";
      break;
    case LUA_ERRERR:
      msg = "error in the error handler: " + msg;
      break;
    case LUA_ERRSYNTAX:
      break;
    default:
      msg = std::string(what) + ": a native exception that is not a std::exception reached the script";
      break;
  }
  std::string trace;
  trace.swap(core->lastTraceback);
  engine::Debug::LogException(msg, trace);
  return msg;
}

// ---- conversions ----

void ThrowMismatch(lua_State* L, int idx, const char* expected) {
  throw ArgError(lua_absindex(L, idx), expected, TypeNameAt(L, idx));
}

void ThrowClassMismatch(lua_State* L, int idx, const void* tag, const char* fallback) {
  throw ArgError(lua_absindex(L, idx), ClassName(L, tag, fallback), TypeNameAt(L, idx));
}

void ThrowDestroyed(lua_State* L, int idx, const void* tag, const char* fallback) {
  throw ArgError(lua_absindex(L, idx), "the " + TypeNameAt(L, idx) + " has been destroyed");
}

bool IsIntegral(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TNUMBER) return false;
  if (lua_isinteger(L, idx)) return true;
  int ok = 0;
  lua_tointegerx(L, idx, &ok);
  return ok != 0;
}

lua_Integer CheckInteger(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TNUMBER) ThrowMismatch(L, idx, "integer");
  int ok = 0;
  lua_Integer v = lua_tointegerx(L, idx, &ok);
  if (!ok) throw ArgError(lua_absindex(L, idx), "number has no integer representation");
  return v;
}

namespace {
std::string WithArticle(const std::string& type) {
  if (type == "nil" || type == "no value") return type;
  char c = type.empty() ? 'x' : type[0];
  bool vowel = c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'A' || c == 'E' || c == 'I' ||
               c == 'O' || c == 'U';
  return (vowel ? "an " : "a ") + type;
}
}  // namespace

std::string FieldMessage(const std::string& what, const ArgError& e) {
  if (!e.expected.empty()) return what + " is " + WithArticle(e.got) + ", expected " + e.expected;
  return what + ": " + e.what();
}

void LogPushError(const std::exception& e) {
  engine::Debug::LogException(std::string("cannot pass a value to a script: ") + e.what());
}

int RaiseArgError(lua_State* L, const ArgError& e, Kind kind) {
  const char* name = lua_tostring(L, lua_upvalueindex(2));
  std::string n = name ? name : "?";
  std::string msg;
  switch (kind) {
    case Kind::Static:
      msg = n + ": argument " + std::to_string(e.index) + ": " + e.what();
      break;
    case Kind::Method:
      if (e.index == 1) {
        msg = n + ": self: " + e.what();
        if (!e.expected.empty()) msg += " (call methods with ':')";
      } else {
        msg = n + ": argument " + std::to_string(e.index - 1) + ": " + e.what();
      }
      break;
    default:
      msg = n + ": " + e.what();
      break;
  }
  RaiseMessage(L, msg);
}

int RaiseCountError(lua_State* L, int n, int min, int max, Kind kind) {
  const char* name = lua_tostring(L, lua_upvalueindex(2));
  std::string msg = name ? name : "?";
  if (kind == Kind::Method) {
    if (n == 0) RaiseMessage(L, msg + ": self: expected an object, got no value (call methods with ':')");
    --n;
    --min;
    if (max != INT_MAX) --max;
  }
  auto args = [](int k) { return std::to_string(k) + (k == 1 ? " argument" : " arguments"); };
  if (max == INT_MAX)
    msg += ": expected at least " + args(min);
  else if (min == max)
    msg += ": expected " + args(min);
  else
    msg += ": expected " + std::to_string(min) + " to " + args(max);
  msg += ", got " + std::to_string(n);
  RaiseMessage(L, msg);
}

}  // namespace detail
}  // namespace lua
