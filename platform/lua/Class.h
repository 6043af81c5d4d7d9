#pragma once
// Class registration. Each bound class is a global table named after the class:
// static members are its fields, Name.New(...) and Name(...) construct, instance
// methods are called with a colon, properties are read and written as fields, enums
// are tables of integers.
//
//   r.Class<Event>("Event")
//       .Constructor<>()
//       .Constructor<std::string>()
//       .Method("AddListener", &Event::AddListener)           // overloads: same name again
//       .Method("AddListener", [](Event& e, lua::Function f, std::string key) { ... })
//       .Property("count", &Event::count)                      // read-only
//       .Property("name", &Event::name, &Event::set_name)
//       .MapProperty("callbacks", &Event::callbacks)           // read and written through
//       .StaticMethod("Find", &Event::Find)
//       .StaticMethod<&Event::Count>("Count");                // bound at compile time
//
// Overloads are tried in the order they were added; the first whose argument count
// and types fit is called. A function without overloads checks its arguments
// directly and names the first bad one. Every bound function is its own
// lua_CFunction, generated per signature; calls allocate nothing.

#include <climits>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "platform/lua/Stack.h"

namespace lua {

namespace detail {

// What a bound function is, for its checks and its error messages.
enum class Kind { Static, Method, Getter, Setter, StaticGetter, StaticSetter };

// The call operator of a lambda or functor: its object is not a parameter.
template <class M>
struct CallOperator;
template <class R, class L, class... A>
struct CallOperator<R (L::*)(A...) const> {
  using Ret = R;
  using Params = std::tuple<A...>;
};
template <class R, class L, class... A>
struct CallOperator<R (L::*)(A...)> : CallOperator<R (L::*)(A...) const> {};
template <class R, class L, class... A>
struct CallOperator<R (L::*)(A...) const noexcept> : CallOperator<R (L::*)(A...) const> {};
template <class R, class L, class... A>
struct CallOperator<R (L::*)(A...) noexcept> : CallOperator<R (L::*)(A...) const> {};

template <class F>
struct Signature : CallOperator<decltype(&F::operator())> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Ret = R;
  using Params = std::tuple<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
  using Ret = R;
  using Params = std::tuple<C&, A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> {
  using Ret = R;
  using Params = std::tuple<const C&, A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...) const> {};

// A function or member function named at compile time: the generated function calls
// it directly, with nothing to read from the closure.
template <auto Fn>
struct FixedFunction {
  template <class... A>
  decltype(auto) operator()(A&&... a) const {
    return std::invoke(Fn, std::forward<A>(a)...);
  }
};
template <auto Fn>
struct Signature<FixedFunction<Fn>> : Signature<decltype(Fn)> {};

template <class P>
constexpr bool IsOptionalParam() {
  using S = ParamStack<P>;
  if constexpr (requires { S::kOptional; }) return S::kOptional;
  return false;
}
template <class P>
constexpr bool IsRestParam() {
  using S = ParamStack<P>;
  if constexpr (requires { S::kRest; }) return S::kRest;
  return false;
}

template <class... P>
struct Params {
  static constexpr int kCount = sizeof...(P);
  static constexpr bool LastIsRest() {
    if constexpr (sizeof...(P) == 0)
      return false;
    else
      return IsRestParam<std::tuple_element_t<sizeof...(P) - 1, std::tuple<P...>>>();
  }
  static constexpr bool kRest = LastIsRest();
  static constexpr int MinCount() {
    constexpr bool optional[] = {(IsOptionalParam<P>() || IsRestParam<P>())..., false};
    int min = 0;
    for (int i = 0; i < kCount; ++i)
      if (!optional[i]) min = i + 1;
    return min;
  }
  static constexpr int kMin = MinCount();
  static constexpr int kMax = kRest ? INT_MAX : kCount;

