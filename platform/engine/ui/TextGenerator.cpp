#include "platform/engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Utf.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/ColorUtility.h"

namespace engine {

namespace {

constexpr float kEpsilon = 0.001f;
constexpr float kItalicShear = 0.2f;
constexpr size_t kMaxTagLength = 256;
constexpr int kMaxPixelSize = 100000;

enum TagKind { kBold = 1, kItalic, kSize, kColor, kMaterial };

int PixelSize(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= static_cast<float>(kMaxPixelSize)) return kMaxPixelSize;
  return static_cast<int>(std::floor(v + 0.5f));
}

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

bool IsWide(char32_t c) { return c >= 0x2E80 && !(c >= 0xD800 && c <= 0xDFFF); }

bool ExactColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A decimal number (digits with an optional fraction), nothing else.
bool ParseNumber(std::string_view v, float& out) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (v.empty() || v.size() > 16) return false;
  double value = 0.0, scale = 0.0;
  bool digits = false;
  for (char c : v) {
    if (c >= '0' && c <= '9') {
      digits = true;
      if (scale == 0.0) {
        value = value * 10.0 + (c - '0');
      } else {
        value += (c - '0') * scale;
        scale /= 10.0;
      }
    } else if (c == '.' && scale == 0.0) {
      scale = 0.1;
    } else {
      return false;
    }
  }
  if (!digits) return false;
  out = static_cast<float>(value);
  return true;
}

bool ParseInteger(std::string_view v, int& out) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (v.empty() || v.size() > 9) return false;
  int value = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return true;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

bool TextGenerationSettings::operator==(const TextGenerationSettings& o) const {
  return font.get() == o.font.get() && ExactColor(color, o.color) && fontSize == o.fontSize &&
         lineSpacing == o.lineSpacing && richText == o.richText && scaleFactor == o.scaleFactor &&
         fontStyle == o.fontStyle && textAnchor == o.textAnchor && alignByGeometry == o.alignByGeometry &&
         resizeTextForBestFit == o.resizeTextForBestFit && resizeTextMinSize == o.resizeTextMinSize &&
         resizeTextMaxSize == o.resizeTextMaxSize && updateBounds == o.updateBounds &&
         verticalOverflow == o.verticalOverflow && horizontalOverflow == o.horizontalOverflow &&
         generationExtents.x == o.generationExtents.x && generationExtents.y == o.generationExtents.y &&
         pivot.x == o.pivot.x && pivot.y == o.pivot.y && generateOutOfBounds == o.generateOutOfBounds;
}

TextGenerator::TextGenerator(int initialCapacity) {
  size_t n = initialCapacity > 0 ? static_cast<size_t>(initialCapacity) + 1 : 1;
  verts_.reserve(n * 4);
  chars_.reserve(n);
}

int TextGenerator::characterCountVisible() const {
  if (text_.empty()) return 0;
  int fromVerts = std::max(0, (vertexCount() - 4) / 4);
  return std::min(static_cast<int>(text_.size()), fromVerts);
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
  Font* font = settings.font.get();
  if (hasGenerated_ && text == lastText_ && settings == lastSettings_ &&
      (!font || font->textureRebuildCount() == lastRebuilds_))
    return lastValid_;
  lastText_.assign(text.data(), text.size());
  lastSettings_ = settings;
  hasGenerated_ = true;
  verts_.clear();
  chars_.clear();
  lines_.clear();
  extents_ = Rect::zero;
  bestFitSize_ = 0;
  if (!font) {
    text_.clear();
    lastValid_ = false;
    lastRebuilds_ = -1;
    return false;
  }
  text_ = core::ToUtf16(text);
  Generate(settings);
  font->NotifyTextureRebuilt();
  lastRebuilds_ = font->textureRebuildCount();
  lastValid_ = true;
  ++generations_;
  return true;
}

bool TextGenerator::PopulateWithErrors(std::string_view text, const TextGenerationSettings& settings,
                                       const Object* context) {
  if (Populate(text, settings)) return true;
  Debug::LogWarning(std::string("Font is null; text generation failed for ") +
                    (context ? "'" + context->name() + "'" : std::string("an object")));
  return false;
}

float TextGenerator::GetPreferredWidth(std::string_view text, TextGenerationSettings settings) {
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  settings.updateBounds = true;
  Populate(text, settings);
  return extents_.width;
}

float TextGenerator::GetPreferredHeight(std::string_view text, TextGenerationSettings settings) {
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  settings.updateBounds = true;
  Populate(text, settings);
  return extents_.height;
}

