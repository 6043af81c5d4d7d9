#pragma once
// One emoji sheet: a data asset ("ui/emoji/<name>.asset") with the sheet texture, the
// global number of its first emoji and its emojis by local index (global number -
// startIndex). The emoji service gives it a new material at every load.
//
// Data fields: {"assetName": "emoji_a", "startIndex": 0, "emojiCount": 4,
//   "emojiTexture": "Assets/Res/ui/emoji/emoji_a.png",
//   "emojiInfoList": [{"emojiIndex": 0, "emojiType": 0, "uv": [[0, 1], [0.25, 1], [0.25, 0.5], [0, 0.5]],
//                      "size": [32, 32], "frameCount": 1}, ...]}
// The texture is looked up among the open bundles when the sheet loads.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/Texture.h"
#include "ui/EmojiInfo.h"

namespace ui {

class EmojiAsset : public engine::ScriptableObject {
 public:
  static constexpr const char* kTypeName = "EmojiAsset";
  const char* TypeName() const override { return kTypeName; }

  std::string assetName;
  int startIndex = 0;
  int emojiCount = 0;
  engine::Ref<engine::Texture2D> emojiTexture;
  engine::Ref<engine::Material> emojiMat;
  std::vector<std::shared_ptr<EmojiInfo>> emojiInfoList;

  // The entry of a global number: local index number - startIndex, when that lies below
  // emojiCount and within the list; else null.
  std::shared_ptr<EmojiInfo> GetEmojiInfo(int index) const;
  // The entry of a local index, or null outside the list.
  std::shared_ptr<EmojiInfo> GetLocalEmojiInfo(int index) const;
  engine::Material* EmojiMaterial() const { return emojiMat.get(); }
  void SetEmojiMaterial(engine::Material* material) { emojiMat = material; }
  // Forgets the texture and the material.
  void Release();

  static EmojiAsset* Create();
  static void RegisterDataType();
};

}  // namespace ui
