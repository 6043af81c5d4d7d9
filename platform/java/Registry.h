#pragma once
// The Java side: a registry of classes by their Java names, with static methods,
// static fields, constructors, instance methods and instance fields written in C++.
//
//   java::Registry::Define("com.example.Util")
//       .Static("GetModel", [] { return std::string("Pixel"); })           // typed
//       .Static("Mix", {java::Kind::String, java::Kind::Int},              // boxed
//               [](const java::Args& a) { return java::Value(a[1].AsInt()); })
//       .Field("VERSION", 3)
//       .Constructor([](const java::Object& self, std::string name) { self.Emplace<State>(name); })
//       .Method("getName", [](const java::Object& self) { return self.Data<State>()->name; });
//
// How a call picks its body: the overloads of the name are tried in the order they
// were defined, and the first whose parameter kinds equal the argument kinds, one by
// one, is called. Kinds never widen (an int argument does not reach a long
// parameter); a null argument matches any reference kind (String, byte[], String[],
// Object). A body defined with Any form accepts every argument list. Defining an
// overload with a signature the name already has replaces that body (so tests can
// replace an answer). A class without constructors has Java's implicit no-argument one.
//
// Typed bodies take their parameters as C++ types (bool, int32_t, int64_t, float,
// double, std::string, ByteArray, StringArray, Object) and return one of those, Value
// or void. Instance methods and constructors take the object itself first.
//
// Every entry point takes the registry's one mutex only around its own bookkeeping;
// bodies, proxy handlers and definers run with no lock held.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/java/Value.h"

namespace java {

using Signature = std::vector<Kind>;
using StaticFn = std::function<Value(const Args& args)>;
using MethodFn = std::function<Value(const Object& self, const Args& args)>;
using CtorFn = std::function<void(const Object& self, const Args& args)>;

struct ClassData;

namespace detail {
template <class F>
struct Callable : Callable<decltype(&std::remove_cvref_t<F>::operator())> {};
template <class R, class... A>
struct Callable<R (*)(A...)> {
  using Params = std::tuple<std::remove_cvref_t<A>...>;
};
template <class R, class... A>
struct Callable<R(A...)> : Callable<R (*)(A...)> {};
template <class C, class R, class... A>
struct Callable<R (C::*)(A...) const> : Callable<R (*)(A...)> {};
template <class C, class R, class... A>
struct Callable<R (C::*)(A...)> : Callable<R (*)(A...)> {};
template <class C, class R, class... A>
struct Callable<R (C::*)(A...) const noexcept> : Callable<R (*)(A...)> {};
template <class C, class R, class... A>
struct Callable<R (C::*)(A...) noexcept> : Callable<R (*)(A...)> {};

template <class R>
Value Box(R&& r) {
  return Value(std::forward<R>(r));
}

template <class F, class... A, std::size_t... I>
StaticFn WrapStatic(F fn, std::tuple<A...>*, std::index_sequence<I...>) {
  return [fn = std::move(fn)](const Args& args) mutable -> Value {
    using R = std::invoke_result_t<F&, A...>;
    if constexpr (std::is_void_v<R>) {
      fn(args[I].template As<A>()...);
      return Value();
    } else {
      return Box(fn(args[I].template As<A>()...));
    }
  };
}

template <class F, class Self, class... A, std::size_t... I>
MethodFn WrapMethod(F fn, std::tuple<Self, A...>*, std::index_sequence<I...>) {
  static_assert(std::is_same_v<Self, Object>, "an instance method takes the object (const java::Object&) first");
  return [fn = std::move(fn)](const Object& self, const Args& args) mutable -> Value {
    using R = std::invoke_result_t<F&, const Object&, A...>;
    if constexpr (std::is_void_v<R>) {
      fn(self, args[I].template As<A>()...);
      return Value();
    } else {
      return Box(fn(self, args[I].template As<A>()...));
    }
  };
}

template <class... A>
Signature SignatureOf(std::tuple<A...>*) {
  return Signature{KindOf<A>()...};
}
template <class Self, class... A>
Signature MethodSignatureOf(std::tuple<Self, A...>*) {
  return Signature{KindOf<A>()...};
}
}  // namespace detail

// A handle on a registered class, for adding to it. Cheap to copy.
class ClassDef {
 public:
  explicit ClassDef(std::shared_ptr<ClassData> data) : data_(std::move(data)) {}

  const std::string& name() const;

  ClassDef& Static(const std::string& name, Signature signature, StaticFn fn);
  ClassDef& StaticAny(const std::string& name, StaticFn fn);
  template <class F>
  ClassDef& Static(const std::string& name, F fn) {
    using P = typename detail::Callable<F>::Params;
    constexpr std::size_t n = std::tuple_size_v<P>;
    return Static(name, detail::SignatureOf(static_cast<P*>(nullptr)),
                  detail::WrapStatic(std::move(fn), static_cast<P*>(nullptr), std::make_index_sequence<n>{}));
  }

  ClassDef& Method(const std::string& name, Signature signature, MethodFn fn);
  ClassDef& MethodAny(const std::string& name, MethodFn fn);
  template <class F>
  ClassDef& Method(const std::string& name, F fn) {
    using P = typename detail::Callable<F>::Params;
    constexpr std::size_t n = std::tuple_size_v<P>;
    static_assert(n >= 1, "an instance method takes the object (const java::Object&) first");
    return Method(name, detail::MethodSignatureOf(static_cast<P*>(nullptr)),
                  detail::WrapMethod(std::move(fn), static_cast<P*>(nullptr), std::make_index_sequence<n - 1>{}));
  }

  ClassDef& Constructor(Signature signature, CtorFn fn);
  template <class F>
  ClassDef& Constructor(F fn) {
    using P = typename detail::Callable<F>::Params;
    constexpr std::size_t n = std::tuple_size_v<P>;
    static_assert(n >= 1, "a constructor takes the new object (const java::Object&) first");
    MethodFn m = detail::WrapMethod(std::move(fn), static_cast<P*>(nullptr), std::make_index_sequence<n - 1>{});
    return Constructor(detail::MethodSignatureOf(static_cast<P*>(nullptr)),
                       [m = std::move(m)](const Object& self, const Args& args) { m(self, args); });
  }

  // A static field with the kind of its first value; a null first value needs the kind.
  ClassDef& Field(const std::string& name, Value value);
  ClassDef& Field(const std::string& name, Kind kind, Value value);
  // An instance field: every new object starts with this value.
  ClassDef& InstanceField(const std::string& name, Value value);
  ClassDef& InstanceField(const std::string& name, Kind kind, Value value);

  // Argument positions (from 0) of the method (static or instance, every overload;
  // "<init>" for the constructors) that the journal prints as "***".
  ClassDef& Secret(const std::string& method, std::vector<int> argIndexes);

 private:
  std::shared_ptr<ClassData> data_;
};

namespace Registry {
// The class of that Java name, created empty when new.
ClassDef Define(const std::string& className);
bool Has(const std::string& className);
// Forgets the class and empties it (see Reset).
void Remove(const std::string& className);

// A definer registers classes; it runs now and again after every Reset, in the order
// added. Returns an id for RemoveDefiner.
int AddDefiner(std::function<void()> definer);
void RemoveDefiner(int id);

// Back to the start: no classes but the player and activity classes (with a new
// activity object), an empty journal at its default capacity, the Android switch on,
// the default host sink;
// then every definer runs again. The old classes are emptied: handles kept from
// before the reset (classes, objects) find no methods or fields in them.
void Reset();
}  // namespace Registry

}  // namespace java
