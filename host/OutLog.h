#pragma once
// The on-screen log overlay: the last 21 log lines, drawn from the top of the screen.

#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace host {

class OutLog : public engine::MonoBehaviour {
  Z5_COMPONENT(OutLog, engine::MonoBehaviour)
 public:
  static constexpr size_t kMaxLines = 21;

  // One line of the texts joined with ", "; the oldest line goes first when the window
  // is full. From any thread.
  static void Log(const std::vector<std::string>& texts);
  static void Log(const std::string& text) { Log(std::vector<std::string>{text}); }
  // The lines shown, oldest first.
  static std::vector<std::string> Lines();
  static void Clear();  // tests

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnGUI() override;

 private:
  void Unsubscribe();
  int subscription_ = 0;
};

}  // namespace host
