#include "platform/engine/physics/Collider.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

Collider::Collider() : body_(std::make_unique<physics::ColliderBody>()) {}

Collider::~Collider() { physics::PhysicsWorld::Get().Remove(this); }

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnEnable() { physics::PhysicsWorld::Get().Add(this); }

void Collider::OnDisable() { physics::PhysicsWorld::Get().Remove(this); }

void Collider::MarkShapeDirty() { ++shapeVersion_; }

void MeshCollider::set_sharedMesh(Mesh* mesh) {
  mesh_ = mesh;
  vertices_ = mesh ? mesh->vertices() : std::vector<Vector3>{};
  triangles_ = mesh ? mesh->triangles() : std::vector<int>{};
  MarkShapeDirty();
}

bool Rigidbody::freezeRotation() const {
  const int bits = static_cast<int>(RigidbodyConstraints::FreezeRotation);
  return (constraints & bits) == bits;
}

void Rigidbody::set_freezeRotation(bool on) {
  const int bits = static_cast<int>(RigidbodyConstraints::FreezeRotation);
  constraints = on ? (constraints | bits) : (constraints & ~bits);
}

namespace {

// The scene field "mesh": {"vertices": [x, y, z, ...], "triangles": [i, j, k, ...]}.
void ApplyMesh(MeshCollider& c, const nlohmann::json& v) {
  using R = ComponentRegistry;
  if (!v.is_object() || !v.contains("vertices") || !v.contains("triangles"))
    throw FieldError("field 'mesh' expects {\"vertices\": [x, y, z, ...], \"triangles\": [i, j, k, ...]}");
  auto flat = R::Convert<std::vector<float>>(v["vertices"], "mesh.vertices");
  if (flat.size() % 3 != 0) throw FieldError("field 'mesh.vertices' expects x, y, z triples");
  std::vector<Vector3> vertices;
  for (size_t i = 0; i + 2 < flat.size(); i += 3) vertices.emplace_back(flat[i], flat[i + 1], flat[i + 2]);
  if (!v["triangles"].is_array()) throw FieldError("field 'mesh.triangles' expects an array of indices");
  std::vector<int> triangles;
  for (auto& e : v["triangles"]) {
    int index = R::Convert<int>(e, "mesh.triangles");
    if (index < 0 || static_cast<size_t>(index) >= vertices.size())
      throw FieldError("field 'mesh.triangles' holds an index outside the vertices");
    triangles.push_back(index);
  }
  if (triangles.size() % 3 != 0) throw FieldError("field 'mesh.triangles' expects a multiple of 3 indices");
  Mesh* mesh = Mesh::Create(c.gameObject() ? c.gameObject()->name() : "");
  mesh->set_vertices(std::move(vertices));
  mesh->set_triangles(std::move(triangles));
  c.set_sharedMesh(mesh);
}

}  // namespace

void RegisterPhysicsComponents() {
  using R = ComponentRegistry;
  auto vec = [](const char* name) {
    return [name](const nlohmann::json& v) { return fields::Vector3Value(v, name); };
  };
  R::Register<BoxCollider>("BoxCollider")
      .Field("isTrigger", [](BoxCollider& c, const nlohmann::json& v) { c.set_isTrigger(R::Convert<bool>(v, "isTrigger")); })
      .Field("enabled", [](BoxCollider& c, const nlohmann::json& v) { c.set_enabled(R::Convert<bool>(v, "enabled")); })
      .Field("center", [vec](BoxCollider& c, const nlohmann::json& v) { c.set_center(vec("center")(v)); })
      .Field("size", [vec](BoxCollider& c, const nlohmann::json& v) { c.set_size(vec("size")(v)); });
  R::Register<SphereCollider>("SphereCollider")
      .Field("isTrigger", [](SphereCollider& c, const nlohmann::json& v) { c.set_isTrigger(R::Convert<bool>(v, "isTrigger")); })
      .Field("enabled", [](SphereCollider& c, const nlohmann::json& v) { c.set_enabled(R::Convert<bool>(v, "enabled")); })
      .Field("center", [vec](SphereCollider& c, const nlohmann::json& v) { c.set_center(vec("center")(v)); })
      .Field("radius", [](SphereCollider& c, const nlohmann::json& v) { c.set_radius(R::Convert<float>(v, "radius")); });
  R::Register<CapsuleCollider>("CapsuleCollider")
      .Field("isTrigger", [](CapsuleCollider& c, const nlohmann::json& v) { c.set_isTrigger(R::Convert<bool>(v, "isTrigger")); })
      .Field("enabled", [](CapsuleCollider& c, const nlohmann::json& v) { c.set_enabled(R::Convert<bool>(v, "enabled")); })
      .Field("center", [vec](CapsuleCollider& c, const nlohmann::json& v) { c.set_center(vec("center")(v)); })
      .Field("radius", [](CapsuleCollider& c, const nlohmann::json& v) { c.set_radius(R::Convert<float>(v, "radius")); })
      .Field("height", [](CapsuleCollider& c, const nlohmann::json& v) { c.set_height(R::Convert<float>(v, "height")); })
      .Field("direction",
             [](CapsuleCollider& c, const nlohmann::json& v) { c.set_direction(R::Convert<int>(v, "direction")); });
  R::Register<MeshCollider>("MeshCollider")
      .Field("isTrigger", [](MeshCollider& c, const nlohmann::json& v) { c.set_isTrigger(R::Convert<bool>(v, "isTrigger")); })
      .Field("enabled", [](MeshCollider& c, const nlohmann::json& v) { c.set_enabled(R::Convert<bool>(v, "enabled")); })
      .Field("mesh", [](MeshCollider& c, const nlohmann::json& v) { ApplyMesh(c, v); });
  R::Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Field("freezeRotation", [](Rigidbody& b, const nlohmann::json& v) {
        b.set_freezeRotation(R::Convert<bool>(v, "freezeRotation"));
      });
  RegisterCharacterController();
}

namespace {
[[maybe_unused]] const bool g_registered = (RegisterPhysicsComponents(), true);
}

}  // namespace engine