// ---- rich text ----

bool TextGenerator::ParseTag(size_t open, size_t close, std::vector<std::pair<int, Unit>>& stack, const Unit& current,
                             const TextGenerationSettings& s, Unit& opened, int& kind, int& quad) {
  std::string content;
  content.reserve(close - open);
  for (size_t k = open + 1; k < close; ++k) {
    char16_t c = text_[k];
    if (c >= 0x80) return false;
    content.push_back(static_cast<char>(c));
  }
  if (content.empty()) return false;
  opened = current;
  quad = -1;
  if (content[0] == '/') {
    std::string_view name = std::string_view(content).substr(1);
    int k = name == "b" ? kBold : name == "i" ? kItalic : name == "size" ? kSize : name == "color" ? kColor
                                                        : name == "material" ? kMaterial : 0;
    if (k == 0 || stack.empty() || stack.back().first != k) return false;
    kind = -k;
    return true;
  }
  std::string_view c(content);
  if (c == "b") {
    kind = kBold;
    opened.style = opened.style == FontStyle::Italic || opened.style == FontStyle::BoldAndItalic ? FontStyle::BoldAndItalic
                                                                                                  : FontStyle::Bold;
    return true;
  }
  if (c == "i") {
    kind = kItalic;
    opened.style = opened.style == FontStyle::Bold || opened.style == FontStyle::BoldAndItalic ? FontStyle::BoldAndItalic
                                                                                                : FontStyle::Italic;
    return true;
  }
  if (StartsWith(c, "size=")) {
    float v;
    if (!ParseNumber(c.substr(5), v)) return false;
    kind = kSize;
    opened.size = PixelSize(v * scale_);
    return true;
  }
  if (StartsWith(c, "color=")) {
    std::string_view v = c.substr(6);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    Color32 col;
    if (!ColorUtility::TryParseHtmlString(v, col)) return false;
    Color32 base = s.color;
    col.a = static_cast<std::uint8_t>((static_cast<int>(col.a) * static_cast<int>(base.a) + 127) / 255);
    kind = kColor;
    opened.color = col;
    return true;
  }
  if (StartsWith(c, "material=")) {
    int v;
    if (!ParseInteger(c.substr(9), v)) return false;
    kind = kMaterial;
    return true;
  }
  if (StartsWith(c, "quad") && c.back() == '/' && (c.size() == 5 || c[4] == ' ')) {
    Quad q;
    std::string_view attrs = c.substr(4, c.size() - 5);
    size_t p = 0;
    while (p < attrs.size()) {
      while (p < attrs.size() && attrs[p] == ' ') ++p;
      if (p >= attrs.size()) break;
      size_t e = attrs.find(' ', p);
      std::string_view a = attrs.substr(p, e == std::string_view::npos ? std::string_view::npos : e - p);
      p = e == std::string_view::npos ? attrs.size() : e;
      size_t eq = a.find('=');
      if (eq == std::string_view::npos) return false;
      std::string_view name = a.substr(0, eq), value = a.substr(eq + 1);
      float f = 0.0f;
      if (name == "material") {
        if (!ParseInteger(value, q.material)) return false;
      } else if (name == "size" || name == "x" || name == "y" || name == "width" || name == "height") {
        if (!ParseNumber(value, f)) return false;
        (name == "size" ? q.size : name == "x" ? q.x : name == "y" ? q.y : name == "width" ? q.width : q.height) = f;
      } else {
        return false;
      }
    }
    kind = 0;
    quad = static_cast<int>(quads_.size());
    quads_.push_back(q);
    return true;
  }
  return false;
}

