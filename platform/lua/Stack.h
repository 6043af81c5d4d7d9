#pragma once
// Stack<T>: how a native type crosses the boundary. Push(L, v) pushes and returns the
// number of values pushed; Is(L, idx) says whether the value at idx fits (overload
// choice); Get(L, idx) reads it or throws detail::ArgError.
//
// Conversions:
//   bool            booleans only
//   integers        Lua integers, and floats with an exact integer value in range
//   floats          any number
//   strings         strings (binary-safe) and numbers (converted as Lua does)
//   enums           as integers
//   Value           any value; Function / Table: the type or nil (absent)
//   Args            the rest of the arguments; pushed one value each
//   std::optional   nil or missing reads as empty
//   std::vector     a table, 1-based; std::map / unordered_map / OrderedMap: a table
//   std::tuple/pair pushed as several values
//   std::function   from a script function (empty for nil)
//   bound classes   T* / Ref<T>: nil or an object of T or a class derived from it;
//                   a destroyed engine object reads as null. T& wants a live object.
//                   A class by value is a copy owned by the script; shared_ptr<T>
//                   is shared with the script, as is an object pushed by pointer that
//                   is held by a shared_ptr (enable_shared_from_this).

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/engine/Log.h"
#include "platform/lua/Handles.h"

namespace lua {

template <class T, class Enable = void>
struct Stack;
struct Path;

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsMapLike : std::false_type {};
template <class K, class V, class C, class A>
struct IsMapLike<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMapLike<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <class K, class V, class H, class E>
struct IsMapLike<core::OrderedMap<K, V, H, E>> : std::true_type {};

template <class T>
struct IsStdFunction : std::false_type {};
template <class R, class... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {};

template <class T>
struct IsTupleLike : std::false_type {};
template <class... T>
struct IsTupleLike<std::tuple<T...>> : std::true_type {};
template <class A, class B>
struct IsTupleLike<std::pair<A, B>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Types with their own conversions; every other class type is a bound class.
template <class T>
inline constexpr bool kIsValueType =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, std::string_view> || std::is_same_v<T, const char*> || std::is_same_v<T, char*> ||
    std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, Path> || std::is_same_v<T, Value> || std::is_same_v<T, Function> ||
    std::is_same_v<T, Table> || std::is_same_v<T, Args> || IsOptional<T>::value || IsVector<T>::value ||
    IsMapLike<T>::value || IsTupleLike<T>::value || IsStdFunction<T>::value || IsSharedPtr<T>::value ||
    IsRef<T>::value;

template <class T>
inline constexpr bool kIsBoundClass = std::is_class_v<T> && !kIsValueType<T>;

// The Stack a parameter of type P reads through.
template <class P>
struct ParamStackT {
  using D = std::remove_cvref_t<P>;
  using type = std::conditional_t<std::is_lvalue_reference_v<P> && kIsBoundClass<D>, Stack<D&>, Stack<D>>;
};
template <class P>
using ParamStack = typename ParamStackT<P>::type;

template <class T>
const char* TypeIdName() {
  return typeid(T).name();
}

// RAII: restores the stack top.
class StackGuard {
 public:
  explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  ~StackGuard() { lua_settop(L_, top_); }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

 private:
  lua_State* L_;
  int top_;
};

[[noreturn]] void ThrowMismatch(lua_State* L, int idx, const char* expected);
[[noreturn]] void ThrowClassMismatch(lua_State* L, int idx, const void* tag, const char* fallback);
[[noreturn]] void ThrowDestroyed(lua_State* L, int idx, const void* tag, const char* fallback);
lua_Integer CheckInteger(lua_State* L, int idx);  // throws ArgError
bool IsIntegral(lua_State* L, int idx);

template <class T>
engine::Object* AsEngineObject(T* p) {
  if constexpr (std::is_base_of_v<engine::Object, T>)
    return const_cast<engine::Object*>(static_cast<const engine::Object*>(p));
  else
    return nullptr;
}

// Pushes an argument or a result: bound-class lvalues of engine objects go by
// reference, other class values by copy.
template <class A>
int PushArg(lua_State* L, A&& a);

}  // namespace detail

// ---- scalars ----

