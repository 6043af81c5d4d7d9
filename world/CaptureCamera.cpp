#include "world/CaptureCamera.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/Files.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ImageEncode.h"
#include "platform/engine/Log.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "resources/Z5HttpClient.h"
#include "world/PhotoFiles.h"
#include "world/Z6Camera.h"

namespace world {

using engine::Mathf::Clamp;
using engine::Quaternion;
using engine::Vector3;

namespace {
bool Hits(const Vector3& from, const Vector3& to, engine::RaycastHit* hit = nullptr) {
  return engine::Physics::Linecast(from, to, hit, CaptureCamera::terrainMask);
}
}  // namespace

void CaptureCamera::DoUpdate(float) {
  if (!targetTran || !parentTran) return;
  if (isCaptureCameraEnable && canOperate && is3DViewMode) UpdateCameraTransform(eulerX, eulerY);
}

void CaptureCamera::SetCameraEnable(bool camera_enable, bool operate_enable) {
  isCaptureCameraEnable = camera_enable;
  canOperate = operate_enable;
}

void CaptureCamera::SetCameraConfigData(float _defaultTargetHeight, float _maxDistance, float _minDistance,
                                        float _yMinLimit, float _yMaxLimit, float _xSpeedScale, float _ySpeedScale,
                                        float _zoomRate, float _movePlaneRate, float _plane2DCheckDistance,
                                        int _terrainMask, lua::Function, lua::Function _SetDistanceSlider) {
  targetHeight = _defaultTargetHeight;
  maxDistance = _maxDistance;
  minDistance = _minDistance;
  yMinLimit = _yMinLimit;
  yMaxLimit = _yMaxLimit;
  xSpeedScale = _xSpeedScale;
  ySpeedScale = _ySpeedScale;
  zoomRate = _zoomRate;
  movePlaneRate = _movePlaneRate;
  plane2DCheckDistance = _plane2DCheckDistance;
  terrainMask = _terrainMask;
  SetDistanceSlider = std::move(_SetDistanceSlider);
}

void CaptureCamera::SetCamera(engine::GameObject* cameraObject) {
  if (!cameraObject || cameraObject->IsDestroyed()) return;
  parentTran = cameraObject->transform()->parent();
}

void CaptureCamera::SetTarget(engine::GameObject* object) {
  if (!object || object->IsDestroyed()) throw std::invalid_argument("CaptureCamera.SetTarget: the object is missing");
  targetTran = object->transform();
}

void CaptureCamera::ReleaseCamera() {
  parentTran.reset();
  targetTran.reset();
}

void CaptureCamera::RecordPose() {
  engine::Transform* parent = parentTran.get();
  if (!parent) return;
  currentForward = ToVec(parent->forward());
  currentPosition = ToVec(parent->position());
  currentRight = ToVec(parent->right());
}

void CaptureCamera::SetCamera2D() {
  is3DViewMode = false;
  desiredDistance = minDistance;
  engine::Transform* parent = parentTran.get();
  if (!parent) return;
  plane2DTransPosition = ToVec(parent->position()) + ToVec(parent->forward()) * currentDistance;
  UpdatePlaneMoveZTransform();
}

void CaptureCamera::AsyZ6Camera() {
  currentDistance = Z6Camera::GetCurrentCameraDistance();
  currentPosition = Z6Camera::GetCurrentCameraPosition();
  currentForward = Z6Camera::GetCurrentCameraForward();
  currentRight = Z6Camera::GetCurrentCameraRight();
  currentRotation = Quaternion::Euler(Z6Camera::GetCurrentCameraRotation());
  if (engine::Transform* parent = parentTran.get()) {
    parent->set_rotation(ToGlm(currentRotation));
    parent->set_position(ToGlm(currentPosition));
  }
  desiredDistance = currentDistance;
  eulerX = Z6Camera::GetEulerX();
  eulerY = Z6Camera::GetEulerY();
  UpdateCameraTransform(eulerX, eulerY);
}

void CaptureCamera::RecordCurrentAngle() {
  oldEulerX = eulerX;
  oldEulerY = eulerY;
}

void CaptureCamera::UpdateCameraTransform(float angleX, float angleY) {
  engine::Transform* target = targetTran.get();
  engine::Transform* parent = parentTran.get();
  if (!target || !parent) return;
  const float pitch = Z6Camera::ClampAngle(angleY, yMinLimit, yMaxLimit);
  const Quaternion rot = Quaternion::Euler(pitch, angleX, 0);
  correctDistance = desiredDistance;
  const OrbitPlacement placed =
      PlaceOrbit(ToVec(target->position()), rot, desiredDistance, targetHeight, maxDistance, terrainMask);
  correctDistance = placed.distance;
  currentDistance = correctDistance;
  const Vector3 position = placed.position + fixVec3;
  parent->set_rotation(ToGlm(rot));
  parent->set_position(ToGlm(position));
  currentPosition = position;
  currentRotation = rot;
  currentForward = ToVec(parent->forward());
  currentRight = ToVec(parent->right());
}

void CaptureCamera::RotateCamera(Vector3 move) {
  if (!parentTran || !canOperate) return;
  if (is3DViewMode)
    eulerY = Z6Camera::ClampAngle(oldEulerY - (move.y / resolutionFactor) * ySpeedScale, -360.0f, 360.0f);
  eulerX = Z6Camera::ClampAngle(oldEulerX + (move.x / resolutionFactor) * xSpeedScale, -360.0f, 360.0f);
}

void CaptureCamera::ZoomCamera(float zoomValue) {
  if (!parentTran || !canOperate) return;
  const float z = zoomRate * zoomValue / resolutionFactor;
  if (std::fabs(z) <= 0.1f) return;
  desiredDistance = desiredDistance - z * engine::Time::deltaTime() * std::fabs(desiredDistance);
  desiredDistance = Clamp(desiredDistance, minDistance, maxDistance);
  if (SetDistanceSlider) {
    lua::Function fn = SetDistanceSlider;
    fn.Call();
  }
  if (desiredDistance >= Z6Camera::GetMinDistance() && desiredDistance <= Z6Camera::GetMaxDistance())
    Z6Camera::ZoomCamera(zoomValue);
}

void CaptureCamera::ZoomDistance(float distance) {
  if (!canOperate) return;
  desiredDistance = Clamp(distance, minDistance, maxDistance);
}

void CaptureCamera::MovePlane(Vector3 move) {
  engine::Transform* parent = parentTran.get();
  if (!canOperate || !parent) return;
  plane2DMovePosX = ToVec(parent->right()) * (move.x / resolutionFactor * xSpeedScale);
  plane2DMovePosY = ToVec(parent->up()) * (move.y / resolutionFactor * ySpeedScale);
  UpdatePlaneMoveTransform(plane2DMovePosX + plane2DMovePosY);
  RecordPose();
}

void CaptureCamera::UpdatePlaneMoveTransform(Vector3 move) {
  engine::Transform* parent = parentTran.get();
  if (!parent) return;
  const float c = plane2DCheckDistance;
  const Vector3 forward = ToVec(parent->forward());
  const Vector3 candidate = ToVec(parent->position()) - move * movePlaneRate;
  plane2DTransPosition = candidate + forward * currentDistance;
  const Vector3 ahead = plane2DTransPosition - forward * (currentDistance - c);
  if (Hits(ahead, candidate) || Hits(candidate, candidate + Vector3::up * c) ||
      Hits(candidate, candidate - Vector3::up * c) || Hits(candidate, candidate + Vector3::right * c) ||
      Hits(candidate, candidate - Vector3::right * c))
    return;
  parent->set_position(ToGlm(candidate));
  plane2DTransPosition = ToVec(parent->position()) + ToVec(parent->forward()) * currentDistance;
}

void CaptureCamera::MovePlaneZ(float distance) {
  if (!canOperate || !parentTran) return;
  desiredDistance = distance;
  UpdatePlaneMoveZTransform();
}

void CaptureCamera::UpdatePlaneMoveZTransform() {
  engine::Transform* parent = parentTran.get();
  if (!parent) return;
  const float c = plane2DCheckDistance;
  const Vector3 focus = plane2DTransPosition;
  const Vector3 forward = ToVec(parent->forward());
  correctDistance = desiredDistance;
  const Vector3 near = focus;
  const Vector3 far = focus - forward * desiredDistance;
  engine::RaycastHit hit;
  if (Hits(near, far, &hit)) {
    correctDistance = Vector3::Distance(near, hit.point) - c;
  } else if (Hits(far, far + Vector3(0, 0, -1) * c) || Hits(far, far + Vector3(0, 1, 0) * c) ||
             Hits(far, far - Vector3(0, 1, 0) * c)) {
    correctDistance = currentDistance;  // the dolly is refused
  }
  currentDistance = correctDistance;
  parent->set_position(ToGlm(focus - forward * currentDistance));
  RecordPose();
}

void CaptureCamera::CalculatePlanePosition(Vector3 position) {
  engine::Transform* parent = parentTran.get();
  if (!parent) return;
  plane2DTransPosition = position + ToVec(parent->forward()) * currentDistance;
}

Vector3 CaptureCamera::CalculatePlaneTargetPosition(float distance) {
  engine::Transform* parent = parentTran.get();
  if (!parent) return plane2DTransPosition;
  return plane2DTransPosition - ToVec(parent->forward()) * distance;
}

void CaptureCamera::RefreshCurrentDistance() {
  engine::Transform* parent = parentTran.get();
  if (!parent) return;
  desiredDistance = currentDistance;
  plane2DTransPosition = ToVec(parent->position()) + ToVec(parent->forward()) * currentDistance;
  UpdatePlaneMoveZTransform();
}

void CaptureCamera::SetFocusOnTarget(engine::GameObject* object, float distance, float offsetAngleX,
                                     float offsetAngleY, float height, float offsetPosX) {
  SetTarget(object);
  is3DViewMode = true;
  SetCameraOffset(distance, offsetAngleX, offsetAngleY, height, offsetPosX);
}

void CaptureCamera::SetFocusOnTarget(engine::GameObject* object) {
  SetFocusOnTarget(object, 2.0f, 180.0f, 0.0f, 1.4f, 0.0f);
}

void CaptureCamera::SetCameraOffset(float distance, float offsetAngleX, float offsetAngleY, float height,
                                    float offsetPosX) {
  engine::Transform* target = targetTran.get();
  engine::Transform* parent = parentTran.get();
  if (!target || !parent) return;
  const Vector3 e = ToVec(target->eulerAngles());
  const Quaternion rot = Quaternion::Euler(e.x + offsetAngleY, e.y + offsetAngleX, 0);
  parent->set_rotation(ToGlm(rot));
  const Vector3 position = ToVec(target->position()) -
                           (rot * Vector3::forward * distance + Vector3(0, 0.05f * distance - 0.06f - height, 0)) +
                           ToVec(parent->right()) * offsetPosX;
  parent->set_position(ToGlm(position));
}

// ---- pictures ----

void CaptureCamera::Capture(engine::Camera* camera, const std::string& name, int compress, float scale, int maxWidth,
                            CaptureTool::Callback callback, int left, int top, int width, int height) {
  CaptureTool* tool = CaptureTool::Instance();
  if (!tool) throw std::runtime_error("CaptureCamera.Capture: there is no CaptureTool");
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
    throw std::invalid_argument("CaptureCamera.Capture: Texture has out of range width / height (" +
                                std::to_string(width) + " x " + std::to_string(height) + ")");
  engine::Texture2D* texture = engine::Texture2D::Create(width, height, engine::TextureFormat::RGB24);
  const engine::Rect rect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                          static_cast<float>(height));
  tool->StartCapture(camera, texture, rect, scale, maxWidth, name, compress, std::move(callback), true);
}

