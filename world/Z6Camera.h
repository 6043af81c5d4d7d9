#pragma once
// The game camera: a static rig that places the parent of the camera object (the rig
// parent) every frame around a target, normally the player's character (the role). It
// orbits the target at a distance with a yaw and a pitch (degrees), pulls in when
// terrain stands between the target and the camera, turns and zooms by touch, and asks
// the scripts to return to automatic follow a while after the last touch.
//
// Modes: none (0) until one is set; Default (1): the return timer runs and the rig is
// placed every frame; ForwardToTarget (2): a fixed framing, no per-frame work, touches
// ignored; AutoRuning (3): the yaw swings toward the role's heading.
//
// All state is static and kept until the scripts change it or ResetStatics.

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/lua/Handles.h"

namespace engine {
class GameObject;
}
namespace host {
class LuaScript;
}

namespace world {

enum class Z6CameraMode : int { None = 0, e_Default = 1, e_ForwardToTarget = 2, e_AutoRuning = 3 };

class Z6Camera {
 public:
  using Vector3 = engine::Vector3;
  using Quaternion = engine::Quaternion;
  using TransformRef = engine::Ref<engine::Transform>;

  static inline Z6CameraMode cameraMode = Z6CameraMode::None;
  static inline bool is3DViewMode = true;
  static inline float defaultX = 0, defaultY2D = 0, defaultY3D = 0;
  static inline float maxDistance = 0, minDistance = 0;
  static inline float yMinLimit = 0, yMaxLimit = 0;
  static inline float returnInterval = 0, returnTimer = 0;
  static inline float xSpeedScale = 0, ySpeedScale = 0;
  static inline float zoomRate = 0;
  static inline float defaultDistance2D = 0, defaultDistance3D = 0;
  static inline float desiredDistance = 0, currentDistance = 0, correctDistance = 0;
  static inline float targetHeight = 0;
  static inline Vector3 currentPosition;
  static inline Quaternion currentRotation;  // all zero until the first placement
  static inline Vector3 currentForward, currentRight;
  static inline TransformRef roleTran, targetTran, parentTran, cameraTran;
  static inline int terrainMask = 0;
  static inline float eulerX = 0, eulerY = 0;
  static inline float oldEulerX = 0, oldEulerY = 0;
  static inline float resolutionFactor = 1;
  static inline lua::Function SetLuaCameraModeFunc, SetLuaCameraDataFunc;
  static inline float resetXRotationSpeed = 0;

  // The per-frame step (the host calls it after the scripts' Update; the argument is
  // not used: the steps read the engine's frame time).
  static void DoUpdate(float deltaTime);

  static void SetCameraConfigData(float _defaultX, float _defaultY2D, float _defaultY3D, float _defaultDistance2D,
                                  float _defaultDistance3D, float _defaultTargetHeight, float _maxDistance,
                                  float _minDistance, float _resetXRotationSpeed, float _resetYRotationSpeed,
                                  float _yMinLimit, float _yMaxLimit, float _returnInterval, float _xSpeedScale,
                                  float _ySpeedScale, float _zoomRate, float _zoomDampening, int _terrainMask,
                                  lua::Function _SetCameraModeFunc, lua::Function _SetCameraDataFunc);
  // The camera object (the object of the script component) and its parent as the rig
  // parent. A missing component changes nothing.
  static void SetCamera(host::LuaScript* script);
  static void SetCamera3D();
  static void SetCamera2D();
  static void DefaultStart();
  static void SetCameraAtDefault();
  static void ResetToDefault();
  static void SetResolutionFactor(float factor) { resolutionFactor = factor; }
  static void SetCameraMode(int mode);
  static void SetAutoRunMode();
  static void ReleaseCamera();

  // The target when the object is alive, else no target.
  static void SetTarget(engine::GameObject* object);
  // These need the object: a missing one throws std::invalid_argument (an error to the
  // calling script).
  static void SetTarget(engine::GameObject* object, bool isRole);
  static void SetTarget(engine::GameObject* object, float height, bool isRole);
  static void SetRoleTargetAtDefault(engine::GameObject* object, float height);
  static void SetRoleTarget(engine::GameObject* object);

  static void SetByCdoT(float defaultY, float defaultDistance, float _maxDistance, float _minDistance,
                        float _targetHeight, float _yMinLimit, float _yMaxLimit);
  static void SetByCdoR(float _returnInterval, float _resetXRotationSpeed, float _resetYRotationSpeed);
  static void SetFocusOnTarget(engine::GameObject* object, float distance, float offsetAngleX, float offsetAngleY,
                               float height, float offsetPosX);
  static void SetFocusOnTarget(engine::GameObject* object);

  // `move` is the finger's position minus its start position, in screen pixels.
  static void RotateCamera(Vector3 move);
  static void ZoomCamera(float zoomValue);
  static void CameraInput();
  static void RecordCurrentAngle();
  static void OnRotateInput(Vector3) {}
  static void OnZoomInput(float) {}

  static float GetMinDistance() { return minDistance; }
  static float GetMaxDistance() { return maxDistance; }
  static float GetCurrentCameraDistance() { return currentDistance; }
  static Vector3 GetCurrentCameraPosition() { return currentPosition; }
  static Vector3 GetCurrentCameraForward() { return currentForward; }
  static Vector3 GetCurrentCameraRight() { return currentRight; }
  static Vector3 GetCurrentCameraRotation() { return currentRotation.eulerAngles(); }
  static float GetEulerX() { return eulerX; }
  static float GetEulerY() { return eulerY; }

  // Internal steps, open for the photo camera and tests.
  static void UpdateCameraTransform(float angleX, float angleY);
  static void SetCameraOffset(float distance, float offsetAngleX, float offsetAngleY, float height, float offsetPosX);
  static void DefaultStateUpdate();
  static void AutoRuningStateUpdate();
  static void ForwardToTargetStateUpdate() {}
  static void SetCameraModeToLua(int mode);
  static float CalculateCameraLocalPosY(float distance) { return 0.05f * distance - 0.06f; }
  static float ClampAngle(float angle, float min, float max);
  static void SetCameraMode(Z6CameraMode mode) { cameraMode = mode; }

  // Back to the initial state; the script functions are released.
  static void ResetStatics();

 private:
  static float DefaultPitch() { return is3DViewMode ? defaultY3D : defaultY2D; }
  static float DefaultDistance() { return is3DViewMode ? defaultDistance3D : defaultDistance2D; }
};

// The orbit placement both camera rigs share: the position `desired` behind the target
// along the rotation's view axis, lifted by the aim height, pulled in to where a line
// cast from the aim point against the terrain mask hits, and then a further
// distance / maxDistance toward the aim point (no further pull when maxDistance is 0).
// Gives the position and the distance used.
struct OrbitPlacement {
  engine::Vector3 position;
  float distance;
};
OrbitPlacement PlaceOrbit(const engine::Vector3& targetPosition, const engine::Quaternion& rot, float desired,
                          float height, float maxDistance, int terrainMask);

// Engine-vector conversions for the glm transform storage.
inline engine::Vector3 ToVec(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const engine::Vector3& v) { return {v.x, v.y, v.z}; }
inline engine::Quaternion ToQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const engine::Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }

}  // namespace world
