#include "platform/engine/ImageEncode.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "platform/engine/Log.h"

namespace engine {

namespace {

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void JpegFail(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// Compresses rows given top first. Kept free of C++ objects with destructors between
// setjmp and the end, since a libjpeg failure jumps back here.
bool CompressJpeg(JSAMPROW* rows, int width, int height, J_COLOR_SPACE space, int components, int quality,
                  unsigned char** out, unsigned long* outSize) {
  jpeg_compress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = &JpegFail;
  err.mgr.emit_message = &JpegQuiet;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, outSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = rows[cinfo.next_scanline];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

struct PngSink {
  std::vector<std::uint8_t>* bytes;
};

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  sink->bytes->insert(sink->bytes->end(), data, data + length);
}
void PngFlush(png_structp) {}
void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarn(png_structp, png_const_charp) {}

bool CompressPng(png_bytep* rows, int width, int height, bool alpha, PngSink* sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngFail, &PngWarn);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, sink, &PngWrite, &PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // rows are RGBA; the fourth byte is skipped
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool Usable(const Color32* pixels, int width, int height) {
  return pixels && width > 0 && height > 0 && width <= 65500 && height <= 65500;
}

float Wrap(float t, TextureWrapMode wrap, int size, int& i0, int& i1) {
  const float x = t * static_cast<float>(size) - 0.5f;
  const float f = std::floor(x);
  const float frac = x - f;
  long long a = static_cast<long long>(f), b = a + 1;
  auto fit = [&](long long i) -> int {
    switch (wrap) {
      case TextureWrapMode::Repeat: {
        long long m = i % size;
        return static_cast<int>(m < 0 ? m + size : m);
      }
      case TextureWrapMode::Mirror: {
        long long period = 2LL * size;
        long long m = i % period;
        if (m < 0) m += period;
        return static_cast<int>(m < size ? m : period - 1 - m);
      }
      case TextureWrapMode::MirrorOnce: {
        long long m = i < 0 ? -i - 1 : i;
        return static_cast<int>(m >= size ? size - 1 : m);
      }
      case TextureWrapMode::Clamp:
      default:
        return static_cast<int>(i < 0 ? 0 : (i >= size ? size - 1 : i));
    }
  };
  i0 = fit(a);
  i1 = fit(b);
  return frac;
}

}  // namespace

namespace ImageConversion {

std::vector<std::uint8_t> EncodeJPEG(const Color32* pixels, int width, int height, int quality) {
  if (!Usable(pixels, width, height)) return {};
  quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
  std::vector<JSAMPROW> rows(static_cast<size_t>(height));
  for (int r = 0; r < height; ++r)
    rows[static_cast<size_t>(r)] = reinterpret_cast<JSAMPROW>(
        const_cast<Color32*>(pixels + static_cast<size_t>(height - 1 - r) * static_cast<size_t>(width)));
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool ok = CompressJpeg(rows.data(), width, height, JCS_EXT_RGBX, 4, quality, &out, &size);
  std::vector<std::uint8_t> bytes;
  if (ok && out) bytes.assign(out, out + size);
  std::free(out);
  if (!ok) Debug::LogError("EncodeToJPG: the JPEG encoder failed");
  return bytes;
}

std::vector<std::uint8_t> EncodePNG(const Color32* pixels, int width, int height, bool alpha) {
  if (!Usable(pixels, width, height)) return {};
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int r = 0; r < height; ++r)
    rows[static_cast<size_t>(r)] = reinterpret_cast<png_bytep>(
        const_cast<Color32*>(pixels + static_cast<size_t>(height - 1 - r) * static_cast<size_t>(width)));
  std::vector<std::uint8_t> bytes;
  PngSink sink{&bytes};
  if (!CompressPng(rows.data(), width, height, alpha, &sink)) {
    Debug::LogError("EncodeToPNG: the PNG encoder failed");
    return {};
  }
  return bytes;
}

std::vector<std::uint8_t> EncodeToJPG(const Texture2D& texture, int quality) {
  return EncodeJPEG(texture.GetPixels32().data(), texture.width(), texture.height(), quality);
}

std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture) {
  return EncodePNG(texture.GetPixels32().data(), texture.width(), texture.height(),
                   texture.format() != TextureFormat::RGB24);
}

}  // namespace ImageConversion

Color SampleBilinear(const Color32* pixels, int width, int height, float u, float v, TextureWrapMode wrap) {
  if (!pixels || width <= 0 || height <= 0) return {};
  if (!std::isfinite(u) || !std::isfinite(v)) return {};
  int x0, x1, y0, y1;
  const float fx = Wrap(u, wrap, width, x0, x1);
  const float fy = Wrap(v, wrap, height, y0, y1);
  auto at = [&](int x, int y) -> Color {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  };
  Color bottom = Color::LerpUnclamped(at(x0, y0), at(x1, y0), fx);
  Color top = Color::LerpUnclamped(at(x0, y1), at(x1, y1), fx);
  return Color::LerpUnclamped(bottom, top, fy);
}

Texture2D* ScaledCopy(const Texture2D& source, int width, int height) {
  if (width < 1 || height < 1) return nullptr;
  Texture2D* out = Texture2D::Create(width, height, TextureFormat::RGB24);
  std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  const Color32* src = source.GetPixels32().data();
  const int sw = source.width(), sh = source.height();
  for (int y = 0; y < height; ++y) {
    const float v = static_cast<float>(y) / static_cast<float>(height);
    for (int x = 0; x < width; ++x) {
      Color32 c = Color32(SampleBilinear(src, sw, sh, static_cast<float>(x) / static_cast<float>(width), v,
                                         source.wrapMode));
      c.a = 255;
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = c;
    }
  }
  out->SetPixels32(std::move(pixels));
  out->Apply();
  return out;
}

}  // namespace engine
