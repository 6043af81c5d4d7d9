#include "platform/engine/ParticleSystem.h"

#include "platform/engine/Scene.h"

namespace engine {

void RegisterParticleComponents() {
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem")
      .Field("startRotation3D", &ParticleSystem::startRotation3D)
      .Field("startRotation", &ParticleSystem::startRotation)
      .Field("startRotationX", &ParticleSystem::startRotationX)
      .Field("startRotationY", &ParticleSystem::startRotationY)
      .Field("startRotationZ", &ParticleSystem::startRotationZ);
}

}  // namespace engine
