#pragma once
// Image decoding into RGBA pixels in the engine's row order (row 0 is the bottom row):
// PNG (libpng), JPEG (libjpeg-turbo) and the first frame of a GIF (giflib).
//
// Images are outside input: the size an image declares is checked against the size cap
// before any pixel memory is taken, and damaged data fails with a reason, never more.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine::image {

enum class ImageFormat { Unknown, Png, Jpeg, Gif };

// The format by its signature bytes.
ImageFormat DetectFormat(std::string_view bytes);

// The size cap: an image wider or higher than this is refused. Default 8192 x 8192;
// values below 1 count as 1. Main thread.
void SetMaxSize(int width, int height);
int MaxWidth();
int MaxHeight();

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;  // width * height, row 0 at the bottom
};

// The size a PNG or JPEG declares in its header, without decoding it. False when the
// header does not read.
bool ReadSize(std::string_view bytes, int& width, int& height);

// Decodes a PNG or a JPEG. False with `error` set when the data is of another format,
// is damaged, or the image is over the size cap; `out` is then left empty.
bool Decode(std::string_view bytes, DecodedImage& out, std::string& error);
// The same with a size cap of its own instead of the engine's (values below 1 count as 1).
bool DecodeWithCap(std::string_view bytes, DecodedImage& out, std::string& error, int maxWidth, int maxHeight);

// Decodes the first frame of a GIF onto its logical screen (transparent where the frame
// leaves it uncovered or has its transparent colour). False with `error` set when the
// data holds no frame that decodes, or the screen is over the size cap.
bool DecodeGifFirstFrame(std::string_view bytes, DecodedImage& out, std::string& error);

}  // namespace engine::image
