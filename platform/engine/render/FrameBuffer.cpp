#include "platform/engine/render/FrameBuffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/ImageEncode.h"
#include "platform/engine/Log.h"

namespace engine {

// ---- Surface ----

void Surface::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  pending_.clear();
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{});
}

void Surface::Fill(int x, int y, int w, int h, Color32 color) {
  // Clipped here, so a command always lies inside the surface.
  const long long x0 = std::max(0, x), y0 = std::max(0, y);
  const long long x1 = std::min<long long>(width_, static_cast<long long>(x) + std::max(w, 0));
  const long long y1 = std::min<long long>(height_, static_cast<long long>(y) + std::max(h, 0));
  if (x1 <= x0 || y1 <= y0) return;
  const FillOp op{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), color};
  if (op.w == width_ && op.h == height_) pending_.clear();  // covers everything before it
  pending_.push_back(op);
  if (pending_.size() > 64) Flush();
}

void Surface::Flush() {
  for (const FillOp& op : pending_) {
    for (int row = op.y; row < op.y + op.h; ++row) {
      auto begin = pixels_.begin() + static_cast<long>(row) * width_ + op.x;
      std::fill(begin, begin + op.w, op.color);
    }
  }
  pending_.clear();
}

Color32 Surface::GetPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  Flush();
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Surface::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Flush();
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

const std::vector<Color32>& Surface::pixels() {
  Flush();
  return pixels_;
}

std::vector<Color32>& Surface::mutablePixels() {
  Flush();
  return pixels_;
}

// ---- frame buffers ----

namespace {

struct TargetSurface {
  std::shared_ptr<ObjectLife> life;  // the render texture's; null object: destroyed
  Surface surface;
};

struct Buffers {
  Surface screen;
  std::unordered_map<const ObjectLife*, TargetSurface> targets;
};

Buffers& buffers() {
  static Buffers b;
  return b;
}

}  // namespace

namespace FrameBuffer {

Surface& Screen() {
  Surface& s = buffers().screen;
  s.Resize(engine::Screen::width, engine::Screen::height);
  return s;
}

Surface& Of(RenderTexture* target) {
  if (!target || target->IsDestroyed()) return Screen();
  auto& entry = buffers().targets[target->life().get()];
  if (!entry.life) entry.life = target->life();
  entry.surface.Resize(target->width(), target->height());
  return entry.surface;
}

}  // namespace FrameBuffer

namespace {
// Copies pixels with every alpha 255, four bytes at a time.
void CopyOpaque(const Color32* in, Color32* out, size_t count) {
  static_assert(sizeof(Color32) == 4);
  if constexpr (std::endian::native == std::endian::little) {
    for (size_t i = 0; i < count; ++i) {
      std::uint32_t v;
      std::memcpy(&v, in + i, 4);
      v |= 0xFF000000u;
      std::memcpy(static_cast<void*>(out + i), &v, 4);
    }
  } else {
    for (size_t i = 0; i < count; ++i) out[i] = Color32(in[i].r, in[i].g, in[i].b, 255);
  }
}
}  // namespace

void ReadPixels(Texture2D& texture, const Rect& source, int destX, int destY) {
  Surface& from = FrameBuffer::Active();
  const int sx = Mathf::FloorToInt(source.x), sy = Mathf::FloorToInt(source.y);
  const int sw = Mathf::FloorToInt(source.width), sh = Mathf::FloorToInt(source.height);
  if (sw <= 0 || sh <= 0) return;
  if (sx < 0 || sy < 0 || static_cast<long long>(sx) + sw > from.width() ||
      static_cast<long long>(sy) + sh > from.height())
    Debug::LogError("Trying to read pixels out of bounds");
  const bool opaque = texture.format() == TextureFormat::RGB24;
  const int tw = texture.width(), th = texture.height();
  const std::vector<Color32>& src = from.pixels();
  // Rows of the rectangle that lie inside both the target and the texture.
  const long long colFrom = std::max<long long>({0, -static_cast<long long>(sx), -static_cast<long long>(destX)});
  const long long colTo = std::min<long long>({sw, static_cast<long long>(from.width()) - sx, static_cast<long long>(tw) - destX});
  const long long rowFrom = std::max<long long>({0, -static_cast<long long>(sy), -static_cast<long long>(destY)});
  const long long rowTo = std::min<long long>({sh, static_cast<long long>(from.height()) - sy, static_cast<long long>(th) - destY});
  if (colTo <= colFrom || rowTo <= rowFrom) return;
  std::span<Color32> out = texture.GetPixelData();
  const size_t count = static_cast<size_t>(colTo - colFrom);
  for (long long r = rowFrom; r < rowTo; ++r) {
    const Color32* in = src.data() + (sy + r) * from.width() + sx + colFrom;
    Color32* to = out.data() + (destY + r) * tw + destX + colFrom;
    if (opaque)
      CopyOpaque(in, to, count);
    else
      std::copy(in, in + count, to);
  }
}

namespace Graphics {

void Blit(Texture* source, RenderTexture* dest) {
  Surface& to = FrameBuffer::Of(dest);
  const int w = to.width(), h = to.height();
  if (w <= 0 || h <= 0 || !source || source->IsDestroyed()) return;
  const Color32* pixels = nullptr;
  int sw = 0, sh = 0;
  if (auto* t2 = dynamic_cast<Texture2D*>(source)) {
    pixels = t2->GetPixels32().data();
    sw = t2->width(), sh = t2->height();
  } else if (auto* rt = dynamic_cast<RenderTexture*>(source)) {
    Surface& s = FrameBuffer::Of(rt);
    if (&s == &to) return;
    pixels = s.pixels().data();
    sw = s.width(), sh = s.height();
  }
  if (!pixels || sw <= 0 || sh <= 0) return;
  std::vector<Color32>& out = to.mutablePixels();
  const bool point = source->filterMode == FilterMode::Point;
  for (int y = 0; y < h; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
    for (int x = 0; x < w; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      Color32& px = out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      if (point) {
        int ix = std::min(static_cast<int>(u * static_cast<float>(sw)), sw - 1);
        int iy = std::min(static_cast<int>(v * static_cast<float>(sh)), sh - 1);
        px = pixels[static_cast<size_t>(iy) * static_cast<size_t>(sw) + static_cast<size_t>(ix)];
      } else {
        px = Color32(SampleBilinear(pixels, sw, sh, u, v, source->wrapMode));
      }
    }
  }
}

}  // namespace Graphics

namespace detail {

void PruneRenderTargets() {
  auto& targets = buffers().targets;
  for (auto it = targets.begin(); it != targets.end();) {
    if (!it->second.life || !it->second.life->object)
      it = targets.erase(it);
    else
      ++it;
  }
}

void ResetFrameBuffers() { buffers() = Buffers{}; }

}  // namespace detail

}  // namespace engine
