#include "platform/engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

using physics::FromBt;
using physics::PhysicsWorld;
using physics::ToBt;

namespace {

struct Settings {
  bool queriesHitTriggers = true;
  bool queriesHitBackfaces = false;
};
Settings& settings() {
  static Settings s;
  return s;
}

std::array<std::string, 32>& layerNames() {
  static std::array<std::string, 32> names;
  return names;
}

void DefaultLayerNames() {
  auto& n = layerNames();
  n.fill("");
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

[[maybe_unused]] const bool g_layers = (DefaultLayerNames(), true);

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Which colliders a query may report.
struct Filter {
  int mask = Physics::DefaultRaycastLayers;
  bool hitTriggers = true;
  std::vector<const btCollisionObject*> exclude;

  bool Accepts(const btBroadphaseProxy* proxy) const {
    if ((proxy->m_collisionFilterGroup & mask) == 0) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return Accepts(o);
  }
  bool Accepts(const btCollisionObject* o) const {
    Collider* c = PhysicsWorld::ColliderOf(o);
    if (!c || c->IsDestroyed()) return false;
    if (c->isTrigger() && !hitTriggers) return false;
    return std::find(exclude.begin(), exclude.end(), o) == exclude.end();
  }
};

Filter MakeFilter(int mask, QueryTriggerInteraction q) {
  Filter f;
  f.mask = mask;
  f.hitTriggers = q == QueryTriggerInteraction::Collide ||
                  (q == QueryTriggerInteraction::UseGlobal && settings().queriesHitTriggers);
  return f;
}

struct FoundHit {
  const btCollisionObject* object;
  btVector3 point;
  btVector3 normal;
  float fraction;
  int triangle;
};

RaycastHit ToHit(const FoundHit& h, float length) {
  RaycastHit hit;
  hit.point = FromBt(h.point);
  hit.normal = FromBt(h.normal).normalized();
  hit.distance = h.fraction * length;
  hit.collider = PhysicsWorld::ColliderOf(h.object);
  hit.triangleIndex = h.triangle;
  return hit;
}

std::vector<RaycastHit> Sorted(std::vector<FoundHit> found, float length) {
  std::stable_sort(found.begin(), found.end(), [](const FoundHit& a, const FoundHit& b) { return a.fraction < b.fraction; });
  std::vector<RaycastHit> out;
  out.reserve(found.size());
  for (const FoundHit& h : found) out.push_back(ToHit(h, length));
  return out;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, bool all, const Filter& filter)
      : from_(from), to_(to), all_(all), filter_(filter) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = filter.mask;
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    if (!settings().queriesHitBackfaces) m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_collisionObject;
    // A ray that starts inside a convex collider does not hit it.
    if (!(r.m_hitFraction > 0.0f) && o->getCollisionShape()->isConvex()) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    btVector3 p;
    p.setInterpolate3(from_, to_, r.m_hitFraction);
    FoundHit h{o, p, n, r.m_hitFraction, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1};
    m_collisionObject = o;
    if (all_) {
      hits.push_back(h);
      return m_closestHitFraction;
    }
    hits.assign(1, h);
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }

  std::vector<FoundHit> hits;

 private:
  btVector3 from_, to_;
  bool all_;
  const Filter& filter_;
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const btVector3& direction, bool all, const Filter& filter)
      : direction_(direction), all_(all), filter_(filter) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = filter.mask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_hitCollisionObject;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(direction_) > 0) n = -n;  // the surface faces the moving shape
    FoundHit h{o, r.m_hitPointLocal, n, r.m_hitFraction,
               r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1};
    if (all_) {
      hits.push_back(h);
      return m_closestHitFraction;
    }
    hits.assign(1, h);
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }

  std::vector<FoundHit> hits;

 private:
  btVector3 direction_;
  bool all_;
  const Filter& filter_;
};

