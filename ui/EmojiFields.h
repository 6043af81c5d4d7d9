#pragma once
// Readers of the emoji data assets' JSON fields: a field that is missing or of another
// kind keeps the default.

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"

namespace ui::emojifields {

// A whole number within the int range (an integral float counts).
inline int Int(const nlohmann::json& j, const char* key, int fallback = 0) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return fallback;
  if (it->is_number_integer()) {
    if (it->is_number_unsigned()) {
      auto v = it->get<unsigned long long>();
      return v <= static_cast<unsigned long long>(std::numeric_limits<int>::max()) ? static_cast<int>(v) : fallback;
    }
    auto v = it->get<long long>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v)
                                                                                          : fallback;
  }
  double d = it->get<double>();
  if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || std::trunc(d) != d)
    return fallback;
  return static_cast<int>(d);
}

inline float Number(const nlohmann::json& v, float fallback = 0.0f) {
  if (!v.is_number()) return fallback;
  double d = v.get<double>();
  return std::isfinite(d) ? static_cast<float>(d) : fallback;
}

inline std::string Text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// [x, y]; anything else gives (0, 0).
inline engine::Vector2 Pair(const nlohmann::json& v) {
  if (!v.is_array() || v.size() != 2) return engine::Vector2::zero;
  return {Number(v[0]), Number(v[1])};
}

}  // namespace ui::emojifields
