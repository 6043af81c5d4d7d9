#include "platform/sdf/SdfText.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/core/Numbers.h"
#include "platform/core/Utf.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace sdf {

namespace {

using engine::Vector2;

// A size within [0, kMaxFontSize]; NaN gives 0.
float BoundSize(double size) {
  if (!(size > 0.0)) return 0.0f;
  if (size > SdfText::kMaxFontSize) return SdfText::kMaxFontSize;
  return static_cast<float>(size);
}

std::optional<std::string> Ascii(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    if (c >= 0x80) return std::nullopt;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

bool StartsWith(std::u16string_view s, std::u16string_view p) { return s.substr(0, p.size()) == p; }

struct Tag {
  enum Kind { None, Size, SizeEnd, Sprite, Link, LinkEnd } kind = None;
  size_t end = 0;  // the index after ">"
  float size = 0.0f;
  bool percent = false;
  std::u16string_view name;  // sprite asset name, or link id
  int index = -1;
};

// The tag that starts at text[at] == '<', or kind None.
Tag ParseTag(std::u16string_view text, size_t at) {
  Tag tag;
  const size_t limit = std::min(text.size(), at + SdfText::kMaxTagLength);
  size_t close = at + 1;
  while (close < limit && text[close] != u'>' && text[close] != u'\n') ++close;
  if (close >= limit || text[close] != u'>') return tag;
  const std::u16string_view body = text.substr(at + 1, close - at - 1);
  tag.end = close + 1;
  if (body == u"/size") {
    tag.kind = Tag::SizeEnd;
  } else if (body == u"/link") {
    tag.kind = Tag::LinkEnd;
  } else if (StartsWith(body, u"size=")) {
    std::u16string_view value = body.substr(5);
    tag.percent = !value.empty() && value.back() == u'%';
    if (tag.percent) value.remove_suffix(1);
    std::optional<std::string> ascii = Ascii(value);
    if (!ascii) return {};
    std::optional<double> v = core::ParseDouble(*ascii);
    if (!v || !std::isfinite(*v)) return {};
    tag.kind = Tag::Size;
    tag.size = static_cast<float>(std::fmax(-1.0e9, std::fmin(1.0e9, *v)));
  } else if (StartsWith(body, u"link=")) {
    std::u16string_view id = body.substr(5);
    if (id.size() >= 2 && id.front() == u'"' && id.back() == u'"') id = id.substr(1, id.size() - 2);
    tag.kind = Tag::Link;
    tag.name = id;
  } else if (StartsWith(body, u"sprite=\"")) {
    const std::u16string_view rest = body.substr(8);
    const size_t quote = rest.find(u'"');
    if (quote == std::u16string_view::npos) return {};
    std::u16string_view after = rest.substr(quote + 1);
    if (!StartsWith(after, u" index=")) return {};
    std::optional<std::string> ascii = Ascii(after.substr(7));
    if (!ascii) return {};
    std::optional<std::int32_t> index = core::ParseInt32(*ascii);
    if (!index) return {};
    tag.kind = Tag::Sprite;
    tag.name = rest.substr(0, quote);
    tag.index = *index;
  }
  return tag;
}

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// A space after which a line may break (no-break spaces are not).
bool IsBreakingSpace(char32_t c) { return c == u' ' || c == u'\t' || c == 0x3000; }

bool IsVisibleCharacter(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !IsWhiteSpace(c); }

// Lays text out into a text info.
class Layouter {
 public:
  Layouter(SdfTextInfo& info, float fontSize, engine::Rect rect, bool wrap)
      : info_(info), fontSize_(BoundSize(fontSize)), rect_(rect), wrap_(wrap && std::isfinite(rect.width)) {}

  void Run(std::u16string_view text) {
    info_.Clear();
    StartLine(0.0f);
    for (size_t i = 0; i < text.size();) {
      const char16_t c = text[i];
      if (c == u'<') {
        Tag tag = ParseTag(text, i);
        if (tag.kind != Tag::None) {
          Apply(tag, i);
          i = tag.end;
          continue;
        }
      }
      char32_t code = c;
      size_t next = i + 1;
      if (core::IsHighSurrogate(c) && next < text.size() && core::IsLowSurrogate(text[next])) {
        code = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (static_cast<char32_t>(text[next]) - 0xDC00);
        ++next;
      }
      AddCharacter(code, static_cast<int>(i));
      if (code == u'\n') NewLine();
      i = next;
    }
    if (openLink_ >= 0) CloseLink();
    FinishLines();
  }

 private:
  float Size() const { return sizes_.empty() ? fontSize_ : sizes_.back(); }

  void Apply(const Tag& tag, size_t at) {
    switch (tag.kind) {
      case Tag::Size:
        sizes_.push_back(BoundSize(tag.percent ? static_cast<double>(fontSize_) * tag.size / 100.0 : tag.size));
        break;
      case Tag::SizeEnd:
        if (!sizes_.empty()) sizes_.pop_back();
        break;
      case Tag::Link:
        if (openLink_ >= 0) CloseLink();
        openLink_ = static_cast<int>(info_.linkInfo.size());
        info_.linkInfo.push_back({core::ToUtf8(tag.name), static_cast<int>(info_.characterInfo.size()), 0});
        break;
      case Tag::LinkEnd:
        if (openLink_ >= 0) CloseLink();
        break;
      case Tag::Sprite:
        AddSprite(tag, static_cast<int>(at));
        break;
      case Tag::None:
        break;
    }
  }

  void CloseLink() {
    SdfLinkInfo& link = info_.linkInfo[static_cast<size_t>(openLink_)];
    link.linkTextLength = static_cast<int>(info_.characterInfo.size()) - link.linkTextfirstCharacterIndex;
    openLink_ = -1;
  }

  SdfSpriteAsset* FindAsset(std::u16string_view name) {
    auto it = assets_.find(std::u16string(name));
    if (it != assets_.end()) return it->second;
    SdfSpriteAsset* a = SdfSpriteAsset::Find(core::ToUtf8(name));
    assets_.emplace(std::u16string(name), a);
    return a;
  }

  void AddSprite(const Tag& tag, int at) {
    SdfSpriteAsset* asset = FindAsset(tag.name);
    SdfCharacterInfo c;
    c.index = at;
    c.elementType = SdfElementType::Sprite;
    c.pointSize = Size();
    c.spriteIndex = tag.index;
    const bool found =
        asset && tag.index >= 0 && static_cast<size_t>(tag.index) < asset->spriteInfoList.size();
    if (found) {
      c.spriteAsset = asset;
      c.isVisible = true;
    }
    Place(c, found ? c.pointSize : 0.0f, true);
  }

  void AddCharacter(char32_t code, int at) {
    SdfCharacterInfo c;
    c.character = code;
    c.index = at;
    c.pointSize = Size();
    c.isVisible = IsVisibleCharacter(code);
    float advance = 0.0f;
    if (code != u'\n' && (code >= 0x20 || code == u'\t')) advance = code <= 0xFF ? c.pointSize / 2.0f : c.pointSize;
    Place(c, advance, code > 0xFF);
  }

  // Puts the element at the pen, wrapping first when it would pass the right edge.
  void Place(SdfCharacterInfo& c, float advance, bool wide) {
    const int self = static_cast<int>(info_.characterInfo.size());
    SdfLineInfo& line = info_.lineInfo.back();
    const bool space = c.elementType == SdfElementType::Character && IsWhiteSpace(c.character);
    if (wrap_ && !space && advance > 0.0f && line.characterCount > 0 && x_ + advance > rect_.width) {
      // The last break: before this element when it is wide, else after a space or
      // before a wide element, past the line's start.
      const int from = !wide && breakAt_ > line.firstCharacterIndex ? breakAt_ : self;
      const float shift = from < self ? info_.characterInfo[static_cast<size_t>(from)].bottomLeft.x : x_;
      const float pen = x_ - shift;
      const int moved = self - from;
      line.characterCount -= moved;
      StartLine(c.pointSize);
      SdfLineInfo& next = info_.lineInfo.back();
      next.firstCharacterIndex = from;
      next.characterCount = moved;
      for (int k = from; k < self; ++k) {
        SdfCharacterInfo& m = info_.characterInfo[static_cast<size_t>(k)];
        m.bottomLeft.x -= shift;
        m.topRight.x -= shift;
        m.lineNumber = static_cast<int>(info_.lineInfo.size()) - 1;
      }
      x_ = pen;
    }
    if (wide && info_.lineInfo.back().characterCount > 0) breakAt_ = self;
    SdfLineInfo& current = info_.lineInfo.back();
    c.lineNumber = static_cast<int>(info_.lineInfo.size()) - 1;
    c.bottomLeft.x = x_;
    c.topRight.x = x_ + advance;
    x_ += advance;
    current.characterCount += 1;
    info_.characterInfo.push_back(std::move(c));
    if (space && IsBreakingSpace(info_.characterInfo.back().character)) breakAt_ = self + 1;
  }

  void StartLine(float size) {
    SdfLineInfo line;
    line.firstCharacterIndex = static_cast<int>(info_.characterInfo.size());
    info_.lineInfo.push_back(line);
    lineStartSize_.push_back(size > 0.0f ? size : Size());
    x_ = 0.0f;
    breakAt_ = -1;
  }

  void NewLine() { StartLine(Size()); }

  // Heights, baselines and the characters' vertical extents, line by line.
  void FinishLines() {
    float top = rect_.yMax();
    for (size_t l = 0; l < info_.lineInfo.size(); ++l) {
      SdfLineInfo& line = info_.lineInfo[l];
      float maxSize = line.characterCount > 0 ? 0.0f : lineStartSize_[l];
      float width = 0.0f;
      const size_t first = static_cast<size_t>(line.firstCharacterIndex);
      for (size_t k = first; k < first + static_cast<size_t>(line.characterCount); ++k) {
        const SdfCharacterInfo& c = info_.characterInfo[k];
        maxSize = std::fmax(maxSize, c.pointSize);
        width = std::fmax(width, c.topRight.x);
      }
      line.top = top;
      line.baseline = top - maxSize * SdfText::kAscender;
      line.bottom = top - maxSize * SdfText::kLineHeight;
      line.width = width;
      for (size_t k = first; k < first + static_cast<size_t>(line.characterCount); ++k) {
        SdfCharacterInfo& c = info_.characterInfo[k];
        c.bottomLeft = {rect_.xMin() + c.bottomLeft.x, line.baseline - c.pointSize * (1.0f - SdfText::kAscender)};
        c.topRight = {rect_.xMin() + c.topRight.x, line.baseline + c.pointSize * SdfText::kAscender};
        if (c.elementType == SdfElementType::Sprite && c.isVisible) ++info_.spriteCount;
      }
      top = line.bottom;
    }
  }

  SdfTextInfo& info_;
  float fontSize_;
  engine::Rect rect_;
  bool wrap_;
  std::vector<float> sizes_;
  std::vector<float> lineStartSize_;
  std::unordered_map<std::u16string, SdfSpriteAsset*> assets_;
  int openLink_ = -1;
  float x_ = 0.0f;
  int breakAt_ = -1;
};

void Quad(std::vector<engine::UIVertex>& out, Vector2 bl, Vector2 tr, engine::Color32 color, Vector2 uvMin,
          Vector2 uvMax) {
  const Vector2 corners[4] = {bl, {bl.x, tr.y}, tr, {tr.x, bl.y}};
  const Vector2 uvs[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
  for (int k = 0; k < 4; ++k) {
    engine::UIVertex v = engine::UIVertex::simpleVert;
    v.position = engine::Vector3(corners[k].x, corners[k].y, 0.0f);
    v.color = color;
    v.uv0 = uvs[k];
    out.push_back(v);
  }
}

}  // namespace

void SdfTextInfo::Clear() {
  characterInfo.clear();
  linkInfo.clear();
  lineInfo.clear();
  subMeshes.clear();
  spriteCount = 0;
}

void SdfText::set_text(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  dirty_ = true;
  SetVerticesDirty();
  SetLayoutDirty();
}

void SdfText::set_fontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  dirty_ = true;
  SetVerticesDirty();
  SetLayoutDirty();
}

void SdfText::set_enableWordWrapping(bool on) {
  if (on == wordWrapping_) return;
  wordWrapping_ = on;
  dirty_ = true;
  SetVerticesDirty();
}

bool SdfText::LayoutStale() const {
  if (dirty_) return true;
  const engine::RectTransform* rt = rectTransform();
  const engine::Rect r = rt ? rt->rect() : engine::Rect{};
  return !(r == laidRect_);
}

const SdfTextInfo& SdfText::textInfo() {
  if (LayoutStale()) Layout();
  return info_;
}

void SdfText::ForceMeshUpdate() {
  Layout();
  SetVerticesDirty();
}

void SdfText::Layout() {
  const engine::RectTransform* rt = rectTransform();
  laidRect_ = rt ? rt->rect() : engine::Rect{};
  dirty_ = false;
  Layouter(info_, fontSize_, laidRect_, wordWrapping_).Run(core::ToUtf16(text_));

  // The sprites' quads, one sub-mesh per asset.
  for (const SdfCharacterInfo& c : info_.characterInfo) {
    if (c.elementType != SdfElementType::Sprite || !c.isVisible) continue;
    SdfSpriteAsset* asset = c.spriteAsset.get();
    if (!asset) continue;
    SdfSubMesh* mesh = nullptr;
    for (SdfSubMesh& m : info_.subMeshes)
      if (m.spriteAsset.get() == asset) mesh = &m;
    if (!mesh) {
      info_.subMeshes.push_back({asset, asset->material, asset->spriteSheet, {}});
      mesh = &info_.subMeshes.back();
    }
    const engine::Rect& r = asset->spriteInfoList[static_cast<size_t>(c.spriteIndex)].rect;
    const engine::Texture* sheet = asset->spriteSheet.get();
    const float w = sheet && sheet->width() > 0 ? static_cast<float>(sheet->width()) : 1.0f;
    const float h = sheet && sheet->height() > 0 ? static_cast<float>(sheet->height()) : 1.0f;
    Quad(mesh->vertices, c.bottomLeft, c.topRight, engine::Color32{255, 255, 255, 255}, {r.xMin() / w, r.yMin() / h},
         {r.xMax() / w, r.yMax() / h});
  }
}

void SdfText::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  if (LayoutStale()) Layout();
  const engine::Color32 colour = color();
  std::vector<engine::UIVertex> quad;
  for (const SdfCharacterInfo& c : info_.characterInfo) {
    if (c.elementType != SdfElementType::Character || !c.isVisible) continue;
    quad.clear();
    Quad(quad, c.bottomLeft, c.topRight, colour, {0.0f, 0.0f}, {1.0f, 1.0f});
    vh.AddUIVertexQuad(quad.data());
  }
}

