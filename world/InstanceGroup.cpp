#include "world/InstanceGroup.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Draws.h"
#include "platform/engine/render/RenderSettings.h"
#include "world/RenderGlobals.h"

namespace world {

using engine::Matrix4x4;
using engine::Vector3;
using engine::Vector4;

namespace {

// The scale-offset of an instance that the scene data gave none.
constexpr Vector4 kNoScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};

Vector3 Translation(const Matrix4x4& m) { return {m(0, 3), m(1, 3), m(2, 3)}; }

}  // namespace

void InstanceGroup::Init(engine::Mesh* mesh_, engine::Material* material, std::vector<Vector4> lightmapST_,
                         int lightmapIndex_, int instanceCount_, std::vector<Matrix4x4> mat44_,
                         std::vector<Vector4> boundingSphere) {
  mesh = mesh_;
  lightmapST = std::move(lightmapST_);
  lightmapIndex = lightmapIndex_;
  instanceCount = instanceCount_;
  mat44 = std::move(mat44_);
  packedSpheres = std::move(boundingSphere);
  if (!material) {
    originalMaterial.reset();
    realMaterial.reset();
    return;
  }
  originalMaterial = engine::Material::CreateCopy(*material);
  engine::Material* real = engine::Material::CreateCopy(*material);
  const std::string shaderName = material->shader ? material->shader->name() : material->shaderName;
  const std::string instanced = shaderName + "(instanced)";
  real->shader = engine::Shader::Find(instanced);
  real->shaderName = instanced;
  real->EnableKeyword("INSTANCING_ON");
  if (lightmapIndex == -1) {
    real->DisableKeyword("LIGHTMAP_ON");
  } else {
    // An index outside the engine's list names no textures; the group stays lightmapped.
    const auto& maps = engine::LightmapSettings::lightmaps;
    if (lightmapIndex >= 0 && static_cast<size_t>(lightmapIndex) < maps.size()) {
      real->SetTexture(RenderGlobals::_LightMap_Light, maps[static_cast<size_t>(lightmapIndex)].lightmapColor.get());
      real->SetTexture(RenderGlobals::_LightMap_Dir, maps[static_cast<size_t>(lightmapIndex)].lightmapDir.get());
    }
    real->EnableKeyword("LIGHTMAP_ON");
  }
  realMaterial = real;
}

void InstanceGroup::OnEnable() {
  if (mat44.empty() || !mesh || !realMaterial) {
    if (gameObject()) gameObject()->SetActive(false);
    return;
  }
  realMaterial->enableInstancing = true;

  std::vector<engine::BoundingSphere> spheres;
  spheres.reserve(mat44.size());
  const bool ownSpheres = packedSpheres.size() == mat44.size();
  for (size_t i = 0; i < mat44.size(); ++i)
    spheres.push_back(ownSpheres ? engine::BoundingSphere(packedSpheres[i])
                                 : engine::BoundingSphere(Translation(mat44[i]), kDefaultSphereRadius));
  ReleaseCullingGroup();
  cullingGroup = std::make_unique<engine::CullingGroup>();
  cullingGroup->SetBoundingSpheres(std::move(spheres));
  engine::Camera* camera = engine::Camera::main();
  mainCamera = camera;
  cullingGroup->set_targetCamera(camera);
  if (camera) cullingGroup->SetDistanceReferencePoint(camera->transform());
  cullingGroup->SetBoundingDistances({kDefaultCullingDistance});
  cullEnabled = true;

  // The visible set can never outgrow the matrices: the buffers hold no more than they.
  const size_t size = std::min(static_cast<size_t>(std::max(instanceCount, 0)), mat44.size());
  resultIndices.assign(size, 0);
  _mat44.assign(size, Matrix4x4{});
  resultNum = 0;  // the new buffers hold no visible set yet
  if (lightmapped()) {
    _lightmapST.assign(size, Vector4{});
    properties = std::make_unique<engine::MaterialPropertyBlock>();
  } else {
    _lightmapST.clear();
    properties.reset();
  }
  if (overrideCullMode) realMaterial->SetFloat(RenderGlobals::_Culling, 0.0f);
}

