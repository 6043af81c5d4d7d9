#include "platform/engine/ui/UIFields.h"

namespace engine::fields {

namespace {
std::vector<float> Numbers(const nlohmann::json& v, const std::string& field, size_t min, size_t max, const char* want) {
  if (!v.is_array() || v.size() < min || v.size() > max) throw FieldError("field '" + field + "' expects " + want + ", got " + v.dump());
  return ComponentRegistry::Convert<std::vector<float>>(v, field);
}
}  // namespace

Color ColorValue(const nlohmann::json& v, const std::string& field) {
  auto n = Numbers(v, field, 3, 4, "[r, g, b] or [r, g, b, a]");
  return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

Vector2 Vector2Value(const nlohmann::json& v, const std::string& field) {
  auto n = Numbers(v, field, 2, 2, "[x, y]");
  return {n[0], n[1]};
}

Vector3 Vector3Value(const nlohmann::json& v, const std::string& field) {
  auto n = Numbers(v, field, 3, 3, "[x, y, z]");
  return {n[0], n[1], n[2]};
}

}  // namespace engine::fields
