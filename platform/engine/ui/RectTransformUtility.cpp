#include "platform/engine/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"

namespace engine {

namespace {
glm::vec3 G(Vector3 v) { return {v.x, v.y, v.z}; }
float PixelRound(float v) { return std::floor(v + 0.5f); }
}  // namespace

namespace RectTransformUtility {

bool RayToLocalPointInRectangle(const RectTransform* rect, Vector3 origin, Vector3 direction, Vector2& localPoint) {
  localPoint = Vector2::zero;
  if (!rect) return false;
  glm::vec3 normal = rect->rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
  glm::vec3 point = rect->position();
  float denom = glm::dot(G(direction), normal);
  if (std::fabs(denom) < 1e-6f) return false;
  float t = glm::dot(point - G(origin), normal) / denom;
  if (!(t >= 0.0f)) return false;
  glm::vec3 hit = G(origin) + G(direction) * t;
  glm::vec3 local = rect->InverseTransformPoint(hit);
  localPoint = {local.x, local.y};
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint) {
  return RayToLocalPointInRectangle(rect, {screenPoint.x, screenPoint.y, -100.0f}, Vector3::forward, localPoint);
}

bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector3& worldPoint) {
  worldPoint = Vector3::zero;
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  glm::vec3 w = rect->TransformPoint({local.x, local.y, 0.0f});
  worldPoint = {w.x, w.y, w.z};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  Rect r = rect->rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint) {
  if (!camera) return ScreenPointToLocalPointInRectangle(rect, screenPoint, localPoint);
  Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
  return RayToLocalPointInRectangle(rect, ray.origin, ray.direction, localPoint);
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  Rect r = rect->rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 WorldToScreenPoint(Vector3 worldPoint) { return {worldPoint.x, worldPoint.y}; }

Vector2 PixelAdjustPoint(Vector2 point, const Transform* elementTransform, const Canvas* canvas) {
  if (!elementTransform) return point;
  glm::vec3 world = elementTransform->TransformPoint({point.x, point.y, 0.0f});
  glm::vec3 snapped(PixelRound(world.x), PixelRound(world.y), world.z);
  glm::vec3 local = elementTransform->InverseTransformPoint(snapped);
  return {local.x, local.y};
}

Rect PixelAdjustRect(const RectTransform* rect, const Canvas* canvas) {
  if (!rect) return Rect::zero;
  Rect r = rect->rect();
  Vector2 a = PixelAdjustPoint(r.min(), rect, canvas);
  Vector2 b = PixelAdjustPoint(r.max(), rect, canvas);
  return Rect::MinMaxRect(a.x, a.y, b.x, b.y);
}

}  // namespace RectTransformUtility

}  // namespace engine