template <>
struct Stack<bool> {
  static int Push(lua_State* L, bool b) {
    lua_pushboolean(L, b);
    return 1;
  }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TBOOLEAN; }
  static bool Get(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TBOOLEAN) detail::ThrowMismatch(L, idx, "boolean");
    return lua_toboolean(L, idx) != 0;
  }
};

template <class I>
struct Stack<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static int Push(lua_State* L, I i) {
    lua_pushinteger(L, static_cast<lua_Integer>(i));
    return 1;
  }
  static bool Is(lua_State* L, int idx) { return detail::IsIntegral(L, idx) && InRange(lua_tointeger(L, idx)); }
  static I Get(lua_State* L, int idx) {
    lua_Integer v;
    if (lua_isinteger(L, idx)) [[likely]]
      v = lua_tointeger(L, idx);
    else
      v = detail::CheckInteger(L, idx);
    if (!InRange(v)) [[unlikely]]
      throw detail::ArgError(lua_absindex(L, idx), "integer " + std::to_string(v) + " out of range");
    return static_cast<I>(v);
  }
  static bool InRange(lua_Integer v) {
    if constexpr (sizeof(I) >= sizeof(lua_Integer)) {
      if constexpr (std::is_unsigned_v<I>) return v >= 0;
      return true;
    } else {
      return v >= static_cast<lua_Integer>(std::numeric_limits<I>::min()) &&
             v <= static_cast<lua_Integer>(std::numeric_limits<I>::max());
    }
  }
};

template <class F>
struct Stack<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static int Push(lua_State* L, F n) {
    lua_pushnumber(L, static_cast<lua_Number>(n));
    return 1;
  }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
  static F Get(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TNUMBER) [[unlikely]]
      detail::ThrowMismatch(L, idx, "number");
    return static_cast<F>(lua_tonumberx(L, idx, nullptr));
  }
};

template <class E>
struct Stack<E, std::enable_if_t<std::is_enum_v<E>>> {
  using U = std::underlying_type_t<E>;
  static int Push(lua_State* L, E e) { return Stack<U>::Push(L, static_cast<U>(e)); }
  static bool Is(lua_State* L, int idx) { return Stack<U>::Is(L, idx); }
  static E Get(lua_State* L, int idx) { return static_cast<E>(Stack<U>::Get(L, idx)); }
};

template <>
struct Stack<std::nullptr_t> {
  static int Push(lua_State* L, std::nullptr_t) {
    lua_pushnil(L);
    return 1;
  }
  static bool Is(lua_State* L, int idx) { return lua_isnoneornil(L, idx); }
  static std::nullptr_t Get(lua_State*, int) { return nullptr; }
};

// ---- strings ----

template <>
struct Stack<std::string_view> {
  static int Push(lua_State* L, std::string_view s) {
    lua_pushlstring(L, s.data(), s.size());
    return 1;
  }
  static bool Is(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    return t == LUA_TSTRING || t == LUA_TNUMBER;
  }
  // Valid while the value stays on the stack (a bound function's arguments).
  static std::string_view Get(lua_State* L, int idx) {
    if (!Is(L, idx)) [[unlikely]]
      detail::ThrowMismatch(L, idx, "string");
    size_t n = 0;
    const char* s = lua_tolstring(L, idx, &n);
    return {s, n};
  }
};

template <>
struct Stack<std::string> {
  static int Push(lua_State* L, const std::string& s) { return Stack<std::string_view>::Push(L, s); }
  static bool Is(lua_State* L, int idx) { return Stack<std::string_view>::Is(L, idx); }
  static std::string Get(lua_State* L, int idx) { return std::string(Stack<std::string_view>::Get(L, idx)); }
};

template <>
struct Stack<const char*> {
  static int Push(lua_State* L, const char* s) {
    if (s)
      lua_pushstring(L, s);
    else
      lua_pushnil(L);
    return 1;
  }
  static bool Is(lua_State* L, int idx) { return Stack<std::string_view>::Is(L, idx); }
  static const char* Get(lua_State* L, int idx) { return Stack<std::string_view>::Get(L, idx).data(); }
};
template <>
struct Stack<char*> : Stack<const char*> {};

// A parameter that names a file or folder: a string, where a text holding a NUL byte
// names no file. The binding takes it as given; the operation refuses an unnamed path
// on its own failure road (its error, log line or false), never acting on a cut path.
struct Path {
  std::string text;
  bool NamesFile() const { return text.find('\0') == std::string::npos; }
  operator const std::string&() const { return text; }
};