  template <size_t... I>
  static bool MatchImpl([[maybe_unused]] lua_State* L, [[maybe_unused]] int n, std::index_sequence<I...>) {
    return (true && ... && ((static_cast<int>(I) < n) ? ParamStack<P>::Is(L, static_cast<int>(I) + 1) : true));
  }
  static bool Match(lua_State* L, int n) {
    if (n < kMin || n > kMax) return false;
    return MatchImpl(L, n, std::index_sequence_for<P...>{});
  }
};

using MatchFn = bool (*)(lua_State*, int);

[[noreturn]] int RaiseArgError(lua_State* L, const ArgError& e, Kind kind);
[[noreturn]] int RaiseCountError(lua_State* L, int n, int min, int max, Kind kind);

template <class F, class R, class... P>
struct Invoker {
  template <size_t... I>
  static int Run(lua_State* L, F& f, std::index_sequence<I...>) {
    std::tuple<decltype(ParamStack<P>::Get(L, 1))...> args{ParamStack<P>::Get(L, static_cast<int>(I) + 1)...};
    if constexpr (std::is_void_v<R>) {
      std::apply(f, std::move(args));
      return 0;
    } else {
      return PushArg(L, std::apply(f, std::move(args)));
    }
  }
};

template <class F, Kind K, class R, class... P>
int Thunk(lua_State* L) {
  using Ps = Params<P...>;
  const int n = lua_gettop(L);
  if (n < Ps::kMin || n > Ps::kMax) [[unlikely]]
    RaiseCountError(L, n, Ps::kMin, Ps::kMax, K);
  try {
    if constexpr (F::kStateless) {
      F f{};  // nothing to read from the closure
      return Invoker<F, R, P...>::Run(L, f, std::index_sequence_for<P...>{});
    } else {
      F& f = *static_cast<F*>(lua_touserdata(L, lua_upvalueindex(1)));
      return Invoker<F, R, P...>::Run(L, f, std::index_sequence_for<P...>{});
    }
  } catch (const ArgError& e) {
    RaiseArgError(L, e, K);
  } catch (const std::exception& e) {
    RaiseMessage(L, e.what());
  }
}

// std::invoke as a callable, so member pointers and lambdas share one Invoker.
template <class F>
struct Callable {
  // A lambda that captures nothing: any instance is the bound one.
  static constexpr bool kStateless = std::is_empty_v<F> && std::is_default_constructible_v<F>;
  F f;
  template <class... A>
  decltype(auto) operator()(A&&... a) {
    return std::invoke(f, std::forward<A>(a)...);
  }
};

template <class F>
int GcCallable(lua_State* L) {
  static_cast<F*>(lua_touserdata(L, 1))->~F();
  return 0;
}

// Pushes a closure for `f` with upvalues (callable, qualified name); returns its matcher.
template <Kind K, class F, class R, class... P>
MatchFn PushThunkImpl(lua_State* L, F f, const std::string& qualified, std::tuple<P...>*) {
  using C = Callable<F>;
  static_assert(alignof(C) <= alignof(void*) || alignof(C) <= 8, "callable is over-aligned");
  void* mem = lua_newuserdatauv(L, sizeof(C), 0);
  new (mem) C{std::move(f)};
  if constexpr (!std::is_trivially_destructible_v<C>) {
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &GcCallable<C>);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
  }
  lua_pushlstring(L, qualified.data(), qualified.size());
  lua_pushcclosure(L, &Thunk<C, K, R, P...>, 2);
  return &Params<P...>::Match;
}

template <Kind K, class F>
MatchFn PushThunk(lua_State* L, F f, const std::string& qualified) {
  using S = Signature<std::decay_t<F>>;
  return PushThunkImpl<K, std::decay_t<F>, typename S::Ret>(L, std::move(f), qualified,
                                                           static_cast<typename S::Params*>(nullptr));
}

// ---- map properties ----

struct MapVTable {
  int (*index)(lua_State* L, void* map, const char* name);     // key at 2
  int (*newindex)(lua_State* L, void* map, const char* name);  // key at 2, value at 3
  lua_Integer (*size)(void* map);
  void (*keys)(lua_State* L, void* map);  // pushes an array of the keys
  void (*assign)(lua_State* L, void* map, int idx, const char* name);
};

void PushMapProxy(lua_State* L, void* map, const MapVTable* vt, std::shared_ptr<void> keep,
                  std::shared_ptr<engine::ObjectLife> life, const std::string& name);
// The proxy at idx of this vtable, or null.
void* MapOfProxy(lua_State* L, int idx, const MapVTable* vt);

template <class M>
struct MapOps {
  using K = typename M::key_type;
  using V = typename M::mapped_type;

