#pragma once
// The signed-distance-field text renderer's sprite asset: a list of named sprites (each
// a rectangle of the sprite sheet, in pixels), the sheet and the material the sprites
// are drawn with. A data asset, in bundles and among the built-in resources:
//   {"type": "SdfSpriteAsset", "fields": {
//     "spriteSheet": "Assets/Res/ui/atlas/icons.png",            (optional)
//     "material": {"name": "icons", "shader": "SDF/Sprite"},      (optional)
//     "spriteInfoList": [{"name": "heart", "rect": [0, 0, 32, 32]}, ...]}}
// The sheet is looked up among the open bundles when the asset loads; the material is
// made for the asset (its shader found among the loaded shaders; the name is kept when
// none is).
//
// The renderer finds the asset that a sprite tag names among the built-in resources, as
// kResourceFolder + the name ("Sprite Assets/SpriteAsset0").

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

namespace sdf {

struct SdfSpriteInfo {
  std::string name;
  engine::Rect rect;  // in sheet pixels, origin bottom-left
};

class SdfSpriteAsset : public engine::ScriptableObject {
 public:
  static constexpr const char* kTypeName = "SdfSpriteAsset";
  static constexpr const char* kResourceFolder = "Sprite Assets/";
  // The longest sprite list a data asset gives; further entries are dropped.
  static constexpr std::size_t kMaxSprites = 65536;

  const char* TypeName() const override { return kTypeName; }

  std::vector<SdfSpriteInfo> spriteInfoList;
  engine::Ref<engine::Texture> spriteSheet;
  engine::Ref<engine::Material> material;

  // The index of the first sprite of that name, or -1.
  int GetSpriteIndexFromName(std::string_view name) const;

  static SdfSpriteAsset* Create();
  static void RegisterDataType();

  // The built-in sprite asset of that name, or null (also for an empty name or one that
  // holds "/", "\" or a NUL byte: sprite tags come from outside).
  static SdfSpriteAsset* Find(std::string_view name);
};

}  // namespace sdf
