#pragma once
// A plane: a unit normal and the signed distance of the origin along it, as the
// engine's (points p on the plane have Dot(normal, p) + distance == 0). A zero normal
// stays zero.

#include "platform/engine/Math.h"

namespace engine {

struct Plane {
  Vector3 normal;
  float distance = 0;

  Plane() = default;
  Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
  Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

  // Positive on the side the normal points to.
  float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
};

}  // namespace engine
