#include "platform/lua/Class.h"

#include <cstring>

namespace lua {
namespace detail {

namespace {

const char kMapProxyMetaKey = 0;
constexpr std::uint32_t kProxyMagic = 0x5a354d50u;

std::string KeyText(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TSTRING) return lua_tostring(L, idx);
  return std::string("(") + luaL_typename(L, idx) + ")";
}

int BoxGc(lua_State* L) {
  if (Box* b = ToBox(L, 1)) {
    b->life.reset();
    b->own.reset();
    b->magic = 0;
  }
  return 0;
}

int BoxToString(lua_State* L) {
  Box* b = ToBox(L, 1);
  if (!b) {
    lua_pushstring(L, "(freed object)");
  } else if (b->Destroyed()) {
    lua_pushfstring(L, "%s (destroyed)", b->cls->name.c_str());
  } else if (b->cls->toObject) {
    lua_pushfstring(L, "%s (%s)", b->cls->toObject(b->ptr)->name().c_str(), b->cls->name.c_str());
  } else {
    lua_pushfstring(L, "%s: %p", b->cls->name.c_str(), b->ptr);
  }
  return 1;
}

// __index of objects of a class with properties. Upvalues: methods, getters.
int InstanceIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
  lua_pop(L, 1);
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(2)) == LUA_TFUNCTION) {
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
  }
  return 1;
}

// __newindex of objects. Upvalues: setters, getters, methods, class name.
int InstanceNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TFUNCTION) {
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0);
    return 0;
  }
  std::string cls = lua_tostring(L, lua_upvalueindex(4));
  std::string key = KeyText(L, 2);
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL) return RaiseMessage(L, cls + "." + key + " is read-only");
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(3)) != LUA_TNIL)
    return RaiseMessage(L, cls + "." + key + " is a method and cannot be assigned");
  return RaiseMessage(L, cls + " has no member '" + key + "'");
}

// __index of a class table. Upvalue: static getters.
int StaticIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TFUNCTION) lua_call(L, 0, 1);
  return 1;
}

// __newindex of a class table. Upvalues: static setters, static getters, class name.
int StaticNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TFUNCTION) {
    lua_pushvalue(L, 3);
    lua_call(L, 1, 0);
    return 0;
  }
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL)
    return RaiseMessage(L, std::string(lua_tostring(L, lua_upvalueindex(3))) + "." + KeyText(L, 2) + " is read-only");
  lua_settop(L, 3);
  lua_rawset(L, 1);  // scripts may add their own fields
  return 0;
}

