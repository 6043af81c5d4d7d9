#include "world/Z5PathFind.h"

namespace world {

bool Z5PathFind::GetPath(engine::Vector3 from, engine::Vector3 to, int mask, engine::NavMeshPath& path) {
  path = engine::NavMeshPath{};
  return engine::NavMesh::CalculatePath(from, to, mask, path);
}

}  // namespace world
