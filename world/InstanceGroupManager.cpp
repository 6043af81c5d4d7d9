#include "world/InstanceGroupManager.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Draws.h"
#include "world/Z6Camera.h"

namespace world {

using engine::Vector3;

template <class Fn>
void InstanceGroupManager::ForRefreshedGroups(Fn fn) {
  if (updateInterval < 1 || updateIndex < 0) return;
  const size_t step = static_cast<size_t>(updateInterval);
  for (size_t i = static_cast<size_t>(updateIndex); i < instanceGroups.size(); i += step)
    if (InstanceGroup* g = instanceGroups[i].get()) fn(*g);
}

void InstanceGroupManager::UpdateCullingCamera(engine::Camera* camera) {
  if (!camera) return;
  for (auto& g : instanceGroups)
    if (g) g->SetCullingCamera(camera);
  mainCamera = camera;
  mainCameraTransform = camera->transform();
}

void InstanceGroupManager::UpdateCullingDistance(float distance, float percentage, float min, float max) {
  float d = engine::Mathf::Clamp(distance * percentage, min, max);
  if (!engine::SystemInfo::supportsInstancing()) d *= 0.5f;
  if (!std::isfinite(d)) return;
  for (auto& g : instanceGroups)
    if (g) g->SetCullingDistance(d);
}

void InstanceGroupManager::OnEnable() {
  instanceGroups.clear();
  if (engine::GameObject* go = gameObject())
    for (InstanceGroup* g : go->GetComponents<InstanceGroup>()) instanceGroups.emplace_back(g);
  engine::Camera* camera = engine::Camera::main();
  mainCamera = camera;
  mainCameraTransform = camera ? camera->transform() : nullptr;
  if (engine::Transform* t = mainCameraTransform.get()) {
    preCameraPos = ToVec(t->position());
    preCameraForward = ToVec(t->forward());
  }
  updateIndex = -1;
  updateInterval = kSlowInterval;

  Unregister();
  engine::Ref<InstanceGroupManager> self(this);
  preCullHandler_ = engine::Camera::onPreCull().Add([self](engine::Camera& c) {
    if (self) self->OnCameraPreCull(c);
  });
  preRenderHandler_ = engine::Camera::onPreRender().Add([self](engine::Camera& c) {
    if (self) self->OnCameraPreRender(c);
  });
}

void InstanceGroupManager::OnDisable() { Unregister(); }

void InstanceGroupManager::Unregister() {
  if (preCullHandler_) engine::Camera::onPreCull().Remove(preCullHandler_);
  if (preRenderHandler_) engine::Camera::onPreRender().Remove(preRenderHandler_);
  preCullHandler_ = preRenderHandler_ = 0;
}

void InstanceGroupManager::OnCameraPreCull(engine::Camera& camera) {
  if (&camera != mainCamera.get()) return;
  engine::Transform* t = mainCameraTransform.get();
  if (!t) t = camera.transform();
  if (!t) return;
  curCameraPos = ToVec(t->position());
  curCameraForward = ToVec(t->forward());
  const float dot = Vector3::Dot(preCameraForward, curCameraForward);
  const float moved = (curCameraPos - preCameraPos).magnitude();

  if (dot > kStillDot && moved < kStillMove) {
    if (updateInterval != -1)
      for (auto& g : instanceGroups)
        if (g) g->ResetCull(false);
    updateInterval = -1;
    return;
  }
  int first = 0;
  if (dot < kFastDot || moved > kFastMove) {
    updateInterval = 1;
    first = 0;
  } else {
    updateInterval = kSlowInterval;
    first = (updateIndex + 1) % kSlowInterval;
  }
  preCameraPos = curCameraPos;
  preCameraForward = curCameraForward;
  updateIndex = first;
  ForRefreshedGroups([](InstanceGroup& g) { g.ResetCull(true); });
}

void InstanceGroupManager::OnCameraPreRender(engine::Camera& camera) {
  if (&camera != mainCamera.get() || updateInterval == -1) return;
  ForRefreshedGroups([](InstanceGroup& g) {
    g.UpdateCullingGroup();
    g.ResetCull(false);
  });
}

void InstanceGroupManager::Update() {
  for (auto& g : instanceGroups)
    if (g) g->Draw();
}

}  // namespace world
