#include "platform/engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

void RegisterCharacterController() {
  using R = ComponentRegistry;
  R::Register<CharacterController>("CharacterController")
      .Field("enabled", [](CharacterController& c, const nlohmann::json& v) { c.set_enabled(R::Convert<bool>(v, "enabled")); })
      .Field("center", [](CharacterController& c, const nlohmann::json& v) { c.center = fields::Vector3Value(v, "center"); })
      .Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("stepOffset", &CharacterController::stepOffset);
}

namespace {

// Sweeps the capsule (its end-sphere centres a and b in world space) along `step` and
// returns how far it may go; `touched` tells whether it met a collider.
float Sweep(Vector3 a, Vector3 b, float radius, Vector3 step, bool& touched) {
  const float length = step.magnitude();
  touched = false;
  if (length <= Vector3::kEpsilon) return 0.0f;
  RaycastHit hit;
  if (!Physics::CapsuleCast(a, b, radius, step, &hit, length + CharacterController::kSkinWidth)) return length;
  touched = true;
  return std::clamp(hit.distance - CharacterController::kSkinWidth, 0.0f, length);
}

}  // namespace

int CharacterController::Move(Vector3 motion) {
  GameObject* go = gameObject();
  if (!go || !enabled() || !go->activeInHierarchy()) return collisionFlags_ = CollisionFlags::None;
  Transform* t = go->transform();
  const glm::vec3 s = t->lossyScale();
  const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  const float r = radius * scale;
  const float half = std::max(height * scale * 0.5f - r, 0.0f);
  int flags = CollisionFlags::None;
  auto step = [&](Vector3 part, bool vertical) {
    const glm::vec3 p = t->TransformPoint({center.x, center.y, center.z});
    const Vector3 a(p.x, p.y - half, p.z), b(p.x, p.y + half, p.z);
    bool touched = false;
    const float distance = Sweep(a, b, r, part, touched);
    const Vector3 d = part.normalized();
    t->set_position(t->position() + glm::vec3(d.x, d.y, d.z) * distance);
    if (!touched) return;
    if (vertical)
      flags |= part.y < 0 ? CollisionFlags::Below : CollisionFlags::Above;
    else
      flags |= CollisionFlags::Sides;
  };
  step(Vector3(0, motion.y, 0), true);
  step(Vector3(motion.x, 0, motion.z), false);
  return collisionFlags_ = flags;
}

}  // namespace engine