template <>
struct Stack<Path> {
  static int Push(lua_State* L, const Path& p) { return Stack<std::string_view>::Push(L, p.text); }
  static bool Is(lua_State* L, int idx) { return Stack<std::string_view>::Is(L, idx); }
  static Path Get(lua_State* L, int idx) { return Path{std::string(Stack<std::string_view>::Get(L, idx))}; }
};

// ---- handles ----

template <>
struct Stack<Value> {
  static int Push(lua_State* L, const Value& v) {
    v.Push(L);
    return 1;
  }
  static bool Is(lua_State*, int) { return true; }
  static Value Get(lua_State* L, int idx) { return Value::FromStack(L, idx); }
};

template <>
struct Stack<Args> {
  static constexpr bool kRest = true;
  static int Push(lua_State* L, const Args& a) {
    luaL_checkstack(L, static_cast<int>(a.size()) + 1, "too many values");
    for (const Value& v : a) v.Push(L);
    return static_cast<int>(a.size());
  }
  static bool Is(lua_State*, int) { return true; }
  static Args Get(lua_State* L, int idx) {
    Args out;
    int top = lua_gettop(L);
    idx = lua_absindex(L, idx);
    for (int i = idx; i <= top; ++i) out.push_back(Value::FromStack(L, i));
    return out;
  }
};

template <>
struct Stack<Function> {
  static int Push(lua_State* L, const Function& f) {
    const auto& b = f.block();
    if (b && b->core.get() == detail::CoreOf(L) && b->ref > 0)
      lua_rawgeti(L, LUA_REGISTRYINDEX, b->ref);
    else
      lua_pushnil(L);
    return 1;
  }
  static bool Is(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    return t == LUA_TFUNCTION || t == LUA_TNIL || t == LUA_TNONE;
  }
  static Function Get(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    if (t == LUA_TNIL || t == LUA_TNONE) return {};
    if (t != LUA_TFUNCTION) detail::ThrowMismatch(L, idx, "function");
    return Function(detail::MakeRef(L, idx));
  }
};

template <>
struct Stack<Table> {
  static int Push(lua_State* L, const Table& t) {
    t.Push(L);
    return 1;
  }
  static bool Is(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    return t == LUA_TTABLE || t == LUA_TNIL || t == LUA_TNONE;
  }
  static Table Get(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    if (t == LUA_TNIL || t == LUA_TNONE) return {};
    if (t != LUA_TTABLE) detail::ThrowMismatch(L, idx, "table");
    return Table(detail::MakeRef(L, idx));
  }
};

template <class R, class... A>
struct Stack<std::function<R(A...)>> {
  using Fn = std::function<R(A...)>;
  static int Push(lua_State* L, const Fn&) {
    lua_pushnil(L);  // native callbacks are not exposed to scripts
    return 1;
  }
  static bool Is(lua_State* L, int idx) { return Stack<Function>::Is(L, idx); }
  static Fn Get(lua_State* L, int idx) {
    Function f = Stack<Function>::Get(L, idx);
    if (!f) return {};
    if constexpr (std::is_void_v<R>) {
      return f.template AsCallback<A...>();
    } else {
      return [f](A... a) -> R { return f.template CallResult<R>(std::forward<A>(a)...).value_or(R{}); };
    }
  }
};

// ---- containers ----

template <class T>
struct Stack<std::optional<T>> {
  static constexpr bool kOptional = true;
  static int Push(lua_State* L, const std::optional<T>& v) {
    if (!v) {
      lua_pushnil(L);
      return 1;
    }
    return detail::PushArg(L, *v);
  }
  static bool Is(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || detail::ParamStack<T>::Is(L, idx); }
  static std::optional<T> Get(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return std::nullopt;
    return detail::ParamStack<T>::Get(L, idx);
  }
};

