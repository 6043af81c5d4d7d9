#pragma once
// The program's text label: the toolkit's text label with its own glyph mesh.
//
// Glyphs are generated at a size class (the label's font size) and shown at
// m_RealFontSize: every mesh position is divided by UpScale, the ratio of the two. Each
// glyph quad can take a four-corner gradient (its alpha kept) and be split along its
// other diagonal; custom bold, shadow and outline are the toolkit's shadow and outline
// components on the label's object, which the label adds, keeps and destroys. In
// vertical mode the glyphs are set in columns read from right to left.
//
// The text property overrides the toolkit label's; a subclass that must hide it rather
// than override it declares accessors of other names.

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/ui/MeshEffects.h"
#include "platform/engine/ui/Text.h"
#include "ui/VerticalTextLayout.h"

namespace ui {

enum class TextShowMode { ShowMode_Normal = 0, ShowMode_Vertical = 1 };
enum class FontSizeType { FontSize_Origin = 0, FontSize_32 = 1, FontSize_48 = 2, FontSize_64 = 3, FontSize_Default = 4 };

class TextExtend : public engine::Text {
  Z5_COMPONENT(TextExtend, engine::Text)
 public:
  using Color = engine::Color;
  using Vector2 = engine::Vector2;

  static constexpr const char* kGradientError = "梯度颜色设定有问题!!!";

  // Shared by all labels.
  static int s_DefaultFontSize;          // 32: the size of FontSize_Default
  static float s_ActualLineSpace;        // 0.9: factor on every generation's line spacing
  static Vector2 s_CustomBoldOffset;     // (0.3, -0.3): the outline distance of custom bold
  static std::string s_NoBreakingSpace;  // U+00A0
  static void SetDefaultUpFontSize(int size) { s_DefaultFontSize = size; }
  static void SetActualLineSpace(float factor) { s_ActualLineSpace = factor; }
  static void ResetStatics();

  TextExtend();

  // Serialised fields.
  TextShowMode m_ShowMode = TextShowMode::ShowMode_Normal;
  bool m_GradientColor = false;
  bool m_ReverseTriangle = false;
  bool m_CustomBold = false;
  FontSizeType m_FontSizeType = FontSizeType::FontSize_Default;
  Color m_TopLeftColor = Color::white;
  Color m_TopRightColor = Color::white;
  Color m_BottomLeftColor = Color::white;
  Color m_BottomRightColor = Color::white;
  VerticalTextLayout m_VerticalTextLayout;
  float m_VerticalSpace = 1.0f;
  float m_HorizontalSpace = 1.0f;
  int m_RealFontSize = 20;
  bool m_SupportShadow = false;
  engine::Ref<engine::Shadow> m_ShadowComponent;
  bool m_SupportOutline = false;
  engine::Ref<engine::Outline> m_OutlineComponent;

  // Set by subclasses: a vertex of the generated text is used only where it returns true.
  std::function<bool(int)> vertexInvalidAction;

  // The generation size of m_FontSizeType.
  int GetFontSize() const;
  // The toolkit label's settings for extents × UpScale, line spacing × s_ActualLineSpace.
  // Recomputes UpScale (font size ÷ m_RealFontSize; 1 while either is not above 0).
  engine::TextGenerationSettings GetGenerationSettings(Vector2 extents);
  float UpScale() const { return upScale; }

  const std::string& text() const override { return engine::Text::text(); }
  void set_text(std::string t) override { engine::Text::set_text(std::move(t)); }
  void SetText(std::optional<std::string> t) { set_text(t.value_or(std::string())); }
  std::string GetText() const { return text(); }

  float alpha() const { return color().a; }
  // Clamped to 0..1; red, green and blue unchanged.
  void set_alpha(float a);

  float preferredWidth() override;
  float preferredHeight() override;

  // Corner colours in the order top-left, top-right, bottom-left, bottom-right.
  void SetGradientColor(Color topLeft, Color topRight, Color bottomLeft, Color bottomRight);
  void SetGradientColor(const std::optional<std::string>& topLeft, const std::optional<std::string>& topRight,
                        const std::optional<std::string>& bottomLeft, const std::optional<std::string>& bottomRight);

  // The column walk without drawing, for preferredWidth in vertical mode.
  void VerticalModeUpdateLayout();

  void SetShadowParam(Color color, Vector2 distance, bool useGraphicAlpha);
  void SetOutlineParam(Color color, Vector2 distance, bool useGraphicAlpha);
  // Ignored unless the component is on the label's own object.
  void SetShadowComponent(engine::Shadow* component);
  void SetOutlineComponent(engine::Outline* component);

  FontSizeType fontSizeType() const { return m_FontSizeType; }
  void set_fontSizeType(FontSizeType type);
  int realFontSize() const { return m_RealFontSize; }
  // Clamped to 0..300.
  void set_realFontSize(int size);
  bool enableGradientColor() const { return m_GradientColor; }
  void set_enableGradientColor(bool on);
  bool enableReverseTriangle() const { return m_ReverseTriangle; }
  void set_enableReverseTriangle(bool on) { m_ReverseTriangle = on; }
  bool enableCustomBold() const { return m_CustomBold; }
  void set_enableCustomBold(bool on);
  bool supportShadow() const { return m_SupportShadow; }
  void set_supportShadow(bool on);
  bool supportOutline() const { return m_SupportOutline; }
  void set_supportOutline(bool on);

  // Scene data that switched an effect on gets its component.
  void Awake() override;
  void OnEnable() override;

 protected:
  void OnPopulateMesh(engine::VertexHelper& toFill) override;
  // Without a font, or in a show mode of neither kind, the mesh is left as it was.
  void UpdateGeometry() override;
  void NormalModePopulateMesh(engine::VertexHelper& toFill);
  void VerticalModePopulateMesh(engine::VertexHelper& toFill);
  void GenerateTextMesh(const std::string& text, const engine::TextGenerationSettings& settings,
                        engine::VertexHelper& toFill);
  void CheckUIEffect();
  void CheckCustomBold();

  float upScale = 1.0f;
  engine::UIVertex m_TempVerts[4];

 private:
  // The vertical mode's settings: one cell wide, overflowing, wrapping, pivot (0, 1).
  engine::TextGenerationSettings VerticalSettings();
  Vector2 RectSize() const;
  Vector2 RectPivot() const;
  void ComputeUpScale();
};

}  // namespace ui
