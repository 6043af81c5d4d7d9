#include "platform/java/Host.h"

#include "platform/engine/Messages.h"
#include "platform/java/Class.h"
#include "platform/java/Internal.h"

namespace java {

namespace Platform {
void SetAndroid(bool android) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.android = android;
}

bool IsAndroid() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.android;
}
}  // namespace Platform

Object Activity() { return Class::Find(kPlayerClass).GetStatic<Object>(kCurrentActivityField); }

void SendToHost(const std::string& objectName, const std::string& method, const std::string& text) {
  HostSink sink;
  {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    sink = s.sink;
  }
  if (sink) {
    sink(objectName, method, text);
  } else {
    engine::SendMessage(objectName, method, text);
  }
}

void SetHostSink(HostSink sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(sink);
}

}  // namespace java