// __call of a class table: Name(...) is Name.New(...).
int StaticCall(lua_State* L) {
  lua_pushstring(L, "New");
  if (lua_rawget(L, 1) != LUA_TFUNCTION)
    return RaiseMessage(L, std::string(lua_tostring(L, lua_upvalueindex(1))) + " has no constructor");
  lua_replace(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// Upvalue: message.
int WriteOnlyGetter(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  return lua_error(L);
}

// Upvalues: matchers (userdata array), name, closures, instance flag.
int Dispatch(lua_State* L) {
  const int n = lua_gettop(L);
  const MatchFn* matchers = static_cast<const MatchFn*>(lua_touserdata(L, lua_upvalueindex(1)));
  const int count = static_cast<int>(lua_rawlen(L, lua_upvalueindex(1)) / sizeof(MatchFn));
  for (int i = 0; i < count; ++i) {
    if (!matchers[i] || matchers[i](L, n)) {
      lua_rawgeti(L, lua_upvalueindex(3), i + 1);
      lua_insert(L, 1);
      lua_call(L, n, LUA_MULTRET);
      return lua_gettop(L);
    }
  }
  const bool instance = lua_toboolean(L, lua_upvalueindex(4));
  std::string msg = std::string(lua_tostring(L, lua_upvalueindex(2))) + ": no overload takes (";
  for (int i = instance ? 2 : 1; i <= n; ++i) {
    if (i > (instance ? 2 : 1)) msg += ", ";
    msg += TypeNameAt(L, i);
  }
  msg += ")";
  return RaiseMessage(L, msg);
}

void NewRef(lua_State* L, int* ref) {
  lua_newtable(L);
  *ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

void PushRef(lua_State* L, int ref) { lua_rawgeti(L, LUA_REGISTRYINDEX, ref); }

// ---- map proxies ----

struct MapProxy {
  std::uint32_t magic = kProxyMagic;
  void* map = nullptr;
  const MapVTable* vt = nullptr;
  std::shared_ptr<void> keep;
  std::shared_ptr<engine::ObjectLife> life;
  std::string name;
};

MapProxy* ToProxy(lua_State* L, int idx) {
  void* p = lua_touserdata(L, idx);
  if (!p || lua_rawlen(L, idx) != sizeof(MapProxy)) return nullptr;
  MapProxy* m = static_cast<MapProxy*>(p);
  return m->magic == kProxyMagic ? m : nullptr;
}

MapProxy* CheckProxy(lua_State* L) {
  MapProxy* m = ToProxy(L, 1);
  if (!m) RaiseMessage(L, "map proxy expected");
  if (m->life && !m->life->object) RaiseMessage(L, m->name + ": the object has been destroyed");
  return m;
}

int ProxyIndex(lua_State* L) {
  MapProxy* m = CheckProxy(L);
  return m->vt->index(L, m->map, m->name.c_str());
}
int ProxyNewIndex(lua_State* L) {
  MapProxy* m = CheckProxy(L);
  return m->vt->newindex(L, m->map, m->name.c_str());
}
int ProxyLen(lua_State* L) {
  MapProxy* m = CheckProxy(L);
  lua_pushinteger(L, m->vt->size(m->map));
  return 1;
}
// Upvalues: keys snapshot, position.
int ProxyNext(lua_State* L) {
  MapProxy* m = CheckProxy(L);
  lua_Integer pos = lua_tointeger(L, lua_upvalueindex(2));
  for (;;) {
    ++pos;
    lua_pushinteger(L, pos);
    lua_replace(L, lua_upvalueindex(2));
    lua_settop(L, 1);
    if (lua_rawgeti(L, lua_upvalueindex(1), pos) == LUA_TNIL) return 1;
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);  // proxy, key, proxy, key -> index reads key at 2
    lua_remove(L, 3);     // proxy, key, key
    lua_settop(L, 2);
    m->vt->index(L, m->map, m->name.c_str());
    if (!lua_isnil(L, -1)) return 2;  // key, value (entries removed meanwhile are skipped)
  }
}
int ProxyPairs(lua_State* L) {
  MapProxy* m = CheckProxy(L);
  m->vt->keys(L, m->map);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, &ProxyNext, 2);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}
int ProxyGc(lua_State* L) {
  if (MapProxy* m = ToProxy(L, 1)) {
    m->magic = 0;
    m->~MapProxy();
  }
  return 0;
}
int ProxyToString(lua_State* L) {
  MapProxy* m = ToProxy(L, 1);
  lua_pushfstring(L, "map: %s", m ? m->name.c_str() : "?");
  return 1;
}

}  // namespace

void PushMapProxy(lua_State* L, void* map, const MapVTable* vt, std::shared_ptr<void> keep,
                  std::shared_ptr<engine::ObjectLife> life, const std::string& name) {
  MapProxy* m = new (lua_newuserdatauv(L, sizeof(MapProxy), 0)) MapProxy;
  m->map = map;
  m->vt = vt;
  m->keep = std::move(keep);
  m->life = std::move(life);
  m->name = name;
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kMapProxyMetaKey) != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_createtable(L, 0, 6);
    const luaL_Reg fns[] = {{"__index", &ProxyIndex}, {"__newindex", &ProxyNewIndex}, {"__len", &ProxyLen},
                            {"__pairs", &ProxyPairs}, {"__gc", &ProxyGc},           {"__tostring", &ProxyToString},
                            {nullptr, nullptr}};
    luaL_setfuncs(L, fns, 0);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kMapProxyMetaKey);
  }
  lua_setmetatable(L, -2);
}

void* MapOfProxy(lua_State* L, int idx, const MapVTable* vt) {
  MapProxy* m = ToProxy(L, idx);
  if (!m || m->vt != vt) return nullptr;
  if (m->life && !m->life->object) return nullptr;
  return m->map;
}

// ---- classes ----

