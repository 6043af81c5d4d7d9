#include "host/OutLog.h"

#include "platform/engine/GUI.h"
#include "platform/engine/Log.h"

namespace host {

namespace {
std::mutex& linesMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::string>& mLines() {
  static std::vector<std::string> lines;
  return lines;
}
}  // namespace

void OutLog::Log(const std::vector<std::string>& texts) {
  std::string line;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) line += ", ";
    line += texts[i];
  }
  std::lock_guard lock(linesMutex());
  auto& lines = mLines();
  if (lines.size() > kMaxLines - 1) lines.erase(lines.begin());
  lines.push_back(std::move(line));
}

std::vector<std::string> OutLog::Lines() {
  std::lock_guard lock(linesMutex());
  return mLines();
}

void OutLog::Clear() {
  std::lock_guard lock(linesMutex());
  mLines().clear();
}

void OutLog::OnEnable() {
  if (subscription_) return;
  subscription_ = engine::LogEvents::Subscribe(
      [](const std::string& message, const std::string& stackTrace, engine::LogType type) {
        Log(message);
        if (type == engine::LogType::Error || type == engine::LogType::Exception) Log(stackTrace);
      });
}

void OutLog::OnDisable() { Unsubscribe(); }
void OutLog::OnDestroy() { Unsubscribe(); }

void OutLog::Unsubscribe() {
  if (!subscription_) return;
  engine::LogEvents::Unsubscribe(subscription_);
  subscription_ = 0;
}

void OutLog::OnGUI() {
  engine::GUIStyle style;
  style.fontSize = 20;
  style.normal.textColor = engine::Color(0.0f, 1.0f, 1.0f, 1.0f);
  for (const std::string& line : Lines()) engine::GUILayout::Label(line, style);
}

}  // namespace host
