#include "sdk/JavaHandle.h"

#include <exception>

#include "platform/engine/Log.h"
#include "platform/java/Exception.h"
#include "sdk/MessageArgs.h"
#include "sdk/Statics.h"

namespace sdk {

namespace detail {
void WarnJavaResult(const std::string& className, const std::string& method, const java::Value& result) {
  engine::Debug::LogWarning("[Tolva] " + className + "." + method + " answered " + result.TypeName());
}
}  // namespace detail

namespace {
void WarnJavaFailure(const std::string& className, const std::string& method, const std::exception& e) {
  engine::Debug::LogWarning("[Tolva] " + className + "." + method + " failed: " + LogExcerpt(e.what()));
}
}  // namespace

// --- JavaStatics ---

JavaStatics::JavaStatics(std::string className) : className_(std::move(className)) {
  resetId_ = statics::Add([this] { cls_ = java::Class(); });
}

JavaStatics::~JavaStatics() { statics::Remove(resetId_); }

bool JavaStatics::Open() {
  if (IsOpen()) return true;
  try {
    cls_ = java::Class::Find(className_);
  } catch (const std::exception&) {
    cls_ = java::Class();
  }
  return IsOpen();
}

bool JavaStatics::Invoke(const std::string& method, std::vector<java::Value> args, java::Value& result) {
  try {
    if (!IsOpen()) cls_ = java::Class::Find(className_);
    result = cls_.CallStaticWith(method, std::move(args));
    return true;
  } catch (const std::exception& e) {
    WarnJavaFailure(className_, method, e);
    return false;
  }
}

// --- JavaObjectHandle ---

JavaObjectHandle::JavaObjectHandle(std::string className) : className_(std::move(className)) {
  resetId_ = statics::Add([this] { object_ = nullptr; });
}

JavaObjectHandle::~JavaObjectHandle() { statics::Remove(resetId_); }

bool JavaObjectHandle::ObtainFromInstance() {
  try {
    java::Class cls = java::Class::Find(className_);
    object_ = cls.CallStatic<java::Object>("Instance");
    cls.Dispose();
  } catch (const std::exception&) {
    object_ = nullptr;
  }
  if (!object_) engine::Debug::Log(kInitializeFailed);
  return initialized();
}

bool JavaObjectHandle::ObtainByNew() {
  try {
    object_ = java::Object::New(className_);
  } catch (const std::exception&) {
    object_ = nullptr;
  }
  if (!object_) engine::Debug::Log(kInitializeFailed);
  return initialized();
}

bool JavaObjectHandle::Invoke(const std::string& method, std::vector<java::Value> args, java::Value& result) {
  if (!object_) return false;
  try {
    result = object_.CallWith(method, std::move(args));
    return true;
  } catch (const std::exception& e) {
    WarnJavaFailure(className_, method, e);
    return false;
  }
}

}  // namespace sdk
