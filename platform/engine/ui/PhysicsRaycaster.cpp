#include "platform/engine/ui/PhysicsRaycaster.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"

namespace engine {

Camera* PhysicsRaycaster::eventCamera() const {
  if (Camera* own = GetComponent<Camera>()) return own;
  return Camera::main();
}

int PhysicsRaycaster::finalEventMask() const {
  const Camera* cam = eventCamera();
  return cam ? (cam->cullingMask & eventMask) : eventMask;
}

void PhysicsRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Camera* cam = eventCamera();
  if (!cam) return;
  const Vector2 pos = eventData.position;
  if (!cam->pixelRect().Contains(pos)) return;
  const Ray ray = cam->ScreenPointToRay({pos.x, pos.y, 0.0f});
  const float length = cam->farClipPlane - cam->nearClipPlane;
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  std::vector<RaycastHit> hits = Physics::RaycastAll(ray.origin, ray.direction, length, finalEventMask());
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  for (const RaycastHit& h : hits) {
    Collider* collider = h.collider.get();
    if (!collider || !collider->gameObject()) continue;
    RaycastResult r;
    r.gameObject = collider->gameObject();
    r.module = this;
    r.distance = h.distance;
    r.worldPosition = h.point;
    r.worldNormal = h.normal;
    r.screenPosition = pos;
    r.index = static_cast<float>(results.size());
    results.push_back(r);
  }
}

}  // namespace engine
