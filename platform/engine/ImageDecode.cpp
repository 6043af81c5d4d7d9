#include "platform/engine/ImageDecode.h"

#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>

namespace engine::image {

namespace {

static_assert(sizeof(Color32) == 4, "decoders write four bytes per pixel");

// The largest side any decoder here can produce; the cap never goes above it.
constexpr int kLargestSide = 65535;

std::atomic<int> g_maxWidth{8192};
std::atomic<int> g_maxHeight{8192};

int ClampSide(int v) {
  if (v < 1) return 1;
  if (v > kLargestSide) return kLargestSide;
  return v;
}

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

struct Cap {
  int width;
  int height;
};
Cap EngineCap() { return {MaxWidth(), MaxHeight()}; }

// "over the size cap" check, with the reason.
bool WithinCap(long long width, long long height, std::string& error, Cap cap = EngineCap()) {
  if (width > cap.width || height > cap.height) {
    error = "the image is " + std::to_string(width) + " x " + std::to_string(height) + ", over the size cap of " +
            std::to_string(cap.width) + " x " + std::to_string(cap.height);
    return false;
  }
  return true;
}

bool PngSize(std::string_view bytes, int& width, int& height) {
  // Signature, then the IHDR chunk: length 13, type, width, height.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kPngSignature, 8) != 0) return false;
  const unsigned char* p = Bytes(bytes);
  if (std::memcmp(p + 12, "IHDR", 4) != 0) return false;
  std::uint32_t w = BigEndian32(p + 16), h = BigEndian32(p + 20);
  if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

struct TjHandle {
  tjhandle h = tjInitDecompress();
  ~TjHandle() {
    if (h) tjDestroy(h);
  }
};

bool JpegHeader(TjHandle& tj, std::string_view bytes, int& width, int& height, std::string& error) {
  if (!tj.h) {
    error = "cannot start the JPEG decoder";
    return false;
  }
  int subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.h, Bytes(bytes), static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                          &colorspace) != 0) {
    error = std::string("JPEG: ") + tjGetErrorStr2(tj.h);
    return false;
  }
  if (width <= 0 || height <= 0) {
    error = "JPEG: the image has no pixels";
    return false;
  }
  return true;
}

bool DecodePng(std::string_view bytes, DecodedImage& out, std::string& error, Cap cap) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    error = std::string("PNG: ") + img.message;
    png_image_free(&img);
    return false;
  }
  if (!WithinCap(img.width, img.height, error, cap)) {
    png_image_free(&img);
    return false;
  }
  img.format = PNG_FORMAT_RGBA;
  std::vector<Color32> pixels(static_cast<size_t>(img.width) * img.height);
  // A negative stride stores the bottom row first: the engine's order.
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(img));
  if (!png_image_finish_read(&img, nullptr, pixels.data(), stride, nullptr)) {
    error = std::string("PNG: ") + img.message;
    png_image_free(&img);
    return false;
  }
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.pixels = std::move(pixels);
  return true;
}

bool DecodeJpeg(std::string_view bytes, DecodedImage& out, std::string& error, Cap cap) {
  TjHandle tj;
  int width = 0, height = 0;
  if (!JpegHeader(tj, bytes, width, height, error)) return false;
  if (!WithinCap(width, height, error, cap)) return false;
  std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  const int flags = TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS;
  if (tjDecompress2(tj.h, Bytes(bytes), static_cast<unsigned long>(bytes.size()),
                    reinterpret_cast<unsigned char*>(pixels.data()), width, 0, height, TJPF_RGBA, flags) != 0 &&
      tjGetErrorCode(tj.h) != TJERR_WARNING) {
    // A warning (a truncated file, say) still leaves a picture; anything else is fatal.
    error = std::string("JPEG: ") + tjGetErrorStr2(tj.h);
    return false;
  }
  out.width = width;
  out.height = height;
  out.pixels = std::move(pixels);
  return true;
}

// ---- GIF ----

struct GifSource {
  const unsigned char* data;
  size_t size;
  size_t at = 0;
};

int ReadGif(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto* src = static_cast<GifSource*>(gif->UserData);
  if (wanted <= 0) return 0;
  size_t n = std::min(static_cast<size_t>(wanted), src->size - src->at);
  std::memcpy(buffer, src->data + src->at, n);
  src->at += n;
  return static_cast<int>(n);
}

struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int err = 0;
    if (gif) DGifCloseFile(gif, &err);
  }
};

std::string GifError(int code) {
  const char* text = GifErrorString(code);
  return std::string("GIF: ") + (text ? text : "unknown error " + std::to_string(code));
}

}  // namespace

