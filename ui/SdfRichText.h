#pragma once
// The rich-text label on the signed-distance-field renderer. It reads the image and link
// markup of the rich-text label and writes the renderer's own tags:
//
//   <img name=PATH size=N />   <size=N><sprite="SpriteAssetK" index=I></size>: sprite I
//                              of the atlas pool's slot K (SdfSpriteAssetExtend); ""
//                              and -1 when PATH names no atlas or its atlas has no slot
//   <href=NAME>TEXT</h>        <link=i>TEXT</link>, i counted from 0 in text order; a
//                              click on it raises NAME (NAME holds no ">" or white space)
//
// It breaks long lines itself by an estimate of the characters' widths (half the font
// size up to code 255, the whole size above; a sprite the whole size; renderer tags
// none): a line feed goes before a character that overflows the rectangle's width when
// the character before it is of code 255 or below. A click on the label raises the link
// under the pointer, or "" off every link, to the registered script functions.
//
// `text` and SetText of this class convert; writing the text through the base label
// sets it as it is. Reading gives the converted text. Markup comes from other players
// (chat): the conversion takes linear time, markup that overlaps an earlier piece is
// left inside it, and nothing throws out of it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/UIEvents.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/lua/Handles.h"
#include "platform/sdf/SdfText.h"
#include "ui/RichTextMarkup.h"

namespace ui {

class SdfRichText : public sdf::SdfText, public engine::IPointerClickHandler {
  Z5_COMPONENT(SdfRichText, sdf::SdfText)
 public:
  struct HrefInfo {
    int m_Id = 0;              // the link's number, from 0 in text order
    std::string m_HrefInfo;    // the href value
    std::string m_HrefName;    // the link text
  };

  // One pending replacement of the conversion under way (positions in UTF-16 units).
  struct ReplaceInfo {
    bool isSprite = false;
    int startIndex = 0;
    int strLength = 0;
    std::u16string replaceStr;                   // a sprite's replacement
    std::u16string leftStr, rightStr, valueStr;  // a link's tags and text

    ReplaceInfo() = default;
    ReplaceInfo(int start, int length, std::u16string replace);
    ReplaceInfo(int start, int length, std::u16string left, std::u16string right, std::u16string value);

    // The queue of the conversion under way, shared by all labels.
    static std::vector<ReplaceInfo> infos;
    static void AddSpriteElement(int start, int length, std::u16string replace);
    static void AddHrefElement(int start, int length, std::u16string left, std::u16string right,
                               std::u16string value);
    static void AddElement(ReplaceInfo info);
    // By start, keeping the queue order among equal starts.
    static void Sort();
    // Takes out the entry with the smallest start (among equal ones the last queued);
    // false when the queue is empty.
    static bool GetFirst(ReplaceInfo& out);
    static void Clear();

   private:
    static std::size_t s_Head;  // entries before it are taken
    static bool s_Sorted;       // no entry queued since the last sort
  };

  class HrefCLickEvent : public engine::UIEvent<std::string> {
   public:
    const char* TypeName() const override { return "HrefCLickEvent"; }
  };

  static constexpr const char* imgRegex = markup::kImagePattern;
  static constexpr const char* hrefRegex = markup::kSdfHrefPattern;
  static constexpr const char* anyRegex = markup::kAnyTagPattern;

  static void ResetStatics();

  SdfRichText();
  ~SdfRichText() override;

  // ---- data ----
  engine::Ref<sdf::SdfText> m_TextComponent;
  engine::Ref<engine::Camera> m_Camera;
  engine::Ref<engine::Canvas> m_Canvas;
  std::vector<HrefInfo> m_HrefInfoList;
  int fontAssetSize = 0;
  int halfFontAssetSize = 0;
  int m_RectWidth = 0;
  HrefCLickEvent m_OnHrefClick;
  lua::Function hrefClickFunc;
  std::vector<lua::Function> lua_funcs;

  // ---- script surface ----
  // Converts the markup and sets the renderer's text (absent: empty).
  void SetText(std::optional<std::string> markup);
  void set_text(std::optional<std::string> markup) { SetText(std::move(markup)); }
  const std::string& text() const { return SdfText::text(); }
  // Binds the function to m_OnHrefClick through the UI event adapter (twice: twice).
  void RegisterClickFunc(lua::Function func);
  void OnPointerClick(engine::PointerEventData& eventData) override;
  static void ResetSpriteAssets();

  // The conversion of markup to the renderer's text; fills m_HrefInfoList.
  std::u16string Convert(const std::u16string& markup);
  // The piece with line feeds inserted by the width estimate, which runs on in
  // lineWidth across the pieces of one conversion.
  std::u16string CheckSwitchLine(std::u16string_view piece);

  void OnDestroy() override;

 private:
  void AppendSwitched(std::u16string_view piece);
  // Unbinds every registered function through the adapter and releases it.
  void ReleaseClickFuncs();

  static std::u16string s_TextBuilder;  // shared by all labels
  static std::vector<markup::Match> s_Matches, s_Tags;
  long long lineWidth = 0;
};

}  // namespace ui