engine::Texture2D* CaptureCamera::GetTextureFromPath(const std::string& name) {
  std::optional<std::string> path = photo::PersistentFile(name);
  if (!path) return nullptr;
  std::string bytes;
  if (core::files::ReadFile(*path, photo::kMaxImageFileBytes, bytes)) return nullptr;
  engine::Texture2D* texture =
      engine::Texture2D::Create(static_cast<int>(static_cast<float>(engine::Screen::width) * 0.99f),
                                static_cast<int>(static_cast<float>(engine::Screen::height) * 0.99f),
                                engine::TextureFormat::RGB24);
  if (!photo::DecodeImage(bytes, *texture)) {
    engine::Object::DestroyImmediate(texture);
    engine::Debug::LogWarning("CaptureCamera: " + *path + " is not a JPEG or PNG image");
    return nullptr;
  }
  return texture;
}

bool CaptureCamera::HasTexture(const std::string& name) {
  std::optional<std::string> path = photo::PersistentFile(name);
  return path && photo::IsRegularFile(*path);
}

void CaptureCamera::UploadImage(const std::string& url, const std::string& name, lua::Function success_callback,
                                lua::Function failed_callback) {
  engine::Texture2D* image = GetTextureFromPath(name);
  UploadImageEx(url, name, image, std::move(success_callback), std::move(failed_callback));
  if (image) engine::Object::DestroyImmediate(image);  // read for this upload only
}

