#pragma once
// The toolkit's text generator: lays a text out in a rectangle and gives its vertices,
// characters and lines.
//
// Counting is in UTF-16 code units: every unit of the text is one character and owns
// four vertices, in character order, with the corners of its glyph top-left, top-right,
// bottom-right, bottom-left; after them come four vertices that belong to no character
// (at the end cursor, never drawn). Spaces, line feeds, tag characters and the second
// half of a surrogate pair get four vertices at their cursor, with no area.
//
// Rich text (when on): <b>, <i>, <size=N>, <color=C> (C as ColorUtility reads it, quotes
// allowed), <material=N> and their closing tags, which close the innermost open tag
// when it is of their kind; and the self-closing <quad .../> with the attributes
// material, size, x, y, width and height, which draws one quad of size × (width ÷ height)
// by size on its baseline, on the vertices of the tag's first character. A tag that is
// malformed, or a closing tag that closes nothing, is plain text.
//
// Units: generator space is pixels (the settings' extents and sizes times the scale
// factor), around the pivot of the rectangle, y up. Wrapping breaks after spaces and
// tabs and before or after wide characters (U+2E80 and above); a word longer than a
// line breaks between its characters; spaces at a break stay on the line they end.
// Vertical truncation keeps the lines that fit whole. Best fit picks the largest size
// between the minimum and maximum at which every line fits.
//
// Metrics: a line's height and ascent are the largest of its characters' sizes (a quad
// counts at its own size), lines follow at height × line spacing, and a line is as wide
// as the end of its last non-blank character (with alignByGeometry, as its glyph boxes).

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/VertexHelper.h"

namespace engine {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
  Ref<Font> font;
  Color color = Color::white;
  int fontSize = 0;
  float lineSpacing = 1.0f;
  bool richText = true;
  float scaleFactor = 1.0f;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  bool alignByGeometry = false;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 0;
  int resizeTextMaxSize = 0;
  bool updateBounds = false;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  Vector2 generationExtents;
  Vector2 pivot;
  bool generateOutOfBounds = false;

  // Every field exactly equal (the font by identity).
  bool operator==(const TextGenerationSettings& o) const;
};

struct UICharInfo {
  Vector2 cursorPos;  // x: the pen before the character; y: its line's top
  float charWidth = 0.0f;
};

struct UILineInfo {
  int startCharIdx = 0;
  float height = 0.0f;
  float topY = 0.0f;
  float leading = 0.0f;  // height × (line spacing − 1)
};

class TextGenerator {
 public:
  TextGenerator() = default;
  // Reserves room for a text of about that many characters.
  explicit TextGenerator(int initialCapacity);

  // Lays the text (UTF-8) out. False when the settings have no font. A text and settings
  // equal to the last ones (with the font texture unchanged) keep the last result.
  bool Populate(std::string_view text, const TextGenerationSettings& settings);
  // The same; a failure logs a warning that names the context object.
  bool PopulateWithErrors(std::string_view text, const TextGenerationSettings& settings, const Object* context);
  // The laid-out width (no wrapping) and height (no truncation) of the text, in pixels.
  float GetPreferredWidth(std::string_view text, TextGenerationSettings settings);
  float GetPreferredHeight(std::string_view text, TextGenerationSettings settings);
  // Forgets the last result, so the next Populate lays out again.
  void Invalidate() { hasGenerated_ = false; }

  const std::vector<UIVertex>& verts() const { return verts_; }
  int vertexCount() const { return static_cast<int>(verts_.size()); }
  // One per character and one for the end of the text.
  const std::vector<UICharInfo>& characters() const { return chars_; }
  int characterCount() const { return static_cast<int>(chars_.size()); }
  // Characters that have vertices (those of the lines kept).
  int characterCountVisible() const;
  const std::vector<UILineInfo>& lines() const { return lines_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  // The union of the kept lines' boxes.
  Rect rectExtents() const { return extents_; }
  // The pixel size best fit chose (the settings' size times the scale without best fit).
  int fontSizeUsedForBestFit() const { return bestFitSize_; }
  // Layouts computed (cached results are not counted).
  int generationCount() const { return generations_; }

 private:
  enum class Kind : unsigned char { Glyph, Space, Tab, NewLine, Zero, Quad, Low };
  struct Unit {
    char32_t cp = 0;
    Kind kind = Kind::Glyph;
    FontStyle style = FontStyle::Normal;
    int size = -1;  // pixels; -1: the base size
    Color32 color;
    int quad = -1;  // index into quads_
  };
  struct Quad {
    float size = -1.0f;  // text units; below 0: the character size
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
    int material = 0;
  };
  struct Line {
    int start = 0, end = 0;  // characters [start, end)
    float width = 0.0f, geoMin = 0.0f, geoMax = 0.0f, ascent = 0.0f, height = 0.0f, endX = 0.0f;
  };

  void Generate(const TextGenerationSettings& s);
  void Parse(const TextGenerationSettings& s);
  bool ParseTag(size_t open, size_t close, std::vector<std::pair<int, Unit>>& stack, const Unit& current,
                const TextGenerationSettings& s, Unit& opened, int& kind, int& quad);
  // Lays the units out at the base size: the lines and the pen x of each character.
  // With `place` the glyphs also get their rectangles in the font texture.
  void Layout(int baseSize, float width, bool wrap, bool place);
  int SizeOf(const Unit& u, int baseSize) const { return u.size >= 0 ? u.size : baseSize; }
  float QuadPixels(const Unit& u, int baseSize) const;
  float BlockHeight(size_t lineCount, float spacing) const;

  std::string lastText_;
  TextGenerationSettings lastSettings_;
  int lastRebuilds_ = -1;
  bool hasGenerated_ = false;
  bool lastValid_ = false;
  int generations_ = 0;

  std::u16string text_;
  Font* font_ = nullptr;
  float scale_ = 1.0f;
  std::vector<Unit> units_;
  std::vector<Quad> quads_;
  std::vector<const CharacterInfo*> infos_;
  std::vector<float> xs_, adv_;
  std::vector<Line> layoutLines_;

  std::vector<UIVertex> verts_;
  std::vector<UICharInfo> chars_;
  std::vector<UILineInfo> lines_;
  Rect extents_;
  int bestFitSize_ = 0;
};

}  // namespace engine
