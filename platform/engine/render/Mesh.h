#pragma once
// Mesh: vertex positions and triangles (three vertex indices each, front faces wound
// clockwise seen from the front, as the engine winds them), with its bounds, and the
// per-vertex attributes drawing code fills (normals, tangents, colours, four
// texture-coordinate sets), as plain arrays that tests read back. An asset: made through
// Create, owned by the asset store, held through Ref<Mesh>.

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  // Centre and extents from two corners (not reordered: a min above max gives negative
  // extents, as the engine's).
  void SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }
  // Closed boxes: touching faces intersect.
  bool Intersects(const Bounds& other) const {
    const Vector3 lo = min(), hi = max(), olo = other.min(), ohi = other.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
  }
};

class Mesh : public Object {
 public:
  const char* TypeName() const override { return "Mesh"; }
  static Mesh* Create(std::string name = "");

  const std::vector<Vector3>& vertices() const { return vertices_; }
  // Drops triangles that no longer fit the new vertex count.
  void set_vertices(std::vector<Vector3> vertices);
  const std::vector<int>& triangles() const { return triangles_; }
  // Refused (error log, triangles unchanged) when the count is not a multiple of 3 or
  // an index is outside the vertices.
  bool set_triangles(std::vector<int> triangles);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  // Empties every array (the capacity stays).
  void Clear();

  // Per-vertex attributes beside the positions; an array may be shorter (absent).
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;
  std::vector<Color32> colors32;
  std::vector<Vector2> uv0, uv1, uv2, uv3;

  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();

  // Bumped by every change (colliders rebuild on it).
  unsigned version() const { return version_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  Bounds bounds_;
  unsigned version_ = 0;
};

}  // namespace engine
