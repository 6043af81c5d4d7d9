#include "platform/java/Exception.h"

namespace java {

Exception::Exception(std::string javaClass, std::string message)
    : javaClass_(std::move(javaClass)), message_(std::move(message)) {
  what_ = message_.empty() ? javaClass_ : javaClass_ + ": " + message_;
}

void Exception::AddFrame(const std::string& className, const std::string& method) {
  stackTrace_ += "\tat " + className + "." + method + "(Native Method)\n";
}

}  // namespace java
