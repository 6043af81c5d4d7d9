#pragma once
// Mesh: vertex data (positions, normals, tangents, colours, four texture-coordinate
// sets) and triangle indices, as plain arrays that drawing code and tests read back.
// An asset like textures: made through Create, owned by the asset store.

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class Mesh : public Object {
 public:
  const char* TypeName() const override { return "Mesh"; }
  static Mesh* Create(std::string name = "Mesh");

  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;
  std::vector<Color32> colors32;
  std::vector<Vector2> uv0, uv1, uv2, uv3;
  std::vector<int> triangles;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  // Empties every array (the capacity stays).
  void Clear();
};

}  // namespace engine
