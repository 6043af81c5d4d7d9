#include "world/InputManagerExtend.h"

#include <algorithm>

#include "world/CaptureCamera.h"
#include "world/Z6Camera.h"

namespace world {

namespace {

bool ValidFinger(int id) { return id >= 0 && id < InputManagerExtend::maxFingersSupport; }

engine::Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }

}  // namespace

PointerData* InputManagerExtend::Slot(int fingerId) {
  return ValidFinger(fingerId) ? pointerDataArr[fingerId].get() : nullptr;
}

void InputManagerExtend::OnDown(int fingerId, Vector3 position, bool _isLeft) {
  if (!ValidFinger(fingerId)) return;
  auto& slot = pointerDataArr[fingerId];
  if (!slot) {
    slot = std::make_shared<PointerData>();
    slot->id = fingerId;
  }
  slot->isUsed = true;
  slot->isLeft = _isLeft;
  slot->startPos = slot->lastPos = position;
  if (!_isLeft) {
    AddRightPointerData(fingerId);
    // Rotation by this finger is measured from the angles of this moment.
    CaptureCamera::RecordCurrentAngle();
    Z6Camera::RecordCurrentAngle();
  } else {
    currentMoveFingerId = fingerId;
    moveStartPos = position;
    moveStart = true;
  }
}

void InputManagerExtend::OnMove(int fingerId, Vector3 position) {
  PointerData* self = Slot(fingerId);
  if (!self || !self->isUsed) return;
  if (self->isLeft) {
    if (moveStart) {
      moveStart = false;
      JoyStickStart(XY(moveStartPos));
    }
    JoyStickMove(XY(position - moveStartPos));
  } else if (rightPointDataList.size() == 1) {
    const Vector3 move = position - rightPointDataList.front()->startPos;
    if (CaptureCamera::GetCameraEnable() && !CaptureCamera::Is3DMode()) {
      CaptureCamera::MovePlane(move);
    } else {
      CaptureCamera::RotateCamera(move);
      Z6Camera::RotateCamera(move);
    }
  } else if (rightPointDataList.size() >= 2) {
    // Only the first two right fingers pinch; a later one zooms nothing.
    const PointerData* other = nullptr;
    if (rightPointDataList[0].get() == self)
      other = rightPointDataList[1].get();
    else if (rightPointDataList[1].get() == self)
      other = rightPointDataList[0].get();
    if (other) {
      const float zoom = (position - other->lastPos).magnitude() - (self->lastPos - other->lastPos).magnitude();
      if (CaptureCamera::GetCameraEnable() && CaptureCamera::Is3DMode())
        CaptureCamera::ZoomCamera(zoom);
      else
        Z6Camera::ZoomCamera(zoom);
    }
  }
  self->lastPos = position;
}

void InputManagerExtend::OnUp(int fingerId, Vector3 position) {
  PointerData* self = Slot(fingerId);
  if (!self || !self->isUsed) return;
  if (!self->isLeft) {
    RemoveRightPointerData(fingerId);
    // A finger still down goes on from where it is.
    for (auto& p : rightPointDataList) p->startPos = p->lastPos;
  } else if (fingerId == currentMoveFingerId) {
    JoyStickEnd();
    currentMoveFingerId = -1;
  }
  self->isUsed = false;
}

void InputManagerExtend::OnMouseWheel(float diff) {
  if (CaptureCamera::GetCameraEnable() && CaptureCamera::Is3DMode())
    CaptureCamera::ZoomCamera(diff);
  else
    Z6Camera::ZoomCamera(diff);
}

void InputManagerExtend::AddRightPointerData(int fingerId) {
  if (!ValidFinger(fingerId) || !pointerDataArr[fingerId]) return;
  RemoveRightPointerData(fingerId);
  rightPointDataList.push_back(pointerDataArr[fingerId]);
}

void InputManagerExtend::RemoveRightPointerData(int fingerId) {
  std::erase_if(rightPointDataList, [fingerId](const std::shared_ptr<PointerData>& p) { return p->id == fingerId; });
}

// Each call goes through a copy: the function may set another while it runs.
void InputManagerExtend::JoyStickStart(Vector2 position) {
  if (const lua::Function f = joyStickHandle) f.Call(JOYSTICK_START, position);
}

void InputManagerExtend::JoyStickMove(Vector2 offset) {
  if (const lua::Function f = joyStickHandle) f.Call(JOYSTICK_MOVE, offset);
}

void InputManagerExtend::JoyStickEnd() {
  if (const lua::Function f = joyStickHandle) f.Call(JOYSTICK_END, Vector2::zero);
}

void InputManagerExtend::ResetStatics() {
  for (auto& slot : pointerDataArr) slot.reset();
  rightPointDataList.clear();
  currentMoveFingerId = 0;
  moveStartPos = Vector3::zero;
  moveStart = false;
  joyStickHandle = {};
}

}  // namespace world
