#include "platform/engine/render/Mesh.h"

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"

namespace engine {

Mesh* Mesh::Create(std::string name) {
  Mesh* m = Assets::Make<Mesh>();
  m->set_name(std::move(name));
  return m;
}

void Mesh::set_vertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  const int n = vertexCount();
  for (int index : triangles_) {
    if (index >= n) {
      triangles_.clear();
      break;
    }
  }
  RecalculateBounds();
  ++version_;
}

bool Mesh::set_triangles(std::vector<int> triangles) {
  if (triangles.size() % 3 != 0) {
    Debug::LogError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
    return false;
  }
  const int n = vertexCount();
  for (int index : triangles) {
    if (index < 0 || index >= n) {
      Debug::LogError("Failed setting triangles. Some indices are referencing out of bounds vertices.");
      return false;
    }
  }
  triangles_ = std::move(triangles);
  ++version_;
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  triangles_.clear();
  normals.clear();
  tangents.clear();
  colors32.clear();
  uv0.clear();
  uv1.clear();
  uv2.clear();
  uv3.clear();
  bounds_ = {};
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices_.front(), hi = vertices_.front();
  for (const Vector3& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
}

}  // namespace engine
