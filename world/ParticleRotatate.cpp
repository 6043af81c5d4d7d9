#include "world/ParticleRotatate.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace world {

void ParticleRotatate::OnEnable() {
  if (collected_) return;
  collected_ = true;
  if (engine::GameObject* go = gameObject())
    for (engine::ParticleSystem* p : go->GetComponentsInChildren<engine::ParticleSystem>()) mParticle.emplace_back(p);
}

void ParticleRotatate::Update() {
  if (!updatePerFrame) return;
  engine::Transform* t = transform();
  if (!t) return;
  if (!followRotation) {
    t->set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return;
  }
  constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
  const glm::vec3 e = t->eulerAngles() * kDegToRad;
  for (auto& ref : mParticle)
    if (engine::ParticleSystem* p = ref.get()) {
      p->startRotationX = e.x;
      p->startRotationY = e.y;
      p->startRotationZ = e.z;
    }
}

}  // namespace world
