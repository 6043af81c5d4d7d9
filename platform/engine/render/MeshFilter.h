#pragma once
// MeshFilter: the mesh that the renderer on the same object draws.

#include "platform/engine/Component.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
  Z5_COMPONENT(MeshFilter, Component)
 public:
  Mesh* sharedMesh() const { return mesh_.get(); }
  void set_sharedMesh(Mesh* mesh) { mesh_ = mesh; }

 private:
  Ref<Mesh> mesh_;
};

}  // namespace engine
