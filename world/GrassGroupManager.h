#pragma once
// Draws grass clumps with instancing, in batches of 1000, limited to the clump groups
// whose culling sphere (one per group) the engine reports as visible and inside the
// first distance band before the manager's camera renders. Grass never casts or
// receives shadows. Placed and configured by scene data (InstancingData.h).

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

// One clump group: the placements of its clumps and one vector of shader data per clump.
struct GrassGroupInfo {
  int grassCount = 0;
  std::vector<engine::Matrix4x4> mat44;
  std::vector<engine::Vector4> packedInfo;
};

class GrassGroupManager : public engine::MonoBehaviour {
  Z5_COMPONENT(GrassGroupManager, engine::MonoBehaviour)
 public:
  static constexpr int kBatchSize = 1000;
  static constexpr float kDefaultCullingDistance = 120.0f;
  // The bounds of UpdateCullingDistance's half distance.
  static constexpr float kMinCullingDistance = 60.0f;
  static constexpr float kMaxCullingDistance = 120.0f;

  // Scene data.
  engine::Ref<engine::Mesh> grassMesh;
  engine::Ref<engine::Material> grassMaterial;
  std::vector<GrassGroupInfo> grassGroupInfos;
  std::vector<engine::Vector4> packedSpheres;  // one per group: x, y, z centre and w radius
  // Read from the scene data but never used: grass casts and receives no shadows.
  bool castShadows = false;
  bool receiveShadows = false;
  bool DebugMode = false;

  // Batches, culling and the visible groups.
  std::vector<engine::Matrix4x4> _mat44;
  std::vector<engine::Vector4> _packedInfo;
  std::unique_ptr<engine::MaterialPropertyBlock> properties;
  std::unique_ptr<engine::CullingGroup> cullingGroup;
  std::vector<int> resultIndices;
  int resultNum = 0;
  engine::Ref<engine::Camera> mainCamera;

  // The camera becomes the manager's; the culling measures from it and targets it. A
  // missing camera changes nothing.
  void UpdateCullingCamera(engine::Camera* camera);
  // Distance bound = clamp(distance × 0.5, 60, 120); a value that is not finite changes
  // nothing.
  void UpdateCullingDistance(float distance);
  void destroyCullingGroup();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The engine's notification (the manager's camera only).
  void OnCameraPreRender(engine::Camera& camera);

 private:
  void DrawBatch(int count);
  void Unregister();

  int preRenderHandler_ = 0;
};

}  // namespace world
