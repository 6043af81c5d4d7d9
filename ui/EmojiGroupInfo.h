#pragma once
// One group of an emoji panel: the local entries startIndex .. startIndex + emojiCount - 1
// of a sheet, laid out in the grid cells startGridIndex .. endGridIndex - 1.

#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/VertexHelper.h"

namespace ui {

class EmojiAsset;

struct EmojiGroupInfo {
  engine::Ref<EmojiAsset> emojiAsset;
  int startIndex = 0;
  int emojiCount = 0;
  std::vector<engine::UIVertex> emojiVerts;  // four per emoji
  int startGridIndex = 0;
  int endGridIndex = 0;
};

}  // namespace ui
