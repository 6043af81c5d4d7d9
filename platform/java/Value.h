#pragma once
// Boxed Java values and the handle of a Java object.
//
// A Value is one argument or result of a Java call: null, boolean, int, long, float,
// double, String, byte[], String[] or an object reference. Each C++ type maps to one
// kind, as in a JNI signature: int32_t is int, int64_t is long, float and double are
// distinct. A value may be marked secret; the call journal prints it as "***".
//
// An Object is a reference to a Java object (or to a host-side interface proxy).
// Copies refer to the same object; two handles are equal when they refer to the same
// object or are both null. Dispose() drops this handle's reference.

#include <any>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/java/Exception.h"

namespace java {

enum class Kind { Null, Bool, Int, Long, Float, Double, String, Bytes, Strings, Object };

// "null", "boolean", "int", "long", "float", "double", "String", "byte[]", "String[]", "Object".
const char* KindName(Kind kind);
// String, byte[], String[] and objects can be null; a null argument matches them.
bool IsReference(Kind kind);

using ByteArray = std::vector<std::uint8_t>;
using StringArray = std::vector<std::string>;

class Value;
struct Instance;

class Object {
 public:
  Object() = default;
  Object(std::nullptr_t) {}

  // Creates an object of a registered class through its constructors (journaled).
  template <class... A>
  static Object New(const std::string& className, A&&... args);
  static Object NewWith(const std::string& className, std::vector<Value> args);

  // Calls an instance method; R is the expected result type (void ignores it, Value
  // takes it boxed). A result of another kind raises java::Exception.
  template <class R = void, class... A>
  R Call(const std::string& method, A&&... args) const;
  Value CallWith(const std::string& method, std::vector<Value> args) const;

  // Calls a static method of the object's class.
  template <class R = void, class... A>
  R CallStatic(const std::string& method, A&&... args) const;
  Value CallStaticWith(const std::string& method, std::vector<Value> args) const;

  // Instance fields. A field has the kind it was declared with; reading it as
  // another type, or setting a value of another kind, raises NoSuchFieldError.
  template <class T = Value>
  T Get(const std::string& field) const;
  Value GetValue(const std::string& field, std::optional<Kind> expected = std::nullopt) const;
  void Set(const std::string& field, Value value) const;

  // Drops this handle's reference; the handle reads null afterwards.
  void Dispose() { inst_.reset(); }

  bool IsNull() const { return inst_ == nullptr; }
  explicit operator bool() const { return inst_ != nullptr; }
  // The Java class name (the interface name for a proxy); "" for null.
  const std::string& className() const;
  // A number unique to the object for the process; 0 for null.
  int id() const;
  bool IsProxy() const;

  // --- The Java side's own access (method bodies and stand-in classes) ---

  // Creates an object of a registered class without running a constructor and
  // without a journal entry: how the Java side hands out objects it made itself
  // (an activity, the object of a static Instance()). Works without the Android switch.
  static Object Make(const std::string& className, std::any data = {});

  // The C++ state of this Java object. Set it in the constructor body; access from
  // several threads is the body's own business.
  std::any& UserData() const;
  template <class T>
  T* Data() const {
    return std::any_cast<T>(&UserData());
  }
  template <class T, class... A>
  T& Emplace(A&&... args) const {
    return UserData().emplace<T>(std::forward<A>(args)...);
  }

  friend bool operator==(const Object& a, const Object& b) { return a.inst_ == b.inst_; }

 protected:
  explicit Object(std::shared_ptr<Instance> inst) : inst_(std::move(inst)) {}
  const std::shared_ptr<Instance>& instance() const { return inst_; }

