#pragma once
// Texture data: Texture (size, filter and wrap), Texture2D with RGBA pixels (row 0 is
// the bottom row), RenderTexture with its pool of temporaries, and Sprite (a rectangle
// of a texture). All are assets: made through their Create functions, owned by the
// asset store (Assets.h), held by others through Ref<T>.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };
enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, RGB565 = 4, Default = 7 };

class Texture : public Object {
 public:
  const char* TypeName() const override { return "Texture"; }

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  int anisoLevel = 1;

 protected:
  Texture(int width, int height) : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {}
  void SetSize(int width, int height) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
  }

 private:
  int width_;
  int height_;
};

class Texture2D : public Texture {
 public:
  const char* TypeName() const override { return "Texture2D"; }

  // A texture of the size, every pixel transparent black (sizes below 0 count as 0).
  static Texture2D* Create(int width, int height, TextureFormat format = TextureFormat::RGBA32);

  TextureFormat format() const { return format_; }
  // Out-of-range coordinates clamp to the edge for reads and are ignored for writes.
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const { return GetPixel32(x, y); }
  void SetPixel(int x, int y, Color32 c);
  const std::vector<Color32>& GetPixels32() const {
    if (encoded_) DecodePending();
    return pixels_;
  }
  // The pixels in place, for writing without a copy (width * height, rows from the bottom).
  std::span<Color32> GetPixelData() {
    if (encoded_) DecodePending();
    return pixels_;
  }
  // False (error log) when the count is not width * height.
  bool SetPixels32(const std::vector<Color32>& pixels);
  bool SetPixels32(std::vector<Color32>&& pixels);
  // Resizes, every pixel transparent black.
  void Reinitialize(int width, int height);
  // Resizes and takes the pixels (width * height of them, row 0 at the bottom); false
  // (error log), the texture unchanged, for another count.
  bool Reinitialize(int width, int height, std::vector<Color32> pixels);
  // Counts uploads; the pixels are already the texture's.
  void Apply() { ++applyCount_; }
  int applyCount() const { return applyCount_; }

  // Decodes PNG or JPEG bytes into the texture, which takes the image's size (the
  // engine's LoadImage). False, the texture unchanged, when they do not decode or are
  // over the size cap (ImageDecode.h); `error` then says why.
  bool LoadImage(std::string_view bytes, std::string* error = nullptr);
  // Takes the size and keeps the encoded PNG or JPEG bytes, decoded when the pixels are
  // first read or written (image assets of bundles). Bytes that do not decode to that
  // size then leave the pixels transparent, with an error logged.
  void SetEncodedImage(std::string bytes, int width, int height);

  Texture2D(int width, int height, TextureFormat format);

 private:
  void DecodePending() const;

  TextureFormat format_;
  mutable std::vector<Color32> pixels_;
  mutable std::shared_ptr<const std::string> encoded_;  // not yet decoded
  int applyCount_ = 0;
};

class RenderTexture : public Texture {
 public:
  const char* TypeName() const override { return "RenderTexture"; }

  static RenderTexture* Create(int width, int height, int depth = 0,
                               RenderTextureFormat format = RenderTextureFormat::ARGB32);
  // A render texture taken from the temporary pool until ReleaseTemporary.
  static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                     RenderTextureFormat format = RenderTextureFormat::ARGB32);
  // Gives a temporary back: it is destroyed (every Ref reads null). Null is ignored; a
  // texture that is not a live temporary (released already, or never temporary) is
  // logged as a warning and left alone.
  static void ReleaseTemporary(RenderTexture* rt);
  // Temporaries taken and not yet released.
  static int LiveTemporaryCount();

  // The render target set for drawing (null: the screen).
  static RenderTexture* active();
  static void set_active(RenderTexture* rt);

  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  bool isTemporary() const { return temporary_; }
  bool IsCreated() const { return created_; }
  bool Create() { return created_ = true; }
  void Release() { created_ = false; }

  // Frames drawn into the texture (the video player counts here).
  int framesWritten = 0;
  // Asks for power-of-two storage (recorded only).
  bool isPowerOfTwo = false;

  RenderTexture(int width, int height, int depth, RenderTextureFormat format);

 private:
  friend struct RenderTextureAccess;
  int depth_;
  RenderTextureFormat format_;
  bool temporary_ = false;
  bool created_ = false;
};

class Sprite : public Object {
 public:
  const char* TypeName() const override { return "Sprite"; }

  // A sprite over `rect` of the texture (texture pixels), pivot normalised in the rect.
  static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                        float pixelsPerUnit = 100.0f);

  Ref<Texture2D> texture;
  Rect rect;
  Vector2 pivot;
  float pixelsPerUnit = 100.0f;
};

namespace detail {
void ResetRenderTexturePool();  // Assets::Reset
}  // namespace detail

}  // namespace engine