  static K Key(lua_State* L, int idx, const char* name) {
    try {
      return Stack<K>::Get(L, idx);
    } catch (const ArgError& e) {
      RaiseMessage(L, std::string(name) + ": key: " + e.what());
    }
  }
  static int Index(lua_State* L, void* map, const char* name) {
    M& m = *static_cast<M*>(map);
    if (!Stack<K>::Is(L, 2)) {
      lua_pushnil(L);
      return 1;
    }
    auto it = m.find(Key(L, 2, name));
    if (it == m.end()) {
      lua_pushnil(L);
      return 1;
    }
    return PushArg(L, it->second);
  }
  static int NewIndex(lua_State* L, void* map, const char* name) {
    M& m = *static_cast<M*>(map);
    K k = Key(L, 2, name);
    if (lua_isnil(L, 3)) {
      m.erase(k);
      return 0;
    }
    try {
      m.insert_or_assign(std::move(k), Stack<V>::Get(L, 3));
    } catch (const ArgError& e) {
      RaiseMessage(L, std::string(name) + "[" + lua_tostring(L, 2) + "]: " + e.what());
    }
    return 0;
  }
  static lua_Integer Size(void* map) { return static_cast<lua_Integer>(static_cast<M*>(map)->size()); }
  static void Keys(lua_State* L, void* map) {
    M& m = *static_cast<M*>(map);
    lua_createtable(L, static_cast<int>(m.size()), 0);
    lua_Integer i = 1;
    for (const auto& entry : m) {
      PushArg(L, entry.first);
      lua_rawseti(L, -2, i++);
    }
  }
  static void Assign(lua_State* L, void* map, int idx, const char* name);
  static constexpr MapVTable kVTable{&Index, &NewIndex, &Size, &Keys, &Assign};
};

template <class M>
void MapOps<M>::Assign(lua_State* L, void* map, int idx, const char* name) {
  M& m = *static_cast<M*>(map);
  if (lua_isnil(L, idx)) {
    m.clear();
    return;
  }
  if (void* other = MapOfProxy(L, idx, &kVTable)) {
    if (other != map) m = *static_cast<M*>(other);
    return;
  }
  try {
    M fresh = Stack<M>::Get(L, idx);  // converted whole before the native map changes
    m = std::move(fresh);
  } catch (const ArgError& e) {
    RaiseMessage(L, std::string(name) + ": " + e.what());
  }
}

template <class T, class G>
struct MapAccess {
  using Self = T;
  G g;
  auto& Map(T& self) { return std::invoke(g, self); }
};

template <class A>
int MapGetThunk(lua_State* L) {
  A& a = *static_cast<A*>(lua_touserdata(L, lua_upvalueindex(1)));
  const char* name = lua_tostring(L, lua_upvalueindex(2));
  using T = typename A::Self;
  T* self;
  try {
    self = &Stack<T&>::Get(L, 1);
  } catch (const ArgError& e) {
    RaiseArgError(L, e, Kind::Getter);
  }
  auto& m = a.Map(*self);
  using M = std::remove_cvref_t<decltype(m)>;
  Box* b = ToBox(L, 1);
  PushMapProxy(L, &m, &MapOps<M>::kVTable, b->own, b->life, name);
  return 1;
}
template <class A>
int MapSetThunk(lua_State* L) {
  A& a = *static_cast<A*>(lua_touserdata(L, lua_upvalueindex(1)));
  const char* name = lua_tostring(L, lua_upvalueindex(2));
  using T = typename A::Self;
  T* self;
  try {
    self = &Stack<T&>::Get(L, 1);
  } catch (const ArgError& e) {
    RaiseArgError(L, e, Kind::Setter);
  }
  auto& m = a.Map(*self);
  using M = std::remove_cvref_t<decltype(m)>;
  MapOps<M>::Assign(L, &m, 2, name);
  return 0;
}

// Marker of a class with static members only.
struct NoClass {};

// The non-template half of the builder (tables, overload bookkeeping).
class ClassBuilderBase {
 public:
  ClassBuilderBase(lua_State* L, ClassRecord* rec) : L_(L), rec_(rec) {}

  lua_State* state() const { return L_; }
  const std::string& name() const { return rec_->name; }

 protected:
  // The closure on top becomes an overload of `name` (instance or static).
  void AddFunction(const std::string& name, MatchFn match, bool instance);
  void AddGetter(const std::string& name, bool instance);  // closure on top
  void AddSetter(const std::string& name, bool instance);  // closure on top
  void AddWriteOnly(const std::string& name, bool instance);
  void AddConstant(const std::string& name);  // value on top
  void AddEnum(const std::string& name, std::initializer_list<std::pair<const char*, lua_Integer>> values);
  void SetBase(const void* baseTag, void* (*toBase)(void*));
  std::string Qualified(const std::string& member) const { return rec_->name + "." + member; }

  lua_State* L_;
  ClassRecord* rec_;
  std::map<std::string, std::vector<MatchFn>> overloads_[2];  // [static, instance]
};

ClassRecord* OpenClass(lua_State* L, const void* tag, const std::string& name);

}  // namespace detail

