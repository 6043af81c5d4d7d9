#pragma once
// The record of one streamed scene object: which object template to clone (a bundle
// loader path), under which scene object to place the clone, its local placement (Euler
// angles in degrees), its name, its layer (empty keeps the template's), the layers of its
// direct children by index, and the lightmap settings of its renderers.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "world/LightmapInfo.h"

namespace world {

class SceneObjectSerializeInfo {
 public:
  std::string templatePath;
  std::string parentPath;
  engine::Vector3 localPositioon;
  engine::Vector3 localRotation;
  engine::Vector3 localScale;
  std::string layer;
  std::string name;
  std::vector<std::shared_ptr<LightmapInfo>> lightmapInfos;
  std::vector<std::string> childLayer;

  void AddLightmapInfo(std::string sceneObjectName, int lightmapIndex, engine::Vector4 lightmapScaleOffset);
  void AddChildLayerInfo(std::string childLayerName);
};

}  // namespace world
