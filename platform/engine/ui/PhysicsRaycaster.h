#pragma once
// Raycasts the 3D colliders under the pointer for the event system: a ray from the event
// camera (the camera on the raycaster's object, else the main camera) through the
// pointer's position, out to the far plane, against the layers of the camera's culling
// mask and the event mask; every collider hit is a result, nearest first.

#include <vector>

#include "platform/engine/ui/UIEventSystem.h"

namespace engine {

class PhysicsRaycaster : public BaseRaycaster {
  Z5_COMPONENT(PhysicsRaycaster, BaseRaycaster)
 public:
  int eventMask = -1;  // every layer

  void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  Camera* eventCamera() const override;
  // The camera's culling mask and the event mask.
  int finalEventMask() const;
};

}  // namespace engine
