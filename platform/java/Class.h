#pragma once
// The handle of a Java class, as native code opens it: Find by Java name, then static
// calls and static fields by name. Every call is recorded in the journal.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/java/Value.h"

namespace java {

struct ClassData;

class Class {
 public:
  Class() = default;

  // Raises java::Exception "java.lang.ClassNotFoundException: name" for an unknown
  // class, and fails when the Android switch is off (no Java VM).
  static Class Find(const std::string& className);

  template <class R = void, class... A>
  R CallStatic(const std::string& method, A&&... args) const {
    Value result = CallStaticWith(method, std::vector<Value>{Value(std::forward<A>(args))...});
    return detail::ConvertResult<R>(std::move(result), name(), method, true);
  }
  Value CallStaticWith(const std::string& method, std::vector<Value> args) const;

  template <class T = Value>
  T GetStatic(const std::string& field) const {
    if constexpr (std::same_as<T, Value>) {
      return GetStaticValue(field);
    } else {
      return GetStaticValue(field, KindOf<T>()).template As<T>();
    }
  }
  Value GetStaticValue(const std::string& field, std::optional<Kind> expected = std::nullopt) const;
  void SetStatic(const std::string& field, Value value) const;

  // Closes the handle; it reads null afterwards.
  void Dispose() { data_.reset(); }
  bool IsNull() const { return data_ == nullptr; }
  explicit operator bool() const { return data_ != nullptr; }
  const std::string& name() const;  // "" for null

  friend bool operator==(const Class& a, const Class& b) { return a.data_ == b.data_; }

 private:
  friend class Object;
  explicit Class(std::shared_ptr<ClassData> data) : data_(std::move(data)) {}
  std::shared_ptr<ClassData> data_;
};

}  // namespace java
