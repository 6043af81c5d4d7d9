#pragma once
// The engine's quality levels: six named levels, "Very Low" (0) to "Ultra" (5); the
// current one starts at "Medium" (2), the phone's default.

#include <string>
#include <vector>

namespace engine {

namespace QualitySettings {
const std::vector<std::string>& names();
int GetQualityLevel();
// Clamped to the levels.
void SetQualityLevel(int index, bool applyExpensiveChanges = true);
inline constexpr int kDefaultLevel = 2;
}  // namespace QualitySettings

namespace detail {
void ResetQualitySettings();  // Engine::Reset
}  // namespace detail

}  // namespace engine
