#pragma once
// What cameras draw into: the screen's software frame buffer (Screen::width by
// Screen::height) and the pixels of render textures. Both are Surfaces: RGBA pixels,
// row 0 at the bottom. Fills are kept as commands until the pixels are read, so a
// camera clearing the whole screen every frame costs nothing until a capture reads it.
//
// Reading back: ReadPixels copies a rectangle of the active render target
// (RenderTexture::active(), the screen when null) into a texture; Graphics::Blit draws
// a texture into a render texture, sampled bilinearly (or by nearest texel for a
// point-filtered source) at each target pixel's centre.

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

namespace engine {

class Surface {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  // A new size clears every pixel to transparent black.
  void Resize(int width, int height);
  // The pixels of the rectangle (clipped to the surface) become `color`.
  void Fill(int x, int y, int width, int height, Color32 color);
  void Clear(Color32 color) { Fill(0, 0, width_, height_, color); }
  Color32 GetPixel(int x, int y);  // out of range: transparent black
  void SetPixel(int x, int y, Color32 color);  // out of range: ignored
  // Every pixel, row by row from the bottom.
  const std::vector<Color32>& pixels();
  std::vector<Color32>& mutablePixels();

 private:
  struct FillOp {
    int x, y, w, h;
    Color32 color;
  };
  void Flush();

  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
  std::vector<FillOp> pending_;
};

namespace FrameBuffer {
// The screen, sized to Screen::width and Screen::height (cleared when they changed).
Surface& Screen();
// A render texture's pixels, sized to it (null: the screen).
Surface& Of(RenderTexture* target);
// The active render target's surface.
inline Surface& Active() { return Of(RenderTexture::active()); }
}  // namespace FrameBuffer

// Copies the rectangle `source` (pixels of the active render target, origin at the
// bottom left) into the texture at (destX, destY). Parts outside the target or the
// texture are skipped; a rectangle reaching outside the target is logged as an error.
// An RGB24 texture reads every alpha as 255.
void ReadPixels(Texture2D& texture, const Rect& source, int destX, int destY);

namespace Graphics {
// Draws the texture over the whole render texture (null: the screen).
void Blit(Texture* source, RenderTexture* dest);
}  // namespace Graphics

namespace detail {
// Drops the surfaces of destroyed render textures (the frame's render step).
void PruneRenderTargets();
void ResetFrameBuffers();  // Engine::Reset
}  // namespace detail

}  // namespace engine
