#pragma once
// The collision world behind the physics queries: one Bullet collision world for the
// process, holding a collision object for every collider that takes part. Engine code
// that needs Bullet itself (queries, the character controller, navigation, trigger
// volumes) includes this header; everything else uses Physics.h.
//
// Each collision object's filter group is 1 << its object's layer and its filter mask
// is every group; a query's mask is the caller's layer mask. A collision object's user
// pointer is its Collider.

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/engine/Math.h"
#include "platform/engine/physics/Collider.h"

namespace engine::physics {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// The filter group of a layer (0 for a layer outside 0..31, which no mask selects).
inline int LayerGroup(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }

// A collider's part of the world: its shape, collision object and what they were
// built from.
struct ColliderBody {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;  // mesh colliders
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  btCollisionObject object;
  bool inWorld = false;
  unsigned builtVersion = 0;
  int layer = 0;
  // The pose and scale the collision object was last placed with.
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
};

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  btCollisionWorld& world() { return *world_; }

  // Colliders taking part, in the order they joined.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  void Add(Collider* c);
  void Remove(Collider* c);

  // Brings every collision object in line with its collider: shape, pose, scale, layer.
  void Sync();

  static Collider* ColliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
  }

 private:
  PhysicsWorld();
  void SyncOne(Collider* c);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btCollisionWorld> world_;
  std::vector<Collider*> colliders_;
};

}  // namespace engine::physics
