#pragma once
// GizmoUtils: editor lines for authored boxes and quadrilaterals. There are no editor
// gizmos at run time, so both draw nothing.

#include "platform/engine/Math.h"
#include "platform/engine/render/Mesh.h"

namespace world {

class GizmoUtils {
 public:
  // The twelve edges of the box.
  static void DrawBounds(const engine::Bounds& box) { (void)box; }
  // The four sides p1-p2, p2-p3, p3-p4, p4-p1.
  static void DrawRectangle(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, engine::Vector3 p4) {
    (void)p1, (void)p2, (void)p3, (void)p4;
  }
};

}  // namespace world
