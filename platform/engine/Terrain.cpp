#include "platform/engine/Terrain.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace engine {

bool Terrain::SetHeights(int resolution, std::vector<float> heights) {
  if (resolution < 2 || static_cast<long long>(resolution) * resolution != static_cast<long long>(heights.size()))
    return false;
  resolution_ = resolution;
  heights_ = std::move(heights);
  return true;
}

Vector3 Terrain::GetPosition() const {
  const glm::vec3 p = transform()->position();
  return {p.x, p.y, p.z};
}

namespace {
// A grid coordinate in [0, last]; a non-finite one (or a degenerate extent) gives 0.
float GridCoordinate(float local, float extent, int last) {
  if (!std::isfinite(extent) || !(extent > 0.0f)) return 0.0f;
  const float g = local / extent * static_cast<float>(last);
  if (!std::isfinite(g) || g < 0.0f) return 0.0f;
  return g > static_cast<float>(last) ? static_cast<float>(last) : g;
}
}  // namespace

float Terrain::SampleHeight(Vector3 worldPosition) const {
  if (resolution_ < 2 || !std::isfinite(size.y)) return 0.0f;
  const Vector3 local = worldPosition - GetPosition();
  const int last = resolution_ - 1;
  const float gx = GridCoordinate(local.x, size.x, last);
  const float gz = GridCoordinate(local.z, size.z, last);
  const int x0 = Mathf::Min(Mathf::FloorToInt(gx), last - 1);
  const int z0 = Mathf::Min(Mathf::FloorToInt(gz), last - 1);
  const float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
  auto at = [&](int x, int z) {
    return heights_[static_cast<size_t>(z) * static_cast<size_t>(resolution_) + static_cast<size_t>(x)];
  };
  const float near = Mathf::LerpUnclamped(at(x0, z0), at(x0 + 1, z0), fx);
  const float far = Mathf::LerpUnclamped(at(x0, z0 + 1), at(x0 + 1, z0 + 1), fx);
  return Mathf::LerpUnclamped(near, far, fz) * size.y;
}

Terrain* Terrain::activeTerrain() {
  for (Terrain* t : GameObject::FindObjectsOfType<Terrain>())
    if (t->enabled()) return t;
  return nullptr;
}

}  // namespace engine
