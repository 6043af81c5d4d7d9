#pragma once
// One emoji placed in a rich-text label: its sheet and entry, the character range of its
// quad tag in the label's text (hidden from the label's mesh) and, once the label has
// laid its text out, the quad in the label's local units.

#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/VertexHelper.h"
#include "ui/EmojiInfo.h"

namespace ui {

class EmojiAsset;

struct EmojiReplaceInfo {
  engine::Ref<EmojiAsset> emojiAsset;
  std::shared_ptr<EmojiInfo> emojiInfo;
  int replaceStartIndex = 0;  // UTF-16 index of the quad tag in the label's text
  int replaceLength = 0;      // characters hidden from the label's mesh
  // Four vertices once placed; empty while the emoji is unplaced (it draws nothing).
  std::vector<engine::UIVertex> replaceVertices;
  int emojiIndex = 0;  // not filled
};

}  // namespace ui
