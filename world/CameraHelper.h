#pragma once
// A stand-alone follow camera placed by scene data: each frame while it has a target,
// it sits Distance behind the target (turned by the offset angles from the target's
// own rotation), TargetHeight above it and OffsetPosX to its right. No terrain test.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace world {

class CameraHelper : public engine::MonoBehaviour {
  Z5_COMPONENT(CameraHelper, engine::MonoBehaviour)
 public:
  engine::Ref<engine::Transform> target;
  float Distance = 2.0f;
  float TargetHeight = 1.4f;
  float OffsetAngleX = 180.0f;
  float OffsetAngleY = 0.0f;
  float OffsetPosX = 0.0f;
  // Scene data names the target by object name or path ("a/b"), found when the
  // component starts.
  std::string targetPath;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace world
