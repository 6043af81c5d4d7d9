#pragma once
// The rich-text label: the extended text label with markup of its own, turned into label
// text before the label sees it.
//
//   <img name=PATH size=N />   a square image of the sprite manager's sprite PATH, N units
//                              wide (0: the real font size), shown by a pooled child image
//                              "RichTextImg_<index>" over ceil(N / real size) ideographic
//                              spaces (U+3000) that reserve its room
//   <href=NAME>TEXT</h>        TEXT stays; its glyphs get one hit box per line, and a click
//                              on the label raises NAME ("" off every link) to the
//                              registered script functions
//   <emoji=NUMBER/>            while emoji are on: a known emoji becomes the toolkit's quad
//                              tag "<quad size=H width=W/>" reserving its room; the tag's
//                              glyphs are left out of the label's mesh and an EmojiImage of
//                              the emoji's sheet draws it there; an unknown one shows its
//                              number through emojiFormatStr ("#{0}")
//
// Spaces of the markup become no-break spaces (U+00A0) when asked. Image, link and emoji
// positions are character indices (UTF-16) of the final text, so markup after an emoji
// stays in place. Markup comes from other players (chat): sizes are bounded, a number
// that does not fit is an unknown emoji, and nothing throws out of a conversion.
//
// `text` and SetText of this class convert; writing the text through the base label
// (the toolkit, TextExtend::SetText, set_text) sets the shown text as it is. Reading it
// through either gives the converted text.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/UIEvents.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/lua/Handles.h"
#include "ui/EmojiAsset.h"
#include "ui/EmojiImage.h"
#include "ui/EmojiReplaceInfo.h"
#include "ui/RichTextMarkup.h"
#include "ui/TextExtend.h"

namespace ui {

class RichText : public TextExtend, public engine::IPointerClickHandler {
  Z5_COMPONENT(RichText, TextExtend)
 public:
  struct HrefInfo {
    int startIndex = 0;  // 4 × the link text's first character index
    int endIndex = 0;    // 4 × (the index after the link text) − 1
    std::string name;
    std::vector<engine::Rect> boxes;  // one per line, in the label's local units
  };

  class HrefClickEvent : public engine::UIEvent<std::string> {
   public:
    const char* TypeName() const override { return "HrefClickEvent"; }
  };

  static constexpr const char* s_Regex = markup::kImagePattern;
  static constexpr const char* s_HrefRegex = markup::kHrefPattern;
  static constexpr const char* s_EmojiRegex = markup::kEmojiPattern;
  static bool S_ReplaceSpaceWithNoBreakingSpace;  // true
  static bool s_IsEmojiOn;                        // false
  static float s_YOffset;                         // 0.125
  static std::string emojiFormatStr;              // "#{0}"

  // The largest image size (text units) and the most ideographic spaces one image reserves.
  static constexpr float kMaxImageSize = 1024.0f;
  static constexpr int kMaxImageSpaces = 64;
  static constexpr const char* kImageNamePrefix = "RichTextImg_";
  static constexpr const char* kQuadFormat = "<quad size={0} width={1}/>";

  static void ResetStatics();

  RichText();
  ~RichText() override;

  // ---- data ----
  std::vector<engine::Ref<engine::Image>> m_ImagesPool;
  // Generator vertex of each image of the current text; emptied once the images are placed.
  std::vector<int> m_ImagesVertexIndex;
  std::optional<std::string> m_LastText;  // absent until the first write
  std::string m_OutputText;
  std::string spriteName;
  // The emojis of the current text in text order; absent once the label is destroyed.
  std::optional<std::vector<std::shared_ptr<EmojiReplaceInfo>>> emojiReplaceInfoList{std::in_place};
  std::vector<std::pair<engine::Ref<EmojiAsset>, engine::Ref<EmojiImage>>> emojiImageDic;
  std::vector<engine::UIVertex> cachedTextVertices;
  int curEmojiIndex = 0;
  std::shared_ptr<EmojiReplaceInfo> curEmojiReplaceInfo;
  std::vector<HrefInfo> m_HrefInfos;
  HrefClickEvent m_OnHrefClick;
  lua::Function hrefClickFunc;
  std::vector<lua::Function> lua_funcs;

  // ---- script surface ----
  // Converts the markup and shows the result; the markup given last again does nothing.
  void SetText(std::optional<std::string> markup);
  // Binds the function to m_OnHrefClick through the UI event adapter (twice: twice).
  void RegisterClickFunc(lua::Function func);
  // Unbinds and releases every registered function.
  void Clear();
  void OnPointerClick(engine::PointerEventData& eventData) override;
  // The base marking, then the emojis placed again.
  void SetVerticesDirty() override;
  // An emoji image of the sheet under this label (a new object named after the sheet).
  EmojiImage* CreateEmojiImage(EmojiAsset* asset);
  // The height of that line in the generator's last layout; 0 with emoji off or past
  // the lines.
  float GetLineHeight(int lineIndex);
  float CanvasScaleFactor() const;
  // Calls hrefClickFunc with the name when it is set.
  void OnHrefClick(const std::string& hrefName);

  // The conversion of markup to label text; fills the images, links and emojis.
  std::string UpdateStr(const std::string& markup);
  // The name of the link under a point of the label's rectangle, or "".
  std::string LinkAt(engine::Vector2 localPoint) const;

  void OnDestroy() override;

 protected:
  void OnPopulateMesh(engine::VertexHelper& toFill) override;

 private:
  // One conversion step's edit of the text, to carry positions through it.
  struct Edit {
    size_t index, oldLength, newLength;
  };
  std::u16string Convert(const std::u16string& markup);
  void ConvertImages(const std::u16string& markup);
  void ConvertLinks();
  void ConvertEmojis();
  void UpdateEmojiImages();
  void UpdateEmojiReplaceInfos();
  bool CheckVertexInEmoji(int i);
  engine::Image* PoolImage(size_t k, int placeholder);
  void LoadImageSprite(size_t k, const std::string& path);
  void DropDestroyedImages();
  void ReleaseImageSprites();
  // A generator vertex's index in the mesh just built, or -1 when the filter dropped it.
  int MeshIndex(int generatorIndex) const;
  // How a position goes through edits: a character (-1 when an edit removed or replaced
  // it), the start of a range (to the start of the new text) or its end (to the new end).
  enum class Carry { Char, Start, End };
  static long long CarryPosition(long long pos, const std::vector<Edit>& edits, Carry mode);
  void PlaceImages(engine::VertexHelper& toFill);
  void BuildLinkBoxes(engine::VertexHelper& toFill);

  // The text between conversion steps and the builder of the next one, shared by all
  // labels (everything runs on the main thread, and a conversion starts no other).
  static std::u16string s_WorkText, s_TextBuilder;
  static std::vector<markup::Match> s_Matches;
  static std::vector<Edit> s_Edits;
  // Image placeholders and link character ranges, carried to the final text.
  std::vector<long long> imageChars_;
  struct LinkChars {
    long long start, end;
  };
  std::vector<LinkChars> linkChars_;
  // The sprite path whose reference pool image k holds ("" for none).
  std::vector<std::string> imageSprites_;
  bool emojiFilterOn_ = false;
  bool placingEmojis_ = false;
};

}  // namespace ui
