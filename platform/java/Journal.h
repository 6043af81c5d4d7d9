#pragma once
// The record of every call from the host into Java: class lookups, static calls,
// object creation, instance calls and field reads and writes, each with its boxed
// arguments, the calling thread, and the result or the exception text. Calls that a
// method body makes into other Java classes are the Java side's own and are not
// recorded. Thread-safe.
//
// Secrets are redacted when they are recorded: an argument marked secret
// (Value::Secret, or a position registered with ClassDef::Secret) and a result or a
// field value marked secret are kept as the text "***" (marked secret), so no secret
// stays in the journal. The Java side itself gets the real values.
//
// The journal is on unless switched off (the player switches it off; a player setup
// hook may switch it on again); Registry::Reset switches it on.

#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/java/Value.h"

namespace java {

// What the journal keeps of a secret value.
inline constexpr const char* kRedacted = "***";

enum class CallKind { FindClass, Static, New, Method, GetStatic, SetStatic, GetField, SetField };

struct JournalEntry {
  CallKind kind = CallKind::Static;
  std::string className;
  std::string name;  // method or field; "" for FindClass and New
  int objectId = 0;  // the object called, or made by New; 0 otherwise
  std::vector<Value> args;  // the value written, for SetStatic and SetField
  std::vector<bool> redacted;  // per argument: a secret, recorded as "***"
  std::thread::id thread;
  Value result;  // the method's result or the field's value
  bool failed = false;
  std::string error;  // what() of the exception, when failed

  bool IsStatic() const { return kind == CallKind::Static || kind == CallKind::GetStatic || kind == CallKind::SetStatic; }
  // The argument as recorded ("***" for a secret).
  const Value& Arg(std::size_t i) const { return args.at(i); }
  // "static a.b.C.m(\"x\", 5, ***)", "new a.b.C(1)", "call a.b.C@3.m()",
  // "get a.b.C.f", "set a.b.C@3.f = 2", "find a.b.C"; failures end with " !! " and the error.
  std::string ToString() const;
};

namespace Journal {
std::vector<JournalEntry> Calls();
// Entries for that class and method or field name, in call order.
std::vector<JournalEntry> Find(const std::string& className, const std::string& name);
std::optional<JournalEntry> Last(const std::string& className, const std::string& name);
int Count(const std::string& className, const std::string& name);
int Count(const std::string& className);  // every entry of the class
void Clear();
// The journal keeps the latest `capacity` entries (at least 1), dropping the oldest.
inline constexpr std::size_t kDefaultCapacity = 100000;
void SetCapacity(std::size_t capacity);
// Whether calls are recorded. Switching it off keeps the entries already there.
void SetEnabled(bool on);
bool Enabled();
// Every entry's printed form, one line each.
std::string ToString();
}  // namespace Journal

}  // namespace java
