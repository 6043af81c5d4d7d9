#include "platform/engine/Mesh.h"

#include "platform/engine/Assets.h"

namespace engine {

Mesh* Mesh::Create(std::string name) {
  Mesh* m = Assets::Make<Mesh>();
  m->set_name(std::move(name));
  return m;
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  tangents.clear();
  colors32.clear();
  uv0.clear();
  uv1.clear();
  uv2.clear();
  uv3.clear();
  triangles.clear();
}

}  // namespace engine
