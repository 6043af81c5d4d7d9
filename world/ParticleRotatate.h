#pragma once
// Turns the particle systems of its object and children with the object: while
// updatePerFrame is set, every frame the object's rotation becomes their 3D start
// rotation (followRotation), or the object's rotation is reset.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ParticleSystem.h"

namespace world {

class ParticleRotatate : public engine::MonoBehaviour {
  Z5_COMPONENT(ParticleRotatate, engine::MonoBehaviour)
 public:
  std::vector<engine::Ref<engine::ParticleSystem>> mParticle;  // collected once
  bool updatePerFrame = false;
  bool followRotation = true;

  void OnEnable() override;
  void Update() override;

 private:
  bool collected_ = false;
};

}  // namespace world
