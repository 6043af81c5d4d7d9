#pragma once
// Geometry routines: here the conversion between a direction and a pair of angles in
// degrees, a horizontal angle from +z towards +x and a vertical angle upward from the
// horizontal plane, as lighting settings store a light's direction.

#include "platform/engine/Math.h"

namespace world {

class GeoUtils {
 public:
  // The unit direction of the angles: the horizontal part (sin h, 0, cos h) plus the
  // vertical part (0, L tan v, 0), L the horizontal part's length, normalised. Worked in
  // double precision, so 90 degrees is straight up (a float tan of the float angle
  // comes out negative there). Non-finite angles count as 0.
  static engine::Vector3 ConvertAnglesToDirection(float hAngle, float vAngle);

  // The angles of a direction: hAngle between its horizontal part and +z, negative when
  // x is negative; vAngle between the direction and its horizontal part, negative when
  // y is negative (a zero component counts as positive). A vertical, zero or non-finite
  // direction has no horizontal part: its angles are what the engine's angle gives
  // (0 against a zero vector).
  static void ConvertDirectionToAngles(engine::Vector3 direction, float& hAngle, float& vAngle);
};

}  // namespace world
