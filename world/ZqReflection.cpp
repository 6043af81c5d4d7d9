#include "world/ZqReflection.h"

#include <cmath>
#include <vector>

#include "platform/engine/Settings.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/QualitySettings.h"
#include "world/RenderGlobals.h"
#include "world/Z6Camera.h"

namespace world {

using engine::Camera;
using engine::Matrix4x4;
using engine::Vector3;
using engine::Vector4;

bool ZqReflection::mIsRendering = false;
const std::string ZqReflection::floorShaderName = "Z5/General/Standard Environment_Floor";
const std::string ZqReflection::waterShaderName = "Z6/Water(RealTime Reflection)";

namespace {

// HideFlags.HideAndDontSave: hidden, not saved, not unloaded.
constexpr int kHideAndDontSave = 61;

std::string ShaderNameOf(const engine::Material* m) {
  if (!m) return {};
  if (engine::Shader* s = m->shader.get()) return s->name();
  return m->shaderName;
}

float Sign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

bool Finite(const Matrix4x4& m) {
  for (float f : m.m)
    if (!std::isfinite(f)) return false;
  return true;
}

// The reflection about the plane (a, b, c, d) with a unit normal (a, b, c).
Matrix4x4 ReflectionMatrix(const Vector4& p) {
  Matrix4x4 r = Matrix4x4::identity;
  r(0, 0) = 1.0f - 2.0f * p.x * p.x;
  r(0, 1) = -2.0f * p.x * p.y;
  r(0, 2) = -2.0f * p.x * p.z;
  r(0, 3) = -2.0f * p.w * p.x;
  r(1, 0) = -2.0f * p.y * p.x;
  r(1, 1) = 1.0f - 2.0f * p.y * p.y;
  r(1, 2) = -2.0f * p.y * p.z;
  r(1, 3) = -2.0f * p.w * p.y;
  r(2, 0) = -2.0f * p.z * p.x;
  r(2, 1) = -2.0f * p.z * p.y;
  r(2, 2) = 1.0f - 2.0f * p.z * p.z;
  r(2, 3) = -2.0f * p.w * p.z;
  return r;
}

// Replaces the projection's near plane by the clip plane (camera space).
Matrix4x4 ObliqueProjection(Matrix4x4 projection, const Vector4& clip) {
  const Vector4 q = projection.inverse() * Vector4(Sign(clip.x), Sign(clip.y), 1.0f, 1.0f);
  const float dot = clip.x * q.x + clip.y * q.y + clip.z * q.z + clip.w * q.w;
  const float k = 2.0f / dot;
  const Vector4 c(clip.x * k, clip.y * k, clip.z * k, clip.w * k);
  const Vector4 row3 = projection.GetRow(3);
  projection.SetRow(2, Vector4(c.x - row3.x, c.y - row3.y, c.z - row3.z, c.w - row3.w));
  return projection;
}

}  // namespace

int ZqReflection::GetQuality() { return engine::Settings::GetInt(kQualityKey, static_cast<int>(Quality::High)); }

void ZqReflection::SetQuality(int q) {
  auto live = engine::GameObject::FindObjectsOfType<ZqReflection>();
  if (live.empty()) {
    engine::Settings::SetInt(kQualityKey, q);
    return;
  }
  for (ZqReflection* r : live) r->quality = static_cast<Quality>(q);
}

int ZqReflection::TextureSizeOf(Quality q) {
  static constexpr int kSizes[8] = {0, 0, 0, 64, 128, 256, 512, 1024};
  const int v = static_cast<int>(q);
  return v >= 0 && v <= 4 ? kSizes[v + 3] : kSizes[0];
}

void ZqReflection::Awake() {
  mTrans = transform();
  mRen = GetComponent<engine::Renderer>();
  quality = static_cast<Quality>(GetQuality());
}

void ZqReflection::OnEnable() {
  Camera* main = Camera::main();
  cullingGroup = std::make_shared<engine::CullingGroup>();
  cullingGroup->set_targetCamera(main);
  if (main) cullingGroup->SetDistanceReferencePoint(main->transform());
  const Vector3 at = mTrans ? ToVec(mTrans->position()) : Vector3();
  cullingGroup->SetBoundingSpheres({engine::BoundingSphere(at, kCullingRadius)});
  cullingGroup->SetBoundingSphereCount(1);

  if (!mRen) mRen = GetComponent<engine::Renderer>();  // added after this component
  // A surface without a renderer or material cannot carry the reflection either.
  const std::string shader = ShaderNameOf(mRen ? mRen->sharedMaterial() : nullptr);
  if (shader != floorShaderName && shader != waterShaderName) {
    set_enabled(false);
    return;
  }
  if (!reflectionTarget && !reflectionTargetPath.empty())
    reflectionTarget = engine::GameObject::Find(reflectionTargetPath);
  engine::GameObject* target = reflectionTarget.get();
  if (!target) {
    set_enabled(false);
    return;
  }

  commandBuffer = std::make_shared<engine::CommandBuffer>();
  engine::Renderer* own = mRen.get();
  for (engine::Renderer* r : target->GetComponentsInChildren<engine::Renderer>()) {
    // A draw without a material would be refused by the engine.
    if (r == own || !own->enabled || !r->sharedMaterial()) continue;
    commandBuffer->DrawRenderer(r, r->sharedMaterial(), 0, 0);
  }

  engine::Ref<ZqReflection> self(this);
  preCullHandler_ = Camera::onPreCull().Add([self](Camera& camera) {
    if (ZqReflection* r = self.get()) r->OnCameraPreCull(camera);
  });
}

void ZqReflection::OnDisable() {
  if (cullingGroup) cullingGroup->Dispose();
  cullingGroup.reset();
  DestroyTexture();
  for (auto& [id, cam] : mCameras) {
    if (Camera* c = cam.get()) {
      if (commandBuffer) c->RemoveCommandBuffer(engine::CameraEvent::AfterForwardOpaque, commandBuffer.get());
      if (engine::GameObject* go = c->gameObject()) engine::Object::DestroyImmediate(go);
    }
  }
  mCameras.clear();
  if (commandBuffer) {
    commandBuffer->Clear();
    commandBuffer->Release();
  }
  commandBuffer.reset();
  if (engine::Renderer* ren = mRen.get())
    if (engine::Material* m = ren->sharedMaterial()) m->DisableKeyword(kKeyword);
  if (preCullHandler_) Camera::onPreCull().Remove(preCullHandler_);
  preCullHandler_ = 0;
}

void ZqReflection::DestroyTexture() {
  if (engine::RenderTexture* t = mTex.get()) engine::Object::DestroyImmediate(t);
  mTex.reset();
}

Camera* ZqReflection::ReflectionCameraFor(Camera& source) {
  auto it = mCameras.find(source.GetInstanceID());
  if (it != mCameras.end())
    if (Camera* c = it->second.get()) return c;
  engine::GameObject* go = engine::GameObject::Create("Mirror Refl Camera id" + std::to_string(GetInstanceID()) +
                                                      " for " + std::to_string(source.GetInstanceID()));
  go->set_hideFlags(kHideAndDontSave);
  Camera* c = go->AddComponent<Camera>();
  c->set_enabled(false);
  if (commandBuffer) c->AddCommandBuffer(engine::CameraEvent::AfterForwardOpaque, commandBuffer);
  mCameras[source.GetInstanceID()] = c;
  return c;
}

void ZqReflection::OnCameraPreCull(Camera& cam) {
  if (&cam != Camera::main() || mIsRendering) return;
  // A group whose camera has gone follows the main camera now drawing.
  if (cullingGroup && !cullingGroup->targetCamera()) {
    cullingGroup->set_targetCamera(&cam);
    cullingGroup->SetDistanceReferencePoint(cam.transform());
  }
  engine::Renderer* ren = mRen.get();
  if (!isActiveAndEnabled() || !reflectionTarget || !ren || !ren->enabled || !ren->isVisible() ||
      engine::QualitySettings::GetQualityLevel() < 2 || !cullingGroup || !cullingGroup->IsVisible(0)) {
    DestroyTexture();
    return;
  }
  engine::Material* material = ren->sharedMaterial();
  if (!material) return;
  const int size = reflectionTextureSize();
  if (size <= 0) {  // a quality outside the table has no texture
    DestroyTexture();
    return;
  }

  mIsRendering = true;
  struct Done {
    ~Done() { mIsRendering = false; }
  } done;

  if (!mTex || mTexSize != size) {
    DestroyTexture();
    engine::RenderTexture* t = engine::RenderTexture::Create(size, size, 16);
    t->set_name("__MirrorReflection" + std::to_string(GetInstanceID()));
    t->isPowerOfTwo = true;
    mTex = t;
    mTexSize = size;
  }
  Camera* refl = ReflectionCameraFor(cam);
  material->SetTexture(RenderGlobals::_ReflectionTex, mTex.get());
  if (std::isfinite(reflectionTint)) material->SetFloat(RenderGlobals::_ReflectionTint, reflectionTint);
  if (!material->IsKeywordEnabled(kKeyword)) material->EnableKeyword(kKeyword);

  // The mirror plane.
  engine::Transform* t = mTrans.get();
  if (!t) return;
  const Vector3 pos = ToVec(t->position()) + Vector3(0.0f, posYOffset, 0.0f);
  const Vector3 normal = ToVec(t->up());
  const Vector4 plane(normal.x, normal.y, normal.z, -Vector3::Dot(normal, pos));

  refl->clearFlags = cam.clearFlags;
  refl->backgroundColor = cam.backgroundColor;
  refl->farClipPlane = cam.farClipPlane;
  refl->nearClipPlane = cam.nearClipPlane;
  refl->orthographic = cam.orthographic;
  refl->fieldOfView = cam.fieldOfView;
  refl->set_aspect(cam.aspect());
  refl->orthographicSize = cam.orthographicSize;
  refl->depthTextureMode = engine::DepthTextureNone;
  refl->renderingPath = engine::RenderingPath::Forward;

  const Matrix4x4 view = cam.worldToCameraMatrix() * ReflectionMatrix(plane);
  // The clip plane in the reflection camera's space.
  const Vector3 cpos = view.MultiplyPoint3x4(pos);
  const Vector3 cnormal = view.MultiplyVector(normal).normalized();
  const Vector4 clip(cnormal.x, cnormal.y, cnormal.z, -Vector3::Dot(cpos, cnormal));
  const Matrix4x4 projection = ObliqueProjection(cam.projectionMatrix(), clip);
  // A degenerate plane or projection (NaN offset, singular matrix) draws nothing.
  if (!Finite(view) || !Finite(projection)) return;

  refl->set_worldToCameraMatrix(view);
  refl->set_projectionMatrix(projection);
  refl->cullingMask = engine::LayerMask::GetMask({"PLAYER"});
  refl->targetTexture = mTex;
  const bool culling = engine::GL::invertCulling();
  engine::GL::set_invertCulling(true);
  refl->Render();
  engine::GL::set_invertCulling(culling);
  if (Camera* c = mCameras[cam.GetInstanceID()].get()) c->set_enabled(false);
}

void ZqReflection::ResetStatics() { mIsRendering = false; }

}  // namespace world
