#include "world/Z6Camera.h"

#include <cmath>
#include <stdexcept>

#include "host/LuaScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Physics.h"

namespace world {

using engine::Mathf::Clamp;
using engine::Quaternion;
using engine::Vector3;

OrbitPlacement PlaceOrbit(const Vector3& targetPosition, const Quaternion& rot, float desired, float height,
                          float maxDistance, int terrainMask) {
  auto behind = [&](float d) {
    return targetPosition - (rot * Vector3::forward * d + Vector3(0, Z6Camera::CalculateCameraLocalPosY(d) - height, 0));
  };
  const Vector3 wanted = behind(desired);
  const Vector3 aim = targetPosition + Vector3(0, height, 0);
  float correct = desired;
  engine::RaycastHit hit;
  if (engine::Physics::Linecast(aim, wanted, &hit, terrainMask)) correct = Vector3::Distance(aim, hit.point);
  if (correct == desired) return {wanted, correct};
  const Vector3 p = behind(correct);
  Vector3 position = p;
  // A zero maximum distance would divide by zero: the pull toward the aim point is left out.
  if (maxDistance != 0.0f) position = p + (aim - p).normalized() * correct / maxDistance;
  return {position, correct};
}

void Z6Camera::DoUpdate(float) {
  if (!targetTran || !parentTran) return;
  switch (cameraMode) {
    case Z6CameraMode::e_AutoRuning:
      AutoRuningStateUpdate();
      UpdateCameraTransform(eulerX, eulerY);
      break;
    case Z6CameraMode::e_Default:
      DefaultStateUpdate();
      UpdateCameraTransform(eulerX, eulerY);
      break;
    default:
      ForwardToTargetStateUpdate();
      break;
  }
}

void Z6Camera::DefaultStateUpdate() {
  if (returnTimer > 0.0f) {
    returnTimer -= engine::Time::deltaTime();
    if (returnTimer <= 0.0f) SetCameraModeToLua(3);
  }
}

void Z6Camera::AutoRuningStateUpdate() {
  engine::Transform* role = roleTran.get();
  if (!role) return;
  const float roleYaw = role->eulerAngles().y;
  if (std::fabs(eulerX - roleYaw) < 2.0f) return;
  eulerX = engine::Mathf::MoveTowardsAngle(eulerX, roleYaw, resetXRotationSpeed);
}

void Z6Camera::UpdateCameraTransform(float angleX, float angleY) {
  engine::Transform* target = targetTran.get();
  engine::Transform* parent = parentTran.get();
  if (!target || !parent) return;
  const float pitch = ClampAngle(angleY, yMinLimit, yMaxLimit);
  const Quaternion rot = Quaternion::Euler(pitch, angleX, 0);
  correctDistance = desiredDistance;
  const OrbitPlacement placed =
      PlaceOrbit(ToVec(target->position()), rot, desiredDistance, targetHeight, maxDistance, terrainMask);
  correctDistance = placed.distance;
  currentDistance = correctDistance;
  parent->set_rotation(ToGlm(rot));
  parent->set_position(ToGlm(placed.position));
  currentPosition = placed.position;
  currentRotation = rot;
  currentForward = ToVec(parent->forward());
  currentRight = ToVec(parent->right());
  if (SetLuaCameraDataFunc) {
    if (engine::Transform* role = roleTran.get()) {
      const float yawDifference = std::fabs(eulerX - role->eulerAngles().y);
      lua::Function fn = SetLuaCameraDataFunc;  // the call may replace it
      fn.Call(currentForward, currentRight, yawDifference);
    }
  }
}

void Z6Camera::SetCameraConfigData(float _defaultX, float _defaultY2D, float _defaultY3D, float _defaultDistance2D,
                                   float _defaultDistance3D, float _defaultTargetHeight, float _maxDistance,
                                   float _minDistance, float _resetXRotationSpeed, float, float _yMinLimit,
                                   float _yMaxLimit, float _returnInterval, float _xSpeedScale, float _ySpeedScale,
                                   float _zoomRate, float, int _terrainMask, lua::Function _SetCameraModeFunc,
                                   lua::Function _SetCameraDataFunc) {
  defaultX = _defaultX;
  defaultY2D = _defaultY2D;
  defaultY3D = _defaultY3D;
  defaultDistance2D = _defaultDistance2D;
  defaultDistance3D = _defaultDistance3D;
  targetHeight = _defaultTargetHeight;
  maxDistance = _maxDistance;
  minDistance = _minDistance;
  resetXRotationSpeed = _resetXRotationSpeed;
  yMinLimit = _yMinLimit;
  yMaxLimit = _yMaxLimit;
  returnInterval = _returnInterval;
  xSpeedScale = _xSpeedScale;
  ySpeedScale = _ySpeedScale;
  zoomRate = _zoomRate;
  terrainMask = _terrainMask;
  SetLuaCameraModeFunc = std::move(_SetCameraModeFunc);
  SetLuaCameraDataFunc = std::move(_SetCameraDataFunc);
}

void Z6Camera::SetCamera(host::LuaScript* script) {
  if (!script || script->IsDestroyed() || !script->transform()) return;
  cameraTran = script->transform();
  parentTran = cameraTran->parent();
}

void Z6Camera::SetCamera3D() {
  is3DViewMode = true;
  DefaultStart();
  SetCameraAtDefault();
}

void Z6Camera::SetCamera2D() {
  is3DViewMode = false;
  DefaultStart();
  SetCameraAtDefault();
}

void Z6Camera::DefaultStart() {
  eulerX = defaultX;
  eulerY = DefaultPitch();
  currentDistance = DefaultDistance();
  desiredDistance = currentDistance;
  correctDistance = currentDistance - 0.2f;
  if (engine::Transform* cam = cameraTran.get())
    if (auto* body = cam->GetComponent<engine::Rigidbody>()) body->set_freezeRotation(true);
  cameraMode = Z6CameraMode::e_Default;
}

void Z6Camera::SetCameraAtDefault() {
  engine::Transform* role = roleTran.get();
  if (!role) return;
  const Vector3 euler = ToVec(role->eulerAngles());
  eulerX = euler.y;
  eulerY = euler.x >= 0.01f ? euler.x : DefaultPitch();
  UpdateCameraTransform(eulerX, eulerY);
}

void Z6Camera::ResetToDefault() {
  currentDistance = DefaultDistance();
  correctDistance = currentDistance - 0.2f;
  desiredDistance = currentDistance;
  eulerY = DefaultPitch();
}

void Z6Camera::SetCameraMode(int mode) {
  if (mode == 3)
    cameraMode = Z6CameraMode::e_AutoRuning;
  else if (mode == 2)
    cameraMode = Z6CameraMode::e_ForwardToTarget;
  else
    cameraMode = Z6CameraMode::e_Default;
}

void Z6Camera::SetAutoRunMode() {
  cameraMode = Z6CameraMode::e_Default;
  returnTimer = returnInterval;
}

void Z6Camera::ReleaseCamera() {
  parentTran.reset();
  targetTran.reset();
  roleTran.reset();
}

void Z6Camera::SetTarget(engine::GameObject* object) {
  if (object && !object->IsDestroyed())
    targetTran = object->transform();
  else
    targetTran.reset();
}

void Z6Camera::SetTarget(engine::GameObject* object, bool isRole) {
  if (!object || object->IsDestroyed()) throw std::invalid_argument("Z6Camera.SetTarget: the object is missing");
  targetTran = object->transform();
  if (isRole) roleTran = targetTran;
}

void Z6Camera::SetTarget(engine::GameObject* object, float height, bool isRole) {
  SetTarget(object, isRole);
  targetHeight = height;
}

void Z6Camera::SetRoleTargetAtDefault(engine::GameObject* object, float height) {
  SetTarget(object, height, true);
  SetCameraAtDefault();
}

void Z6Camera::SetRoleTarget(engine::GameObject* object) {
  SetTarget(object, targetHeight, true);
  cameraMode = Z6CameraMode::e_Default;
}

void Z6Camera::SetByCdoT(float defaultY, float defaultDistance, float _maxDistance, float _minDistance,
                         float _targetHeight, float _yMinLimit, float _yMaxLimit) {
  if (!parentTran) return;
  if (is3DViewMode) {
    defaultY3D = defaultY;
    defaultDistance3D = defaultDistance;
  } else {
    defaultY2D = defaultY;
    defaultDistance2D = defaultDistance;
  }
  maxDistance = _maxDistance;
  minDistance = _minDistance;
  targetHeight = _targetHeight;
  yMinLimit = _yMinLimit;
  yMaxLimit = _yMaxLimit;
  DefaultStart();
  SetCameraAtDefault();
}

void Z6Camera::SetByCdoR(float _returnInterval, float _resetXRotationSpeed, float) {
  returnInterval = _returnInterval;
  resetXRotationSpeed = _resetXRotationSpeed;
}

void Z6Camera::SetFocusOnTarget(engine::GameObject* object, float distance, float offsetAngleX, float offsetAngleY,
                                float height, float offsetPosX) {
  SetTarget(object);
  SetCameraOffset(distance, offsetAngleX, offsetAngleY, height, offsetPosX);
}

void Z6Camera::SetFocusOnTarget(engine::GameObject* object) { SetFocusOnTarget(object, 2.0f, 180.0f, 0.0f, 1.4f, 0.0f); }

void Z6Camera::SetCameraOffset(float distance, float offsetAngleX, float offsetAngleY, float height,
                               float offsetPosX) {
  engine::Transform* target = targetTran.get();
  engine::Transform* parent = parentTran.get();
  if (!target || !parent) return;
  cameraMode = Z6CameraMode::e_ForwardToTarget;
  const Vector3 e = ToVec(target->eulerAngles());
  const Quaternion rot = Quaternion::Euler(e.x + offsetAngleY, e.y + offsetAngleX, 0);
  parent->set_rotation(ToGlm(rot));
  const Vector3 position = ToVec(target->position()) -
                           (rot * Vector3::forward * distance + Vector3(0, 0.05f * distance - 0.06f - height, 0)) +
                           ToVec(parent->right()) * offsetPosX;
  parent->set_position(ToGlm(position));
}

void Z6Camera::RotateCamera(Vector3 move) {
  if (!parentTran || cameraMode == Z6CameraMode::e_ForwardToTarget) return;
  SetAutoRunMode();
  if (is3DViewMode) eulerY = ClampAngle(oldEulerY - (move.y / resolutionFactor) * ySpeedScale, -360.0f, 360.0f);
  eulerX = ClampAngle(oldEulerX + (move.x / resolutionFactor) * xSpeedScale, -360.0f, 360.0f);
}

void Z6Camera::ZoomCamera(float zoomValue) {
  if (!parentTran || cameraMode == Z6CameraMode::e_ForwardToTarget) return;
  SetAutoRunMode();
  const float z = zoomRate * zoomValue / resolutionFactor;
  if (std::fabs(z) <= 0.1f) return;
  desiredDistance = desiredDistance - z * engine::Time::deltaTime() * std::fabs(desiredDistance);
  desiredDistance = Clamp(desiredDistance, minDistance, maxDistance);
}

void Z6Camera::CameraInput() {
  if (parentTran && cameraMode != Z6CameraMode::e_ForwardToTarget) SetAutoRunMode();
}

void Z6Camera::RecordCurrentAngle() {
  oldEulerX = eulerX;
  oldEulerY = eulerY;
}

void Z6Camera::SetCameraModeToLua(int mode) {
  if (!SetLuaCameraModeFunc) return;
  lua::Function fn = SetLuaCameraModeFunc;
  fn.Call(mode);
}

float Z6Camera::ClampAngle(float angle, float min, float max) { return Clamp(std::fmod(angle, 360.0f), min, max); }

void Z6Camera::ResetStatics() {
  cameraMode = Z6CameraMode::None;
  is3DViewMode = true;
  defaultX = defaultY2D = defaultY3D = 0;
  maxDistance = minDistance = 0;
  yMinLimit = yMaxLimit = 0;
  returnInterval = returnTimer = 0;
  xSpeedScale = ySpeedScale = 0;
  zoomRate = 0;
  defaultDistance2D = defaultDistance3D = 0;
  desiredDistance = currentDistance = correctDistance = 0;
  targetHeight = 0;
  currentPosition = {};
  currentRotation = {};
  currentForward = currentRight = {};
  roleTran.reset();
  targetTran.reset();
  parentTran.reset();
  cameraTran.reset();
  terrainMask = 0;
  eulerX = eulerY = oldEulerX = oldEulerY = 0;
  resolutionFactor = 1;
  SetLuaCameraModeFunc = {};
  SetLuaCameraDataFunc = {};
  resetXRotationSpeed = 0;
}

}  // namespace world
