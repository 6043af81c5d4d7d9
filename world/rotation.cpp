#include "world/rotation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace world {

int rotation::rorate = rotation::kStartRate;

void rotation::Update() {
  if (engine::Transform* t = transform())
    t->Rotate({0.0f, static_cast<float>(rorate) * engine::Time::deltaTime(), 0.0f});
}

}  // namespace world