void CaptureCamera::UploadImageEx(const std::string& url, const std::string& name, engine::Texture2D* img,
                                  lua::Function success_callback, lua::Function failed_callback) {
  if (!img || img->IsDestroyed() || !core::files::NamesFile(name)) return;
  const std::vector<std::uint8_t> bytes = engine::ImageConversion::EncodeToJPG(*img, 100);
  if (bytes.empty()) return;
  engine::WWWForm form;
  form.AddBinaryData(kUploadField, std::string(bytes.begin(), bytes.end()), name);
  resources::Z5HttpClient::Post(url, form, std::move(success_callback), std::move(failed_callback));
}

void CaptureCamera::DownloadImage(const std::string&, const std::string& name, bool is_force,
                                  lua::Function success_callback, lua::Function failed_callback) {
  if (!is_force) {
    if (engine::Texture2D* texture = GetTextureFromPath(name)) {
      if (success_callback) success_callback.Call(texture);
      return;
    }
  }
  if (failed_callback) failed_callback.Call();
}

void CaptureCamera::ResetStatics() {
  is3DViewMode = true;
  canOperate = true;
  isCaptureCameraEnable = false;
  maxDistance = minDistance = 0;
  yMinLimit = yMaxLimit = 0;
  xSpeedScale = ySpeedScale = 0;
  zoomRate = 0;
  desiredDistance = currentDistance = correctDistance = 0;
  plane2DTransPosition = {};
  targetHeight = 0;
  movePlaneRate = 0;
  plane2DMovePosX = plane2DMovePosY = {};
  plane2DCheckDistance = 0.5f;
  currentPosition = {};
  currentRotation = {};
  currentForward = currentRight = {};
  targetTran.reset();
  parentTran.reset();
  terrainMask = 0;
  eulerX = eulerY = oldEulerX = oldEulerY = 0;
  resolutionFactor = 0.2f;
  fixVec3 = {0, 0.13f, 0};
  SetDistanceSlider = {};
}

}  // namespace world
