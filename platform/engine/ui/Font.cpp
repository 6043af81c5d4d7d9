#include "platform/engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/Utf.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"

namespace engine {

namespace {

constexpr std::size_t kMaxFontBytes = 64u << 20;
constexpr int kMaxTextureSide = 4096;
// FreeType metrics are taken at most at this size and scaled linearly beyond it.
constexpr int kMaxFaceSize = 2048;
constexpr const char* kDefaultFontName = "Arial";

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

struct Registry {
  std::vector<Ref<Font>> fonts;
  Ref<Font> defaultFont;
  std::map<int, std::function<void(Font*)>> rebuilt;
  int nextId = 1;
};

Registry& registry() {
  static Registry r;
  return r;
}

bool IsWhitespace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x00A0 || c == 0x3000 || c == 0x2002 ||
         c == 0x2003 || c == 0x2009 || c == 0x200B;
}

bool PlainName(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

// An installed font file named `name` (without extension): the first in path order.
std::string FindOSFontFile(std::string_view name) {
  static const char* kDirs[] = {"/usr/share/fonts", "/usr/local/share/fonts"};
  std::string best;
  for (const char* dir : kDirs) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(
             dir, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const auto& p = it->path();
      std::string ext = p.extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (ext != ".ttf" && ext != ".otf" && ext != ".ttc") continue;
      if (p.stem().string() != name) continue;
      if (best.empty() || p.string() < best) best = p.string();
    }
    if (!best.empty()) break;
  }
  return best;
}

}  // namespace

// The FreeType face and the bytes it reads from (which must outlive it).
struct Font::Face {
  std::string bytes;
  FT_Face face = nullptr;
  int currentSize = 0;

  ~Face() {
    if (face) FT_Done_Face(face);
  }
  bool SetSize(int size) {
    if (size == currentSize) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
    currentSize = size;
    return true;
  }
};

Font::Font() = default;
Font::~Font() = default;

Font* Font::CreateFixedMetric(std::string name) {
  Font* f = Assets::Make<Font>();
  f->set_name(std::move(name));
  registry().fonts.emplace_back(f);
  return f;
}

Font* Font::LoadFromMemory(std::string bytes, std::string name) {
  FT_Library lib = Library();
  if (!lib) {
    Debug::LogError("Font: FreeType could not start");
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  face->bytes = std::move(bytes);
  if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(face->bytes.data()),
                         static_cast<FT_Long>(face->bytes.size()), 0, &face->face) != 0) {
    face->face = nullptr;
    Debug::LogError("Font: '" + name + "' is not a font FreeType can read");
    return nullptr;
  }
  if (!(face->face->face_flags & FT_FACE_FLAG_SCALABLE)) {
    Debug::LogError("Font: '" + name + "' has no scalable outlines");
    return nullptr;
  }
  Font* f = Assets::Make<Font>();
  f->set_name(std::move(name));
  f->face_ = std::move(face);
  registry().fonts.emplace_back(f);
  return f;
}

Font* Font::LoadFromFile(const std::string& path, std::string name) {
  std::string bytes;
  if (std::error_code ec = core::files::ReadFile(path, kMaxFontBytes, bytes)) {
    Debug::LogError("Font: cannot read " + path + ": " + ec.message());
    return nullptr;
  }
  if (name.empty()) name = std::filesystem::path(path).stem().string();
  return LoadFromMemory(std::move(bytes), std::move(name));
}

Font* Font::Default() {
  Registry& r = registry();
  if (!r.defaultFont) r.defaultFont = CreateFixedMetric(kDefaultFontName);
  return r.defaultFont.get();
}

Font* Font::Find(std::string_view name) {
  if (!PlainName(name)) return nullptr;
  Registry& r = registry();
  r.fonts.erase(std::remove_if(r.fonts.begin(), r.fonts.end(), [](const Ref<Font>& f) { return !f; }), r.fonts.end());
  for (auto& f : r.fonts)
    if (f->name() == name) return f.get();
  if (name == kDefaultFontName) return Default();
  std::string n(name);
  std::string stem = std::filesystem::path(n).stem().string();
  if (auto path = Resources::Find("fonts/" + stem)) return LoadFromFile(*path, n);
  std::string os = FindOSFontFile(stem);
  if (!os.empty()) return LoadFromFile(os, n);
  return nullptr;
}

