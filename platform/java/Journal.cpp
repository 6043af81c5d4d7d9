#include "platform/java/Journal.h"

#include "platform/java/Internal.h"

namespace java {

std::string JournalEntry::ToString() const {
  auto target = [this] { return objectId ? className + "@" + std::to_string(objectId) : className; };
  auto arg = [this](std::size_t i) {
    return i < redacted.size() && redacted[i] ? std::string("***") : args[i].ToString();
  };
  auto argList = [&] {
    std::string out = "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (i) out += ", ";
      out += arg(i);
    }
    return out + ")";
  };
  std::string out;
  switch (kind) {
    case CallKind::FindClass: out = "find " + className; break;
    case CallKind::Static: out = "static " + className + "." + name + argList(); break;
    case CallKind::New: out = "new " + className + argList(); break;
    case CallKind::Method: out = "call " + target() + "." + name + argList(); break;
    case CallKind::GetStatic:
    case CallKind::GetField: out = "get " + target() + "." + name; break;
    case CallKind::SetStatic:
    case CallKind::SetField: out = "set " + target() + "." + name + " = " + (args.empty() ? "" : arg(0)); break;
  }
  if (failed) out += " !! " + error;
  return out;
}

namespace Journal {

std::vector<JournalEntry> Calls() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<JournalEntry> out;
  out.reserve(s.journal.size());
  for (const auto& e : s.journal) out.push_back(*e);
  return out;
}

std::vector<JournalEntry> Find(const std::string& className, const std::string& name) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<JournalEntry> out;
  for (const auto& e : s.journal) {
    if (e->className == className && e->name == name) out.push_back(*e);
  }
  return out;
}

std::optional<JournalEntry> Last(const std::string& className, const std::string& name) {
  auto found = Find(className, name);
  if (found.empty()) return std::nullopt;
  return found.back();
}

int Count(const std::string& className, const std::string& name) {
  return static_cast<int>(Find(className, name).size());
}

int Count(const std::string& className) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  int n = 0;
  for (const auto& e : s.journal) n += e->className == className;
  return n;
}

void Clear() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.journal.clear();
}

void SetCapacity(std::size_t capacity) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.journalCapacity = capacity < 1 ? 1 : capacity;
  while (s.journal.size() > s.journalCapacity) s.journal.pop_front();
}

void SetEnabled(bool on) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.journalOn = on;
}

bool Enabled() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.journalOn;
}

std::string ToString() {
  std::string out;
  for (const auto& e : Calls()) out += e.ToString() + "\n";
  return out;
}

}  // namespace Journal
}  // namespace java
