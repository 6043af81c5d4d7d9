#pragma once
// One set of repeated static scenery: one mesh and one material drawn with instancing at
// many placements, limited to the placements that the engine's culling group reports as
// visible and inside the first distance band. The manager on the same object decides
// when a group culls (between its camera's cull and render) and draws it every frame.
// Placed and configured by scene data (InstancingData.h).

#include <memory>
#include <vector>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CullingGroup.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/ShaderValues.h"

namespace world {

class InstanceGroup : public engine::MonoBehaviour {
  Z5_COMPONENT(InstanceGroup, engine::MonoBehaviour)
 public:
  // Radius of the culling sphere of an instance without a sphere of its own.
  static constexpr float kDefaultSphereRadius = 20.0f;
  // The distance band of a newly enabled group.
  static constexpr float kDefaultCullingDistance = 300.0f;

  // Scene data.
  int instanceCount = 0;
  engine::Ref<engine::Mesh> mesh;
  std::vector<engine::Matrix4x4> mat44;
  std::vector<engine::Vector4> lightmapST;
  bool overrideCullMode = false;
  engine::Ref<engine::Material> realMaterial;
  engine::Ref<engine::Material> originalMaterial;
  int lightmapIndex = -1;
  std::vector<engine::Vector4> packedSpheres;  // x, y, z centre and w radius; empty: none

  // Culling and the visible set.
  std::unique_ptr<engine::CullingGroup> cullingGroup;
  bool cullEnabled = false;
  std::vector<engine::Matrix4x4> _mat44;
  std::vector<engine::Vector4> _lightmapST;
  std::unique_ptr<engine::MaterialPropertyBlock> properties;
  std::vector<int> resultIndices;
  int resultNum = 0;
  engine::Ref<engine::Camera> mainCamera;

  bool lightmapped() const { return lightmapIndex != -1; }

  // Prepares the group when the scene is authored: stores the values, keeps a copy of
  // the material as originalMaterial and makes realMaterial, a copy on the material's
  // instanced shader with "INSTANCING_ON", lit by the engine lightmap `lightmapIndex`.
  void Init(engine::Mesh* mesh, engine::Material* material, std::vector<engine::Vector4> lightmapST,
            int lightmapIndex, int instanceCount, std::vector<engine::Matrix4x4> mat44,
            std::vector<engine::Vector4> boundingSphere);

  // Switches culling on (every sphere, targeting mainCamera) or off (no sphere, no camera).
  void ResetCull(bool on);
  // Reads the visible set of the last cull into the buffers.
  void UpdateCullingGroup();
  // The culling targets the camera and measures from its transform; mainCamera = camera.
  void SetCullingCamera(engine::Camera* camera);
  // The first distance band's bound.
  void SetCullingDistance(float distance);
  // Draws the visible set (the manager, every frame).
  void Draw();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ReleaseCullingGroup();
};

}  // namespace world
