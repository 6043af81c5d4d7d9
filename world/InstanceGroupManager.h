#pragma once
// Refreshes the visibility of the instance groups on its object and draws them every
// frame. The refresh depends on how far the main camera moved and turned since the last
// refresh: a fast change refreshes every group, a small one every fifth group in turn,
// and while the camera stays still culling pauses and the groups keep their last
// visible sets. Groups cull between the camera's before-cull and before-render
// notifications. Placed by scene data.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "world/InstanceGroup.h"

namespace world {

class InstanceGroupManager : public engine::MonoBehaviour {
  Z5_COMPONENT(InstanceGroupManager, engine::MonoBehaviour)
 public:
  // The camera counts as still while the forward dot stays above kStillDot and it moved
  // less than kStillMove; a dot below kFastDot or a move over kFastMove is fast.
  static constexpr float kStillDot = 0.999f;
  static constexpr float kStillMove = 0.01f;
  static constexpr float kFastDot = 0.985f;
  static constexpr float kFastMove = 5.0f;
  static constexpr int kSlowInterval = 5;

  std::vector<engine::Ref<InstanceGroup>> instanceGroups;
  int updateIndex = -1;
  int updateInterval = kSlowInterval;  // -1: culling paused
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Transform> mainCameraTransform;
  engine::Vector3 preCameraPos;
  engine::Vector3 preCameraForward;
  engine::Vector3 curCameraPos;
  engine::Vector3 curCameraForward;

  // Every group culls for the camera and measures from it; then it is the manager's
  // camera. A missing camera changes nothing.
  void UpdateCullingCamera(engine::Camera* camera);
  // clamp(distance × percentage, min, max), halved without instancing, becomes every
  // group's distance bound; a value that is not finite changes nothing.
  void UpdateCullingDistance(float distance, float percentage, float min, float max);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The engine's notifications (the manager's camera only).
  void OnCameraPreCull(engine::Camera& camera);
  void OnCameraPreRender(engine::Camera& camera);

 private:
  void Unregister();
  template <class Fn>
  void ForRefreshedGroups(Fn fn);

  int preCullHandler_ = 0;
  int preRenderHandler_ = 0;
};

}  // namespace world
