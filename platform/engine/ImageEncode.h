#pragma once
// Image encoding: JPEG through libjpeg-turbo with a quality, PNG through libpng, and a
// scaled copy of a texture. Texture rows run from the bottom (row 0 is the bottom row);
// the encoded images run from the top, as image files do.

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

namespace engine {

namespace ImageConversion {
// JPEG of the texture's pixels at the quality (clamped to 1..100), 4:2:0 chroma; alpha
// is dropped. Empty for a texture without pixels or when the encoder fails.
std::vector<std::uint8_t> EncodeToJPG(const Texture2D& texture, int quality = 75);
// PNG of the texture: RGB for an RGB24 texture, else RGBA. Empty on failure.
std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);

// The same from a pixel buffer of width * height pixels, rows from the bottom.
std::vector<std::uint8_t> EncodeJPEG(const Color32* pixels, int width, int height, int quality);
std::vector<std::uint8_t> EncodePNG(const Color32* pixels, int width, int height, bool alpha);
}  // namespace ImageConversion

// The engine's bilinear texture sample at (u, v) (0..1 across the texture, texel
// centres at (i + 0.5) / size), with the wrap mode at the edges.
Color SampleBilinear(const Color32* pixels, int width, int height, float u, float v, TextureWrapMode wrap);

// A new RGB24 texture of the size whose pixel (x, y) is the source sampled bilinearly
// at (x / width, y / height). Null when a size is below 1.
Texture2D* ScaledCopy(const Texture2D& source, int width, int height);

}  // namespace engine
