#pragma once
// ParticleSystem: the emitter settings that the program sets; nothing is simulated.
// Start rotations are in radians; the three axes count when startRotation3D is set.

#include "platform/engine/Component.h"

namespace engine {

class ParticleSystem : public Component {
  Z5_COMPONENT(ParticleSystem, Component)
 public:
  bool startRotation3D = false;
  float startRotation = 0.0f;
  float startRotationX = 0.0f;
  float startRotationY = 0.0f;
  float startRotationZ = 0.0f;
};

// Registers ParticleSystem with the component registry (its fields by name).
void RegisterParticleComponents();

}  // namespace engine
