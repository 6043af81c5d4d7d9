#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine::physics {

namespace {

Vector3 Abs(const glm::vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The collision margin of a box: Bullet's default, never more than a tenth of its
// smallest half extent (the margin lies inside the box).
float BoxMargin(const btVector3& half) { return std::min(0.04f, 0.1f * half.minAxis()); }

// Builds the shape of the collider at the scale; null when it has no volume or surface.
std::unique_ptr<btCollisionShape> BuildShape(Collider* c, ColliderBody& b, const Vector3& scale, bool meshChanged) {
  if (auto* box = dynamic_cast<BoxCollider*>(c)) {
    Vector3 s = box->size();
    btVector3 half(std::fabs(s.x) * scale.x * 0.5f, std::fabs(s.y) * scale.y * 0.5f, std::fabs(s.z) * scale.z * 0.5f);
    if (!(half.minAxis() > 0.0f) || !std::isfinite(half.maxAxis())) return nullptr;
    auto shape = std::make_unique<btBoxShape>(half);
    shape->setMargin(BoxMargin(half));
    return shape;
  }
  if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
    float r = std::fabs(sphere->radius()) * std::max({scale.x, scale.y, scale.z});
    if (!(r > 0.0f) || !std::isfinite(r)) return nullptr;
    return std::make_unique<btSphereShape>(r);
  }
  if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
    int dir = capsule->direction();
    if (dir < 0 || dir > 2) dir = 1;
    const float axisScale = dir == 0 ? scale.x : dir == 1 ? scale.y : scale.z;
    const float sideScale = dir == 0 ? std::max(scale.y, scale.z) : dir == 1 ? std::max(scale.x, scale.z)
                                                                             : std::max(scale.x, scale.y);
    float r = std::fabs(capsule->radius()) * sideScale;
    float h = std::fabs(capsule->height()) * axisScale;
    if (!(r > 0.0f) || !std::isfinite(r) || !std::isfinite(h)) return nullptr;
    float cylinder = std::max(h - 2.0f * r, 0.0f);
    if (dir == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (dir == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
  }
  if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
    if (mesh->triangles().size() < 3) return nullptr;
    if (meshChanged || !b.meshArray) {
      b.meshVertices.clear();
      b.meshVertices.reserve(mesh->vertices().size() * 3);
      for (const Vector3& v : mesh->vertices()) {
        b.meshVertices.push_back(v.x);
        b.meshVertices.push_back(v.y);
        b.meshVertices.push_back(v.z);
      }
      b.meshIndices = mesh->triangles();
      b.meshIndices.resize(b.meshIndices.size() / 3 * 3);
    }
    b.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(b.meshIndices.size() / 3), b.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(b.meshVertices.size() / 3), b.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(b.meshArray.get(), true, false);
    if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f) {
      shape->setLocalScaling(btVector3(scale.x, scale.y, scale.z));
    } else {
      shape->buildOptimizedBvh();
    }
    shape->setMargin(0.0f);
    return shape;
  }
  return nullptr;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: colliders freed late in the process still find it.
  static PhysicsWorld& w = *new PhysicsWorld();
  return w;
}

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get())) {}

void PhysicsWorld::Add(Collider* c) {
  if (!c || std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) return;
  colliders_.push_back(c);
  ColliderBody& b = *c->body_;
  b.object.setUserPointer(c);
  b.builtVersion = 0;  // built and placed at the next sync
}

void PhysicsWorld::Remove(Collider* c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), c);
  if (it == colliders_.end()) return;
  colliders_.erase(it);
  ColliderBody& b = *c->body_;
  if (b.inWorld) world_->removeCollisionObject(&b.object);
  b.inWorld = false;
  b.builtVersion = 0;
}

void PhysicsWorld::Sync() {
  for (Collider* c : colliders_) SyncOne(c);
}

void PhysicsWorld::SyncOne(Collider* c) {
  ColliderBody& b = *c->body_;
  Transform* t = c->transform();
  GameObject* go = c->gameObject();
  if (!t || !go) return;
  Vector3 center;
  if (auto* box = dynamic_cast<BoxCollider*>(c))
    center = box->center();
  else if (auto* sphere = dynamic_cast<SphereCollider*>(c))
    center = sphere->center();
  else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c))
    center = capsule->center();
  const glm::vec3 p = t->TransformPoint(glm::vec3(center.x, center.y, center.z));
  const glm::quat q = t->rotation();
  const Vector3 position{p.x, p.y, p.z};
  const Quaternion rotation{q.x, q.y, q.z, q.w};
  const Vector3 scale = Abs(t->lossyScale());
  const int layer = go->layer();

  const bool shapeStale = b.builtVersion != c->shapeVersion_;
  const bool scaleChanged = !(scale.x == b.scale.x && scale.y == b.scale.y && scale.z == b.scale.z);
  if (shapeStale || scaleChanged || !b.shape) {
    if (b.inWorld) world_->removeCollisionObject(&b.object);
    b.inWorld = false;
    b.scale = scale;
    b.builtVersion = c->shapeVersion_;
    b.shape = Finite(scale) && Finite(position) ? BuildShape(c, b, scale, shapeStale) : nullptr;
    if (!b.shape) return;
    b.object.setCollisionShape(b.shape.get());
    b.object.setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
    b.position = position;
    b.rotation = rotation;
    b.layer = layer;
    world_->addCollisionObject(&b.object, LayerGroup(layer), -1);
    b.inWorld = true;
    return;
  }
  if (!b.inWorld) return;
  if (layer != b.layer) {
    b.layer = layer;
    b.object.getBroadphaseHandle()->m_collisionFilterGroup = LayerGroup(layer);
  }
  const bool moved = !(position.x == b.position.x && position.y == b.position.y && position.z == b.position.z) ||
                     !(rotation.x == b.rotation.x && rotation.y == b.rotation.y && rotation.z == b.rotation.z &&
                       rotation.w == b.rotation.w);
  if (moved && Finite(position)) {
    b.position = position;
    b.rotation = rotation;
    b.object.setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
    world_->updateSingleAabb(&b.object);
  }
}

}  // namespace engine::physics
