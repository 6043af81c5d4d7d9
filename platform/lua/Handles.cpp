/*
 * Moves script values between the Lua stack and native handles. Value::FromStack copies scalars
 * and strings and takes registry references for tables, functions, full userdata and threads; Push
 * goes the other way and gives nil when a reference is released, closed or of another state.
 * Table's field access stays raw where no metatable is involved and otherwise runs in a protected
 * call, whose failure is thrown as lua::Error.
 */
#include <cmath>

#include "platform/lua/Stack.h"

namespace lua {

namespace detail {

// Separately made handles can hold different registry slots for one Lua object, so distinct blocks
// are compared by pushing both values. Copies stay equal after Release() because they share the
// block; distinct blocks are unequal once either is released or closed.
bool SameValue(const std::shared_ptr<RefBlock>& a, const std::shared_ptr<RefBlock>& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  if (a->core != b->core) return false;
  lua_State* L = a->Live();
  if (!L || !b->Live()) return false;
  StackGuard g(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, a->ref);
  lua_rawgeti(L, LUA_REGISTRYINDEX, b->ref);
  return lua_rawequal(L, -1, -2) != 0;
}

namespace {
int ProtectedGet(lua_State* L) {  // table, key
  lua_gettable(L, 1);
  return 1;
}
int ProtectedSet(lua_State* L) {  // table, key, value
  lua_settable(L, 1);
  return 0;
}
}  // namespace

}  // namespace detail

// An absent handle becomes a nil Value. A released one still has its block, so the type stays
// Function although Push() then gives nil.
Value::Value(const Function& f) {
  if (f.block()) {
    type_ = Type::Function;
    ref_ = f.block();
  }
}

Value::Value(const Table& t) {
  if (t.block()) {
    type_ = Type::Table;
    ref_ = t.block();
  }
}

Value Value::FromStack(lua_State* L, int idx) {
  Value v;
  switch (lua_type(L, idx)) {
    case LUA_TNIL:
    case LUA_TNONE:
      break;
    case LUA_TBOOLEAN:
      v.type_ = Type::Boolean;
      v.b_ = lua_toboolean(L, idx) != 0;
      break;
    case LUA_TNUMBER:
      if (lua_isinteger(L, idx)) {
        v.type_ = Type::Integer;
        v.i_ = lua_tointeger(L, idx);
      } else {
        v.type_ = Type::Number;
        v.n_ = lua_tonumber(L, idx);
      }
      break;
    case LUA_TSTRING: {
      size_t n = 0;
      // Only real strings get here, so lua_tolstring never converts a number in place, which would
      // upset lua_next in Pairs(). The explicit length keeps embedded zero bytes.
      const char* s = lua_tolstring(L, idx, &n);
      v.type_ = Type::String;
      v.s_.assign(s, n);
      break;
    }
    case LUA_TLIGHTUSERDATA:
      v.type_ = Type::LightUserdata;
      v.p_ = lua_touserdata(L, idx);
      break;
    case LUA_TTABLE:
      v.type_ = Type::Table;
      v.ref_ = detail::MakeRef(L, idx);
      break;
    case LUA_TFUNCTION:
      v.type_ = Type::Function;
      v.ref_ = detail::MakeRef(L, idx);
      break;
    case LUA_TUSERDATA:
      v.type_ = Type::Userdata;
      v.ref_ = detail::MakeRef(L, idx);
      break;
    case LUA_TTHREAD:
      v.type_ = Type::Thread;
      v.ref_ = detail::MakeRef(L, idx);
      break;
  }
  return v;
}

void Value::Push(lua_State* L) const {
  switch (type_) {
    case Type::Nil:
      lua_pushnil(L);
      return;
    case Type::Boolean:
      lua_pushboolean(L, b_);
      return;
    case Type::Integer:
      lua_pushinteger(L, i_);
      return;
    case Type::Number:
      lua_pushnumber(L, n_);
      return;
    case Type::String:
      lua_pushlstring(L, s_.data(), s_.size());
      return;
    case Type::LightUserdata:
      lua_pushlightuserdata(L, p_);
      return;
    default:
      // A registry index means something only in its own state; elsewhere the same number could
      // name an unrelated value, so the cores must match.
      if (ref_ && ref_->ref > 0 && ref_->core.get() == detail::CoreOf(L) && ref_->core->alive)
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref_->ref);
      else
        lua_pushnil(L);
      return;
  }
}

const char* Value::TypeName() const {
  switch (type_) {
    case Type::Nil:
      return "nil";
    case Type::Boolean:
      return "boolean";
    case Type::Integer:
    case Type::Number:
      return "number";
    case Type::String:
      return "string";
    case Type::Table:
      return "table";
    case Type::Function:
      return "function";
    case Type::Userdata:
    case Type::LightUserdata:
      return "userdata";
    case Type::Thread:
      return "thread";
  }
  return "?";
}

namespace {
[[noreturn]] void WrongType(const Value& v, const char* expected) {
  std::string got = v.TypeName();
  throw Error("value is " + (got == "nil" ? got : std::string(got[0] == 'u' || got[0] == 'i' ? "an " : "a ") + got) +
              ", expected " + expected);
}
}  // namespace

bool Value::AsBool() const {
  if (type_ != Type::Boolean) WrongType(*this, "boolean");
  return b_;
}