template <class T, class Al>
struct Stack<std::vector<T, Al>> {
  using Vec = std::vector<T, Al>;
  static int Push(lua_State* L, const Vec& v) {
    lua_createtable(L, static_cast<int>(v.size()), 0);
    lua_Integer i = 1;
    for (const auto& e : v) {
      detail::PushArg(L, e);
      lua_rawseti(L, -2, i++);
    }
    return 1;
  }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TTABLE; }
  static Vec Get(lua_State* L, int idx) {
    idx = lua_absindex(L, idx);
    if (lua_type(L, idx) != LUA_TTABLE) detail::ThrowMismatch(L, idx, "table");
    Vec out;
    lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
    out.reserve(static_cast<size_t>(n));
    for (lua_Integer i = 1; i <= n; ++i) {
      lua_rawgeti(L, idx, i);
      try {
        out.push_back(Stack<T>::Get(L, -1));
      } catch (const detail::ArgError& e) {
        throw detail::ArgError(idx, "element " + std::to_string(i) + ": " + e.what());
      }
      lua_pop(L, 1);
    }
    return out;
  }
};

template <class M>
struct Stack<M, std::enable_if_t<detail::IsMapLike<M>::value>> {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  static int Push(lua_State* L, const M& m) {
    lua_createtable(L, 0, static_cast<int>(m.size()));
    for (const auto& [k, v] : m) {
      detail::PushArg(L, k);
      detail::PushArg(L, v);
      lua_rawset(L, -3);
    }
    return 1;
  }
  static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TTABLE; }
  static M Get(lua_State* L, int idx) {
    idx = lua_absindex(L, idx);
    if (lua_type(L, idx) != LUA_TTABLE) detail::ThrowMismatch(L, idx, "table");
    M out;
    lua_pushnil(L);
    while (lua_next(L, idx)) {
      lua_pushvalue(L, -2);  // converting a copy keeps lua_next's key intact
      try {
        K k = Stack<K>::Get(L, -1);
        V v = Stack<V>::Get(L, -2);
        out.insert_or_assign(std::move(k), std::move(v));
      } catch (const detail::ArgError& e) {
        throw detail::ArgError(idx, std::string("entry: ") + e.what());
      }
      lua_pop(L, 2);
    }
    return out;
  }
};

template <class... T>
struct Stack<std::tuple<T...>> {
  static int Push(lua_State* L, const std::tuple<T...>& t) {
    int n = 0;
    std::apply([&](const auto&... e) { ((n += detail::PushArg(L, e)), ...); }, t);
    return n;
  }
};
template <class A, class B>
struct Stack<std::pair<A, B>> {
  static int Push(lua_State* L, const std::pair<A, B>& p) {
    int n = detail::PushArg(L, p.first);
    return n + detail::PushArg(L, p.second);
  }
};

// ---- bound classes ----

namespace detail {
template <class T>
T* ReadObject(lua_State* L, int idx, bool allowNull) {
  Box* b = ToBox(L, idx);  // null for nil and absent values too
  void* p = b ? CastBox(b, TagOf<T>()) : nullptr;
  if (!p) [[unlikely]] {
    if (!b && allowNull) {
      int t = lua_type(L, idx);
      if (t == LUA_TNIL || t == LUA_TNONE) return nullptr;
    }
    ThrowClassMismatch(L, idx, TagOf<T>(), TypeIdName<T>());
  }
  if (b->Destroyed()) [[unlikely]] {
    if (allowNull) return nullptr;
    ThrowDestroyed(L, idx, TagOf<T>(), TypeIdName<T>());
  }
  return static_cast<T*>(p);
}
template <class T>
bool IsObject(lua_State* L, int idx, bool allowNull) {
  int t = lua_type(L, idx);
  if (t == LUA_TNIL || t == LUA_TNONE) return allowNull;
  Box* b = ToBox(L, idx);
  return b && CastBox(b, TagOf<T>()) != nullptr;
}
template <class T>
void PushPointer(lua_State* L, T* p, std::shared_ptr<void> own) {
  using U = std::remove_cv_t<T>;
  U* q = const_cast<U*>(p);
  // An object that is shared (enable_shared_from_this) is shared with the script too,
  // so it lives while the script holds it.
  if constexpr (requires { q->weak_from_this(); }) {
    if (!own && q) own = q->weak_from_this().lock();
  }
  PushObject(L, TagOf<U>(), static_cast<void*>(q), AsEngineObject(q), std::move(own), TypeIdName<U>());
}
}  // namespace detail

template <class T>
struct Stack<T*, std::enable_if_t<detail::kIsBoundClass<std::remove_cv_t<T>>>> {
  using U = std::remove_cv_t<T>;
  static int Push(lua_State* L, T* p) {
    detail::PushPointer(L, p, nullptr);
    return 1;
  }
  static bool Is(lua_State* L, int idx) { return detail::IsObject<U>(L, idx, true); }
  static U* Get(lua_State* L, int idx) { return detail::ReadObject<U>(L, idx, true); }
};