Font* Font::CreateDynamicFontFromOSFont(std::string_view name, int size) {
  if (!PlainName(name)) return nullptr;
  std::string os = FindOSFontFile(name);
  if (os.empty()) return nullptr;
  Font* f = LoadFromFile(os, std::string(name));
  if (f && size > 0) f->fontSize_ = size;
  return f;
}

bool Font::HasCharacter(char32_t c) const {
  if (!face_) return c >= 0x20 && c != 0x7F && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
  return FT_Get_Char_Index(face_->face, c) != 0;
}

bool Font::hasKerning() const { return face_ && FT_HAS_KERNING(face_->face); }

const Font::SizeInfo& Font::SizeMetrics(int size) {
  auto it = sizes_.find(size);
  if (it != sizes_.end()) return it->second;
  SizeInfo m;
  if (size > 0) {
    if (!face_) {
      m.ascent = static_cast<float>(size);
      m.descent = 0.0f;
      m.height = static_cast<float>(size);
    } else {
      int faceSize = std::min(size, kMaxFaceSize);
      float scale = static_cast<float>(size) / static_cast<float>(faceSize);
      if (face_->SetSize(faceSize)) {
        const FT_Size_Metrics& sm = face_->face->size->metrics;
        m.ascent = static_cast<float>(sm.ascender) / 64.0f * scale;
        m.descent = static_cast<float>(-sm.descender) / 64.0f * scale;
        m.height = static_cast<float>(sm.height) / 64.0f * scale;
      }
    }
  }
  return sizes_.emplace(size, m).first->second;
}

float Font::LineHeight(int size) { return SizeMetrics(size).height; }
float Font::Ascent(int size) { return SizeMetrics(size).ascent; }
float Font::Descent(int size) { return SizeMetrics(size).descent; }

void Font::Measure(char32_t c, int size, FontStyle style, CharacterInfo& info) {
  info = CharacterInfo{};
  info.index = c;
  info.size = size;
  info.style = style;
  if (size <= 0) return;
  if (!face_) {
    float s = static_cast<float>(size);
    info.advance = c < 0x80 ? s / 2.0f : s;
    info.glyphIndex = static_cast<unsigned>(c);
    if (!IsWhitespace(c)) {
      info.maxX = info.advance;
      info.maxY = s;
    }
    return;
  }
  FT_Face face = face_->face;
  int faceSize = std::min(size, kMaxFaceSize);
  float scale = static_cast<float>(size) / static_cast<float>(faceSize);
  if (!face_->SetSize(faceSize)) return;
  FT_UInt gi = FT_Get_Char_Index(face, c);
  if (FT_Load_Glyph(face, gi, FT_LOAD_DEFAULT) != 0) return;
  if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(face->glyph);
  const FT_Glyph_Metrics& gm = face->glyph->metrics;
  info.glyphIndex = gi;
  info.advance = static_cast<float>(face->glyph->advance.x) / 64.0f * scale;
  if (gm.width > 0 && gm.height > 0) {
    info.minX = static_cast<float>(gm.horiBearingX) / 64.0f * scale;
    info.maxX = static_cast<float>(gm.horiBearingX + gm.width) / 64.0f * scale;
    info.maxY = static_cast<float>(gm.horiBearingY) / 64.0f * scale;
    info.minY = static_cast<float>(gm.horiBearingY - gm.height) / 64.0f * scale;
  }
}

Font::Slot* Font::Glyph(char32_t c, int size, FontStyle style) {
  if (size <= 0) return nullptr;
  std::uint64_t key = Key(c, size, style);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  Slot slot;
  Measure(c, size, style, slot.info);
  return &glyphs_.emplace(key, slot).first->second;
}

bool Font::GetCharacterInfo(char32_t c, CharacterInfo& info, int size, FontStyle style) {
  Slot* s = Glyph(c, size, style);
  if (!s) {
    info = CharacterInfo{};
    info.index = c;
    info.size = size;
    info.style = style;
    return false;
  }
  info = s->info;
  return HasCharacter(c);
}