void TextGenerator::Parse(const TextGenerationSettings& s) {
  const size_t n = text_.size();
  units_.assign(n, Unit{});
  quads_.clear();
  Unit base;
  base.style = s.fontStyle;
  base.size = -1;
  base.color = s.color;
  Unit current = base;
  std::vector<std::pair<int, Unit>> stack;  // (tag kind, the style before it)
  size_t i = 0;
  while (i < n) {
    char16_t c = text_[i];
    if (s.richText && c == u'<') {
      size_t limit = std::min(n, i + kMaxTagLength);
      size_t close = i + 1;
      while (close < limit && text_[close] != u'>') ++close;
      Unit opened;
      int kind = 0, quad = -1;
      if (close < limit && ParseTag(i, close, stack, current, s, opened, kind, quad)) {
        for (size_t k = i; k <= close; ++k) {
          units_[k] = current;
          units_[k].kind = Kind::Zero;
          units_[k].cp = text_[k];
        }
        if (quad >= 0) {
          units_[i].kind = Kind::Quad;
          units_[i].quad = quad;
        } else if (kind > 0) {
          stack.emplace_back(kind, current);
          current = opened;
        } else if (kind < 0) {
          current = stack.back().second;
          stack.pop_back();
        }
        i = close + 1;
        continue;
      }
    }
    Unit& u = units_[i];
    u = current;
    u.cp = c;
    if (c == u'\n') {
      u.kind = Kind::NewLine;
    } else if (c == u' ') {
      u.kind = Kind::Space;
    } else if (c == u'\t') {
      u.kind = Kind::Tab;
    } else if (c == u'\r') {
      u.kind = Kind::Zero;
    } else if (core::IsHighSurrogate(c) && i + 1 < n && core::IsLowSurrogate(text_[i + 1])) {
      u.kind = Kind::Glyph;
      u.cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (static_cast<char32_t>(text_[i + 1]) - 0xDC00);
      units_[i + 1] = current;
      units_[i + 1].kind = Kind::Low;
      units_[i + 1].cp = text_[i + 1];
      i += 2;
      continue;
    } else if (core::IsHighSurrogate(c) || core::IsLowSurrogate(c)) {
      u.kind = Kind::Glyph;
      u.cp = 0xFFFD;
    } else {
      u.kind = Kind::Glyph;
    }
    ++i;
  }
}

// ---- layout ----

float TextGenerator::QuadPixels(const Unit& u, int baseSize) const {
  const Quad& q = quads_[static_cast<size_t>(u.quad)];
  return q.size >= 0.0f ? q.size * scale_ : static_cast<float>(SizeOf(u, baseSize));
}

float TextGenerator::BlockHeight(size_t lineCount, float spacing) const {
  if (lineCount == 0) return 0.0f;
  float h = 0.0f;
  for (size_t l = 0; l + 1 < lineCount; ++l) h += layoutLines_[l].height * spacing;
  return h + layoutLines_[lineCount - 1].height;
}

void TextGenerator::Layout(int baseSize, float width, bool wrap, bool place) {
  const size_t n = units_.size();
  infos_.assign(n, nullptr);
  xs_.assign(n, 0.0f);
  adv_.assign(n, 0.0f);
  layoutLines_.clear();
  Font* font = font_;

  Line cur;
  float x = 0.0f;
  int lastBreak = -1, content = 0;
  unsigned prevGlyph = 0;
  int prevSize = -1;
  FontStyle prevStyle = FontStyle::Normal;
  float ascent = 0.0f, height = 0.0f;
  bool measured = false;
  auto measure = [&](int size, float extraAbove) {
    float a = font->Ascent(size), h = font->LineHeight(size);
    if (extraAbove > a) {
      h += extraAbove - a;
      a = extraAbove;
    }
    ascent = std::max(ascent, a);
    height = std::max(height, h);
    measured = true;
  };
  auto close = [&](int end) {
    cur.end = end;
    if (!measured) {
      int size = baseSize;
      if (cur.start < static_cast<int>(n)) size = SizeOf(units_[static_cast<size_t>(cur.start)], baseSize);
      ascent = font->Ascent(size);
      height = font->LineHeight(size);
    }
    cur.ascent = ascent;
    cur.height = height;
    cur.endX = x;
    layoutLines_.push_back(cur);
  };
  auto open = [&](int start) {
    cur = Line{};
    cur.start = start;
    x = 0.0f;
    lastBreak = -1;
    content = 0;
    prevGlyph = 0;
    ascent = height = 0.0f;
    measured = false;
  };
  open(0);

  size_t i = 0;
  while (i < n) {
    const Unit& u = units_[i];
    const int size = SizeOf(u, baseSize);
    float w = 0.0f, kern = 0.0f;
    const CharacterInfo* g = nullptr;
    switch (u.kind) {
      case Kind::Glyph:
        g = place ? font->RequestCharacter(u.cp, size, u.style) : font->Metrics(u.cp, size, u.style);
        if (g) {
          w = g->advance;
          if (prevGlyph && prevSize == size && prevStyle == u.style) kern = font->Kerning(prevGlyph, g->glyphIndex, size);
        }
        break;
      case Kind::Space:
        g = font->Metrics(u.cp, size, u.style);
        w = g ? g->advance : 0.0f;
        break;
      case Kind::Tab:
        g = font->Metrics(U' ', size, u.style);
        w = g ? g->advance * 4.0f : 0.0f;
        g = nullptr;
        break;
      case Kind::Quad: {
        const Quad& q = quads_[static_cast<size_t>(u.quad)];
        w = QuadPixels(u, baseSize) * (q.height > 0.0f ? q.width / q.height : q.width);
        break;
      }
      default:
        break;
    }
    if (u.kind == Kind::NewLine) {
      xs_[i] = x;
      measure(size, 0.0f);
      close(static_cast<int>(i) + 1);
      open(static_cast<int>(i) + 1);
      ++i;
      continue;
    }
    const bool solid = u.kind == Kind::Glyph || u.kind == Kind::Quad;
    const bool wide = (u.kind == Kind::Glyph && IsWide(u.cp)) || u.kind == Kind::Quad;
    if (wide && content > 0) lastBreak = static_cast<int>(i);
    if (wrap && solid && content > 0 && x + kern + w > width + kEpsilon) {
      int at = lastBreak > cur.start ? lastBreak : static_cast<int>(i);
      close(at);
      open(at);
      i = static_cast<size_t>(at);
      continue;
    }
    x += kern;
    xs_[i] = x;
    adv_[i] = w;
    infos_[i] = u.kind == Kind::Glyph ? g : nullptr;
    if (u.kind != Kind::Zero && u.kind != Kind::Low) {
      if (u.kind == Kind::Quad) {
        float qs = QuadPixels(u, baseSize);
        measure(PixelSize(qs), qs);
      } else {
        measure(size, 0.0f);
      }
    }
    if (solid) {
      float left = g ? x + g->minX : x, right = g ? x + g->maxX : x + w;
      if (content == 0) {
        cur.geoMin = left;
        cur.geoMax = right;
      } else {
        cur.geoMin = std::min(cur.geoMin, left);
        cur.geoMax = std::max(cur.geoMax, right);
      }
      ++content;
      cur.width = x + w;
    }
    x += w;
    if (u.kind == Kind::Space || u.kind == Kind::Tab) {
      lastBreak = static_cast<int>(i) + 1;
    } else if (wide) {
      lastBreak = static_cast<int>(i) + (i + 1 < n && units_[i + 1].kind == Kind::Low ? 2 : 1);
    }
    if (u.kind == Kind::Glyph && g) {
      prevGlyph = g->glyphIndex;
      prevSize = size;
      prevStyle = u.style;
    } else if (u.kind != Kind::Zero && u.kind != Kind::Low) {
      prevGlyph = 0;
    }
    ++i;
  }
  close(static_cast<int>(n));
}