template <class T>
class ClassBuilder : public detail::ClassBuilderBase {
  static constexpr bool kStatic = std::is_same_v<T, detail::NoClass>;

 public:
  using ClassBuilderBase::ClassBuilderBase;

  // Base methods and properties then work on this class's objects. Register the
  // base first.
  template <class B>
  ClassBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>, "not a base class");
    SetBase(detail::TagOf<B>(), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
    return *this;
  }

  // Name.New(args...) / Name(args...): an object owned by the script.
  template <class... A>
  ClassBuilder& Constructor() {
    static_assert(!kStatic, "a static class has no constructor");
    return Constructor([](A... a) { return std::make_shared<T>(std::forward<A>(a)...); });
  }
  // With a factory returning std::shared_ptr<T>, T, or an engine object pointer.
  template <class F>
  ClassBuilder& Constructor(F factory) {
    return StaticMethod("New", std::move(factory));
  }

  // Instance method: a member function, or a callable taking T& (or T*) first.
  template <class F>
  ClassBuilder& Method(const std::string& name, F f) {
    static_assert(!kStatic, "a static class has no instance methods");
    detail::MatchFn m = detail::PushThunk<detail::Kind::Method>(L_, std::move(f), Qualified(name));
    AddFunction(name, m, true);
    return *this;
  }
  template <class F>
  ClassBuilder& StaticMethod(const std::string& name, F f) {
    detail::MatchFn m = detail::PushThunk<detail::Kind::Static>(L_, std::move(f), Qualified(name));
    AddFunction(name, m, false);
    return *this;
  }
  // The same for a function known at compile time (Method<&T::Play>("Play")): the
  // cheapest call, as for a lambda that captures nothing.
  template <auto Fn>
  ClassBuilder& Method(const std::string& name) {
    return Method(name, detail::FixedFunction<Fn>{});
  }
  template <auto Fn>
  ClassBuilder& StaticMethod(const std::string& name) {
    return StaticMethod(name, detail::FixedFunction<Fn>{});
  }
  // A hand-written function (arguments as the script passed them), no overloads.
  ClassBuilder& RawMethod(const std::string& name, lua_CFunction fn) {
    lua_pushcfunction(L_, fn);
    AddFunction(name, nullptr, true);
    return *this;
  }
  ClassBuilder& RawStaticMethod(const std::string& name, lua_CFunction fn) {
    lua_pushcfunction(L_, fn);
    AddFunction(name, nullptr, false);
    return *this;
  }

  // Properties: a member data pointer, a const member function, or a callable
  // taking T&. One accessor: read-only (writing raises an error).
  template <class G>
  ClassBuilder& Property(const std::string& name, G getter) {
    detail::PushThunk<detail::Kind::Getter>(L_, Getter(std::move(getter)), Qualified(name));
    AddGetter(name, true);
    return *this;
  }
  template <class G, class S>
  ClassBuilder& Property(const std::string& name, G getter, S setter) {
    Property(name, std::move(getter));
    detail::PushThunk<detail::Kind::Setter>(L_, Setter(std::move(setter)), Qualified(name));
    AddSetter(name, true);
    return *this;
  }
  // Write-only: reading raises an error.
  template <class S>
  ClassBuilder& WriteOnly(const std::string& name, S setter) {
    AddWriteOnly(name, true);
    detail::PushThunk<detail::Kind::Setter>(L_, Setter(std::move(setter)), Qualified(name));
    AddSetter(name, true);
    return *this;
  }
  // A member read and written as a property.
  template <class M>
  ClassBuilder& Field(const std::string& name, M T::*member) {
    return Property(name, member, member);
  }
  template <class M>
  ClassBuilder& ReadOnlyField(const std::string& name, M T::*member) {
    return Property(name, member);
  }

  // A map (std::map, unordered_map, core::OrderedMap) that scripts read and write
  // through: obj.name[k] = v changes the native map, pairs() and # see it, and
  // obj.name = {...} replaces its contents (nil empties it). `getter` is a member
  // pointer or a callable (T&) -> Map&.
  template <class G>
  ClassBuilder& MapProperty(const std::string& name, G getter) {
    static_assert(!kStatic, "map properties belong to objects");
    using Access = detail::MapAccess<T, G>;
    PushAccess<Access>(Access{getter}, name, &detail::MapGetThunk<Access>);
    AddGetter(name, true);
    PushAccess<Access>(Access{getter}, name, &detail::MapSetThunk<Access>);
    AddSetter(name, true);
    return *this;
  }

  // Static properties: a callable R() (and void(V)), or a pointer to a variable.
  template <class G>
  ClassBuilder& StaticProperty(const std::string& name, G getter) {
    detail::PushThunk<detail::Kind::StaticGetter>(L_, StaticGetter(std::move(getter)), Qualified(name));
    AddGetter(name, false);
    return *this;
  }
  template <class G, class S>
  ClassBuilder& StaticProperty(const std::string& name, G getter, S setter) {
    StaticProperty(name, std::move(getter));
    detail::PushThunk<detail::Kind::StaticSetter>(L_, StaticSetter(std::move(setter)), Qualified(name));
    AddSetter(name, false);
    return *this;
  }
  template <class S>
  ClassBuilder& StaticWriteOnly(const std::string& name, S setter) {
    AddWriteOnly(name, false);
    detail::PushThunk<detail::Kind::StaticSetter>(L_, StaticSetter(std::move(setter)), Qualified(name));
    AddSetter(name, false);
    return *this;
  }
  template <class V>
  ClassBuilder& StaticField(const std::string& name, V* variable) {
    return StaticProperty(name, variable, variable);
  }

  // A plain field of the class table.
  template <class V>
  ClassBuilder& Constant(const std::string& name, const V& value) {
    detail::PushArg(L_, value);
    AddConstant(name);
    return *this;
  }
  // A table of integers as a field of the class table.
  ClassBuilder& Enum(const std::string& name, std::initializer_list<std::pair<const char*, lua_Integer>> values) {
    AddEnum(name, values);
    return *this;
  }

 private:
  template <class M>
  static auto Getter(M T::*member)
    requires(!std::is_function_v<M>)
  {
    return [member](const T& self) -> const M& { return self.*member; };
  }
  template <class G>
  static G Getter(G g) {
    return g;
  }
  template <class M>
  static auto Setter(M T::*member)
    requires(!std::is_function_v<M>)
  {
    return [member](T& self, M v) { self.*member = std::move(v); };
  }
  template <class S>
  static S Setter(S s) {
    return s;
  }
  template <class V>
  static auto StaticGetter(V* variable)
    requires(!std::is_function_v<V>)
  {
    return [variable]() -> const V& { return *variable; };
  }
  template <class G>
  static G StaticGetter(G g) {
    return g;
  }
  template <class V>
  static auto StaticSetter(V* variable)
    requires(!std::is_function_v<V>)
  {
    return [variable](V v) { *variable = std::move(v); };
  }
  template <class S>
  static S StaticSetter(S s) {
    return s;
  }

  template <class A>
  void PushAccess(A a, const std::string& name, lua_CFunction fn) {
    void* mem = lua_newuserdatauv(L_, sizeof(A), 0);
    new (mem) A(std::move(a));
    if constexpr (!std::is_trivially_destructible_v<A>) {
      lua_createtable(L_, 0, 1);
      lua_pushcfunction(L_, &detail::GcCallable<A>);
      lua_setfield(L_, -2, "__gc");
      lua_setmetatable(L_, -2);
    }
    std::string q = Qualified(name);
    lua_pushlstring(L_, q.data(), q.size());
    lua_pushcclosure(L_, fn, 2);
  }
};