void InstanceGroup::OnDisable() { ReleaseCullingGroup(); }

void InstanceGroup::OnDestroy() { ReleaseCullingGroup(); }

void InstanceGroup::ReleaseCullingGroup() {
  if (!cullingGroup) return;
  cullingGroup->Dispose();
  cullingGroup.reset();
}

void InstanceGroup::ResetCull(bool on) {
  if (on == cullEnabled || !cullingGroup) return;
  if (on) {
    cullingGroup->SetBoundingSphereCount(static_cast<int>(mat44.size()));
    cullingGroup->set_targetCamera(mainCamera.get());
  } else {
    cullingGroup->SetBoundingSphereCount(0);
    cullingGroup->set_targetCamera(nullptr);
  }
  cullEnabled = on;
}

void InstanceGroup::UpdateCullingGroup() {
  if (!cullingGroup) return;
  resultNum = cullingGroup->QueryIndices(true, 0, std::span<int>(resultIndices));
  if (resultNum == 0) return;
  for (int i = 0; i < resultNum; ++i) {
    const size_t index = static_cast<size_t>(resultIndices[static_cast<size_t>(i)]);
    if (index < mat44.size()) _mat44[static_cast<size_t>(i)] = mat44[index];
    if (lightmapped() && static_cast<size_t>(i) < _lightmapST.size())
      _lightmapST[static_cast<size_t>(i)] = index < lightmapST.size() ? lightmapST[index] : kNoScaleOffset;
  }
  if (lightmapped() && properties) {
    properties->Clear();
    properties->SetVectorArray(RenderGlobals::_LightMap_ST, _lightmapST);
  }
}

void InstanceGroup::SetCullingCamera(engine::Camera* camera) {
  if (!camera) return;
  if (cullingGroup) {
    cullingGroup->set_targetCamera(camera);
    cullingGroup->SetDistanceReferencePoint(camera->transform());
  }
  mainCamera = camera;
}

void InstanceGroup::SetCullingDistance(float distance) {
  if (cullingGroup && std::isfinite(distance)) cullingGroup->SetBoundingDistances({distance});
}

void InstanceGroup::Draw() {
  if (resultNum <= 0 || !mesh) return;
  const int count = std::min(resultNum, static_cast<int>(_mat44.size()));
  using engine::ShadowCastingMode;
  if (engine::SystemInfo::supportsInstancing() && realMaterial) {
    const engine::MaterialPropertyBlock* block = lightmapped() ? properties.get() : nullptr;
    if (count <= engine::Graphics::kMaxInstances) {
      engine::Graphics::DrawMeshInstanced(mesh.get(), 0, realMaterial.get(), _mat44, count, block,
                                          ShadowCastingMode::Off, false);
      return;
    }
    // One instanced draw holds at most kMaxInstances: a larger set goes in slices, each
    // with its own slice of the scale-offsets.
    for (int first = 0; first < count; first += engine::Graphics::kMaxInstances) {
      const int n = std::min(engine::Graphics::kMaxInstances, count - first);
      const auto matrices = std::span<const Matrix4x4>(_mat44).subspan(static_cast<size_t>(first));
      engine::MaterialPropertyBlock slice;
      if (block) {
        slice.SetVectorArray(RenderGlobals::_LightMap_ST,
                             std::vector<Vector4>(_lightmapST.begin() + first, _lightmapST.begin() + first + n));
      }
      engine::Graphics::DrawMeshInstanced(mesh.get(), 0, realMaterial.get(), matrices, n, block ? &slice : nullptr,
                                          ShadowCastingMode::Off, false);
    }
  } else if (originalMaterial) {
    for (int i = 0; i < count; ++i) {
      const size_t index = static_cast<size_t>(resultIndices[static_cast<size_t>(i)]);
      if (index >= mat44.size()) continue;
      engine::Graphics::DrawMesh(mesh.get(), mat44[index], originalMaterial.get(), 1, mainCamera.get(), 0, nullptr,
                                 false, false, false);
    }
  }
}

}  // namespace world
