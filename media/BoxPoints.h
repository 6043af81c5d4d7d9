#pragma once
// Mesh points grouped in a box, for sound placement over a mesh. No caller yet and no
// script surface.

#include <optional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace media {

struct MeshPoint {
  engine::Vector3 Position;
  int index = 0;
  engine::Vector2 uv;
};

class BoxPoints {
 public:
  std::vector<MeshPoint> points;
  engine::Vector3 center;
  float size = 0.0f;  // half the edge of the box
  engine::Ref<engine::GameObject> owner;

  // The point nearest to the centre (the first of equals); none when empty.
  std::optional<MeshPoint> NearestPoint() const;
  // Its squared distance to the centre; none when empty.
  std::optional<float> NearestSqrDistance() const;
  // Whether `point` lies in the cube of half-edge `size` around `around` (faces included).
  bool IsInside(const engine::Vector3& point, const engine::Vector3& around) const;
};

}  // namespace media