template <class T>
struct Stack<T&, std::enable_if_t<detail::kIsBoundClass<std::remove_cv_t<T>>>> {
  using U = std::remove_cv_t<T>;
  static int Push(lua_State* L, T& p) { return detail::PushArg(L, p); }
  static bool Is(lua_State* L, int idx) { return detail::IsObject<U>(L, idx, false); }
  static U& Get(lua_State* L, int idx) { return *detail::ReadObject<U>(L, idx, false); }
};

// By value: pushes a copy owned by the script; reads the object (copied by the caller).
template <class T>
struct Stack<T, std::enable_if_t<detail::kIsBoundClass<T>>> {
  static int Push(lua_State* L, const T& v) {
    auto own = std::make_shared<T>(v);
    T* p = own.get();
    detail::PushPointer(L, p, std::move(own));
    return 1;
  }
  static int Push(lua_State* L, T&& v) {
    auto own = std::make_shared<T>(std::move(v));
    T* p = own.get();
    detail::PushPointer(L, p, std::move(own));
    return 1;
  }
  static bool Is(lua_State* L, int idx) { return detail::IsObject<T>(L, idx, false); }
  static T& Get(lua_State* L, int idx) { return *detail::ReadObject<T>(L, idx, false); }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
  using U = std::remove_cv_t<T>;
  static int Push(lua_State* L, const std::shared_ptr<T>& p) {
    detail::PushPointer(L, p.get(), std::const_pointer_cast<U>(p));
    return 1;
  }
  static bool Is(lua_State* L, int idx) { return detail::IsObject<U>(L, idx, true); }
  static std::shared_ptr<T> Get(lua_State* L, int idx) {
    U* p = detail::ReadObject<U>(L, idx, true);
    if (!p) return nullptr;
    detail::Box* b = detail::ToBox(L, idx);
    if (!b->own) throw detail::ArgError(lua_absindex(L, idx), "object is not owned by scripts");
    return std::shared_ptr<T>(b->own, p);
  }
};

template <class T>
struct Stack<engine::Ref<T>> {
  static int Push(lua_State* L, const engine::Ref<T>& r) { return Stack<T*>::Push(L, r.get()); }
  static bool Is(lua_State* L, int idx) { return detail::IsObject<T>(L, idx, true); }
  static engine::Ref<T> Get(lua_State* L, int idx) { return engine::Ref<T>(detail::ReadObject<T>(L, idx, true)); }
};

namespace detail {

template <class A>
int PushArg(lua_State* L, A&& a) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_array_v<std::remove_reference_t<A>>) {
    return Stack<const char*>::Push(L, a);
  } else if constexpr (kIsBoundClass<D> && std::is_base_of_v<engine::Object, D>) {
    return Stack<D*>::Push(L, const_cast<D*>(&a));
  } else {
    return Stack<D>::Push(L, std::forward<A>(a));
  }
}

template <class T>
inline constexpr bool kAcceptsNil = std::is_same_v<T, Value> || std::is_same_v<T, Function> ||
                                    std::is_same_v<T, Table> || IsOptional<T>::value;

std::string FieldMessage(const std::string& what, const ArgError& e);
void LogPushError(const std::exception& e);

// Reads the value on top as T for a native caller; errors name `what`.
template <class T>
T ReadTop(lua_State* L, const std::string& what) {
  try {
    return Stack<T>::Get(L, -1);
  } catch (const ArgError& e) {
    throw Error(FieldMessage(what, e));
  }
}

template <class T>
T ReadAt(lua_State* L, int idx) {
  lua_pushvalue(L, idx);
  T v = ReadTop<T>(L, "result");
  lua_pop(L, 1);
  return v;
}
// Reads results first..first+n-1 as R... (left to right).
template <class... R, size_t... I>
std::tuple<R...> ReadResults(lua_State* L, int first, std::index_sequence<I...>) {
  return std::tuple<R...>{ReadAt<R>(L, first + static_cast<int>(I))...};
}

}  // namespace detail

// ---- handle templates ----

