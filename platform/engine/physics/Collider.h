#pragma once
// Colliders: the shapes the physics queries hit. A collider takes part while it is
// enabled and its object active; its pose follows its transform (synced before every
// query), its filter group is 1 << its object's layer. Shapes: box, sphere, capsule and
// triangle mesh. Rigidbody is the body data the program reads and sets (no simulation).

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

class Rigidbody;

namespace physics {
struct ColliderBody;
class PhysicsWorld;
}  // namespace physics

// Registers the colliders and Rigidbody with the component registry (also done when
// the library starts).
void RegisterPhysicsComponents();

class Collider : public Behaviour {
  Z5_COMPONENT(Collider, Behaviour)
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool on) { isTrigger_ = on; }
  // The rigid body on this object or its nearest parent, or null.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  // The body inside the physics world (null while the collider takes no part).
  physics::ColliderBody* body() const { return body_.get(); }

 protected:
  // A parameter of the shape changed: rebuilt at the next sync.
  void MarkShapeDirty();

 private:
  friend class physics::PhysicsWorld;
  bool isTrigger_ = false;
  std::unique_ptr<physics::ColliderBody> body_;
  unsigned shapeVersion_ = 1;
};

class BoxCollider : public Collider {
  Z5_COMPONENT(BoxCollider, Collider)
 public:
  const Vector3& center() const { return center_; }
  void set_center(Vector3 c) { center_ = c, MarkShapeDirty(); }
  const Vector3& size() const { return size_; }
  void set_size(Vector3 s) { size_ = s, MarkShapeDirty(); }

 private:
  Vector3 center_{0, 0, 0};
  Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
  Z5_COMPONENT(SphereCollider, Collider)
 public:
  const Vector3& center() const { return center_; }
  void set_center(Vector3 c) { center_ = c, MarkShapeDirty(); }
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r, MarkShapeDirty(); }

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  Z5_COMPONENT(CapsuleCollider, Collider)
 public:
  const Vector3& center() const { return center_; }
  void set_center(Vector3 c) { center_ = c, MarkShapeDirty(); }
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r, MarkShapeDirty(); }
  // End to end, the two caps included (never less than twice the radius).
  float height() const { return height_; }
  void set_height(float h) { height_ = h, MarkShapeDirty(); }
  // 0: x, 1: y, 2: z.
  int direction() const { return direction_; }
  void set_direction(int d) { direction_ = d, MarkShapeDirty(); }

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A triangle mesh; the mesh is read when set (set it again after changing it).
class MeshCollider : public Collider {
  Z5_COMPONENT(MeshCollider, Collider)
 public:
  Mesh* sharedMesh() const { return mesh_.get(); }
  void set_sharedMesh(Mesh* mesh);

  // The copy the shape is built on (vertices and indices).
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }

 private:
  Ref<Mesh> mesh_;
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
};

enum class RigidbodyConstraints {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

class Rigidbody : public Component {
  Z5_COMPONENT(Rigidbody, Component)
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = 0;  // RigidbodyConstraints bits
  Vector3 velocity;

  bool freezeRotation() const;
  void set_freezeRotation(bool on);
};

}  // namespace engine
