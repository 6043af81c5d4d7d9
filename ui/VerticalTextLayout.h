#pragma once
// The column layout of a vertical label: characters set top to bottom in cells of one
// grid size, columns read from right to left. One per label, owned by it.
//
// The column walk goes over the generator's visible characters: a character of zero
// width (a tag character) takes no cell; a line feed starts the next column; a tab is
// refused with an error and takes no cell; a space takes a cell and draws nothing;
// every other character takes the next cell of the column. When a column is full the
// next begins, and a line feed right after a full column is not counted again.

#include <string>

#include "platform/engine/Math.h"

namespace engine {
class TextGenerator;
class VertexHelper;
}  // namespace engine

namespace ui {

class VerticalTextLayout {
 public:
  VerticalTextLayout() = default;
  VerticalTextLayout(engine::Vector2 extents, float gridSize, engine::Vector2 pivot, float horizontalSpace,
                     float verticalSpace);

  engine::Vector2 extents;
  float gridSize = 0.0f;
  engine::Vector2 pivot;
  float horizontalSpace = 1.0f;
  float verticalSpace = 1.0f;
  int horizontalGridCount = 0;

  // Keeps the values of the last layout.
  void UpdateLayout() {}
  void UpdateLayout(engine::Vector2 extents, float gridSize, engine::Vector2 pivot, float horizontalSpace,
                    float verticalSpace);
  // Stores the values and runs the column walk on a generator that has laid `text` out,
  // moving nothing; leaves horizontalGridCount.
  void UpdatePerInfo(const std::string& text, const engine::TextGenerator& generator, engine::Vector2 extents,
                     float gridSize, engine::Vector2 pivot, float horizontalSpace, float verticalSpace);
  // Runs the column walk and moves each drawn character's quad of `mesh` into its cell.
  void ConvertToVertical(const std::string& text, engine::VertexHelper& mesh, const engine::TextGenerator& generator);
  // Places the quad of character `wordIndex` (mesh vertices 4k to 4k + 3) in column x,
  // row y; a quad the mesh does not hold is left alone. `charWidth` plays no part.
  void SetWordVertices(int x, int y, engine::VertexHelper& mesh, int wordIndex, float charWidth, char16_t character);

  float GetPreferredHeight() const { return extents.y; }
  // n·g + g·(n − 1)·(horizontalSpace − 1) for n columns of side g, never below 0.
  float GetPreferredWidth() const;
  // Whether row y no longer fits the height.
  bool CheckChangeLine(int y) const;

  // Code 0x80 and above.
  static bool IsChineseCharacter(char16_t ch) { return ch >= 0x80; }
  // ！ ， ； ？ 。
  static bool IsChineseInterpunction(char16_t ch) {
    return ch == 0xFF01 || ch == 0xFF0C || ch == 0xFF1B || ch == 0xFF1F || ch == 0x3002;
  }

  // The error logged for each tab the walk meets.
  static constexpr const char* kTabError = "不支持制表符这种高级东西！！！";

 private:
  void Walk(const std::string& text, const engine::TextGenerator& generator, engine::VertexHelper* mesh);
};

}  // namespace ui
