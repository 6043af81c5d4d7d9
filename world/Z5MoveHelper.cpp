#include "world/Z5MoveHelper.h"

#include <cmath>
#include <string>
#include <string_view>

#include "host/Z5Util.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Physics.h"
#include "platform/lua/Error.h"

namespace world {

using engine::Physics::Raycast;
using engine::Vector3;

Vector3 Z5MoveHelper::Raycast2_pos;
Vector3 Z5MoveHelper::Raycast2_dir;

void Z5MoveHelper::ResetStatics() {
  Raycast2_pos = Vector3();
  Raycast2_dir = Vector3();
}

namespace {

engine::Transform* Tr(engine::Transform* t, std::string_view op) {
  if (!t || t->IsDestroyed()) throw lua::Error("Z5MoveHelper." + std::string(op) + ": transform is missing");
  return t;
}

engine::CharacterController* Cc(engine::CharacterController* c, std::string_view op) {
  if (!c || c->IsDestroyed())
    throw lua::Error("Z5MoveHelper." + std::string(op) + ": character controller is missing");
  return c;
}

Vector3 V(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 G(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 P(engine::Transform* t) { return V(t->position()); }

// The shared hit record's value as the start of a query's own record.
engine::RaycastHit LocalHit() { return host::Z5Util::hitInfo; }

Vector3 Rotated(const Vector3& v, float degrees) {
  return V(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * G(v));
}

// Rays along `direction` from the centre and the four corners (x ± r, z ± r) of a
// square around `o`, in that order; true at the first hit.
bool FiveRays(const Vector3& o, const Vector3& direction, float castLen, float r, int mask) {
  const Vector3 origins[] = {o,
                             {o.x - r, o.y, o.z - r},
                             {o.x - r, o.y, o.z + r},
                             {o.x + r, o.y, o.z - r},
                             {o.x + r, o.y, o.z + r}};
  for (const Vector3& origin : origins)
    if (Raycast(origin, direction, nullptr, castLen, mask)) return true;
  return false;
}

}  // namespace

bool Z5MoveHelper::Raycast(engine::Transform* t, float dx, float dy, float dz, float castLen, int mask) {
  return engine::Physics::Raycast(P(Tr(t, "Raycast")), {dx, dy, dz}, nullptr, castLen, mask);
}

bool Z5MoveHelper::Raycast2(float x, float y, float z, float dx, float dy, float dz, float castLen, int mask) {
  Raycast2_pos = {x, y, z};
  Raycast2_dir = {dx, dy, dz};
  return engine::Physics::Raycast(Raycast2_pos, Raycast2_dir, nullptr, castLen, mask);
}

bool Z5MoveHelper::Raycast3(float x, float y, float z, float tx, float ty, float tz, int mask) {
  Raycast2_pos = {x, y, z};
  Raycast2_dir = Vector3(tx, ty, tz) - Raycast2_pos;
  return engine::Physics::Raycast(Raycast2_pos, Raycast2_dir, nullptr, Raycast2_dir.magnitude(), mask);
}

bool Z5MoveHelper::WallDetection(engine::Transform* t, float x, float, float z, float castLen, int mask,
                                 const std::vector<float>& offsets) {
  const Vector3 p = P(Tr(t, "WallDetection"));
  const Vector3 d(x - p.x, 0, z - p.z);
  const float reach = d.magnitude();
  for (float h : offsets) {
    engine::RaycastHit hit = LocalHit();
    if (!engine::Physics::Raycast({p.x, p.y + h, p.z}, d, &hit, castLen, mask)) continue;
    if (Vector3::Dot(hit.normal, Vector3::up) > kSlopeDot) continue;  // a slope
    if (hit.distance <= reach) return true;
  }
  return false;
}

float Z5MoveHelper::GetHeightToGround(engine::Transform* t, float castLen, int mask, Vector3& normal) {
  const Vector3 p = P(Tr(t, "GetHeightToGround"));
  engine::RaycastHit hit = LocalHit();
  if (engine::Physics::Raycast(p, Vector3::down, &hit, castLen, mask)) {
    normal = hit.normal;
    return p.y - hit.point.y;
  }
  normal = Vector3();
  return -1.0f;
}

bool Z5MoveHelper::LinkDetection(engine::Transform* t, float castLen, float radius, int mask) {
  const Vector3 p = P(Tr(t, "LinkDetection"));
  return engine::Physics::CheckCapsule(p, p - Vector3(0, castLen, 0), radius, mask);
}

bool Z5MoveHelper::LinkDetection2(float x, float y, float z, float castLen, float r, int mask) {
  return FiveRays({x, y, z}, Vector3::down, castLen, r, mask);
}

bool Z5MoveHelper::LinkDetection3(engine::Transform* t, float castLen, float r, int mask) {
  const Vector3 p = P(Tr(t, "LinkDetection3"));
  return LinkDetection2(p.x, p.y, p.z, castLen, r, mask);
}

bool Z5MoveHelper::EdgeDetection(engine::Transform* t, Vector3 nextPos, float offsetY, float castLen, float r,
                                 int mask) {
  const Vector3 o = P(Tr(t, "EdgeDetection")) + Vector3(0, offsetY, 0);
  return FiveRays(o, nextPos - o, castLen, r, mask);
}

bool Z5MoveHelper::GroundedDetection(engine::Transform* t, float offsetY, float radius, int mask) {
  return engine::Physics::CheckSphere(P(Tr(t, "GroundedDetection")) + Vector3(0, offsetY, 0), radius, mask);
}

bool Z5MoveHelper::CheckPointUnderCeil(float x, float y, float z, int mask) {
  return engine::Physics::Raycast({x, y, z}, Vector3::up, nullptr, engine::Mathf::Infinity, mask);
}

Vector3 Z5MoveHelper::GenFollowPosition(engine::Transform* t, float dis, float rot, float ranRot, float ranDis) {
  Tr(t, "GenFollowPosition");
  const Vector3 f = V(t->forward());
  return P(t) + Rotated(f, rot) * dis + Rotated(f * ranDis, ranRot);
}

void Z5MoveHelper::SimpleStep(engine::Transform* t, float speed, float gravity, Vector3 movementInput,
                              engine::CharacterController* controller) {
  Tr(t, "SimpleStep");
  Cc(controller, "SimpleStep");
  const float dt = engine::Time::deltaTime();
  const Vector3 move = Vector3(0, gravity, 0) * dt + movementInput.normalized() * dt * speed;
  controller->Move(V(t->TransformDirection(G(move))));
}

int Z5MoveHelper::HeroStep(engine::Transform* t, Vector3 deltaMove, float speed, float gravity, bool needCalGravity,
                           Vector3 movementInput, engine::CharacterController* controller) {
  Tr(t, "HeroStep");
  Cc(controller, "HeroStep");
  const float dt = engine::Time::deltaTime();
  Vector3 d = deltaMove;
  if (needCalGravity) d += Vector3(0, gravity, 0) * dt;
  const Vector3 move = d + movementInput.normalized() * dt * speed;
  return controller->Move(V(t->TransformDirection(G(move))));
}

void Z5MoveHelper::FixedStep(engine::Transform* t, Vector3 nextPos, float speed, float rotateSpeed,
                             engine::CharacterController* controller) {
  Tr(t, "FixedStep");
  Cc(controller, "FixedStep");
  const float dt = engine::Time::deltaTime();
  const Vector3 u = (nextPos - P(t)).normalized();
  controller->Move(u * dt * speed);
  const glm::vec3 l = t->InverseTransformDirection(G(u));
  t->Rotate({0, dt * std::atan2(l.x, l.z) * rotateSpeed, 0});
}

Vector3 Z5MoveHelper::AutoRotate(engine::Transform* t, float dx, float dy, float dz, float speed) {
  Tr(t, "AutoRotate");
  const Vector3 l = V(t->InverseTransformDirection({dx, dy, dz})).normalized();
  t->Rotate({0, std::atan2(l.x, l.z) * speed * engine::Time::deltaTime(), 0});
  return l;
}

}  // namespace world
