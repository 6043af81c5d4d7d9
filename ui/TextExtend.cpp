#include "ui/TextExtend.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/ColorUtility.h"

namespace ui {

using engine::TextGenerationSettings;
using engine::UIVertex;
using engine::VertexHelper;

int TextExtend::s_DefaultFontSize = 32;
float TextExtend::s_ActualLineSpace = 0.9f;
engine::Vector2 TextExtend::s_CustomBoldOffset{0.3f, -0.3f};
std::string TextExtend::s_NoBreakingSpace = "\u00A0";

void TextExtend::ResetStatics() {
  s_DefaultFontSize = 32;
  s_ActualLineSpace = 0.9f;
  s_CustomBoldOffset = {0.3f, -0.3f};
  s_NoBreakingSpace = "\u00A0";
}

TextExtend::TextExtend() = default;

int TextExtend::GetFontSize() const {
  switch (m_FontSizeType) {
    case FontSizeType::FontSize_Origin:
      return m_RealFontSize;
    case FontSizeType::FontSize_32:
      return 32;
    case FontSizeType::FontSize_48:
      return 48;
    case FontSizeType::FontSize_64:
      return 64;
    case FontSizeType::FontSize_Default:
      return s_DefaultFontSize;
  }
  return m_RealFontSize;
}

void TextExtend::ComputeUpScale() {
  // A size of 0 (or below) on either side would divide by zero or scale to nothing.
  const int size = fontSize();
  upScale = size > 0 && m_RealFontSize > 0 ? static_cast<float>(size) / static_cast<float>(m_RealFontSize) : 1.0f;
}

TextGenerationSettings TextExtend::GetGenerationSettings(Vector2 extents) {
  ComputeUpScale();
  TextGenerationSettings s = engine::Text::GetGenerationSettings(extents * upScale);
  s.lineSpacing *= s_ActualLineSpace;
  return s;
}

void TextExtend::set_alpha(float a) {
  Color c = color();
  c.a = engine::Mathf::Clamp01(a);
  set_color(c);
}

engine::Vector2 TextExtend::RectSize() const {
  engine::RectTransform* rt = rectTransform();
  if (!rt) return Vector2::zero;
  glm::vec2 s = rt->rectSize();
  return {s.x, s.y};
}

engine::Vector2 TextExtend::RectPivot() const {
  engine::RectTransform* rt = rectTransform();
  return rt ? Vector2(rt->pivot.x, rt->pivot.y) : Vector2(0.5f, 0.5f);
}

// ---- mesh ----

void TextExtend::UpdateGeometry() {
  if (!font()) return;
  if (m_ShowMode != TextShowMode::ShowMode_Normal && m_ShowMode != TextShowMode::ShowMode_Vertical) return;
  engine::Text::UpdateGeometry();
}

void TextExtend::OnPopulateMesh(VertexHelper& toFill) {
  if (!font()) return;
  const bool was = m_DisableFontTextureRebuiltCallback;
  m_DisableFontTextureRebuiltCallback = true;
  if (m_ShowMode == TextShowMode::ShowMode_Normal)
    NormalModePopulateMesh(toFill);
  else if (m_ShowMode == TextShowMode::ShowMode_Vertical)
    VerticalModePopulateMesh(toFill);
  m_DisableFontTextureRebuiltCallback = was;
}

void TextExtend::NormalModePopulateMesh(VertexHelper& toFill) {
  TextGenerationSettings settings = GetGenerationSettings(RectSize());
  GenerateTextMesh(text(), settings, toFill);
}

TextGenerationSettings TextExtend::VerticalSettings() {
  TextGenerationSettings s = GetGenerationSettings({static_cast<float>(m_RealFontSize), 1.0f});
  s.verticalOverflow = engine::VerticalWrapMode::Overflow;
  s.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  s.pivot = {0.0f, 1.0f};
  return s;
}

void TextExtend::VerticalModePopulateMesh(VertexHelper& toFill) {
  TextGenerationSettings settings = VerticalSettings();
  GenerateTextMesh(text(), settings, toFill);
  m_VerticalTextLayout.UpdateLayout(RectSize(), static_cast<float>(m_RealFontSize), RectPivot(), m_HorizontalSpace,
                                    m_VerticalSpace);
  m_VerticalTextLayout.ConvertToVertical(text(), toFill, cachedTextGenerator());
}

void TextExtend::VerticalModeUpdateLayout() {
  TextGenerationSettings settings = VerticalSettings();
  engine::TextGenerator& gen = cachedTextGenerator();
  gen.PopulateWithErrors(text(), settings, gameObject());
  m_VerticalTextLayout.UpdatePerInfo(text(), gen, RectSize(), static_cast<float>(m_RealFontSize), RectPivot(),
                                     m_HorizontalSpace, m_VerticalSpace);
}

void TextExtend::GenerateTextMesh(const std::string& str, const TextGenerationSettings& settings, VertexHelper& toFill) {
  engine::TextGenerator& gen = cachedTextGenerator();
  gen.PopulateWithErrors(str, settings, gameObject());
  const std::vector<UIVertex>& verts = gen.verts();
  const int n = gen.vertexCount() - 4;  // the end-of-text quad is never drawn
  if (n <= 0) {
    toFill.Clear();
    return;
  }
  const float unitsPerPixel = 1.0f / pixelsPerUnit();
  const Vector2 p = Vector2(verts[0].position) * unitsPerPixel;
  const Vector2 offset = PixelAdjustPoint(p) - p;
  const bool snap = offset.x != 0.0f || offset.y != 0.0f;
  const Color* corners[4] = {&m_TopLeftColor, &m_TopRightColor, &m_BottomRightColor, &m_BottomLeftColor};
  const int lastSlot = m_ReverseTriangle ? 0 : 3;
  toFill.Clear();
  for (int i = 0; i < n; ++i) {
    if (vertexInvalidAction && !vertexInvalidAction(i)) continue;
    const int slot = m_ReverseTriangle ? (i + 1) % 4 : i % 4;
    UIVertex& v = m_TempVerts[slot];
    v = verts[static_cast<size_t>(i)];
    v.position *= unitsPerPixel;
    if (snap) {
      v.position.x += offset.x;
      v.position.y += offset.y;
    }
    v.position /= upScale;
    if (m_GradientColor) {
      engine::Color32 c = *corners[i % 4];
      v.color.r = c.r;
      v.color.g = c.g;
      v.color.b = c.b;
    }
    if (slot == lastSlot) toFill.AddUIVertexQuad(m_TempVerts);
  }
}

// ---- preferred size ----

float TextExtend::preferredWidth() {
  switch (m_ShowMode) {
    case TextShowMode::ShowMode_Vertical:
      return m_VerticalTextLayout.GetPreferredWidth();
    case TextShowMode::ShowMode_Normal: {
      TextGenerationSettings s = GetGenerationSettings(Vector2::zero);
      float w = cachedTextGeneratorForLayout().GetPreferredWidth(text(), s) / pixelsPerUnit() / upScale;
      return w > 0.0f ? w : 0.0f;
    }
  }
  return RectSize().x;
}

float TextExtend::preferredHeight() {
  switch (m_ShowMode) {
    case TextShowMode::ShowMode_Vertical:
      return m_VerticalTextLayout.GetPreferredHeight();
    case TextShowMode::ShowMode_Normal: {
      TextGenerationSettings s = GetGenerationSettings({GetPixelAdjustedRect().width, 0.0f});
      return cachedTextGeneratorForLayout().GetPreferredHeight(text(), s) / pixelsPerUnit() / upScale;
    }
  }
  return RectSize().y;
}

// ---- gradient ----

void TextExtend::SetGradientColor(Color topLeft, Color topRight, Color bottomLeft, Color bottomRight) {
  m_TopLeftColor = topLeft;
  m_TopRightColor = topRight;
  m_BottomLeftColor = bottomLeft;
  m_BottomRightColor = bottomRight;
  m_GradientColor = true;
  SetVerticesDirty();
}

void TextExtend::SetGradientColor(const std::optional<std::string>& topLeft, const std::optional<std::string>& topRight,
                                  const std::optional<std::string>& bottomLeft,
                                  const std::optional<std::string>& bottomRight) {
  m_GradientColor = true;
  const std::optional<std::string>* texts[4] = {&topLeft, &topRight, &bottomLeft, &bottomRight};
  Color parsed[4];
  bool ok = true;
  for (int i = 0; i < 4 && ok; ++i)
    ok = texts[i]->has_value() && engine::ColorUtility::TryParseHtmlString(**texts[i], parsed[i]);
  if (ok) {
    m_TopLeftColor = parsed[0];
    m_TopRightColor = parsed[1];
    m_BottomLeftColor = parsed[2];
    m_BottomRightColor = parsed[3];
  } else {
    engine::Debug::LogError(kGradientError);
  }
  SetVerticesDirty();
}

// ---- effects ----

void TextExtend::CheckUIEffect() {
  engine::GameObject* go = gameObject();
  if (!go) return;
  if (m_SupportShadow) {
    if (!m_ShadowComponent) {
      engine::Shadow* s = go->GetComponent<engine::Shadow>();
      if (!s || dynamic_cast<engine::Outline*>(s)) s = go->AddComponent<engine::Shadow>();
      m_ShadowComponent = s;
    }
  } else if (engine::Shadow* s = m_ShadowComponent.get()) {
    engine::Object::DestroyImmediate(s);
    m_ShadowComponent = nullptr;
  }
  if (m_SupportOutline) {
    if (!m_OutlineComponent) {
      engine::Outline* o = go->GetComponent<engine::Outline>();
      if (!o) o = go->AddComponent<engine::Outline>();
      m_OutlineComponent = o;
    }
  } else if (engine::Outline* o = m_OutlineComponent.get()) {
    engine::Object::DestroyImmediate(o);
    m_OutlineComponent = nullptr;
  }
}

void TextExtend::CheckCustomBold() {
  if (m_CustomBold != m_SupportOutline) {
    m_SupportOutline = m_CustomBold;
    CheckUIEffect();
  }
  if (m_SupportOutline) {
    if (engine::Outline* o = m_OutlineComponent.get()) {
      o->set_effectDistance(s_CustomBoldOffset);
      Color c = color();
      o->set_effectColor(Color(c.r, c.g, c.b, 0.5f));
    }
  }
}

void TextExtend::set_supportShadow(bool on) {
  if (on == m_SupportShadow) return;
  m_SupportShadow = on;
  CheckUIEffect();
}

void TextExtend::set_supportOutline(bool on) {
  if (on == m_SupportOutline) return;
  m_SupportOutline = on;
  CheckUIEffect();
}

void TextExtend::set_enableCustomBold(bool on) {
  if (on == m_CustomBold) return;
  m_CustomBold = on;
  CheckCustomBold();
}

void TextExtend::SetShadowParam(Color c, Vector2 distance, bool useGraphicAlpha) {
  m_SupportShadow = true;
  if (!m_ShadowComponent) CheckUIEffect();
  if (engine::Shadow* s = m_ShadowComponent.get()) {
    s->set_effectColor(c);
    s->set_effectDistance(distance);
    s->set_useGraphicAlpha(useGraphicAlpha);
  }
}

void TextExtend::SetOutlineParam(Color c, Vector2 distance, bool useGraphicAlpha) {
  m_SupportOutline = true;
  if (!m_OutlineComponent) CheckUIEffect();
  if (engine::Outline* o = m_OutlineComponent.get()) {
    o->set_effectColor(c);
    o->set_effectDistance(distance);
    o->set_useGraphicAlpha(useGraphicAlpha);
  }
}

void TextExtend::SetShadowComponent(engine::Shadow* component) {
  if (!component || !gameObject() || component->gameObject() != gameObject()) return;
  m_ShadowComponent = component;
  if (!m_SupportShadow) {
    m_SupportShadow = true;
    CheckUIEffect();
  }
}

void TextExtend::SetOutlineComponent(engine::Outline* component) {
  if (!component || !gameObject() || component->gameObject() != gameObject()) return;
  m_OutlineComponent = component;
  if (!m_SupportOutline) {
    m_SupportOutline = true;
    CheckUIEffect();
  }
}

// ---- state ----

void TextExtend::set_fontSizeType(FontSizeType type) {
  m_FontSizeType = type;
  set_fontSize(GetFontSize());
  SetVerticesDirty();
  SetLayoutDirty();
}

void TextExtend::set_realFontSize(int size) {
  m_RealFontSize = engine::Mathf::Clamp(size, 0, 300);
  SetVerticesDirty();
  SetLayoutDirty();
}

void TextExtend::set_enableGradientColor(bool on) {
  m_GradientColor = on;
  SetVerticesDirty();
}

void TextExtend::Awake() {
  engine::Text::Awake();
  if (m_SupportShadow || m_SupportOutline) CheckUIEffect();
}

void TextExtend::OnEnable() {
  engine::Text::OnEnable();
  set_fontSize(GetFontSize());
  ComputeUpScale();
}

}  // namespace ui
