#pragma once
// Physics queries on the collision world: rays, line casts, sphere and capsule casts,
// and overlaps, each with a layer mask (bit n selects layer n) and a choice about
// trigger colliders. Colliders are synced to their transforms before every query.
//
// The engine's rules kept here: a ray or cast that starts inside a convex collider
// does not hit it; a sphere or capsule cast ignores colliders its shape overlaps at the
// start; mesh colliders are hit from their front faces only unless queriesHitBackfaces
// is set. Hits of the *All queries come nearest first.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ray.h"
#include "platform/engine/physics/Collider.h"

namespace engine {

class Transform;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ref<Collider> collider;
  // The triangle's index in a mesh collider, else -1.
  int triangleIndex = -1;

  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

namespace Physics {
inline constexpr int IgnoreRaycastLayer = 1 << 2;
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
inline constexpr int AllLayers = ~0;
// Rays longer than this are cut to it.
inline constexpr float kMaxCastDistance = 1.0e6f;

// Whether queries hit trigger colliders when asked with UseGlobal (default true).
bool queriesHitTriggers();
void set_queriesHitTriggers(bool on);
// Whether rays hit the back faces of mesh colliders (default false).
bool queriesHitBackfaces();
void set_queriesHitBackfaces(bool on);

// The closest hit along the ray (the direction need not be unit), filled into `hit`
// when given. False for a zero or non-finite direction, or a negative distance.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance = Mathf::Infinity,
             int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                   int layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// The closest hit on the segment from start to end (false when they coincide).
bool Linecast(Vector3 start, Vector3 end, RaycastHit* hit, int layerMask = DefaultRaycastLayers,
              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

// A sphere of `radius` swept from origin along direction; the hit's distance is how far
// the sphere travelled, its point where it touched.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance = Mathf::Infinity,
                int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                      float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// A capsule between the centres of its two end spheres, swept along direction.
bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit* hit,
                 float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

// Colliders touching or inside the shape, in the order they joined the world.
std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity,
                                  int layerMask = AllLayers,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask = AllLayers,
                                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity,
              int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool CheckCapsule(Vector3 start, Vector3 end, float radius, int layerMask = DefaultRaycastLayers,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

// Brings the collision world in line with the colliders' transforms now (every query
// does this first).
void SyncTransforms();
}  // namespace Physics

// Layer names: the built-in ones ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2,
// "Water" 4, "UI" 5) and those a game sets.
namespace LayerMask {
// -1 for an unknown name.
int NameToLayer(std::string_view name);
// "" for an unnamed or out-of-range layer.
std::string LayerToName(int layer);
// The mask of the named layers (unknown names add nothing).
int GetMask(const std::vector<std::string>& names);
// Names layer 0..31 (an empty name clears it); other layers are ignored.
void SetLayerName(int layer, std::string name);
}  // namespace LayerMask

namespace detail {
void ResetPhysics();  // Engine::Reset: default settings, layer names, no trigger pairs
// After each fixed step: trigger volumes report what entered, stayed and left
// (OnTriggerEnter, OnTriggerStay, OnTriggerExit of both objects' behaviours). A pair
// takes part when at least one of its colliders is a trigger and their shapes touch or
// overlap; no rigid body is needed. A pair whose collider leaves the world (disabled,
// deactivated, destroyed) is dropped without an exit, as the engine does. Exits come
// first, then enters and stays, ordered by the colliders' order in the world.
void StepTriggers();
void ResetTriggers();
}  // namespace detail

}  // namespace engine