template <class T>
T Value::As() const {
  static_assert(!std::is_same_v<T, std::string_view> && !std::is_same_v<T, const char*>,
                "read strings as std::string");
  if constexpr (std::is_same_v<T, Value>) {
    return *this;
  } else {
    lua_State* L = ref_ && ref_->Live() ? ref_->core->L : nullptr;
    if (!L) {
      // Plain values need no state: convert through the typed readers.
      if constexpr (std::is_same_v<T, bool>)
        return AsBool();
      else if constexpr (std::is_integral_v<T>)
        return static_cast<T>(AsInteger());
      else if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(AsNumber());
      else if constexpr (std::is_same_v<T, std::string>)
        return AsString();
      else if constexpr (detail::kAcceptsNil<T>) {
        if (IsNil()) return T{};
        throw Error(std::string("value is a ") + TypeName() + ", expected another type");
      } else {
        throw Error(std::string("value is a ") + TypeName() + " of no open runtime");
      }
    } else {
      detail::StackGuard g(L);
      Push(L);
      return detail::ReadTop<T>(L, "value");
    }
  }
}

template <class... A>
int Function::PushCall(lua_State* L, A&&... args) const {
  lua_pushcfunction(L, &detail::MessageHandler);
  lua_rawgeti(L, LUA_REGISTRYINDEX, block_->ref);
  int n = 0;
  ((n += detail::PushArg(L, std::forward<A>(args))), ...);
  return n;
}

namespace detail {
// Pushing these never raises an error (given stack room), so a call needs no
// stack bookkeeping beyond the handler.
template <class T>
inline constexpr bool kPushNoThrow =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, std::string_view> || std::is_same_v<T, const char*> || std::is_same_v<T, char*> ||
    std::is_array_v<T> || std::is_same_v<T, Value> || std::is_same_v<T, Function> || std::is_same_v<T, Table> ||
    std::is_same_v<T, std::nullptr_t>;
// Numbers reach Call()'s slow road by value, so on its fast road they stay in registers.
template <class A>
using SlowArg = std::conditional_t<std::is_arithmetic_v<std::remove_cvref_t<A>> || std::is_enum_v<std::remove_cvref_t<A>>,
                                   std::remove_cvref_t<A>, A&&>;
}  // namespace detail

template <class... A>
bool Function::Call(A&&... args) const {
  if constexpr (sizeof...(A) <= 8 && (detail::kPushNoThrow<std::remove_cvref_t<A>> && ...)) {
    detail::RefBlock* b = block_.get();
    if (!b) return false;
    detail::Core* c = b->core.get();
    // The call thread's stack is just its handler: function, args, call, done. The busy
    // thread marks the entry. The handler is named from the top (Lua finds it quicker).
    // What was left pending meanwhile (an error, dropped references, a close) is seen
    // once, after the call. The reference is read once: the byte stores may alias it.
    if (c->gate == 0) [[likely]] {
      if (const int ref = b->ref; ref > 0) [[likely]] {
        lua_State* T = c->callThread;
        c->gate = detail::Core::kGateBusy;
        lua_rawgeti(T, LUA_REGISTRYINDEX, ref);
        int n = 0;
        ((n += detail::PushArg(T, std::forward<A>(args))), ...);
        const int status = lua_pcall(T, n, 0, -(n + 2));
        c->gate &= static_cast<std::uint8_t>(~detail::Core::kGateBusy);
        if ((status | c->pending.load(std::memory_order_relaxed)) != 0) [[unlikely]]
          return c->EndCall(status);
        return true;
      }
    }
  }
  return CallSlow<detail::SlowArg<A>...>(std::forward<A>(args)...);
}

template <class... P>
bool Function::CallSlow(P... args) const {
  lua_State* L = block_ ? block_->Live() : nullptr;
  if (!L) return false;
  detail::Core* c = block_->core.get();
  c->DrainDead();
  detail::Entry entry(c);
  // handler, function, args... above what the stack already holds.
  const int base = lua_gettop(L);
  int n;
  try {
    n = PushCall(L, std::forward<P>(args)...);
  } catch (const std::exception& e) {
    lua_settop(L, base);
    detail::LogPushError(e);
    return false;
  }
  const int status = lua_pcall(L, n, 0, base + 1);
  if (status != LUA_OK) [[unlikely]]
    detail::ReportError(L, status, "script callback");
  lua_settop(L, base);
  return status == LUA_OK;
}

