#pragma once
// The photo camera: a second static rig that the player orbits around a target (3D
// view) or pans and dollies in a plane (2D view), started from the game camera's pose,
// without touching the game camera's own state. It also takes pictures (through
// CaptureTool), reads image files of the persistent data folder back into textures,
// and uploads them as a form with one file field "uploadFile".
//
// Photo mode is on while isCaptureCameraEnable is set. All state is static.

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Transform.h"
#include "platform/lua/Handles.h"
#include "world/CaptureTool.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace world {

class CaptureCamera {
 public:
  using Vector3 = engine::Vector3;
  using Quaternion = engine::Quaternion;
  using TransformRef = engine::Ref<engine::Transform>;

  static constexpr const char* kUploadField = "uploadFile";
  // The sides a captured picture may have.
  static constexpr int kMaxPictureSide = 16384;

  static inline bool is3DViewMode = true;
  static inline bool canOperate = true;
  static inline bool isCaptureCameraEnable = false;
  static inline float maxDistance = 0, minDistance = 0;
  static inline float yMinLimit = 0, yMaxLimit = 0;
  static inline float xSpeedScale = 0, ySpeedScale = 0;
  static inline float zoomRate = 0;
  static inline float desiredDistance = 0, currentDistance = 0, correctDistance = 0;
  static inline Vector3 plane2DTransPosition;
  static inline float targetHeight = 0;
  static inline float movePlaneRate = 0;
  static inline Vector3 plane2DMovePosX, plane2DMovePosY;
  static inline float plane2DCheckDistance = 0.5f;
  static inline Vector3 currentPosition;
  static inline Quaternion currentRotation;
  static inline Vector3 currentForward, currentRight;
  static inline TransformRef targetTran, parentTran;
  static inline int terrainMask = 0;
  static inline float eulerX = 0, eulerY = 0, oldEulerX = 0, oldEulerY = 0;
  static inline float resolutionFactor = 0.2f;
  static inline Vector3 fixVec3{0, 0.13f, 0};
  static inline lua::Function SetDistanceSlider;

  static void DoUpdate(float deltaTime);
  static void SetCameraEnable(bool camera_enable, bool operate_enable);
  static bool GetCameraEnable() { return isCaptureCameraEnable; }
  static void SetCameraConfigData(float _defaultTargetHeight, float _maxDistance, float _minDistance, float _yMinLimit,
                                  float _yMaxLimit, float _xSpeedScale, float _ySpeedScale, float _zoomRate,
                                  float _movePlaneRate, float _plane2DCheckDistance, int _terrainMask,
                                  lua::Function _SetCameraDataFunc, lua::Function _SetDistanceSlider);
  // The rig parent is the parent of the camera object (nothing changes without one).
  static void SetCamera(engine::GameObject* cameraObject);
  // The object must be given: a missing one throws std::invalid_argument.
  static void SetTarget(engine::GameObject* object);
  static void ReleaseCamera();
  static void SetResolutionFactor(float factor) { resolutionFactor = factor; }
  static void SetCamera3D() { is3DViewMode = true; }
  static void SetCamera2D();
  static bool Is3DMode() { return is3DViewMode; }
  static void AsyZ6Camera();
  static void RecordCurrentAngle();
  static void RotateCamera(Vector3 move);
  static void ZoomCamera(float zoomValue);
  static void ZoomDistance(float distance);
  static void MovePlane(Vector3 move);
  static void UpdatePlaneMoveTransform(Vector3 move);
  static void MovePlaneZ(float distance);
  static void UpdatePlaneMoveZTransform();
  static void CalculatePlanePosition(Vector3 position);
  static Vector3 CalculatePlaneTargetPosition(float distance);
  static void SetFocusOnTarget(engine::GameObject* object, float distance, float offsetAngleX, float offsetAngleY,
                               float height, float offsetPosX);
  static void SetFocusOnTarget(engine::GameObject* object);

  static float GetCurrentCameraDistance() { return currentDistance; }
  static Vector3 GetCurrentCameraPosition() { return currentPosition; }
  static Vector3 GetCurrentCameraForward() { return currentForward; }
  static Vector3 GetCurrentCameraRight() { return currentRight; }
  static Vector3 GetCurrentCameraRotation() { return currentRotation.eulerAngles(); }

  // Makes an RGB24 texture of width x height and captures the rectangle (left, top,
  // width, height; origin at the bottom left) through CaptureTool::Instance(). Throws
  // std::runtime_error without a CaptureTool, std::invalid_argument for a side outside
  // 1..kMaxPictureSide.
  static void Capture(engine::Camera* camera, const std::string& name, int compress, float scale, int maxWidth,
                      CaptureTool::Callback callback, int left, int top, int width, int height);
  // The image file <persistent>/<name> as a new texture; null when the name is refused,
  // the file is missing or its bytes are not an image.
  static engine::Texture2D* GetTextureFromPath(const std::string& name);
  static bool HasTexture(const std::string& name);
  static void UploadImage(const std::string& url, const std::string& name, lua::Function success_callback,
                          lua::Function failed_callback);
  static void UploadImageEx(const std::string& url, const std::string& name, engine::Texture2D* img,
                            lua::Function success_callback, lua::Function failed_callback);
  // No request is made: the local file, unless is_force.
  static void DownloadImage(const std::string& url, const std::string& name, bool is_force,
                            lua::Function success_callback, lua::Function failed_callback);

  // Internal steps.
  static void UpdateCameraTransform(float angleX, float angleY);
  static void SetCameraOffset(float distance, float offsetAngleX, float offsetAngleY, float height, float offsetPosX);
  static void RefreshCurrentDistance();

  static void ResetStatics();

 private:
  static void RecordPose();
};

}  // namespace world
