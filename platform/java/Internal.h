#pragma once
// Shared state of the Java side; private to platform/java.

#include <any>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/java/Host.h"
#include "platform/java/Journal.h"
#include "platform/java/Proxy.h"
#include "platform/java/Registry.h"

namespace java {

struct Overload {
  std::optional<Signature> signature;  // empty: any arguments
  StaticFn staticFn;
  MethodFn methodFn;
  CtorFn ctorFn;
};

struct FieldSlot {
  Kind kind = Kind::Null;
  Value value;
};

struct ClassData {
  std::string name;
  std::map<std::string, std::vector<Overload>> statics;
  std::map<std::string, std::vector<Overload>> methods;
  std::vector<Overload> ctors;
  std::map<std::string, FieldSlot> fields;
  std::map<std::string, FieldSlot> instanceFields;
  std::map<std::string, std::vector<int>> secrets;
};

struct Instance {
  std::string className;
  int id = 0;
  std::shared_ptr<ClassData> cls;  // null for a proxy
  bool proxy = false;
  ProxyHandler handler;
  std::map<std::string, FieldSlot> fields;  // under State::mutex
  std::any data;
};

struct State {
  State();

  std::mutex mutex;
  std::map<std::string, std::shared_ptr<ClassData>> classes;
  std::deque<std::shared_ptr<JournalEntry>> journal;
  std::size_t journalCapacity = Journal::kDefaultCapacity;
  bool journalOn = true;
  bool android = true;
  HostSink sink;
  std::vector<std::pair<int, std::function<void()>>> definers;
  int nextDefiner = 1;
  std::atomic<int> nextObjectId{1};
};

State& state();

// The player and activity classes; the caller holds the mutex.
void DefineBuiltinsLocked(State& s);

// A new object of the class, fields from the class's instance fields; the caller
// holds the mutex.
std::shared_ptr<Instance> NewInstanceLocked(State& s, const std::shared_ptr<ClassData>& cls);

struct Access {
  static const std::shared_ptr<Instance>& Inst(const Object& o) { return o.inst_; }
  static Object Wrap(std::shared_ptr<Instance> inst) { return Object(std::move(inst)); }
};

bool Matches(const std::optional<Signature>& signature, const Args& args);
std::string ArgTypes(const Args& args);  // "(String, int)"

// Inside a method body the thread counts as "in Java": its calls are not journaled.
struct InJava {
  InJava();
  ~InJava();
};
// Back in host code (a proxy handler) while inside Java.
struct OutOfJava {
  OutOfJava();
  ~OutOfJava();
  int saved;
};

// Journal bookkeeping; a null entry when the thread is in Java.
std::shared_ptr<JournalEntry> JournalBegin(CallKind kind, const std::string& className, const std::string& name,
                                           int objectId, const Args& args);
void JournalEnd(const std::shared_ptr<JournalEntry>& entry, const Value& result, int objectId = 0);
void JournalFail(const std::shared_ptr<JournalEntry>& entry, const std::exception& e);

void RequireAndroid();

// Runs a body, adding this frame to Java exceptions and turning other exceptions
// into java.lang.RuntimeException.
template <class F>
Value RunBody(const std::string& className, const std::string& method, F&& body) {
  InJava in;
  try {
    return body();
  } catch (Exception& e) {
    e.AddFrame(className, method);
    throw;
  } catch (const std::exception& e) {
    Exception je("java.lang.RuntimeException", e.what());
    je.AddFrame(className, method);
    throw je;
  }
}

}  // namespace java