// What a binder gets: the state being set up, and ways to add to it.
class Registrar {
 public:
  explicit Registrar(lua_State* L) : L_(L) {}

  template <class T>
  ClassBuilder<T> Class(const std::string& name) {
    detail::ClassRecord* rec = detail::OpenClass(L_, detail::TagOf<T>(), name);
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      rec->fromObject = [](engine::Object* o) -> void* { return dynamic_cast<T*>(o); };
      rec->toObject = [](void* p) -> engine::Object* { return static_cast<T*>(p); };
    }
    return ClassBuilder<T>(L_, rec);
  }
  // A class of static members only.
  ClassBuilder<detail::NoClass> StaticClass(const std::string& name);

  // A global table of integers.
  Registrar& Enum(const std::string& name, std::initializer_list<std::pair<const char*, lua_Integer>> values);
  // A global function.
  template <class F>
  Registrar& GlobalFunction(const std::string& name, F f) {
    detail::PushThunk<detail::Kind::Static>(L_, std::move(f), name);
    lua_setglobal(L_, name.c_str());
    return *this;
  }
  template <class V>
  Registrar& Global(const std::string& name, const V& value) {
    detail::PushArg(L_, value);
    lua_setglobal(L_, name.c_str());
    return *this;
  }

  lua_State* state() const { return L_; }

 private:
  lua_State* L_;
};

}  // namespace lua
