#pragma once
// Terrain: a height field over a rectangle of the x/z plane starting at the object's
// position. The heightmap is a square grid of resolution x resolution heights, row by
// row along z (heights[z * resolution + x]), each a fraction of size.y; heights are
// sampled bilinearly and points outside the rectangle take the nearest edge's height.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Terrain : public Behaviour {
  Z5_COMPONENT(Terrain, Behaviour)
 public:
  // Width (x), the height of a heightmap value of 1 (y) and length (z), in world units.
  Vector3 size{1000.0f, 600.0f, 1000.0f};

  // False (heights unchanged) unless resolution >= 2 and there are resolution^2 heights.
  bool SetHeights(int resolution, std::vector<float> heights);
  int heightmapResolution() const { return resolution_; }
  const std::vector<float>& heights() const { return heights_; }

  // The height at the point's x and z above the terrain's own y (world units); 0
  // without a heightmap, or for a non-finite point or size.
  float SampleHeight(Vector3 worldPosition) const;
  Vector3 GetPosition() const;

  // The first enabled terrain on an active object, in creation order; null when none.
  static Terrain* activeTerrain();

 private:
  int resolution_ = 0;
  std::vector<float> heights_;
};

}  // namespace engine
