#pragma once
// CharacterController: the capsule that characters move with. So far its shape's data
// only: it takes no part in the physics queries, and moving it is still to come.

#include "platform/engine/physics/Collider.h"

namespace engine {

// Registers CharacterController (RegisterPhysicsComponents does it).
void RegisterCharacterController();

class CharacterController : public Collider {
  Z5_COMPONENT(CharacterController, Collider)
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2.0f;
  float slopeLimit = 45.0f;  // degrees
  float stepOffset = 0.3f;
};

}  // namespace engine
