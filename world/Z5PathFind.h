#pragma once
// Navigation-mesh paths for the scripts.

#include "platform/engine/Math.h"
#include "platform/engine/Navigation.h"

namespace world {

class Z5PathFind {
 public:
  // A new path from `from` to `to` over the areas in `mask`, handed back in `path`
  // (its corners and status) whether or not one was found; returns whether it was.
  static bool GetPath(engine::Vector3 from, engine::Vector3 to, int mask, engine::NavMeshPath& path);
};

}  // namespace world