namespace SdfTextUtilities {

bool IsIntersectingRectTransform(const engine::RectTransform* rect, Vector2 screenPosition, const engine::Camera* camera) {
  return rect && engine::RectTransformUtility::RectangleContainsScreenPoint(rect, screenPosition, camera);
}

int FindIntersectingLink(SdfText& text, Vector2 screenPosition, const engine::Camera* camera) {
  const engine::RectTransform* rt = text.rectTransform();
  Vector2 p;
  if (!rt || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPosition, camera, p))
    return -1;
  const SdfTextInfo& info = text.textInfo();
  for (size_t l = 0; l < info.linkInfo.size(); ++l) {
    const SdfLinkInfo& link = info.linkInfo[l];
    for (int k = 0; k < link.linkTextLength; ++k) {
      const size_t at = static_cast<size_t>(link.linkTextfirstCharacterIndex + k);
      if (at >= info.characterInfo.size()) break;
      const SdfCharacterInfo& c = info.characterInfo[at];
      const SdfLineInfo& line = info.lineInfo[static_cast<size_t>(c.lineNumber)];
      if (p.x >= c.bottomLeft.x && p.x <= c.topRight.x && c.topRight.x > c.bottomLeft.x && p.y <= line.top &&
          p.y >= line.bottom)
        return static_cast<int>(l);
    }
  }
  return -1;
}

}  // namespace SdfTextUtilities

}  // namespace sdf