struct ContactCallback : btCollisionWorld::ContactResultCallback {
  ContactCallback(const btCollisionObject* probe, const Filter& filter) : probe_(probe), filter_(filter) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = filter.mask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > 0.0f) return 0;
    const btCollisionObject* other = a->getCollisionObject() == probe_ ? b->getCollisionObject() : a->getCollisionObject();
    if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
    return 0;
  }

  std::vector<const btCollisionObject*> found;

 private:
  const btCollisionObject* probe_;
  const Filter& filter_;
};

// Colliders touching the shape at the pose, in the order they joined the world.
std::vector<const btCollisionObject*> Touching(btCollisionShape& shape, const btTransform& pose, const Filter& filter) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  ContactCallback cb(&probe, filter);
  PhysicsWorld::Get().world().contactTest(&probe, cb);
  std::vector<const btCollisionObject*> ordered;
  for (Collider* c : PhysicsWorld::Get().colliders()) {
    const btCollisionObject* o = &c->body()->object;
    if (std::find(cb.found.begin(), cb.found.end(), o) != cb.found.end()) ordered.push_back(o);
  }
  return ordered;
}

std::vector<Collider*> CollidersOf(const std::vector<const btCollisionObject*>& objects) {
  std::vector<Collider*> out;
  for (auto* o : objects) out.push_back(PhysicsWorld::ColliderOf(o));
  return out;
}

// The cast's length and unit direction; false when there is nothing to cast.
bool CastSpan(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& unit, float& length) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f) return false;
  const float m = direction.magnitude();
  if (!(m > 1e-6f) || !std::isfinite(m)) return false;
  unit = direction / m;
  length = std::min(maxDistance, Physics::kMaxCastDistance);
  return length > 0.0f;
}

std::vector<FoundHit> RayHits(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction q, bool all, float& length) {
  Vector3 unit;
  if (!CastSpan(origin, direction, maxDistance, unit, length)) return {};
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  const Filter filter = MakeFilter(layerMask, q);
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  RayCallback cb(from, to, all, filter);
  w.world().rayTest(from, to, cb);
  return std::move(cb.hits);
}

std::vector<FoundHit> SweepHits(btConvexShape& shape, const Quaternion& orientation, Vector3 origin,
                                Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q,
                                bool all, float& length) {
  Vector3 unit;
  if (!CastSpan(origin, direction, maxDistance, unit, length)) return {};
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  Filter filter = MakeFilter(layerMask, q);
  const btTransform start(ToBt(orientation), ToBt(origin));
  const btTransform end(ToBt(orientation), ToBt(origin + unit * length));
  // Colliders the shape overlaps where it starts are not hit.
  filter.exclude = Touching(shape, start, filter);
  SweepCallback cb(ToBt(unit), all, filter);
  w.world().convexSweepTest(&shape, start, end, cb);
  return std::move(cb.hits);
}

// A capsule shape between two end-sphere centres: its pose and shape (a sphere when
// the centres meet).
std::unique_ptr<btConvexShape> CapsuleBetween(const Vector3& a, const Vector3& b, float radius, btTransform& pose) {
  const Vector3 axis = b - a;
  const float h = axis.magnitude();
  pose.setIdentity();
  pose.setOrigin(ToBt((a + b) * 0.5f));
  if (!(h > 1e-6f)) return std::make_unique<btSphereShape>(radius);
  pose.setRotation(ToBt(Quaternion::FromToRotation(Vector3::up, axis / h)));
  return std::make_unique<btCapsuleShape>(radius, h);
}

bool Usable(float radius) { return radius > 0.0f && std::isfinite(radius); }

}  // namespace

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

namespace Physics {

bool queriesHitTriggers() { return settings().queriesHitTriggers; }
void set_queriesHitTriggers(bool on) { settings().queriesHitTriggers = on; }
bool queriesHitBackfaces() { return settings().queriesHitBackfaces; }
void set_queriesHitBackfaces(bool on) { settings().queriesHitBackfaces = on; }

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
             QueryTriggerInteraction q) {
  float length = 0;
  auto hits = RayHits(origin, direction, maxDistance, layerMask, q, false, length);
  if (hits.empty()) return false;
  if (hit) *hit = ToHit(hits.front(), length);
  return true;
}

bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                   QueryTriggerInteraction q) {
  float length = 0;
  auto hits = RayHits(origin, direction, maxDistance, layerMask, q, true, length);
  return Sorted(std::move(hits), length);
}

bool Linecast(Vector3 start, Vector3 end, RaycastHit* hit, int layerMask, QueryTriggerInteraction q) {
  const Vector3 d = end - start;
  const float length = d.magnitude();
  if (!(length > 1e-6f)) return false;
  return Raycast(start, d, hit, length, layerMask, q);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                QueryTriggerInteraction q) {
  if (!Usable(radius)) return false;
  btSphereShape shape(radius);
  float length = 0;
  auto hits = SweepHits(shape, Quaternion::identity, origin, direction, maxDistance, layerMask, q, false, length);
  if (hits.empty()) return false;
  if (hit) *hit = ToHit(hits.front(), length);
  return true;
}

std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                      int layerMask, QueryTriggerInteraction q) {
  if (!Usable(radius)) return {};
  btSphereShape shape(radius);
  float length = 0;
  // Bullet reports the closest hit of each collider it reaches.
  auto hits = SweepHits(shape, Quaternion::identity, origin, direction, maxDistance, layerMask, q, true, length);
  return Sorted(std::move(hits), length);
}

bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction q) {
  if (!Usable(radius) || !Finite(point1) || !Finite(point2)) return false;
  btTransform pose;
  auto shape = CapsuleBetween(point1, point2, radius, pose);
  btQuaternion r = pose.getRotation();
  float length = 0;
  auto hits = SweepHits(*shape, Quaternion(r.x(), r.y(), r.z(), r.w()), FromBt(pose.getOrigin()), direction,
                        maxDistance, layerMask, q, false, length);
  if (hits.empty()) return false;
  if (hit) *hit = ToHit(hits.front(), length);
  return true;
}

std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction q) {
  if (!Usable(radius) || !Finite(position)) return {};
  PhysicsWorld::Get().Sync();
  btSphereShape shape(radius);
  return CollidersOf(Touching(shape, btTransform(btQuaternion::getIdentity(), ToBt(position)), MakeFilter(layerMask, q)));
}

std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                  QueryTriggerInteraction q) {
  if (!Finite(center) || !Finite(halfExtents)) return {};
  btVector3 half(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
  if (!(half.minAxis() > 0.0f)) return {};
  PhysicsWorld::Get().Sync();
  btBoxShape shape(half);
  shape.setMargin(std::min(0.04f, 0.1f * half.minAxis()));
  return CollidersOf(Touching(shape, btTransform(ToBt(orientation.normalized()), ToBt(center)), MakeFilter(layerMask, q)));
}

std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask,
                                      QueryTriggerInteraction q) {
  if (!Usable(radius) || !Finite(point0) || !Finite(point1)) return {};
  PhysicsWorld::Get().Sync();
  btTransform pose;
  auto shape = CapsuleBetween(point0, point1, radius, pose);
  return CollidersOf(Touching(*shape, pose, MakeFilter(layerMask, q)));
}

bool CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction q) {
  return !OverlapSphere(position, radius, layerMask, q).empty();
}

bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask, QueryTriggerInteraction q) {
  return !OverlapBox(center, halfExtents, orientation, layerMask, q).empty();
}

bool CheckCapsule(Vector3 start, Vector3 end, float radius, int layerMask, QueryTriggerInteraction q) {
  return !OverlapCapsule(start, end, radius, layerMask, q).empty();
}

void SyncTransforms() { PhysicsWorld::Get().Sync(); }

}  // namespace Physics

namespace LayerMask {

int NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& n = layerNames();
  for (int i = 0; i < 32; ++i)
    if (n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return layerNames()[static_cast<size_t>(layer)];
}

int GetMask(const std::vector<std::string>& names) {
  unsigned mask = 0;
  for (const auto& name : names) {
    int layer = NameToLayer(name);
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= 32) return;
  layerNames()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace LayerMask

namespace detail {
void ResetPhysics() {
  settings() = Settings{};
  DefaultLayerNames();
  ResetTriggers();
}
}  // namespace detail

}  // namespace engine
