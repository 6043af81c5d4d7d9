#include "platform/engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/UIWidgets.h"

namespace engine {

// ---- FontUpdateTracker ----

namespace {

struct Tracker {
  std::map<const Font*, std::vector<Text*>> texts;
  bool subscribed = false;
};

Tracker& tracker() {
  static Tracker t;
  return t;
}

void Rebuilt(Font* font) {
  auto it = tracker().texts.find(font);
  if (it == tracker().texts.end()) return;
  std::vector<Text*> snapshot = it->second;
  for (Text* t : snapshot) {
    auto now = tracker().texts.find(font);
    if (now == tracker().texts.end()) return;
    if (std::find(now->second.begin(), now->second.end(), t) == now->second.end()) continue;
    t->FontTextureChanged();
  }
}

}  // namespace

namespace FontUpdateTracker {

void TrackText(Text* text) {
  if (!text || !text->font()) return;
  Tracker& t = tracker();
  if (!t.subscribed) {
    Font::SubscribeTextureRebuilt(&Rebuilt);
    t.subscribed = true;
  }
  auto& list = t.texts[text->font()];
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

void UntrackText(Text* text) {
  Tracker& t = tracker();
  for (auto it = t.texts.begin(); it != t.texts.end();) {
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), text), list.end());
    it = list.empty() ? t.texts.erase(it) : std::next(it);
  }
}

void Reset() { tracker().texts.clear(); }

}  // namespace FontUpdateTracker

// ---- Text ----

Text::Text() : font_(Font::Default()) {
  set_color(Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f));
  useLegacyMeshGeneration = false;
}

void Text::set_font(Font* font) {
  if (font_.get() == font) return;
  FontUpdateTracker::UntrackText(this);
  font_ = font;
  if (tracked_) FontUpdateTracker::TrackText(this);
  SetAllDirty();
}

void Text::set_text(std::string t) {
  if (t == text_) return;
  bool wasEmpty = text_.empty();
  text_ = std::move(t);
  SetVerticesDirty();
  if (!(wasEmpty && text_.empty())) SetLayoutDirty();
}

TextGenerator& Text::cachedTextGenerator() {
  if (!generator_) generator_ = std::make_unique<TextGenerator>(static_cast<int>(text_.size()));
  return *generator_;
}

TextGenerator& Text::cachedTextGeneratorForLayout() {
  if (!layoutGenerator_) layoutGenerator_ = std::make_unique<TextGenerator>();
  return *layoutGenerator_;
}

float Text::pixelsPerUnit() const {
  Canvas* c = canvas();
  if (!c) return 1.0f;
  float s = c->scaleFactor;
  return s > 0.0f && std::isfinite(s) ? s : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
  TextGenerationSettings s;
  s.generationExtents = extents;
  s.font = font_;
  s.fontSize = fontSize_;
  s.resizeTextMinSize = resizeTextMinSize_;
  s.resizeTextMaxSize = resizeTextMaxSize_;
  s.textAnchor = alignment_;
  s.alignByGeometry = alignByGeometry_;
  s.scaleFactor = pixelsPerUnit();
  s.color = color();
  if (RectTransform* rt = rectTransform()) s.pivot = {rt->pivot.x, rt->pivot.y};
  s.richText = supportRichText_;
  s.lineSpacing = lineSpacing_;
  s.fontStyle = fontStyle_;
  s.resizeTextForBestFit = resizeTextForBestFit_;
  s.updateBounds = false;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  return s;
}

Vector2 Text::GetTextAnchorPivot(TextAnchor anchor) {
  int a = static_cast<int>(anchor);
  if (a < 0 || a > 8) return {0.0f, 1.0f};
  return {static_cast<float>(a % 3) * 0.5f, 1.0f - static_cast<float>(a / 3) * 0.5f};
}

Texture* Text::mainTexture() const {
  if (Font* f = font_.get()) return f->texture();
  return Graphic::mainTexture();
}

void Text::FontTextureChanged() {
  if (m_DisableFontTextureRebuiltCallback) return;
  cachedTextGenerator().Invalidate();
  if (!IsActive()) return;
  if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout())
    UpdateGeometry();
  else
    SetAllDirty();
}

float Text::preferredWidth() {
  TextGenerationSettings s = GetGenerationSettings(Vector2::zero);
  return cachedTextGeneratorForLayout().GetPreferredWidth(text_, s) / pixelsPerUnit();
}

float Text::preferredHeight() {
  TextGenerationSettings s = GetGenerationSettings({GetPixelAdjustedRect().width, 0.0f});
  return cachedTextGeneratorForLayout().GetPreferredHeight(text_, s) / pixelsPerUnit();
}

void Text::OnEnable() {
  MaskableGraphic::OnEnable();
  cachedTextGenerator().Invalidate();
  tracked_ = true;
  FontUpdateTracker::TrackText(this);
}

void Text::OnDisable() {
  tracked_ = false;
  FontUpdateTracker::UntrackText(this);
  MaskableGraphic::OnDisable();
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  if (!font_) return;
  m_DisableFontTextureRebuiltCallback = true;
  RectTransform* rt = rectTransform();
  glm::vec2 size = rt ? rt->rectSize() : glm::vec2(0.0f);
  TextGenerationSettings settings = GetGenerationSettings({size.x, size.y});
  TextGenerator& gen = cachedTextGenerator();
  gen.PopulateWithErrors(text(), settings, gameObject());
  const std::vector<UIVertex>& verts = gen.verts();
  const float unitsPerPixel = 1.0f / pixelsPerUnit();
  const int count = gen.vertexCount() - 4;
  vh.Clear();
  if (count > 0) {
    Vector2 p = Vector2(verts[0].position) * unitsPerPixel;
    Vector2 offset = PixelAdjustPoint(p) - p;
    const bool snap = offset.x != 0.0f || offset.y != 0.0f;
    for (int i = 0; i < count; ++i) {
      UIVertex& v = tempVerts_[i & 3];
      v = verts[static_cast<size_t>(i)];
      v.position *= unitsPerPixel;
      if (snap) {
        v.position.x += offset.x;
        v.position.y += offset.y;
      }
      if ((i & 3) == 3) vh.AddUIVertexQuad(tempVerts_);
    }
  }
  m_DisableFontTextureRebuiltCallback = false;
}

}  // namespace engine
