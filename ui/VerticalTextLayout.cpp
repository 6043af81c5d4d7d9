#include "ui/VerticalTextLayout.h"

#include <algorithm>

#include "platform/core/Utf.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/TextGenerator.h"
#include "platform/engine/ui/VertexHelper.h"

namespace ui {

using engine::Vector2;
using engine::Vector3;

VerticalTextLayout::VerticalTextLayout(Vector2 e, float g, Vector2 p, float hs, float vs)
    : extents(e), gridSize(g), pivot(p), horizontalSpace(hs), verticalSpace(vs) {}

void VerticalTextLayout::UpdateLayout(Vector2 e, float g, Vector2 p, float hs, float vs) {
  extents = e;
  gridSize = g;
  pivot = p;
  horizontalSpace = hs;
  verticalSpace = vs;
}

void VerticalTextLayout::UpdatePerInfo(const std::string& text, const engine::TextGenerator& generator, Vector2 e,
                                       float g, Vector2 p, float hs, float vs) {
  UpdateLayout(e, g, p, hs, vs);
  Walk(text, generator, nullptr);
}

void VerticalTextLayout::ConvertToVertical(const std::string& text, engine::VertexHelper& mesh,
                                           const engine::TextGenerator& generator) {
  Walk(text, generator, &mesh);
}

void VerticalTextLayout::Walk(const std::string& text, const engine::TextGenerator& generator, engine::VertexHelper* mesh) {
  const float g = gridSize;
  if (extents.y < g) return;
  const std::u16string chars = core::ToUtf16(text);
  const auto& infos = generator.characters();
  // The walk stays inside the text, its visible characters and their infos.
  const size_t count = std::min({static_cast<size_t>(std::max(0, generator.characterCountVisible())), chars.size(),
                                 infos.size()});
  int column = 0, row = 0;
  bool swallow = false;
  // True when the character started a new column.
  auto fit = [&]() {
    double need = static_cast<double>(static_cast<float>(row + 2) * g) +
                  static_cast<double>(static_cast<float>(row + 1) * g) * (static_cast<double>(verticalSpace) - 1.0);
    if (need <= static_cast<double>(extents.y)) {
      ++row;
      return false;
    }
    ++column;
    row = 0;
    return true;
  };
  for (size_t k = 0; k < count; ++k) {
    const char16_t ch = chars[k];
    if (swallow || (infos[k].charWidth == 0.0f && ch != u'\n')) {
      swallow = false;
      continue;
    }
    if (ch == u'\n') {
      ++column;
      row = 0;
      continue;
    }
    if (ch == u'\t') {
      engine::Debug::LogError(kTabError);
      continue;
    }
    if (ch == u' ') {
      fit();
      continue;
    }
    if (mesh) SetWordVertices(column, row, *mesh, static_cast<int>(k), infos[k].charWidth, ch);
    if (fit() && k + 1 < chars.size() && chars[k + 1] == u'\n') swallow = true;
  }
  horizontalGridCount = column + (row > 0 ? 1 : 0);
}

void VerticalTextLayout::SetWordVertices(int x, int y, engine::VertexHelper& mesh, int wordIndex, float charWidth,
                                         char16_t character) {
  if (wordIndex < 0) return;
  const int first = wordIndex * 4;
  if (first + 3 >= mesh.currentVertCount()) return;
  const float g = gridSize;
  const Vector2 e = extents, p = pivot;
  const float cx = e.x * 0.5f - (static_cast<float>(x) + 0.5f) * g - g * static_cast<float>(x) * (horizontalSpace - 1.0f) -
                   e.x * (p.x - 0.5f);
  const float cy = e.y * 0.5f - (static_cast<float>(y) + 0.5f) * g - g * static_cast<float>(y) * (verticalSpace - 1.0f) -
                   e.y * (p.y - 0.5f);
  engine::UIVertex q[4];
  for (int i = 0; i < 4; ++i) mesh.PopulateUIVertex(q[i], first + i);
  const Vector3 c = (q[0].position + q[2].position) / 2.0f;
  const bool wide = IsChineseCharacter(character) && !IsChineseInterpunction(character);
  const float shift = wide ? (q[0].position.x + q[2].position.x - g) * 0.5f : 0.0f;
  for (int i = 0; i < 4; ++i) {
    q[i].position = Vector3(cx, cy, 0.0f) + q[i].position - c;
    q[i].position.x += shift;
    mesh.SetUIVertex(q[i], first + i);
  }
}

float VerticalTextLayout::GetPreferredWidth() const {
  const float n = static_cast<float>(horizontalGridCount);
  const float w = n * gridSize + gridSize * (n - 1.0f) * (horizontalSpace - 1.0f);
  return w > 0.0f ? w : 0.0f;
}

bool VerticalTextLayout::CheckChangeLine(int y) const {
  const float fy = static_cast<float>(y);
  return extents.y < (fy + 1.0f) * gridSize + fy * gridSize * (verticalSpace - 1.0f);
}

}  // namespace ui