 private:
  friend struct Access;
  std::shared_ptr<Instance> inst_;
};

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool v) : data_(v) {}
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  Value(T v) : data_(Widen(v)) {}
  Value(float v) : data_(v) {}
  Value(double v) : data_(v) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(std::string_view v) : data_(std::string(v)) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(ByteArray v) : data_(std::move(v)) {}
  Value(StringArray v) : data_(std::move(v)) {}
  Value(Object v) : data_(FromObject(std::move(v))) {}

  static Value Null() { return {}; }
  static Value Int(std::int32_t v) { return Value(v); }
  static Value Long(std::int64_t v) { return Value(v); }
  // The same value, printed as "***" by the call journal.
  static Value Secret(Value v) {
    v.secret_ = true;
    return v;
  }

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool IsNull() const { return kind() == Kind::Null; }
  bool secret() const { return secret_; }

  // Readers: each checks the kind and raises java::Exception
  // ("java.lang.ClassCastException") on another kind. A null reads as "", an empty
  // array or a null Object for the reference kinds.
  bool AsBool() const;
  std::int32_t AsInt() const;
  std::int64_t AsLong() const;
  float AsFloat() const;
  double AsDouble() const;
  std::string AsString() const;
  ByteArray AsBytes() const;
  StringArray AsStrings() const;
  Object AsObject() const;

  template <class T>
  T As() const;
  // Whether As<T>() would succeed.
  template <class T>
  bool Is() const;

  // The kind's name, or the class name of an object.
  std::string TypeName() const;
  // Java-like literal text: null, true, 5, 5L, 1.5f, 1.5, "text" (escaped), byte[3],
  // {"a", "b"}, a.b.C@7. Secrets are shown in full here.
  std::string ToString() const;

  // Same kind and content; the secret mark is not compared. Floats compare as numbers.
  friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

 private:
  using Data = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, ByteArray,
                            StringArray, Object>;

  // int for integers that fit Java's int, long for the rest.
  template <class T>
  static auto Widen(T v) {
    if constexpr (sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed_v<T>)) {
      return static_cast<std::int32_t>(v);
    } else {
      return static_cast<std::int64_t>(v);
    }
  }
  static Data FromObject(Object v) {
    if (v.IsNull()) return Data();
    return Data(std::in_place_type<Object>, std::move(v));
  }

  Data data_;
  bool secret_ = false;
};

using Args = std::vector<Value>;

// The kind a C++ type stands for in a signature.
template <class T>
constexpr Kind KindOf() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::same_as<U, bool>) {
    return Kind::Bool;
  } else if constexpr (std::integral<U>) {
    return (sizeof(U) < 4 || (sizeof(U) == 4 && std::is_signed_v<U>)) ? Kind::Int : Kind::Long;
  } else if constexpr (std::same_as<U, float>) {
    return Kind::Float;
  } else if constexpr (std::same_as<U, double>) {
    return Kind::Double;
  } else if constexpr (std::same_as<U, std::string>) {
    return Kind::String;
  } else if constexpr (std::same_as<U, ByteArray>) {
    return Kind::Bytes;
  } else if constexpr (std::same_as<U, StringArray>) {
    return Kind::Strings;
  } else if constexpr (std::derived_from<U, Object>) {
    return Kind::Object;
  } else {
    static_assert(sizeof(U) == 0, "no Java kind for this type");
  }
}

template <class T>
T Value::As() const {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::same_as<U, Value>) {
    return *this;
  } else {
    constexpr Kind k = KindOf<U>();
    if constexpr (k == Kind::Bool) return AsBool();
    else if constexpr (k == Kind::Int) return static_cast<U>(AsInt());
    else if constexpr (k == Kind::Long) return static_cast<U>(AsLong());
    else if constexpr (k == Kind::Float) return AsFloat();
    else if constexpr (k == Kind::Double) return AsDouble();
    else if constexpr (k == Kind::String) return AsString();
    else if constexpr (k == Kind::Bytes) return AsBytes();
    else if constexpr (k == Kind::Strings) return AsStrings();
    else return AsObject();
  }
}

template <class T>
bool Value::Is() const {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::same_as<U, Value>) {
    return true;
  } else {
    constexpr Kind k = KindOf<U>();
    return kind() == k || (IsNull() && IsReference(k));
  }
}

namespace detail {
// Raises the "returns X, not Y" failure of a call whose result has another kind.
[[noreturn]] void ResultMismatch(const std::string& className, const std::string& method, bool isStatic,
                                 const Value& result, Kind expected);

template <class R>
R ConvertResult(Value result, const std::string& className, const std::string& method, bool isStatic) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::same_as<R, Value>) {
    return result;
  } else {
    if (!result.Is<R>()) ResultMismatch(className, method, isStatic, result, KindOf<R>());
    return result.As<R>();
  }
}
}  // namespace detail

template <class... A>
Object Object::New(const std::string& className, A&&... args) {
  return NewWith(className, std::vector<Value>{Value(std::forward<A>(args))...});
}

template <class R, class... A>
R Object::Call(const std::string& method, A&&... args) const {
  Value result = CallWith(method, std::vector<Value>{Value(std::forward<A>(args))...});
  return detail::ConvertResult<R>(std::move(result), className(), method, false);
}

template <class R, class... A>
R Object::CallStatic(const std::string& method, A&&... args) const {
  Value result = CallStaticWith(method, std::vector<Value>{Value(std::forward<A>(args))...});
  return detail::ConvertResult<R>(std::move(result), className(), method, true);
}

template <class T>
T Object::Get(const std::string& field) const {
  if constexpr (std::same_as<T, Value>) {
    return GetValue(field);
  } else {
    return GetValue(field, KindOf<T>()).template As<T>();
  }
}

}  // namespace java
