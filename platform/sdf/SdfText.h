#pragma once
// The signed-distance-field text renderer's UI label, in the parts the host uses: text
// laid out left to right from the rectangle's top-left corner, with its own wrapping,
// size tags, inline sprites from sprite assets, and link tags that clicks can find.
//
// Tags (anything else between "<" and ">" is shown as written):
//   <size=N> ... </size>        N units, or N% of the label's font size (at most
//                               kMaxFontSize; sizes nest)
//   <sprite="NAME" index=I>     sprite I of the built-in sprite asset NAME
//                               (SdfSpriteAsset::Find), drawn at the size in force; an
//                               asset or index that does not exist draws nothing and
//                               takes no room
//   <link=ID> ... </link>       the characters between belong to link ID (quotes around
//                               ID are dropped); a link left open runs to the end
// A tag is at most kMaxTagLength characters long and holds no line feed.
//
// Metrics are fixed (a stand-in font): a character whose UTF-16 code is 255 or below
// advances half the size in force, any other (a surrogate pair counts once) and a
// sprite the whole size; a line is 1.2 times its largest size high, its baseline 0.8
// times that size below its top. With wrapping on, a character that would pass the
// rectangle's right edge starts a new line: after the line's last space, or before its
// last character wider than Latin (or sprite), else before itself; white space never
// wraps. A line feed ends a line.
//
// The glyph quads go to the label's canvas renderer (visible characters only, corners
// bottom-left, top-left, top-right, bottom-right); the sprite quads to one sub-mesh per
// sprite asset, drawn with the asset's material. Text comes from other players: the
// layout takes time and memory linear in the text's length.

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/VertexHelper.h"
#include "platform/sdf/SdfSpriteAsset.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace sdf {

enum class SdfElementType { Character = 0, Sprite = 1 };

struct SdfCharacterInfo {
  char32_t character = 0;  // the code point; 0 for a sprite
  int index = 0;           // UTF-16 index in the text (of the tag's "<" for a sprite)
  SdfElementType elementType = SdfElementType::Character;
  float pointSize = 0.0f;
  // The quad in the rectangle's local units.
  engine::Vector2 bottomLeft, topRight;
  int lineNumber = 0;
  bool isVisible = false;  // drawn: not white space, a control character or a missing sprite
  engine::Ref<SdfSpriteAsset> spriteAsset;
  int spriteIndex = -1;
};

struct SdfLinkInfo {
  std::string linkID;
  int linkTextfirstCharacterIndex = 0;  // into SdfTextInfo::characterInfo
  int linkTextLength = 0;               // characters
};

struct SdfLineInfo {
  int firstCharacterIndex = 0;
  int characterCount = 0;
  float top = 0.0f, bottom = 0.0f, baseline = 0.0f;  // local units
  float width = 0.0f;
};

struct SdfSubMesh {
  engine::Ref<SdfSpriteAsset> spriteAsset;
  engine::Ref<engine::Material> material;
  engine::Ref<engine::Texture> texture;
  std::vector<engine::UIVertex> vertices;  // four per sprite, as the glyph quads
};

struct SdfTextInfo {
  std::vector<SdfCharacterInfo> characterInfo;
  std::vector<SdfLinkInfo> linkInfo;
  std::vector<SdfLineInfo> lineInfo;
  std::vector<SdfSubMesh> subMeshes;  // in the order the assets first appear
  int spriteCount = 0;
  void Clear();
};

class SdfText : public engine::MaskableGraphic {
  Z5_COMPONENT(SdfText, engine::MaskableGraphic)
 public:
  static constexpr float kMaxFontSize = 1024.0f;
  static constexpr std::size_t kMaxTagLength = 128;
  static constexpr float kLineHeight = 1.2f;
  static constexpr float kAscender = 0.8f;

  const std::string& text() const { return text_; }
  // An unchanged text does nothing.
  void set_text(std::string t);
  void SetText(std::string t) { set_text(std::move(t)); }
  float fontSize() const { return fontSize_; }
  void set_fontSize(float size);
  bool enableWordWrapping() const { return wordWrapping_; }
  void set_enableWordWrapping(bool on);

  // The layout of the current text in the current rectangle (laid out again when either
  // changed).
  const SdfTextInfo& textInfo();
  void ForceMeshUpdate();

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;

 private:
  void Layout();
  bool LayoutStale() const;

  std::string text_;
  float fontSize_ = 36.0f;
  bool wordWrapping_ = true;
  SdfTextInfo info_;
  bool dirty_ = true;
  engine::Rect laidRect_;
};

namespace SdfTextUtilities {
// Whether the screen point falls on the rectangle, seen from the camera (null: screen
// space).
bool IsIntersectingRectTransform(const engine::RectTransform* rect, engine::Vector2 screenPosition,
                                 const engine::Camera* camera);
// The index in textInfo().linkInfo of the link whose character lies under the point
// (a character's box spans its line's height), or -1.
int FindIntersectingLink(SdfText& text, engine::Vector2 screenPosition, const engine::Camera* camera);
}  // namespace SdfTextUtilities

}  // namespace sdf
