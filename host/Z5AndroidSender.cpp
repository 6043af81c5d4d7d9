#include "host/Z5AndroidSender.h"

#include "platform/engine/Log.h"
#include "platform/lua/Error.h"

namespace host {

// One sender for the process. Disposal closes its handle and forgets it; the storage
// stays, so a script that kept the sender never reaches freed memory.
namespace {
bool g_made = false;
}  // namespace

Z5AndroidSender& Z5AndroidSender::GetInstance() {
  static Z5AndroidSender sender;
  g_made = true;
  return sender;
}

bool Z5AndroidSender::HasInstance() { return g_made; }

void Z5AndroidSender::DisposeStatic() {
  if (g_made) GetInstance().Dispose();
}

Z5AndroidSender::~Z5AndroidSender() { jc_.Dispose(); }

void Z5AndroidSender::checkInit() {
  if (!jc_) jc_ = java::Class::Find(kJavaClass);
}

void Z5AndroidSender::CallJavaFunction(const std::string& name,
                                       const std::optional<std::vector<java::Value>>& values) {
  CallJavaFunction(name, values ? values->size() : 0,
                   [&values] { return values ? *values : std::vector<java::Value>{}; });
}

void Z5AndroidSender::CallJavaFunction(const std::string& name, size_t count, const Packer& pack) {
  // Opening the class and the call share one failure log; the count check between
  // them raises to the caller.
  auto guarded = [&](auto&& step) {
    try {
      step();
      return true;
    } catch (const java::Exception& e) {
      engine::Debug::LogError("function name : " + name + "arg length : " + std::to_string(count) + "\n" +
                              e.message() + "\n" + e.stackTrace() + "\n");
      engine::Debug::LogException(e.what(), e.stackTrace());
    } catch (const std::exception& e) {
      engine::Debug::LogError("function name : " + name + "arg length : " + std::to_string(count) + "\n" +
                              e.what() + "\n\n");
      engine::Debug::LogException(e.what());
    }
    return false;
  };
  if (!guarded([this] { checkInit(); })) return;
  if (count > kMaxParams) throw lua::Error("Error : if more than 6 params, plese put then into a structure");
  guarded([&] { jc_.CallStaticWith(name, pack()); });
}

void Z5AndroidSender::Dispose() {
  jc_.Dispose();
  g_made = false;
}

}  // namespace host