template <class... A>
std::optional<std::vector<Value>> Function::CallValues(A&&... args) const {
  lua_State* L = block_ ? block_->Live() : nullptr;
  if (!L) return std::nullopt;
  detail::Core* c = block_->core.get();
  c->DrainDead();
  detail::Entry entry(c);
  const int base = lua_gettop(L);
  int n;
  try {
    n = PushCall(L, std::forward<A>(args)...);
  } catch (const std::exception& e) {
    lua_settop(L, base);
    detail::LogPushError(e);
    return std::nullopt;
  }
  const int status = lua_pcall(L, n, LUA_MULTRET, base + 1);
  if (status != LUA_OK) {
    detail::ReportError(L, status, "script callback");
    lua_settop(L, base);
    return std::nullopt;
  }
  std::vector<Value> out;
  const int top = lua_gettop(L);
  for (int i = base + 2; i <= top; ++i) out.push_back(Value::FromStack(L, i));
  lua_settop(L, base);
  return out;
}

template <class... R, class... A>
std::optional<std::tuple<R...>> Function::CallResults(A&&... args) const {
  lua_State* L = block_ ? block_->Live() : nullptr;
  if (!L) return std::nullopt;
  detail::Core* c = block_->core.get();
  c->DrainDead();
  detail::Entry entry(c);
  const int base = lua_gettop(L);
  detail::StackGuard guard(L);
  int n;
  try {
    n = PushCall(L, std::forward<A>(args)...);
  } catch (const std::exception& e) {
    detail::LogPushError(e);
    return std::nullopt;
  }
  constexpr int kCount = static_cast<int>(sizeof...(R));
  const int status = lua_pcall(L, n, kCount, base + 1);
  if (status != LUA_OK) {
    detail::ReportError(L, status, "script callback");
    return std::nullopt;
  }
  try {
    return detail::ReadResults<R...>(L, base + 2, std::index_sequence_for<R...>{});
  } catch (const std::exception& e) {
    engine::Debug::LogException(e.what());
    return std::nullopt;
  }
}

template <class R, class... A>
std::optional<R> Function::CallResult(A&&... args) const {
  auto r = CallResults<R>(std::forward<A>(args)...);
  if (!r) return std::nullopt;
  return std::move(std::get<0>(*r));
}

template <class T>
T Table::Get(std::string_view key) const {
  static_assert(!std::is_same_v<T, std::string_view> && !std::is_same_v<T, const char*>,
                "read strings as std::string");
  lua_State* L = block_ ? block_->Live() : nullptr;
  if (!L) {
    if constexpr (detail::kAcceptsNil<T>) return T{};
    throw Error("field '" + std::string(key) + "' read through an absent or closed table");
  }
  detail::StackGuard g(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, block_->ref);
  lua_pushlstring(L, key.data(), key.size());
  GetField(L, -2);
  return detail::ReadTop<T>(L, "field '" + std::string(key) + "'");
}

template <class T>
T Table::Get(lua_Integer index) const {
  static_assert(!std::is_same_v<T, std::string_view> && !std::is_same_v<T, const char*>,
                "read strings as std::string");
  lua_State* L = block_ ? block_->Live() : nullptr;
  if (!L) {
    if constexpr (detail::kAcceptsNil<T>) return T{};
    throw Error("index " + std::to_string(index) + " read through an absent or closed table");
  }
  detail::StackGuard g(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, block_->ref);
  lua_pushinteger(L, index);
  GetField(L, -2);
  return detail::ReadTop<T>(L, "index " + std::to_string(index));
}

template <class T>
void Table::Set(std::string_view key, T&& value) const {
  lua_State* L = block_ ? block_->Live() : nullptr;
  if (!L) return;
  detail::StackGuard g(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, block_->ref);
  lua_pushlstring(L, key.data(), key.size());
  if (detail::PushArg(L, std::forward<T>(value)) != 1) throw Error("a table field takes one value");
  SetField(L, -3);
}

template <class T>
void Table::Set(lua_Integer index, T&& value) const {
  lua_State* L = block_ ? block_->Live() : nullptr;
  if (!L) return;
  detail::StackGuard g(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, block_->ref);
  lua_pushinteger(L, index);
  if (detail::PushArg(L, std::forward<T>(value)) != 1) throw Error("a table field takes one value");
  SetField(L, -3);
}

}  // namespace lua