ImageFormat DetectFormat(std::string_view bytes) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return ImageFormat::Png;
  if (bytes.size() >= 3 && Bytes(bytes)[0] == 0xFF && Bytes(bytes)[1] == 0xD8 && Bytes(bytes)[2] == 0xFF)
    return ImageFormat::Jpeg;
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "GIF8") return ImageFormat::Gif;
  return ImageFormat::Unknown;
}

void SetMaxSize(int width, int height) {
  g_maxWidth = ClampSide(width);
  g_maxHeight = ClampSide(height);
}
int MaxWidth() { return g_maxWidth; }
int MaxHeight() { return g_maxHeight; }

bool ReadSize(std::string_view bytes, int& width, int& height) {
  switch (DetectFormat(bytes)) {
    case ImageFormat::Png:
      return PngSize(bytes, width, height);
    case ImageFormat::Jpeg: {
      TjHandle tj;
      std::string ignored;
      return JpegHeader(tj, bytes, width, height, ignored);
    }
    default:
      return false;
  }
}

bool Decode(std::string_view bytes, DecodedImage& out, std::string& error) {
  return DecodeWithCap(bytes, out, error, MaxWidth(), MaxHeight());
}

bool DecodeWithCap(std::string_view bytes, DecodedImage& out, std::string& error, int maxWidth, int maxHeight) {
  out = DecodedImage{};
  const Cap cap{ClampSide(maxWidth), ClampSide(maxHeight)};
  switch (DetectFormat(bytes)) {
    case ImageFormat::Png:
      return DecodePng(bytes, out, error, cap);
    case ImageFormat::Jpeg:
      return DecodeJpeg(bytes, out, error, cap);
    case ImageFormat::Gif:
      error = "GIF data is not read as a still image";
      return false;
    case ImageFormat::Unknown:
      break;
  }
  error = bytes.empty() ? "no image data" : "not a PNG or JPEG image";
  return false;
}

bool DecodeGifFirstFrame(std::string_view bytes, DecodedImage& out, std::string& error) {
  out = DecodedImage{};
  GifSource src{Bytes(bytes), bytes.size()};
  int err = 0;
  GifCloser closer{DGifOpen(&src, &ReadGif, &err)};
  GifFileType* gif = closer.gif;
  if (!gif) {
    error = GifError(err);
    return false;
  }
  const int width = gif->SWidth, height = gif->SHeight;
  if (width <= 0 || height <= 0) {
    error = "GIF: the logical screen is empty";
    return false;
  }
  if (!WithinCap(width, height, error)) return false;

  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
      error = GifError(gif->Error);
      return false;
    }
    if (type == TERMINATE_RECORD_TYPE) {
      error = "GIF: no frame";
      return false;
    }
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) {
        error = GifError(gif->Error);
        return false;
      }
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      while (ext) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
          error = GifError(gif->Error);
          return false;
        }
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;

    if (DGifGetImageDesc(gif) == GIF_ERROR) {
      error = GifError(gif->Error);
      return false;
    }
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || map->ColorCount <= 0) {
      error = "GIF: the frame has no colour table";
      return false;
    }
    if (desc.Width < 0 || desc.Height < 0 || !WithinCap(desc.Width, desc.Height, error)) {
      if (error.empty()) error = "GIF: bad frame size";
      return false;
    }
    std::vector<Color32> canvas(static_cast<size_t>(width) * static_cast<size_t>(height));
    std::vector<GifPixelType> line(static_cast<size_t>(desc.Width) + 1);
    auto putRow = [&](int y) {
      const int sy = desc.Top + y;
      if (sy < 0 || sy >= height) return;
      Color32* row = canvas.data() + static_cast<size_t>(height - 1 - sy) * static_cast<size_t>(width);
      for (int x = 0; x < desc.Width; ++x) {
        const int sx = desc.Left + x;
        const int index = line[static_cast<size_t>(x)];
        if (sx < 0 || sx >= width || index == transparent || index >= map->ColorCount) continue;
        const GifColorType& c = map->Colors[index];
        row[sx] = Color32{c.Red, c.Green, c.Blue, 255};
      }
    };
    auto readRow = [&](int y) {
      if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) return false;
      putRow(y);
      return true;
    };
    bool ok = true;
    if (desc.Width > 0 && desc.Height > 0) {
      if (desc.Interlace) {
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4 && ok; ++pass)
          for (int y = kStart[pass]; y < desc.Height && ok; y += kStep[pass]) ok = readRow(y);
      } else {
        for (int y = 0; y < desc.Height && ok; ++y) ok = readRow(y);
      }
    }
    if (!ok) {
      error = GifError(gif->Error);
      return false;
    }
    out.width = width;
    out.height = height;
    out.pixels = std::move(canvas);
    return true;
  }
}

}  // namespace engine::image
