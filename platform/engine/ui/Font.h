#pragma once
// Fonts of the UI toolkit: glyph metrics at any pixel size and style, kerning, and the
// font texture in which each requested glyph gets its rectangle.
//
// Two kinds:
//   - FreeType fonts (TrueType, OpenType, collections: the first face), read from a
//     file or from bytes; metrics are FreeType's hinted ones, kerning its kern table.
//   - the fixed-metric font, for exact layouts: advance half the size below U+0080 and
//     the full size from U+0080 on; ascent the size, descent 0, line height the size;
//     a glyph's box is its whole cell, except for whitespace, whose box is empty; no
//     kerning, and bold or italic change no metric.
//
// Metrics are cached per character, size and style for the font's life. The font
// texture is a data model (rectangles, no pixels): it grows when full, and every
// growth moves all glyphs, so `textureRebuilt` subscribers are told after the request
// that caused it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"

namespace engine {

class Text;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// One glyph at one size and style, in pixels; the box is relative to the pen on the
// baseline (y up).
struct CharacterInfo {
  char32_t index = 0;
  int size = 0;
  FontStyle style = FontStyle::Normal;
  float advance = 0.0f;
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
  Vector2 uvBottomLeft, uvTopRight;
  unsigned glyphIndex = 0;  // the font's own glyph number (0 for none)
};

// The font texture: its size grows as glyphs are added.
class FontTexture : public Texture {
 public:
  const char* TypeName() const override { return "Texture"; }
  FontTexture() : Texture(256, 256) {}
  void Resize(int side) { SetSize(side, side); }
};

class Font : public Object {
 public:
  const char* TypeName() const override { return "Font"; }
  ~Font() override;

  // The fixed-metric font under that name.
  static Font* CreateFixedMetric(std::string name);
  // A FreeType font from a file (at most 64 MiB, regular files only) or from its bytes;
  // null, with an error logged, when the data is no font.
  static Font* LoadFromFile(const std::string& path, std::string name = {});
  static Font* LoadFromMemory(std::string bytes, std::string name);
  // The toolkit's default font "Arial": the fixed-metric font.
  static Font* Default();
  // A font by name: one loaded under that name, the default for "Arial", the built-in
  // resource "fonts/<name>" (any extension), or an installed font file whose name
  // without extension is `name` (.ttf, .otf, .ttc under the system font folders).
  // Null for none, and for a name with a path separator, "..", or a NUL byte.
  static Font* Find(std::string_view name);
  static Font* CreateDynamicFontFromOSFont(std::string_view name, int size);

  bool isFixedMetric() const { return !face_; }
  bool dynamic() const { return true; }
  // The size the font was made at (scripts read it; metrics take a size of their own).
  int fontSize() const { return fontSize_; }

  // Whether the font has a glyph of its own for the character.
  bool HasCharacter(char32_t c) const;
  // The glyph's metrics (a missing glyph gives the font's missing-glyph box, and false).
  bool GetCharacterInfo(char32_t c, CharacterInfo& info, int size, FontStyle style);
  // The cached metrics without a texture rectangle; null for a size of 0 or less. The
  // pointer stays valid for the font's life (the values move when the texture does).
  const CharacterInfo* Metrics(char32_t c, int size, FontStyle style);
  // The same, with the glyph's rectangle in the font texture. A request that rebuilds
  // the texture tells the subscribers at the next NotifyTextureRebuilt.
  const CharacterInfo* RequestCharacter(char32_t c, int size, FontStyle style);
  // Requests every character of the text (UTF-16; surrogate pairs as one character),
  // then tells the subscribers when the texture was rebuilt.
  void RequestCharactersInTexture(std::u16string_view characters, int size, FontStyle style);
  // Tells the subscribers of a texture rebuild still untold.
  void NotifyTextureRebuilt();
  // Kerning between two glyphs (font glyph numbers) at the size, in pixels.
  float Kerning(unsigned leftGlyph, unsigned rightGlyph, int size);
  bool hasKerning() const;

  float LineHeight(int size);
  float Ascent(int size);
  float Descent(int size);  // below the baseline, as a positive number

  FontTexture* texture() { return &texture_; }
  // Times the texture was rebuilt.
  int textureRebuildCount() const { return rebuilds_; }

  // The engine's Font.textureRebuilt: called with the font after its texture moved.
  static int SubscribeTextureRebuilt(std::function<void(Font*)> fn);
  static void UnsubscribeTextureRebuilt(int id);

  struct Face;
  Font();

 private:
  struct SizeInfo {
    float ascent = 0, descent = 0, height = 0;
  };
  struct Slot {
    CharacterInfo info;
    bool placed = false;
  };
  static std::uint64_t Key(char32_t c, int size, FontStyle style) {
    return static_cast<std::uint64_t>(c) | (static_cast<std::uint64_t>(static_cast<unsigned>(size)) << 21) |
           (static_cast<std::uint64_t>(style) << 53);
  }
  Slot* Glyph(char32_t c, int size, FontStyle style);
  void Measure(char32_t c, int size, FontStyle style, CharacterInfo& info);
  const SizeInfo& SizeMetrics(int size);
  bool Place(Slot& slot);
  void Repack();

  std::unique_ptr<Face> face_;
  int fontSize_ = 16;
  std::unordered_map<std::uint64_t, Slot> glyphs_;
  std::vector<std::uint64_t> placedOrder_;
  std::unordered_map<int, SizeInfo> sizes_;
  std::unordered_map<std::uint64_t, float> kerning_;
  FontTexture texture_;
  // Shelf packing: the current row's top, its height and the next free x.
  int shelfY_ = 0, shelfHeight_ = 0, shelfX_ = 0;
  bool rebuiltPending_ = false;
  int rebuilds_ = 0;
};

// Tells the texts that use a font when its texture was rebuilt (texts track themselves
// while enabled).
namespace FontUpdateTracker {
void TrackText(Text* text);
void UntrackText(Text* text);
void Reset();
}  // namespace FontUpdateTracker

}  // namespace engine
