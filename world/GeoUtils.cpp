#include "world/GeoUtils.h"

#include <cmath>

namespace world {

using engine::Vector3;

Vector3 GeoUtils::ConvertAnglesToDirection(float hAngle, float vAngle) {
  constexpr double kDegToRad = 0.017453292;
  const double h = std::isfinite(hAngle) ? hAngle * kDegToRad : 0.0;
  const double v = std::isfinite(vAngle) ? vAngle * kDegToRad : 0.0;
  const double hx = std::sin(h), hz = std::cos(h);
  const double length = std::sqrt(hx * hx + hz * hz);
  const double y = length * std::tan(v);
  const double norm = std::sqrt(hx * hx + y * y + hz * hz);
  if (!(norm > 0.0) || !std::isfinite(norm)) return {0.0f, std::signbit(y) ? -1.0f : 1.0f, 0.0f};
  return {static_cast<float>(hx / norm), static_cast<float>(y / norm), static_cast<float>(hz / norm)};
}

void GeoUtils::ConvertDirectionToAngles(Vector3 direction, float& hAngle, float& vAngle) {
  hAngle = 0.0f;
  vAngle = 0.0f;
  if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z)) return;
  const Vector3 flat(direction.x, 0.0f, direction.z);
  hAngle = Vector3::Angle(flat, Vector3::forward);
  if (direction.x < 0.0f) hAngle = -hAngle;
  vAngle = Vector3::Angle(direction, flat);
  if (direction.y < 0.0f) vAngle = -vAngle;
}

}  // namespace world
