#pragma once
// A host-side object implementing a Java interface: the host makes it with a handler
// and passes it to Java as an object argument; the Java side calls it by method name
// (Invoke, or Object::Call on the object it was given) from any thread. The handler
// runs on the calling thread with no registry lock held; its exceptions reach the
// Java caller. Proxy calls are host code, so they are not journaled.

#include <functional>
#include <string>
#include <vector>

#include "platform/java/Value.h"

namespace java {

using ProxyHandler = std::function<Value(const std::string& method, const std::vector<Value>& args)>;

class Proxy : public Object {
 public:
  Proxy() = default;
  Proxy(std::string interfaceName, ProxyHandler handler);

  // The interface name ("a.b.C$Listener").
  const std::string& interfaceName() const { return className(); }

  Value Invoke(const std::string& method, const std::vector<Value>& args = {}) const;
  // The same for an object handle that the Java side was given; raises
  // java::Exception when it is not a proxy.
  static Value InvokeOn(const Object& proxy, const std::string& method, const std::vector<Value>& args = {});
};

}  // namespace java
