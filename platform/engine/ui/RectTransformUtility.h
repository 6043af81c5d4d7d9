#pragma once
// Rectangle maths between screen space and a rect transform's local space.
//
// Screen space is the canvas space of overlay canvases (and of camera canvases without a
// camera): world x and y are screen pixels, origin bottom-left. A screen point becomes a
// ray from z = -100 along +z; a camera's ray goes through RayToLocalPointInRectangle.

#include "platform/engine/Math.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;
class Transform;

namespace RectTransformUtility {
// Where the ray meets the rectangle's plane, in its local space; false when the ray is
// parallel to the plane or the plane lies behind its origin.
bool RayToLocalPointInRectangle(const RectTransform* rect, Vector3 origin, Vector3 direction, Vector2& localPoint);
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint);
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector3& worldPoint);
// Whether the screen point falls inside the rectangle (edges included).
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
// With a camera the screen point is a ray from the camera (camera and world-space
// canvases); a null camera is the overlay's screen space above.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera);
Vector2 WorldToScreenPoint(Vector3 worldPoint);

// The local point moved so that it lands on a whole screen pixel.
Vector2 PixelAdjustPoint(Vector2 point, const Transform* elementTransform, const Canvas* canvas);
// The rectangle with both corners adjusted so.
Rect PixelAdjustRect(const RectTransform* rect, const Canvas* canvas);
}  // namespace RectTransformUtility

}  // namespace engine
