#include "ui/EmojiInfo.h"

#include <cmath>

namespace ui {

float EmojiInfo::FrameSpan() const {
  if (frameCount == 1) return 1.0f;
  return std::fabs(uv[0].x - uv[2].x) * static_cast<float>(frameCount);
}

void EmojiInfo::Paint(engine::UIVertex& vertex, int corner) const {
  vertex.uv0 = uv[static_cast<size_t>(corner & 3)];
  vertex.uv1 = engine::Vector2(static_cast<float>(frameCount), FrameSpan());
  vertex.color = engine::Color32(255, 255, 255, 255);
}

}  // namespace ui
