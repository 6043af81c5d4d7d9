#include "world/GrassGroupManager.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Draws.h"

namespace world {

using engine::Matrix4x4;
using engine::Vector4;

namespace {
int PackedInfoId() {
  static const int id = engine::Shader::PropertyToID("_PackedInfo");
  return id;
}
}  // namespace

void GrassGroupManager::UpdateCullingCamera(engine::Camera* camera) {
  if (!camera) return;
  mainCamera = camera;
  if (cullingGroup) {
    cullingGroup->SetDistanceReferencePoint(camera->transform());
    cullingGroup->set_targetCamera(camera);
  }
}

void GrassGroupManager::UpdateCullingDistance(float distance) {
  const float d = engine::Mathf::Clamp(distance * 0.5f, kMinCullingDistance, kMaxCullingDistance);
  if (cullingGroup && std::isfinite(d)) cullingGroup->SetBoundingDistances({d});
}

void GrassGroupManager::destroyCullingGroup() {
  if (!cullingGroup) return;
  cullingGroup->Dispose();
  cullingGroup.reset();
}

void GrassGroupManager::OnEnable() {
  if (!grassMesh || !grassMaterial || !engine::SystemInfo::supportsInstancing()) {
    if (gameObject()) gameObject()->SetActive(false);
    return;
  }
  std::vector<engine::BoundingSphere> spheres;
  spheres.reserve(packedSpheres.size());
  for (const Vector4& s : packedSpheres) spheres.emplace_back(s);
  destroyCullingGroup();
  cullingGroup = std::make_unique<engine::CullingGroup>();
  cullingGroup->SetBoundingSpheres(std::move(spheres));
  cullingGroup->SetBoundingDistances({kDefaultCullingDistance});
  engine::Camera* camera = engine::Camera::main();
  mainCamera = camera;
  if (camera) cullingGroup->SetDistanceReferencePoint(camera->transform());
  cullingGroup->set_targetCamera(camera);
  resultIndices.assign(packedSpheres.size(), 0);
  resultNum = 0;  // the new list holds no visible group yet
  _mat44.assign(kBatchSize, Matrix4x4{});
  _packedInfo.assign(kBatchSize, Vector4{});
  properties = std::make_unique<engine::MaterialPropertyBlock>();

  Unregister();
  engine::Ref<GrassGroupManager> self(this);
  preRenderHandler_ = engine::Camera::onPreRender().Add([self](engine::Camera& c) {
    if (self) self->OnCameraPreRender(c);
  });
  grassMaterial->enableInstancing = true;
}

void GrassGroupManager::OnDisable() {
  destroyCullingGroup();
  Unregister();
}

void GrassGroupManager::Unregister() {
  if (preRenderHandler_) engine::Camera::onPreRender().Remove(preRenderHandler_);
  preRenderHandler_ = 0;
}

void GrassGroupManager::OnCameraPreRender(engine::Camera& camera) {
  if (&camera != mainCamera.get() || !cullingGroup) return;
  resultNum = cullingGroup->QueryIndices(true, 0, std::span<int>(resultIndices));
}

void GrassGroupManager::Update() {
  if (!grassMesh || !grassMaterial) {
    if (gameObject()) gameObject()->SetActive(false);
    return;
  }
  if (_mat44.size() < static_cast<size_t>(kBatchSize) || _packedInfo.size() < static_cast<size_t>(kBatchSize)) return;
  int n = 0;
  const int visible = std::min(resultNum, static_cast<int>(resultIndices.size()));
  for (int r = 0; r < visible; ++r) {
    // A sphere beyond the groups (the scene data gave more spheres than groups) has no clumps.
    const size_t index = static_cast<size_t>(resultIndices[static_cast<size_t>(r)]);
    if (index >= grassGroupInfos.size()) continue;
    const GrassGroupInfo& info = grassGroupInfos[index];
    const size_t clumps = std::min(static_cast<size_t>(std::max(info.grassCount, 0)), info.mat44.size());
    for (size_t c = 0; c < clumps; ++c) {
      _mat44[static_cast<size_t>(n)] = info.mat44[c];
      _packedInfo[static_cast<size_t>(n)] = c < info.packedInfo.size() ? info.packedInfo[c] : Vector4{};
      if (++n == kBatchSize) {
        DrawBatch(n);
        n = 0;
      }
    }
  }
  if (n > 0) DrawBatch(n);
}

void GrassGroupManager::DrawBatch(int count) {
  properties->Clear();
  properties->SetVectorArray(PackedInfoId(), _packedInfo);
  engine::Graphics::DrawMeshInstanced(grassMesh.get(), 0, grassMaterial.get(), _mat44, count, properties.get(),
                                      engine::ShadowCastingMode::Off, false);
}

}  // namespace world
