#pragma once
// One slot of the SDF label's atlas pool: the built-in sprite asset of the slot
// (dstAsset) filled from an atlas of the bundles (its sprite asset srcAsset and its
// picture atlas), with the sprites' indices by name.

#include <string>
#include <unordered_map>

#include "platform/engine/Texture.h"
#include "platform/sdf/SdfSpriteAsset.h"

namespace ui {

class SdfSpriteAssetContainer {
 public:
  engine::Ref<sdf::SdfSpriteAsset> dstAsset;
  engine::Ref<sdf::SdfSpriteAsset> srcAsset;
  engine::Ref<engine::Texture2D> atlas;
  std::string atlasPath;  // lower case, without extension
  int assetIndex = -1;    // the slot number; -1 until the slot is taken
  int refCount = 1;
  // Sprite name (as the atlas stores it) to its index in dstAsset's sprite list.
  std::unordered_map<std::string, int> indexDic;

  // The sprite's index, or -1.
  int GetIndexByName(const std::string& name) const;
  void AddRef() { ++refCount; }
  // Count - 1; true when the count is 0 or less.
  bool MinusRef() { return --refCount <= 0; }
};

}  // namespace ui
