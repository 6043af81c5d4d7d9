#pragma once
// An invisible UI graphic: it takes pointer raycasts like any graphic but its mesh is
// always empty, so it draws nothing. Name-board click receivers derive from it.

#include "platform/engine/ui/Graphic.h"

namespace ui {

class ResponseRaycast : public engine::MaskableGraphic {
  Z5_COMPONENT(ResponseRaycast, engine::MaskableGraphic)
 public:
  ResponseRaycast();

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;
};

}  // namespace ui
