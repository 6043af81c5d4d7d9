#include "platform/engine/Texture.h"

#include <algorithm>

#include "platform/engine/Assets.h"
#include "platform/engine/ImageDecode.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
struct Pool {
  std::vector<RenderTexture*> live;  // temporaries taken and not released
  Ref<RenderTexture> active;
};
Pool& pool() {
  static Pool p;
  return p;
}

size_t PixelCount(int w, int h) { return static_cast<size_t>(w < 0 ? 0 : w) * static_cast<size_t>(h < 0 ? 0 : h); }
}  // namespace

struct RenderTextureAccess {
  static void SetTemporary(RenderTexture* rt) { rt->temporary_ = true; }
};

namespace detail {
void ResetRenderTexturePool() { pool() = Pool{}; }
}  // namespace detail

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : Texture(width, height), format_(format), pixels_(PixelCount(width, height)) {}

Texture2D* Texture2D::Create(int width, int height, TextureFormat format) {
  return Assets::Make<Texture2D>(width, height, format);
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (encoded_) DecodePending();
  if (pixels_.empty()) return {};
  x = std::min(std::max(x, 0), width() - 1);
  y = std::min(std::max(y, 0), height() - 1);
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (encoded_) DecodePending();
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)] = c;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  const size_t count = PixelCount(width(), height());
  if (pixels.size() != count) {
    Debug::LogError("Texture2D.SetPixels32: the array has " + std::to_string(pixels.size()) + " pixels, the texture " +
                    std::to_string(count));
    return false;
  }
  encoded_.reset();
  pixels_ = pixels;
  return true;
}

bool Texture2D::SetPixels32(std::vector<Color32>&& pixels) {
  if (pixels.size() != pixels_.size()) return SetPixels32(static_cast<const std::vector<Color32>&>(pixels));
  pixels_ = std::move(pixels);
  return true;
}

void Texture2D::Reinitialize(int width, int height) {
  encoded_.reset();
  SetSize(width, height);
  pixels_.assign(PixelCount(width, height), Color32{});
}

bool Texture2D::Reinitialize(int width, int height, std::vector<Color32> pixels) {
  if (pixels.size() != PixelCount(width, height)) {
    Debug::LogError("Texture2D.Reinitialize: " + std::to_string(pixels.size()) + " pixels for a texture of " +
                    std::to_string(PixelCount(width, height)));
    return false;
  }
  encoded_.reset();
  SetSize(width, height);
  pixels_ = std::move(pixels);
  return true;
}

bool Texture2D::LoadImage(std::string_view bytes, std::string* error) {
  image::DecodedImage decoded;
  std::string why;
  if (!image::Decode(bytes, decoded, why)) {
    if (error) *error = why;
    return false;
  }
  return Reinitialize(decoded.width, decoded.height, std::move(decoded.pixels));
}

void Texture2D::SetEncodedImage(std::string bytes, int width, int height) {
  SetSize(width, height);
  pixels_.clear();
  pixels_.shrink_to_fit();
  encoded_ = std::make_shared<const std::string>(std::move(bytes));
}

void Texture2D::DecodePending() const {
  std::shared_ptr<const std::string> bytes = std::move(encoded_);
  encoded_.reset();
  image::DecodedImage decoded;
  std::string why;
  if (bytes && image::Decode(*bytes, decoded, why) && decoded.width == width() && decoded.height == height()) {
    pixels_ = std::move(decoded.pixels);
    return;
  }
  if (why.empty()) why = "the image is not of the texture's size";
  Debug::LogError("Texture2D '" + name() + "': cannot decode its image: " + why);
  pixels_.assign(PixelCount(width(), height()), Color32{});
}

// ---- RenderTexture ----

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(width, height), depth_(depth), format_(format) {}

RenderTexture* RenderTexture::Create(int width, int height, int depth, RenderTextureFormat format) {
  return Assets::Make<RenderTexture>(width, height, depth, format);
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format) {
  RenderTexture* rt = Assets::Make<RenderTexture>(width, height, depth, format);
  RenderTextureAccess::SetTemporary(rt);
  rt->Create();
  rt->set_name("TempBuffer " + std::to_string(rt->GetInstanceID()) + " " + std::to_string(width) + "x" +
               std::to_string(height));
  pool().live.push_back(rt);
  return rt;
}

void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
  if (!rt) return;
  auto& live = pool().live;
  // Looked up before any access: a released texture may already be freed.
  auto it = std::find(live.begin(), live.end(), rt);
  if (it == live.end()) {
    Debug::LogWarning("RenderTexture.ReleaseTemporary: the texture is not a live temporary render texture");
    return;
  }
  live.erase(it);
  if (pool().active.get() == rt) pool().active.reset();
  rt->Release();
  ObjectAccess::MarkDestroyed(rt);
}

int RenderTexture::LiveTemporaryCount() { return static_cast<int>(pool().live.size()); }

RenderTexture* RenderTexture::active() { return pool().active.get(); }
void RenderTexture::set_active(RenderTexture* rt) { pool().active = rt; }

// ---- Sprite ----

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
  Sprite* s = Assets::Make<Sprite>();
  s->texture = texture;
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit;
  if (texture) s->set_name(texture->name());
  return s;
}

}  // namespace engine