ClassRecord* OpenClass(lua_State* L, const void* tag, const std::string& name) {
  Core* core = CoreOf(L);
  if (ClassRecord* existing = core->Find(tag)) return existing;
  auto owned = std::make_unique<ClassRecord>();
  ClassRecord* rec = owned.get();
  rec->tag = tag ? tag : rec;
  rec->name = name;
  NewRef(L, &rec->methods);
  NewRef(L, &rec->getters);
  NewRef(L, &rec->setters);
  NewRef(L, &rec->staticGetters);
  NewRef(L, &rec->staticSetters);
  NewRef(L, &rec->overloads);

  // Instances' metatable.
  lua_createtable(L, 0, 6);
  lua_pushlstring(L, name.data(), name.size());
  lua_setfield(L, -2, "__name");
  PushRef(L, rec->methods);
  lua_setfield(L, -2, "__index");
  PushRef(L, rec->setters);
  PushRef(L, rec->getters);
  PushRef(L, rec->methods);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcclosure(L, &InstanceNewIndex, 4);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, &BoxGc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, &BoxToString);
  lua_setfield(L, -2, "__tostring");
  rec->metatable = luaL_ref(L, LUA_REGISTRYINDEX);

  // The class table, global by name.
  lua_newtable(L);
  lua_createtable(L, 0, 4);
  lua_pushlstring(L, name.data(), name.size());
  lua_setfield(L, -2, "__name");
  PushRef(L, rec->staticGetters);
  lua_pushcclosure(L, &StaticIndex, 1);
  lua_setfield(L, -2, "__index");
  PushRef(L, rec->staticSetters);
  PushRef(L, rec->staticGetters);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcclosure(L, &StaticNewIndex, 3);
  lua_setfield(L, -2, "__newindex");
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcclosure(L, &StaticCall, 1);
  lua_setfield(L, -2, "__call");
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_setglobal(L, name.c_str());
  rec->classTable = luaL_ref(L, LUA_REGISTRYINDEX);

  core->classes[rec->tag] = std::move(owned);
  core->classesByName[name] = rec;
  return rec;
}

void ClassBuilderBase::AddFunction(const std::string& name, MatchFn match, bool instance) {
  const int closure = lua_gettop(L_);
  auto& list = overloads_[instance ? 1 : 0][name];
  list.push_back(match);

  // Every overload's closure stays in overloads[("m:"|"s:") .. name].
  PushRef(L_, rec_->overloads);
  const std::string key = (instance ? "m:" : "s:") + name;
  if (lua_getfield(L_, -1, key.c_str()) != LUA_TTABLE) {
    lua_pop(L_, 1);
    lua_newtable(L_);
    lua_pushvalue(L_, -1);
    lua_setfield(L_, -3, key.c_str());
  }
  const int closures = lua_gettop(L_);
  lua_pushvalue(L_, closure);
  lua_rawseti(L_, closures, static_cast<lua_Integer>(list.size()));

  if (list.size() > 1) {
    void* mem = lua_newuserdatauv(L_, sizeof(MatchFn) * list.size(), 0);
    std::memcpy(mem, list.data(), sizeof(MatchFn) * list.size());
    const std::string q = Qualified(name);
    lua_pushlstring(L_, q.data(), q.size());
    lua_pushvalue(L_, closures);
    lua_pushboolean(L_, instance);
    lua_pushcclosure(L_, &Dispatch, 4);
  } else {
    lua_pushvalue(L_, closure);
  }
  const int fn = lua_gettop(L_);

  if (instance) {
    PushRef(L_, rec_->methods);
    lua_pushvalue(L_, fn);
    lua_setfield(L_, -2, name.c_str());
    lua_pop(L_, 1);
  }
  // Statics, and instance methods as Name.Method(obj, ...) unless a static has the name.
  if (!instance || overloads_[0].find(name) == overloads_[0].end()) {
    PushRef(L_, rec_->classTable);
    lua_pushlstring(L_, name.data(), name.size());
    lua_pushvalue(L_, fn);
    lua_rawset(L_, -3);
  }
  lua_settop(L_, closure - 1);
}

void ClassBuilderBase::AddGetter(const std::string& name, bool instance) {
  PushRef(L_, instance ? rec_->getters : rec_->staticGetters);
  lua_insert(L_, -2);
  lua_setfield(L_, -2, name.c_str());
  lua_pop(L_, 1);
  if (instance && !rec_->hasGetters) {
    rec_->hasGetters = true;
    PushRef(L_, rec_->metatable);
    PushRef(L_, rec_->methods);
    PushRef(L_, rec_->getters);
    lua_pushcclosure(L_, &InstanceIndex, 2);
    lua_setfield(L_, -2, "__index");
    lua_pop(L_, 1);
  }
}

