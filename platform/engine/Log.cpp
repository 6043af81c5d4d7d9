#include "platform/engine/Log.h"

#include <atomic>
#include <map>
#include <memory>

#include "platform/core/Files.h"

namespace engine {

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

namespace {

struct Subscribers {
  std::mutex mutex;
  int next_id = 1;
  std::map<int, std::shared_ptr<LogHandler>> handlers;  // ordered by subscription
};

Subscribers& subscribers() {
  static Subscribers s;
  return s;
}

std::atomic<bool> g_stack_for_log{true};

// A file write that took its fallback road (written in place) is warned of.
[[maybe_unused]] const bool g_file_notes_logged = [] {
  core::files::SetNoteSink([](const std::string& note) { Debug::LogWarning(note); });
  return true;
}();

}  // namespace

namespace Debug {

void Write(LogType type, std::string_view message, std::string_view stackTrace) {
  std::string msg(message);
  std::string stack(type == LogType::Log && !g_stack_for_log ? std::string_view{} : stackTrace);
  std::vector<std::shared_ptr<LogHandler>> snapshot;
  {
    auto& s = subscribers();
    std::lock_guard lock(s.mutex);
    snapshot.reserve(s.handlers.size());
    for (auto& [id, h] : s.handlers) snapshot.push_back(h);
  }
  for (auto& h : snapshot) (*h)(msg, stack, type);
}

void Log(std::string_view message) { Write(LogType::Log, message); }
void LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void LogError(std::string_view message) { Write(LogType::Error, message); }
void LogException(std::string_view message, std::string_view stackTrace) {
  Write(LogType::Exception, message, stackTrace);
}
void SetStackTraceForLog(bool on) { g_stack_for_log = on; }
bool StackTraceForLog() { return g_stack_for_log; }

}  // namespace Debug

namespace LogEvents {

int Subscribe(LogHandler handler) {
  auto& s = subscribers();
  std::lock_guard lock(s.mutex);
  int id = s.next_id++;
  s.handlers.emplace(id, std::make_shared<LogHandler>(std::move(handler)));
  return id;
}

void Unsubscribe(int id) {
  auto& s = subscribers();
  std::lock_guard lock(s.mutex);
  s.handlers.erase(id);
}

void Reset() {
  auto& s = subscribers();
  std::lock_guard lock(s.mutex);
  s.handlers.clear();
}

}  // namespace LogEvents

LogCapture::LogCapture() {
  id_ = LogEvents::Subscribe([this](const std::string& m, const std::string& st, LogType t) {
    std::lock_guard lock(mutex_);
    messages_.push_back({t, m, st});
  });
}

LogCapture::~LogCapture() { LogEvents::Unsubscribe(id_); }

std::vector<LogMessage> LogCapture::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogType type, std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (auto& m : messages_)
    if (m.type == type && m.message.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& m : messages_)
    if (m.message.find(text) != std::string::npos) ++n;
  return n;
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& m : messages_) out.push_back(std::string("[") + LogTypeName(m.type) + "] " + m.message);
  return out;
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& m : messages_)
    if (m.type == type) out.push_back(m.message);
  return out;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  messages_.clear();
}

}  // namespace engine
