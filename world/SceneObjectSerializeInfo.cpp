#include "world/SceneObjectSerializeInfo.h"

namespace world {

void SceneObjectSerializeInfo::AddLightmapInfo(std::string sceneObjectName, int lightmapIndex,
                                               engine::Vector4 lightmapScaleOffset) {
  lightmapInfos.push_back(std::make_shared<LightmapInfo>(std::move(sceneObjectName), lightmapIndex, lightmapScaleOffset));
}

void SceneObjectSerializeInfo::AddChildLayerInfo(std::string childLayerName) {
  childLayer.push_back(std::move(childLayerName));
}

}  // namespace world
