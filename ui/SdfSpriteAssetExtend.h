#pragma once
// The SDF label's atlas pool: binds sprite atlases of the bundles to the eight sprite
// assets built into the application ("Sprite Assets/SpriteAsset0" to "SpriteAsset7").
// An atlas takes the first free slot k on its first use, and the sprite tags of its
// images then name "SpriteAsset" + k. For an atlas path P the bundles hold P + ".asset"
// (its sprite asset, listing the sprites by name) and P + ".png" (its picture).
//
// Slots live for the process: every image lookup of an atlas adds one to its count and
// nothing lowers it; ResetAllSpriteAssets empties all eight at once.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui/SdfSpriteAssetContainer.h"

namespace ui {

class SdfSpriteAssetExtend {
 public:
  static constexpr const char* s_PreDefinePath = "Sprite Assets/";
  static constexpr const char* s_PreDefineName = "SpriteAsset";
  static constexpr int s_MaxAtlasCount = 8;
  using Slots = std::array<std::shared_ptr<SdfSpriteAssetContainer>, s_MaxAtlasCount>;
  static Slots s_SpriteAssets;

  // The sprite index of an image path ("UI/Atlas/Common/Icon.png"), and the name of the
  // slot's sprite asset in `atlasName`; -1 and "" when the path names no atlas ("atlas"
  // or "Atlas", and a "/"), or the atlas has no slot.
  static int GetSpriteAssetInfo(const std::string& imagePath, std::string& atlasName);
  // The slot of the atlas (lower case, without extension), taken on first use; null when
  // the atlas's assets are missing or all slots are taken (both logged).
  static std::shared_ptr<SdfSpriteAssetContainer> GetContainer(const std::string& atlasPath);
  // Empties every slot without unloading anything.
  static void ResetAllSpriteAssets();
  // Empties every slot whose count is 0 or less: its sprite asset's list emptied, both
  // assets forgotten, its sprite asset given back to the bundle loader.
  static void ReleaseUnusedAtlas();
  static void ReleaseAtlas(const std::vector<std::string>& atlasNames);
  // One line per slot: "<index>——<path>——<count>", or "NULL" for an empty one.
  static std::string GetSpriteAssetsInfo();

 private:
  static bool HandleAsset(SdfSpriteAssetContainer& container);
};

}  // namespace ui
