#include "world/SkyBox.h"

#include "platform/engine/Transform.h"

namespace world {

void SkyBox::Start() { mainCamera = engine::Camera::main(); }

void SkyBox::Update() {
  engine::Camera* cam = mainCamera.get();
  engine::Transform* own = transform();
  engine::Transform* at = cam ? cam->transform() : nullptr;
  if (!own || !at) return;
  const glm::vec3 c = at->position();
  own->set_position({c.x, own->position().y, c.z});
}

}  // namespace world
