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

// The length of the line break that starts at `i` of `s`, 0 when none does.
std::size_t LineBreakAt(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c == '\r') return i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
  if (c == '\n' || c == '\v' || c == '\f' || (c >= 0x1c && c <= 0x1e)) return 1;
  const std::string_view rest = s.substr(i);
  if (rest.starts_with("\xC2\x85")) return 2;                                        // NEL
  if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) return 3;  // LS, PS
  return 0;
}

// The length of the line break that ends `s`, 0 when none does.
std::size_t TrailingLineBreak(std::string_view s) {
  for (std::size_t len = 1; len <= 3 && len <= s.size(); ++len)
    if (LineBreakAt(s, s.size() - len) == len) return len;
  return 0;
}

}  // namespace

std::string FormatLogLine(LogType type, std::string_view message, std::string_view stackTrace) {
  std::string out = std::string("[") + LogTypeName(type) + "] ";
  out.reserve(out.size() + message.size() + stackTrace.size() + 8);
  // Appends the text's lines, each further one on an indented line of its own.
  auto lines = [&out](std::string_view text) {
    while (std::size_t n = TrailingLineBreak(text)) text.remove_suffix(n);
    for (std::size_t i = 0; i < text.size();) {
      if (std::size_t n = LineBreakAt(text, i)) {
        out += "\n    ";
        i += n;
      } else {
        out += text[i++];
      }
    }
  };
  lines(message);
  while (std::size_t n = TrailingLineBreak(stackTrace)) stackTrace.remove_suffix(n);
  if (!stackTrace.empty()) {
    out += "\n    ";
    lines(stackTrace);
  }
  out += '\n';
  return out;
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
