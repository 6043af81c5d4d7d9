#pragma once
// The toolkit's text label: a maskable graphic that lays its text out with a text
// generator over its font and draws one quad per character (the end quad left out).
//
// Settings changes mark the vertices dirty (and the layout, where sizes change). The
// label is a layout element: its preferred width is the text's width unwrapped, its
// preferred height the text's height wrapped at the rectangle's width, both in local
// units (generator pixels ÷ pixelsPerUnit). While enabled it follows its font's texture:
// a texture rebuild regenerates the mesh (at once during a canvas rebuild, else at the
// next one).

#include <memory>
#include <string>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/TextGenerator.h"

namespace engine {

class Text : public MaskableGraphic, public ILayoutElement {
  Z5_COMPONENT(Text, MaskableGraphic)
 public:
  Text();

  Font* font() const { return font_.get(); }
  void set_font(Font* font);

  virtual const std::string& text() const { return text_; }
  // An unchanged text does nothing.
  virtual void set_text(std::string t);

  int fontSize() const { return fontSize_; }
  void set_fontSize(int v) { SetSize(fontSize_, v); }
  FontStyle fontStyle() const { return fontStyle_; }
  void set_fontStyle(FontStyle v) { SetSize(fontStyle_, v); }
  TextAnchor alignment() const { return alignment_; }
  void set_alignment(TextAnchor v) { SetLook(alignment_, v); }
  bool alignByGeometry() const { return alignByGeometry_; }
  void set_alignByGeometry(bool v) { SetLook(alignByGeometry_, v); }
  bool supportRichText() const { return supportRichText_; }
  void set_supportRichText(bool v) { SetSize(supportRichText_, v); }
  bool resizeTextForBestFit() const { return resizeTextForBestFit_; }
  void set_resizeTextForBestFit(bool v) { SetSize(resizeTextForBestFit_, v); }
  int resizeTextMinSize() const { return resizeTextMinSize_; }
  void set_resizeTextMinSize(int v) { SetSize(resizeTextMinSize_, v); }
  int resizeTextMaxSize() const { return resizeTextMaxSize_; }
  void set_resizeTextMaxSize(int v) { SetSize(resizeTextMaxSize_, v); }
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void set_horizontalOverflow(HorizontalWrapMode v) { SetSize(horizontalOverflow_, v); }
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void set_verticalOverflow(VerticalWrapMode v) { SetSize(verticalOverflow_, v); }
  float lineSpacing() const { return lineSpacing_; }
  void set_lineSpacing(float v) { SetSize(lineSpacing_, v); }

  // The generator of the mesh, and the one of the layout queries.
  TextGenerator& cachedTextGenerator();
  TextGenerator& cachedTextGeneratorForLayout();
  // The label's settings for a rectangle of that size (local units).
  TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
  static Vector2 GetTextAnchorPivot(TextAnchor anchor);
  // Generator pixels per local unit: the canvas's scale factor (1 without a canvas, or
  // for a scale factor that is not above 0).
  float pixelsPerUnit() const;
  Texture* mainTexture() const override;
  // The font's texture was rebuilt.
  void FontTextureChanged();

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() override { return 0.0f; }
  float preferredWidth() override;
  float flexibleWidth() override { return -1.0f; }
  float minHeight() override { return 0.0f; }
  float preferredHeight() override;
  float flexibleHeight() override { return -1.0f; }
  int layoutPriority() override { return 0; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  // Set while the label builds its own mesh: its own font-texture notifications are
  // ignored meanwhile.
  bool m_DisableFontTextureRebuiltCallback = false;

 private:
  template <class V>
  void SetSize(V& field, V v) {
    if (field == v) return;
    field = v;
    SetVerticesDirty();
    SetLayoutDirty();
  }
  template <class V>
  void SetLook(V& field, V v) {
    if (field == v) return;
    field = v;
    SetVerticesDirty();
  }

  Ref<Font> font_;
  std::string text_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool alignByGeometry_ = false;
  bool supportRichText_ = true;
  bool resizeTextForBestFit_ = false;
  int resizeTextMinSize_ = 10;
  int resizeTextMaxSize_ = 40;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  float lineSpacing_ = 1.0f;
  std::unique_ptr<TextGenerator> generator_, layoutGenerator_;
  UIVertex tempVerts_[4];
  bool tracked_ = false;
};

}  // namespace engine
