#pragma once
// One emoji of a sheet: its first frame's texture corners, its size in text units and
// its frame count. Every emoji vertex carries its corner as the first texture pair,
// (frameCount, frame span) as the second, and opaque white as its colour; the emoji
// shader steps through the frames, which lie side by side in x.

#include <array>

#include "platform/engine/Math.h"
#include "platform/engine/ui/VertexHelper.h"

namespace ui {

enum class EmojiType { e_SingleStatic = 0, e_MultiDynamitic = 1 };

struct EmojiInfo {
  int emojiIndex = 0;
  EmojiType emojiType = EmojiType::e_SingleStatic;
  // Corners top-left, top-right, bottom-right, bottom-left.
  std::array<engine::Vector2, 4> uv{};
  engine::Vector2 size;  // width, height
  int frameCount = 1;

  // 1 for a still emoji, else |uv[0].x - uv[2].x| × frameCount.
  float FrameSpan() const;
  // Corner `corner` (0..3) of the emoji written into the vertex: texture pairs and colour.
  void Paint(engine::UIVertex& vertex, int corner) const;
};

}  // namespace ui