bool Font::Place(Slot& slot) {
  const CharacterInfo& g = slot.info;
  int w = static_cast<int>(std::ceil(g.maxX - g.minX)) + 1;
  int h = static_cast<int>(std::ceil(g.maxY - g.minY)) + 1;
  const int side = texture_.width();
  if (w > side || h > side) return false;
  if (shelfX_ + w > side) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > side) return false;
  float inv = 1.0f / static_cast<float>(side);
  slot.info.uvBottomLeft = {static_cast<float>(shelfX_) * inv, static_cast<float>(shelfY_) * inv};
  slot.info.uvTopRight = {static_cast<float>(shelfX_ + w - 1) * inv, static_cast<float>(shelfY_ + h - 1) * inv};
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  slot.placed = true;
  return true;
}

void Font::Repack() {
  // Grow while the placed glyphs do not fit; at the largest side, start empty instead.
  for (;;) {
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    bool fits = true;
    for (std::uint64_t key : placedOrder_)
      if (!Place(glyphs_[key])) {
        fits = false;
        break;
      }
    if (fits) break;
    if (texture_.width() >= kMaxTextureSide) {
      for (std::uint64_t key : placedOrder_) glyphs_[key].placed = false;
      placedOrder_.clear();
      shelfX_ = shelfY_ = shelfHeight_ = 0;
      break;
    }
    texture_.Resize(texture_.width() * 2);
  }
  rebuiltPending_ = true;
}

const CharacterInfo* Font::RequestCharacter(char32_t c, int size, FontStyle style) {
  Slot* s = Glyph(c, size, style);
  if (!s) return nullptr;
  if (!s->placed) {
    std::uint64_t key = Key(c, size, style);
    if (!Place(*s)) {
      if (texture_.width() < kMaxTextureSide) texture_.Resize(texture_.width() * 2);
      Repack();
      s = &glyphs_[key];
      if (!Place(*s)) s->placed = true;  // larger than the whole texture: no rectangle
    }
    placedOrder_.push_back(key);
  }
  return &s->info;
}

const CharacterInfo* Font::Metrics(char32_t c, int size, FontStyle style) {
  Slot* s = Glyph(c, size, style);
  return s ? &s->info : nullptr;
}

void Font::RequestCharactersInTexture(std::u16string_view characters, int size, FontStyle style) {
  for (size_t i = 0; i < characters.size(); ++i) {
    char32_t c = characters[i];
    if (core::IsHighSurrogate(characters[i]) && i + 1 < characters.size() && core::IsLowSurrogate(characters[i + 1])) {
      c = 0x10000 + ((static_cast<char32_t>(characters[i]) - 0xD800) << 10) + (characters[i + 1] - 0xDC00);
      ++i;
    }
    RequestCharacter(c, size, style);
  }
  NotifyTextureRebuilt();
}

void Font::NotifyTextureRebuilt() {
  if (!rebuiltPending_) return;
  rebuiltPending_ = false;
  ++rebuilds_;
  std::vector<std::function<void(Font*)>> subscribers;
  for (auto& [id, fn] : registry().rebuilt) subscribers.push_back(fn);
  for (auto& fn : subscribers) fn(this);
}

float Font::Kerning(unsigned leftGlyph, unsigned rightGlyph, int size) {
  if (!hasKerning() || size <= 0 || leftGlyph == 0 || rightGlyph == 0) return 0.0f;
  std::uint64_t key = (static_cast<std::uint64_t>(leftGlyph & 0xFFFFFu) << 40) |
                      (static_cast<std::uint64_t>(rightGlyph & 0xFFFFFu) << 20) |
                      static_cast<std::uint64_t>(static_cast<unsigned>(size) & 0xFFFFFu);
  auto it = kerning_.find(key);
  if (it != kerning_.end()) return it->second;
  int faceSize = std::min(size, kMaxFaceSize);
  float scale = static_cast<float>(size) / static_cast<float>(faceSize);
  float k = 0.0f;
  FT_Vector v{0, 0};
  if (face_->SetSize(faceSize) && FT_Get_Kerning(face_->face, leftGlyph, rightGlyph, FT_KERNING_DEFAULT, &v) == 0)
    k = static_cast<float>(v.x) / 64.0f * scale;
  kerning_.emplace(key, k);
  return k;
}

int Font::SubscribeTextureRebuilt(std::function<void(Font*)> fn) {
  Registry& r = registry();
  int id = r.nextId++;
  r.rebuilt.emplace(id, std::move(fn));
  return id;
}

void Font::UnsubscribeTextureRebuilt(int id) { registry().rebuilt.erase(id); }

}  // namespace engine