void TextGenerator::Generate(const TextGenerationSettings& s) {
  font_ = s.font.get();
  scale_ = s.scaleFactor > 0.0f && std::isfinite(s.scaleFactor) ? s.scaleFactor : 1.0f;
  Parse(s);
  const float W = std::max(0.0f, Finite(s.generationExtents.x * scale_));
  const float H = std::max(0.0f, Finite(s.generationExtents.y * scale_));
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  const float spacing = Finite(s.lineSpacing);
  int baseSize = PixelSize(static_cast<float>(s.fontSize) * scale_);

  if (s.resizeTextForBestFit) {
    int lo = PixelSize(static_cast<float>(s.resizeTextMinSize) * scale_);
    int hi = PixelSize(static_cast<float>(s.resizeTextMaxSize) * scale_);
    if (hi < lo) hi = lo;
    int best = lo;
    while (lo <= hi) {
      int mid = lo + (hi - lo) / 2;
      Layout(mid, W, wrap, false);
      bool fits = BlockHeight(layoutLines_.size(), spacing) <= H + kEpsilon;
      for (const Line& l : layoutLines_)
        if (l.width > W + kEpsilon) fits = false;
      if (fits) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    baseSize = best;
  }
  bestFitSize_ = baseSize;
  Layout(baseSize, W, wrap, true);

  const size_t n = units_.size();
  const size_t nLines = layoutLines_.size();
  std::vector<float> tops(nLines, 0.0f);
  for (size_t l = 1; l < nLines; ++l) tops[l] = tops[l - 1] - layoutLines_[l - 1].height * spacing;
  size_t visible = nLines;
  if (s.verticalOverflow == VerticalWrapMode::Truncate && !s.generateOutOfBounds) {
    visible = 0;
    while (visible < nLines && -(tops[visible] - layoutLines_[visible].height) <= H + kEpsilon) ++visible;
  }
  const float blockH = BlockHeight(visible, spacing);
  const float left = -s.pivot.x * W, top = (1.0f - s.pivot.y) * H, bottom = -s.pivot.y * H;
  const int anchor = static_cast<int>(s.textAnchor);
  const int column = anchor >= 0 && anchor <= 8 ? anchor % 3 : 0;
  const int row = anchor >= 0 && anchor <= 8 ? anchor / 3 : 0;
  float yOff = top;
  if (row == 1) yOff = top - (H - blockH) / 2.0f;
  if (row == 2) yOff = bottom + blockH;

  verts_.clear();
  verts_.reserve(4 * n + 4);
  chars_.assign(n + 1, UICharInfo{});
  lines_.clear();
  bool haveExtents = false;
  float ex0 = 0, ex1 = 0, ey0 = 0, ey1 = 0;
  float endX = left, endY = top;

  auto push = [&](float x, float y, Color32 c, Vector2 uv) {
    UIVertex v;
    v.position = {x, y, 0.0f};
    v.color = c;
    v.uv0 = uv;
    verts_.push_back(v);
  };

  for (size_t l = 0; l < nLines; ++l) {
    const Line& line = layoutLines_[l];
    const bool geo = s.alignByGeometry && line.geoMax > line.geoMin;
    const float lw = geo ? line.geoMax - line.geoMin : line.width;
    float xOff = left + (geo ? -line.geoMin : 0.0f);
    if (column == 1) xOff += (W - lw) / 2.0f;
    if (column == 2) xOff += W - lw;
    const float lineTop = yOff + tops[l];
    const float baseline = lineTop - line.ascent;
    for (int i = line.start; i < line.end; ++i)
      chars_[static_cast<size_t>(i)] = {{xOff + xs_[static_cast<size_t>(i)], lineTop}, adv_[static_cast<size_t>(i)]};
    if (l + 1 == nLines) chars_[n] = {{xOff + line.endX, lineTop}, 0.0f};
    if (l >= visible) continue;

    lines_.push_back({line.start, line.height, lineTop, line.height * (spacing - 1.0f)});
    const float bx = xOff + (geo ? line.geoMin : 0.0f);
    if (!haveExtents) {
      ex0 = bx;
      ex1 = bx + lw;
      ey0 = lineTop - line.height;
      ey1 = lineTop;
      haveExtents = true;
    } else {
      ex0 = std::min(ex0, bx);
      ex1 = std::max(ex1, bx + lw);
      ey0 = std::min(ey0, lineTop - line.height);
      ey1 = std::max(ey1, lineTop);
    }
    endX = xOff + line.endX;
    endY = baseline;

    for (int i = line.start; i < line.end; ++i) {
      const Unit& u = units_[static_cast<size_t>(i)];
      const float px = xOff + xs_[static_cast<size_t>(i)];
      const CharacterInfo* g = infos_[static_cast<size_t>(i)];
      if (u.kind == Kind::Glyph && g) {
        float x0 = px + g->minX, x1 = px + g->maxX, y0 = baseline + g->minY, y1 = baseline + g->maxY;
        float topShift = 0.0f, bottomShift = 0.0f;
        if (u.style == FontStyle::Italic || u.style == FontStyle::BoldAndItalic) {
          topShift = g->maxY * kItalicShear;
          bottomShift = g->minY * kItalicShear;
        }
        const Vector2 bl = g->uvBottomLeft, tr = g->uvTopRight;
        push(x0 + topShift, y1, u.color, {bl.x, tr.y});
        push(x1 + topShift, y1, u.color, tr);
        push(x1 + bottomShift, y0, u.color, {tr.x, bl.y});
        push(x0 + bottomShift, y0, u.color, bl);
      } else if (u.kind == Kind::Quad) {
        const Quad& q = quads_[static_cast<size_t>(u.quad)];
        const float qs = QuadPixels(u, bestFitSize_), qw = adv_[static_cast<size_t>(i)];
        push(px, baseline + qs, u.color, {q.x, q.y + q.height});
        push(px + qw, baseline + qs, u.color, {q.x + q.width, q.y + q.height});
        push(px + qw, baseline, u.color, {q.x + q.width, q.y});
        push(px, baseline, u.color, {q.x, q.y});
      } else {
        for (int k = 0; k < 4; ++k) push(px, baseline, u.color, Vector2::zero);
      }
    }
  }
  Color32 endColor = s.color;
  for (int k = 0; k < 4; ++k) push(endX, endY, endColor, Vector2::zero);
  extents_ = haveExtents ? Rect::MinMaxRect(ex0, ey0, ex1, ey1) : Rect(left, top, 0.0f, 0.0f);
}

}  // namespace engine
