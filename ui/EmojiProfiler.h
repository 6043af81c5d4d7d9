#pragma once
// The emoji index: a data asset ("ui/emoji/emoji_profiler.asset") listing the ranges of
// global emoji numbers and the sheet that holds each range.
//
// Data fields: {"emojiAssetCount": 2, "allEmojiAssetInfos":
//   [{"indexStart": 0, "emojiCount": 20, "assetName": "emoji_a"}, ...]}

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/DataAsset.h"
#include "ui/EmojiAssetInfo.h"

namespace ui {

class EmojiProfiler : public engine::ScriptableObject {
 public:
  static constexpr const char* kTypeName = "EmojiProfiler";
  const char* TypeName() const override { return kTypeName; }

  int emojiAssetCount = 0;
  std::vector<std::shared_ptr<EmojiAssetInfo>> allEmojiAssetInfos;

  // The first of the first emojiAssetCount ranges (no more than the list holds) that
  // holds the global number, or null.
  std::shared_ptr<EmojiAssetInfo> GetEmojiAssetInfo(int index) const;

  // A new index owned by the asset store.
  static EmojiProfiler* Create();
  // Lets bundles make the type from its data entries.
  static void RegisterDataType();
};

}  // namespace ui
