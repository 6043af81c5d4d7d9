#pragma once
// A Java exception as the host sees it: the Java class name of the exception, its
// message, and the Java frames it passed through. Raised for lookups that fail
// (unknown class, method or field, arguments of the wrong kinds), for calls through
// null handles, when there is no Java VM, and by method bodies themselves.

#include <exception>
#include <string>

namespace java {

class Exception : public std::exception {
 public:
  Exception(std::string javaClass, std::string message);

  const std::string& javaClass() const { return javaClass_; }
  const std::string& message() const { return message_; }
  // One "\tat a.b.C.method(Native Method)" line per Java frame, innermost first,
  // each ended by a line feed. Empty for failures raised before any body ran.
  const std::string& stackTrace() const { return stackTrace_; }
  void AddFrame(const std::string& className, const std::string& method);

  // "java.lang.ClassNotFoundException: a.b.C"
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string javaClass_;
  std::string message_;
  std::string stackTrace_;
  std::string what_;
};

}  // namespace java
