#pragma once
// CharacterController: the capsule that characters move with. It takes no part in the
// physics queries itself. Move sweeps the capsule through the other colliders: first
// the vertical part of the motion, then the horizontal part, each stopping a skin width
// short of the first contact (no sliding along it, no step climbing).

#include "platform/engine/physics/Collider.h"

namespace engine {

// Registers CharacterController (RegisterPhysicsComponents does it).
void RegisterCharacterController();

// What a Move touched (bits, as the engine's CollisionFlags).
struct CollisionFlags {
  enum : int { None = 0, Sides = 1, Above = 2, Below = 4 };
};

class CharacterController : public Collider {
  Z5_COMPONENT(CharacterController, Collider)
 public:
  static constexpr float kSkinWidth = 0.01f;

  // Moves the object by `motion` (world space) and returns what the move touched; a
  // disabled controller or one on an inactive object does not move (None).
  int Move(Vector3 motion);
  int collisionFlags() const { return collisionFlags_; }
  bool isGrounded() const { return (collisionFlags_ & CollisionFlags::Below) != 0; }

  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2.0f;
  float slopeLimit = 45.0f;  // degrees
  float stepOffset = 0.3f;

 private:
  int collisionFlags_ = CollisionFlags::None;
};

}  // namespace engine
