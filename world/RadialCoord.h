#pragma once
// RadialCoord: a point seen from a centre, as an angle in degrees in [0, 360] around the
// vertical axis from +x (toward +z first) and a distance.

namespace world {

struct RadialCoord {
  float angle = 0;
  float distance = 0;
};

}  // namespace world
