#pragma once
// One lightmap setting of a streamed object's record: when the object is cloned, every
// renderer whose object name contains `sceneObjectName` (ordinal; an empty name matches
// every renderer) takes this lightmap index and scale-offset.

#include <string>

#include "platform/engine/Math.h"

namespace world {

class LightmapInfo {
 public:
  LightmapInfo() = default;
  LightmapInfo(std::string name, int index, engine::Vector4 scaleOffset)
      : sceneObjectName(std::move(name)), lightmapIndex(index), lightmapScaleOffset(scaleOffset) {}

  std::string sceneObjectName;
  int lightmapIndex = 0;
  engine::Vector4 lightmapScaleOffset;
};

}  // namespace world
