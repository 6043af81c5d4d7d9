#include "media/BoxPoints.h"

#include <cmath>

namespace media {

namespace {
float SqrDistance(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}
}  // namespace

std::optional<MeshPoint> BoxPoints::NearestPoint() const {
  const MeshPoint* best = nullptr;
  float bestDistance = 0.0f;
  for (const MeshPoint& p : points) {
    const float d = SqrDistance(p.Position, center);
    if (!best || d < bestDistance) {
      best = &p;
      bestDistance = d;
    }
  }
  if (!best) return std::nullopt;
  return *best;
}

std::optional<float> BoxPoints::NearestSqrDistance() const {
  std::optional<MeshPoint> p = NearestPoint();
  if (!p) return std::nullopt;
  return SqrDistance(p->Position, center);
}

bool BoxPoints::IsInside(const engine::Vector3& point, const engine::Vector3& around) const {
  return std::fabs(point.x - around.x) <= size && std::fabs(point.y - around.y) <= size &&
         std::fabs(point.z - around.z) <= size;
}

}  // namespace media
