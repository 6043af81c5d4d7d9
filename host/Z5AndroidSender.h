#pragma once
// The road to the developer's Java class: its handle, opened on the first call, and
// static calls by method name with up to six boxed values.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/java/Java.h"

namespace host {

class Z5AndroidSender {
 public:
  static constexpr const char* kJavaClass = "com.quillfengame.util.Z5CSReceiver";
  static constexpr size_t kMaxParams = 6;

  // The sender, made on first use.
  static Z5AndroidSender& GetInstance();
  // Disposes the sender when there is one.
  static void DisposeStatic();
  static bool HasInstance();

  ~Z5AndroidSender();

  // Calls the static Java method `name` with the values in order (none without an
  // array). More than six values raise lua::Error with the fixed text, nothing sent;
  // every other failure is logged and the caller goes on.
  void CallJavaFunction(const std::string& name, const std::optional<std::vector<java::Value>>& values);
  // The same with `count` values that `pack` makes inside the call's guard: a value
  // that Java cannot take (pack throws) fails the call as a missing method does.
  using Packer = std::function<std::vector<java::Value>()>;
  void CallJavaFunction(const std::string& name, size_t count, const Packer& pack);
  // Closes the class handle and forgets the sender.
  void Dispose();

  bool IsOpen() const { return static_cast<bool>(jc_); }

 private:
  Z5AndroidSender() = default;
  void checkInit();

  java::Class jc_;
};

}  // namespace host
