#pragma once
// The engine log: four levels, subscribers, and a capture sink for tests.
// Safe from any thread; subscribers are called outside the log's lock.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

const char* LogTypeName(LogType type);  // "Log", "Warning", "Error", "Exception"

// A message as output text, ended by a line feed: "[Type] first line", then each
// further line of the message, and then each line of its stack trace, on its own output
// line, indented by four spaces, so only a message's first line starts with '['. Every
// line break counts (LF, CR, CR LF, VT, FF, the file, group and record separators, NEL,
// LINE and PARAGRAPH SEPARATOR); line breaks at the end of the message and of the stack
// trace are dropped.
std::string FormatLogLine(LogType type, std::string_view message, std::string_view stackTrace = {});

struct LogMessage {
  LogType type;
  std::string message;
  std::string stackTrace;
};

using LogHandler = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogException(std::string_view message, std::string_view stackTrace = {});
void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

// When false (the default is true), ordinary log messages carry no stack trace.
void SetStackTraceForLog(bool on);
bool StackTraceForLog();
}  // namespace Debug

// The engine's `logMessageReceived`: subscribe, and unsubscribe by the returned id.
namespace LogEvents {
int Subscribe(LogHandler handler);
void Unsubscribe(int id);
void Reset();  // drops every subscriber (tests)
}  // namespace LogEvents

// Records every message written while it lives (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogMessage> messages() const;
  // Whether some message of the type (any type when omitted) contains the text.
  bool Contains(std::string_view text) const;
  bool Contains(LogType type, std::string_view text) const;
  int Count(std::string_view text) const;
  std::vector<std::string> Lines() const;  // "[Type] message" each
  std::vector<std::string> Messages(LogType type) const;  // the texts of that type, in order
  void Clear();

 private:
  int id_;
  mutable std::mutex mutex_;
  std::vector<LogMessage> messages_;
};

}  // namespace engine
