#pragma once
// The scripts' entry to the Java bridge: static calls by method name with up to six
// values, and script listeners for the receiver's messages.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Z5CommonEvent.h"
#include "platform/java/Value.h"
#include "platform/lua/Handles.h"

namespace host {

class Z5AndroidInterface {
 public:
  // Packs the values (none for an empty list) and calls the sender; more than six
  // raise the sender's error.
  static void CallJavaFunction(const std::string& name, const std::vector<java::Value>& values);
  // The same with script values, converted by ToJava inside the sender's guard: a value
  // that Java cannot take is logged as the call's failure and the caller goes on.
  static void CallJavaFunction(const std::string& name, const std::vector<lua::Value>& values);
  // Script values as Java boxes: nil -> null, booleans, integers -> int (long when
  // outside 32 bits), floats -> double, strings -> String, an array of strings ->
  // String[]. Other values raise lua::Error.
  static java::Value ToJava(const lua::Value& value);

  static void RegisterJavaCallback(lua::Function func);
  static void RegisterJavaCallback(lua::Function func, const std::optional<std::string>& key);
  static void RemoveJavaCallback(const lua::Function& func);
  static std::shared_ptr<Z5CommonEvent> GetJavaListener();
  static void DisposeAll();
  static void DebugLog(const std::string& text) {}
};

}  // namespace host
