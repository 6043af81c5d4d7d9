#pragma once
// MeshRenderer: draws the mesh of the object's MeshFilter with its materials, at the
// object's transform.

#include "platform/engine/AssetTypes.h"
#include "platform/engine/render/MeshFilter.h"

namespace engine {

class MeshRenderer : public Renderer {
  Z5_COMPONENT(MeshRenderer, Renderer)
};

}  // namespace engine