lua_Integer Value::AsInteger() const {
  if (type_ == Type::Integer) return i_;
  if (type_ == Type::Number) {
    lua_Integer v = 0;
    // 3.0 gives 3, while 3.5 and NaN fail the floor test. Infinity passes it and is stopped by the
    // range check in lua_numbertointeger.
    if (std::floor(n_) == n_ && lua_numbertointeger(n_, &v)) return v;
    throw Error("value: number has no integer representation");
  }
  WrongType(*this, "integer");
}

lua_Number Value::AsNumber() const {
  if (type_ == Type::Integer) return static_cast<lua_Number>(i_);
  if (type_ == Type::Number) return n_;
  WrongType(*this, "number");
}

const std::string& Value::AsString() const {
  if (type_ != Type::String) WrongType(*this, "string");
  return s_;
}

Function Value::AsFunction() const {
  if (type_ == Type::Nil) return {};
  if (type_ != Type::Function) WrongType(*this, "function");
  return Function(ref_);
}

Table Value::AsTable() const {
  if (type_ == Type::Nil) return {};
  if (type_ != Type::Table) WrongType(*this, "table");
  return Table(ref_);
}

bool Value::operator==(const Value& o) const {
  if (IsNumber() && o.IsNumber()) {
    // Two integers are compared exactly: as doubles, 2^53 and 2^53 + 1 would look equal. A mixed
    // pair is compared as floats, so 1 equals 1.0.
    if (type_ == Type::Integer && o.type_ == Type::Integer) return i_ == o.i_;
    return AsNumber() == o.AsNumber();
  }
  if (type_ != o.type_) return false;
  switch (type_) {
    case Type::Nil:
      return true;
    case Type::Boolean:
      return b_ == o.b_;
    case Type::String:
      return s_ == o.s_;
    case Type::LightUserdata:
      return p_ == o.p_;
    default:
      return detail::SameValue(ref_, o.ref_);
  }
}

// ---- Table ----

void Table::Push(lua_State* L) const {
  if (block_ && block_->ref > 0 && block_->core.get() == detail::CoreOf(L) && block_->core->alive)
    lua_rawgeti(L, LUA_REGISTRYINDEX, block_->ref);
  else
    lua_pushnil(L);
}

void Table::GetField(lua_State* L, int table) {
  table = lua_absindex(L, table);
  lua_pushvalue(L, -1);  // key, key
  // A raw hit skips the metatable, as Lua itself does. When there is no metatable nothing more is
  // pushed, so both exits hold key, value and drop only the key.
  if (lua_rawget(L, table) != LUA_TNIL || !lua_getmetatable(L, table)) {
    lua_remove(L, -2);  // value
    return;
  }
  lua_pop(L, 2);  // key
  detail::Core* c = detail::CoreOf(L);
  detail::Entry entry(c);
  lua_pushcfunction(L, &detail::MessageHandler);
  lua_pushcfunction(L, &detail::ProtectedGet);
  lua_pushvalue(L, table);
  // With key, handler, function, table on the stack, -4 is the key; after this push, -4 is the
  // handler for lua_pcall.
  lua_pushvalue(L, -4);
  int status = lua_pcall(L, 2, 1, -4);
  if (status != LUA_OK) {
    // Copied before the throw unwinds `entry`, which may close the state and free the Lua string.
    // Key, handler and error stay on the stack for the caller to clear.
    std::string msg = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error reading a table field";
    c->lastTraceback.clear();
    throw Error(msg);
  }
  // key, handler, value -> value
  lua_remove(L, -2);
  lua_remove(L, -2);
}

void Table::SetField(lua_State* L, int table) {
  table = lua_absindex(L, table);
  if (!lua_getmetatable(L, table)) {
    lua_rawset(L, table);
    return;
  }
  lua_pop(L, 1);
  detail::Core* c = detail::CoreOf(L);
  detail::Entry entry(c);
  // key, value -> handler, fn, table, key, value
  lua_pushcfunction(L, &detail::MessageHandler);
  lua_insert(L, -3);
  lua_pushcfunction(L, &detail::ProtectedSet);
  // Turns handler, key, value, fn into handler, fn, key, value; the table is then slipped in below
  // the key the same way, which puts the handler at -5.
  lua_insert(L, -3);
  lua_pushvalue(L, table);
  lua_insert(L, -3);
  int status = lua_pcall(L, 3, 0, -5);
  if (status != LUA_OK) {
    std::string msg = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error writing a table field";
    c->lastTraceback.clear();
    throw Error(msg);
  }
  lua_pop(L, 1);
}

lua_Integer Table::Length() const {
  lua_State* L = block_ ? block_->Live() : nullptr;
  if (!L) return 0;
  detail::StackGuard g(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, block_->ref);
  return static_cast<lua_Integer>(lua_rawlen(L, -1));
}

// Walks the table without __pairs and returns a copy, so a ForEach callback may change the table
// without disturbing the lua_next walk.
std::vector<std::pair<Value, Value>> Table::Pairs() const {
  std::vector<std::pair<Value, Value>> out;
  lua_State* L = block_ ? block_->Live() : nullptr;
  if (!L) return out;
  detail::StackGuard g(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, block_->ref);
  int t = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, t)) {
    out.emplace_back(Value::FromStack(L, -2), Value::FromStack(L, -1));
    // Drops the value only; lua_next needs the key to find the following pair.
    lua_pop(L, 1);
  }
  return out;
}

}  // namespace lua
