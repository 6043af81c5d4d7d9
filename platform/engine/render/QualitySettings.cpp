#include "platform/engine/render/QualitySettings.h"

namespace engine {

namespace {
int& level() {
  static int l = QualitySettings::kDefaultLevel;
  return l;
}
}  // namespace

namespace QualitySettings {

const std::vector<std::string>& names() {
  static const std::vector<std::string> n = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return n;
}

int GetQualityLevel() { return level(); }

void SetQualityLevel(int index, bool) {
  const int top = static_cast<int>(names().size()) - 1;
  level() = index < 0 ? 0 : index > top ? top : index;
}

}  // namespace QualitySettings

namespace detail {
void ResetQualitySettings() { level() = QualitySettings::kDefaultLevel; }
}  // namespace detail

}  // namespace engine
