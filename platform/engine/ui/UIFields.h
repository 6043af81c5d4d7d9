#pragma once
// Field values of UI and media components in scene files: colours, vectors and enums.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace engine::fields {

// [r, g, b] or [r, g, b, a] (alpha 1 when left out).
Color ColorValue(const nlohmann::json& v, const std::string& field);
// [x, y].
Vector2 Vector2Value(const nlohmann::json& v, const std::string& field);
Vector3 Vector3Value(const nlohmann::json& v, const std::string& field);

// An enum from its integer value.
template <class E>
E EnumValue(const nlohmann::json& v, const std::string& field) {
  return static_cast<E>(ComponentRegistry::Convert<int>(v, field));
}

}  // namespace engine::fields