void ClassBuilderBase::AddSetter(const std::string& name, bool instance) {
  PushRef(L_, instance ? rec_->setters : rec_->staticSetters);
  lua_insert(L_, -2);
  lua_setfield(L_, -2, name.c_str());
  lua_pop(L_, 1);
}

void ClassBuilderBase::AddWriteOnly(const std::string& name, bool instance) {
  const std::string msg = Qualified(name) + " is write-only";
  lua_pushlstring(L_, msg.data(), msg.size());
  lua_pushcclosure(L_, &WriteOnlyGetter, 1);
  AddGetter(name, instance);
}

void ClassBuilderBase::AddConstant(const std::string& name) {
  PushRef(L_, rec_->classTable);
  lua_insert(L_, -2);
  lua_pushlstring(L_, name.data(), name.size());
  lua_insert(L_, -2);
  lua_rawset(L_, -3);
  lua_pop(L_, 1);
}

namespace {
void PushEnumTable(lua_State* L, std::initializer_list<std::pair<const char*, lua_Integer>> values) {
  lua_createtable(L, 0, static_cast<int>(values.size()));
  for (const auto& [k, v] : values) {
    lua_pushinteger(L, v);
    lua_setfield(L, -2, k);
  }
}
}  // namespace

void ClassBuilderBase::AddEnum(const std::string& name,
                               std::initializer_list<std::pair<const char*, lua_Integer>> values) {
  PushEnumTable(L_, values);
  AddConstant(name);
}

void ClassBuilderBase::SetBase(const void* baseTag, void* (*toBase)(void*)) {
  ClassRecord* base = CoreOf(L_)->Find(baseTag);
  if (!base) throw Error(rec_->name + ": its base class is not bound yet");
  rec_->base = base;
  rec_->toBase = toBase;
  // Copy the base's members that this class does not define itself.
  const int pairs[][2] = {{base->methods, rec_->methods}, {base->getters, rec_->getters},
                          {base->setters, rec_->setters}};
  for (const auto& p : pairs) {
    PushRef(L_, p[0]);
    PushRef(L_, p[1]);
    lua_pushnil(L_);
    while (lua_next(L_, -3)) {
      lua_pushvalue(L_, -2);
      if (lua_rawget(L_, -4) == LUA_TNIL) {
        lua_pop(L_, 1);
        lua_pushvalue(L_, -2);
        lua_insert(L_, -2);
        lua_rawset(L_, -4);
      } else {
        lua_pop(L_, 2);
      }
    }
    lua_pop(L_, 2);
  }
  // Base instance methods also as Name.Method(obj, ...).
  PushRef(L_, base->methods);
  PushRef(L_, rec_->classTable);
  lua_pushnil(L_);
  while (lua_next(L_, -3)) {
    lua_pushvalue(L_, -2);
    if (lua_rawget(L_, -4) == LUA_TNIL) {
      lua_pop(L_, 1);
      lua_pushvalue(L_, -2);
      lua_insert(L_, -2);
      lua_rawset(L_, -4);
    } else {
      lua_pop(L_, 2);
    }
  }
  lua_pop(L_, 2);
  if (base->hasGetters && !rec_->hasGetters) {
    // Inherited properties: __index becomes the property-aware function.
    rec_->hasGetters = true;
    PushRef(L_, rec_->metatable);
    PushRef(L_, rec_->methods);
    PushRef(L_, rec_->getters);
    lua_pushcclosure(L_, &InstanceIndex, 2);
    lua_setfield(L_, -2, "__index");
    lua_pop(L_, 1);
  }
}

}  // namespace detail

ClassBuilder<detail::NoClass> Registrar::StaticClass(const std::string& name) {
  detail::ClassRecord* rec = detail::OpenClass(L_, nullptr, name);
  return ClassBuilder<detail::NoClass>(L_, rec);
}

Registrar& Registrar::Enum(const std::string& name,
                           std::initializer_list<std::pair<const char*, lua_Integer>> values) {
  detail::PushEnumTable(L_, values);
  lua_setglobal(L_, name.c_str());
  return *this;
}

}  // namespace lua
