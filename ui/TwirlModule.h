#pragma once
// A turntable: pointer drags turn the object about the vertical axis (and tilt it,
// unless onlyYtwirl), and the last drag's step keeps turning it after release, fading
// by smooth each frame.
//
// Each drag event's movement (dx, dy) becomes one step (−dx × damp of yaw, dy × damp of
// tilt), taken once in the next frame while dragging; the same step is the inertia,
// taken every frame while not dragging. With overrideLuaControl the component wires its
// own drag events when it starts (and gives the camera a physics raycaster); otherwise
// the scripts call beginDrag, OnPointerDownDelegate and endDrag.

#include "platform/engine/Component.h"
#include "platform/engine/ui/UIEvents.h"

namespace ui {

class TwirlModule : public engine::MonoBehaviour {
  Z5_COMPONENT(TwirlModule, engine::MonoBehaviour)
 public:
  bool isDragging = false;
  bool onlyYtwirl = true;
  float smooth = 30.0f;
  float damp = 0.3f;
  float speed = 0.0f;  // the squared size of the last frame's step
  float tiltAroundX = 0.0f;
  float tiltAroundZ = 0.0f;
  float tiltAroundX2 = 0.0f;
  float tiltAroundZ2 = 0.0f;
  float X = 0.0f;  // accumulated yaw
  float Z = 0.0f;  // accumulated tilt (pitch)
  float offsetX = 0.0f;
  bool overrideLuaControl = false;

  void beginDrag(engine::BaseEventData* data);
  // Ends the drag; the end event's movement becomes the inertia. Data that is not
  // pointer data only ends the drag.
  void endDrag(engine::BaseEventData* data);
  void pointerBeginDrag(engine::PointerEventData& data);
  void pointerEndDrag(engine::PointerEventData& data);
  // A drag event: its movement since the last event becomes the step.
  void OnPointerDownDelegate(engine::PointerEventData& data);
  void SetOffsetX(float value);
  void ResetX();

  void Start() override;
  void Update() override;
};

}  // namespace ui
