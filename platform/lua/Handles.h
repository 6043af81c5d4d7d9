#pragma once
// Handles to script values held by native code: Value (any value), Function, Table,
// and Args (any number of values). All handle use is on the main thread.
//
// Function and Table are absent for nil. Copies share one reference: Release() is
// seen by every copy. Through a released handle, or once the runtime is closed, a
// call or a release does nothing. A handle dropped without Release() gives its
// reference back at the runtime's next entry from native code (never from the
// destructor itself), or when the runtime closes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/lua/Core.h"
#include "platform/lua/Error.h"

namespace lua {

class Function;
class Table;

class Value {
 public:
  enum class Type { Nil, Boolean, Integer, Number, String, Table, Function, Userdata, LightUserdata, Thread };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : type_(Type::Boolean), b_(b) {}
  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
  Value(I i) : type_(Type::Integer), i_(static_cast<lua_Integer>(i)) {}
  template <class F>
    requires std::is_floating_point_v<F>
  Value(F n) : type_(Type::Number), n_(static_cast<lua_Number>(n)) {}
  Value(std::string s) : type_(Type::String), s_(std::move(s)) {}
  Value(std::string_view s) : type_(Type::String), s_(s) {}
  Value(const char* s) : type_(Type::String), s_(s ? s : "") {}
  Value(const Function& f);
  Value(const Table& t);

  // The value at `idx` (references tables, functions, userdata and threads).
  static Value FromStack(lua_State* L, int idx);
  // Pushes one value (nil for a reference of another or a closed runtime).
  void Push(lua_State* L) const;

  Type type() const { return type_; }
  const char* TypeName() const;  // Lua's names: "nil", "number", "string", ...
  bool IsNil() const { return type_ == Type::Nil; }
  bool IsNumber() const { return type_ == Type::Integer || type_ == Type::Number; }
  bool IsInteger() const { return type_ == Type::Integer; }
  bool IsString() const { return type_ == Type::String; }
  bool IsTable() const { return type_ == Type::Table; }
  bool IsFunction() const { return type_ == Type::Function; }

  // Lua's truth: everything but nil and false.
  bool Truthy() const { return !(type_ == Type::Nil || (type_ == Type::Boolean && !b_)); }
  // Typed reads; a lua::Error names both types when the value is of another type.
  template <class T>
  T As() const;
  bool AsBool() const;
  lua_Integer AsInteger() const;  // integers and integral floats
  lua_Number AsNumber() const;    // integers and floats
  const std::string& AsString() const;
  Function AsFunction() const;  // absent for nil
  Table AsTable() const;        // absent for nil

  // Same type and value; references compare the referenced values (rawequal).
  bool operator==(const Value& other) const;

 private:
  Type type_ = Type::Nil;
  bool b_ = false;
  lua_Integer i_ = 0;
  lua_Number n_ = 0;
  void* p_ = nullptr;
  std::string s_;
  std::shared_ptr<detail::RefBlock> ref_;
};

// Any number of values: as a parameter of a bound function, the rest of the
// arguments; pushed (to a call or as results), one value each.
class Args : public std::vector<Value> {
 public:
  using std::vector<Value>::vector;
  Args() = default;
  Args(std::vector<Value> v) : std::vector<Value>(std::move(v)) {}
};

namespace detail {
bool SameValue(const std::shared_ptr<RefBlock>& a, const std::shared_ptr<RefBlock>& b);
}

class Function {
 public:
  Function() = default;
  explicit Function(std::shared_ptr<detail::RefBlock> block) : block_(std::move(block)) {}

  bool IsNil() const { return !block_; }
  explicit operator bool() const { return block_ != nullptr; }
  bool IsReleased() const { return block_ && block_->ref <= 0; }
  // Present, not released, and its runtime open.
  bool IsCallable() const { return block_ && block_->Live(); }

  // Protected call, results dropped. False when absent, released, closed, or the
  // call raised an error (logged as an exception with the traceback).
  template <class... A>
  [[gnu::always_inline]] inline bool Call(A&&... args) const;
  template <class... A>
  bool operator()(A&&... args) const {
    return Call(std::forward<A>(args)...);
  }
  // Every result, or nothing when the call did not happen or failed.
  template <class... A>
  std::optional<std::vector<Value>> CallValues(A&&... args) const;
  // The first results converted to R...; nothing when the call failed or a result
  // did not convert (logged).
  template <class... R, class... A>
  std::optional<std::tuple<R...>> CallResults(A&&... args) const;
  template <class R, class... A>
  std::optional<R> CallResult(A&&... args) const;

  // A native callback that calls this function (a no-op once released or closed).
  template <class... A>
  std::function<void(A...)> AsCallback() const {
    Function self = *this;
    return [self](A... a) { self.Call(std::forward<A>(a)...); };
  }

  void Release() {
    if (block_) block_->Release();
  }
  bool operator==(const Function& other) const { return detail::SameValue(block_, other.block_); }

  const std::shared_ptr<detail::RefBlock>& block() const { return block_; }

 private:
  template <class... A>
  int PushCall(lua_State* L, A&&... args) const;
  // Call() on the main thread's stack: a nested call (the call thread is taken), a
  // closed runtime or released handle, or arguments whose push may throw. P: each
  // argument's type as Call() hands it on (numbers by value, the rest by reference).
  template <class... P>
  [[gnu::cold]] bool CallSlow(P... args) const;

  std::shared_ptr<detail::RefBlock> block_;
};

class Table {
 public:
  Table() = default;
  explicit Table(std::shared_ptr<detail::RefBlock> block) : block_(std::move(block)) {}

  bool IsNil() const { return !block_; }
  explicit operator bool() const { return block_ != nullptr; }
  bool IsReleased() const { return block_ && block_->ref <= 0; }
  bool IsUsable() const { return block_ && block_->Live(); }

  // Field reads; metatables are consulted (protected) when the raw field is nil.
  // A value of the wrong type throws lua::Error ("field 'x' is a number, expected
  // function"). Through an absent, released or closed handle every field is nil.
  template <class T = Value>
  T Get(std::string_view key) const;
  template <class T = Value>
  T Get(lua_Integer index) const;
  template <class T = Value>
  T Get(int index) const {
    return Get<T>(static_cast<lua_Integer>(index));
  }
  bool Has(std::string_view key) const { return !Get<Value>(key).IsNil(); }

  // Raw writes when the table has no metatable, else through it (protected).
  template <class T>
  void Set(std::string_view key, T&& value) const;
  template <class T>
  void Set(lua_Integer index, T&& value) const;
  template <class T>
  void Set(int index, T&& value) const {
    Set(static_cast<lua_Integer>(index), std::forward<T>(value));
  }

  lua_Integer Length() const;  // raw length (the border of the array part)
  std::vector<std::pair<Value, Value>> Pairs() const;
  template <class F>
  void ForEach(F&& fn) const {
    for (auto& [k, v] : Pairs()) fn(k, v);
  }

  void Release() {
    if (block_) block_->Release();
  }
  bool operator==(const Table& other) const { return detail::SameValue(block_, other.block_); }

  const std::shared_ptr<detail::RefBlock>& block() const { return block_; }

  // Pushes the table (nil when unusable); the state must be the table's.
  void Push(lua_State* L) const;

 private:
  // Pushes t[key] (key on top is consumed); `index` for messages.
  static void GetField(lua_State* L, int table);
  static void SetField(lua_State* L, int table);

  std::shared_ptr<detail::RefBlock> block_;
};

}  // namespace lua

// The call templates of Function and Table are defined with the stack conversions.
#include "platform/lua/Stack.h"
