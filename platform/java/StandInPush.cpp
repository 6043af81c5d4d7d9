#include "platform/java/StandInPush.h"

#include <algorithm>
#include <mutex>

#include "platform/java/Proxy.h"
#include "platform/java/Registry.h"
#include "platform/java/StandInThreads.h"

namespace java::StandInPush {

namespace {

struct State {
  std::mutex mutex;
  std::vector<std::string> tags;
  std::map<std::string, std::vector<std::string>> aliases;
};

State& state() {
  static State* s = new State;
  return *s;
}

// Answers `listener` from the push thread, when there is one.
void Answer(const Object& listener, const char* method, std::vector<Value> args) {
  if (listener.IsNull()) return;
  StandInThreads::Run(kThread, [listener, method, args = std::move(args)] {
    if (listener.IsProxy()) {
      Proxy::InvokeOn(listener, method, args);
    } else {
      listener.CallWith(method, args);
    }
  });
}

int Remaining() { return kMaxTags - static_cast<int>(state().tags.size()); }

int AddTag(const std::string& tag, int& remain) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  int status = kError;
  if (!tag.empty() && tag.find(',') == std::string::npos) {
    if (std::find(s.tags.begin(), s.tags.end(), tag) != s.tags.end()) {
      status = kSuccess;
    } else if (static_cast<int>(s.tags.size()) < kMaxTags) {
      s.tags.push_back(tag);
      status = kSuccess;
    }
  }
  remain = Remaining();
  return status;
}

int DeleteTag(const std::string& tag, int& remain) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  int status = kError;
  if (!tag.empty()) {
    std::erase(s.tags, tag);
    status = kSuccess;
  }
  remain = Remaining();
  return status;
}

std::string JoinedTags() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::string out;
  for (size_t i = 0; i < s.tags.size(); ++i) {
    if (i) out += ",";
    out += s.tags[i];
  }
  return out;
}

enum class AliasOp { Add, Set, Delete };

int Alias(AliasOp op, const std::string& alias, const std::string& type) {
  if (alias.empty() || type.empty()) return kError;
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto& list = s.aliases[type];
  switch (op) {
    case AliasOp::Add:
      if (std::find(list.begin(), list.end(), alias) == list.end()) list.push_back(alias);
      break;
    case AliasOp::Set:
      list = {alias};
      break;
    case AliasOp::Delete:
      std::erase(list, alias);
      if (list.empty()) s.aliases.erase(type);
      break;
  }
  return kSuccess;
}

void Define() {
  ClassDef c = Registry::Define(kClassName);
  c.Static("AddTag", [](std::string tag, Object listener) {
    int remain = 0;
    int status = AddTag(tag, remain);
    Answer(listener, "OnRemain", {Value(status), Value(remain)});
  });
  c.Static("DeleteTag", [](std::string tag, Object listener) {
    int remain = 0;
    int status = DeleteTag(tag, remain);
    Answer(listener, "OnRemain", {Value(status), Value(remain)});
  });
  c.Static("ListTag", [](Object listener) { Answer(listener, "OnTag", {Value(JoinedTags())}); });
  c.Static("GetDeviceToken", [](Object listener) {
    Answer(listener, "OnDeviceToken", {Value(kSuccess), Value(std::string(kDeviceToken))});
  });
  const std::pair<const char*, AliasOp> ops[] = {
      {"AddAlias", AliasOp::Add}, {"SetAlias", AliasOp::Set}, {"DeleteAlias", AliasOp::Delete}};
  for (const auto& [name, op] : ops) {
    c.Static(name, [op](std::string alias, std::string type, Object listener) {
      Answer(listener, "OnAlias", {Value(Alias(op, alias, type))});
    });
  }
}

}  // namespace

void Install() {
  static std::once_flag once;
  std::call_once(once, [] { Registry::AddDefiner(&Define); });
}

std::vector<std::string> Tags() {
  std::lock_guard lock(state().mutex);
  return state().tags;
}

std::map<std::string, std::vector<std::string>> Aliases() {
  std::lock_guard lock(state().mutex);
  return state().aliases;
}

void ResetState() {
  std::lock_guard lock(state().mutex);
  state().tags.clear();
  state().aliases.clear();
}

}  // namespace java::StandInPush
