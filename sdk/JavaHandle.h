#pragma once
// The SDK's handles on the plugin's Java classes, opened on first use and kept for the
// process. A request is one line: handle.Call<R>("JavaMethod", args...). A call that
// cannot reach the plugin (no such class outside Android, an object that was never
// obtained, a Java exception) answers R's default value and changes nothing; a Java
// failure is logged as one warning, an absent object is silent (its "Initialize
// Failed!!" was logged when it was looked for).

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/java/Class.h"
#include "platform/java/Value.h"

namespace sdk {

namespace detail {
template <class R>
R DefaultResult() {
  if constexpr (!std::is_void_v<R>) return R{};
}
void WarnJavaResult(const std::string& className, const std::string& method, const java::Value& result);

template <class R>
R ResultAs(const java::Value& result, const std::string& className, const std::string& method) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, java::Value>) {
    return result;
  } else {
    if (!result.Is<R>()) {
      WarnJavaResult(className, method, result);
      return R{};
    }
    return result.As<R>();
  }
}
}  // namespace detail

// A class called through its static methods.
class JavaStatics {
 public:
  explicit JavaStatics(std::string className);
  ~JavaStatics();
  JavaStatics(const JavaStatics&) = delete;
  JavaStatics& operator=(const JavaStatics&) = delete;

  const std::string& className() const { return className_; }
  // Opens the class when it is not open yet; false when it cannot be found.
  bool Open();
  bool IsOpen() const { return !cls_.IsNull(); }

  template <class R = void, class... A>
  R Call(const std::string& method, A&&... args) {
    java::Value result;
    if (!Invoke(method, std::vector<java::Value>{java::Value(std::forward<A>(args))...}, result))
      return detail::DefaultResult<R>();
    return detail::ResultAs<R>(result, className_, method);
  }

 private:
  bool Invoke(const std::string& method, std::vector<java::Value> args, java::Value& result);

  std::string className_;
  java::Class cls_;
  int resetId_ = 0;
};

// A Java object: the one the class's static Instance() gives (ObtainFromInstance), or
// one made otherwise (Set).
class JavaObjectHandle {
 public:
  explicit JavaObjectHandle(std::string className);
  ~JavaObjectHandle();
  JavaObjectHandle(const JavaObjectHandle&) = delete;
  JavaObjectHandle& operator=(const JavaObjectHandle&) = delete;

  const std::string& className() const { return className_; }
  // Looks the object up through the class's static Instance(), releasing the class
  // handle afterwards; logs "Initialize Failed!!" when that yields nothing.
  bool ObtainFromInstance();
  // Makes the object with the constructor taking no arguments; logs "Initialize
  // Failed!!" when that fails.
  bool ObtainByNew();
  void Set(java::Object object) { object_ = std::move(object); }
  bool initialized() const { return !object_.IsNull(); }
  const java::Object& object() const { return object_; }
  void Reset() { object_ = nullptr; }

  template <class R = void, class... A>
  R Call(const std::string& method, A&&... args) {
    java::Value result;
    if (!Invoke(method, std::vector<java::Value>{java::Value(std::forward<A>(args))...}, result))
      return detail::DefaultResult<R>();
    return detail::ResultAs<R>(result, className_, method);
  }

 private:
  bool Invoke(const std::string& method, std::vector<java::Value> args, java::Value& result);

  std::string className_;
  java::Object object_;
  int resetId_ = 0;
};

inline constexpr const char* kInitializeFailed = "Initialize Failed!!";

}  // namespace sdk
