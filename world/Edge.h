#pragma once
// Edge: a segment from start to end, with the ids of its end vertices when it comes
// from a mesh or a polygon (0 unless set).

#include "platform/engine/Math.h"

namespace world {

class Edge {
 public:
  Edge(engine::Vector3 start_, engine::Vector3 end_) : start(start_), end(end_) {}

  engine::Vector3 vector() const { return end - start; }

  engine::Vector3 start;
  engine::Vector3 end;
  int startID = 0;
  int endID = 0;
};

}  // namespace world
