#include "world/PhotoFiles.h"

#include <sys/stat.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "platform/core/Files.h"
#include "platform/engine/Paths.h"

namespace world::photo {

std::optional<std::string> PersistentFile(const std::string& name) {
  if (!core::files::IsRelativeName(name)) return std::nullopt;
  std::string folder = engine::Paths::PersistentData();
  if (folder.empty()) return std::nullopt;
  return folder + "/" + name;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return core::files::NamesFile(path) && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
void JpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
void JpegQuiet(j_common_ptr, int) {}

bool SizeFits(unsigned long w, unsigned long h) {
  return w >= 1 && h >= 1 && w <= static_cast<unsigned long>(kMaxImageSide) && h <= static_cast<unsigned long>(kMaxImageSide);
}

// Decodes into `rgba` (rows from the top). `rgba` is sized before any scanline is read,
// and nothing with a destructor is made between setjmp and the end.
bool DecodeJpeg(const unsigned char* data, unsigned long size, std::vector<unsigned char>& rgba, int& width,
                int& height) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = &JpegFail;
  err.mgr.emit_message = &JpegQuiet;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  if (!SizeFits(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  width = static_cast<int>(cinfo.output_width);
  height = static_cast<int>(cinfo.output_height);
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgba.data() + static_cast<size_t>(cinfo.output_scanline) * static_cast<size_t>(width) * 4;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool DecodePng(const unsigned char* data, size_t size, std::vector<unsigned char>& rgba, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  if (!SizeFits(image.width, image.height)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace

bool DecodeImage(const std::string& bytes, engine::Texture2D& texture) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::vector<unsigned char> rgba;
  int width = 0, height = 0;
  bool ok = false;
  if (bytes.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    ok = DecodeJpeg(data, static_cast<unsigned long>(bytes.size()), rgba, width, height);
  else if (bytes.size() >= 8 && png_sig_cmp(data, 0, 8) == 0)
    ok = DecodePng(data, bytes.size(), rgba, width, height);
  if (!ok) return false;
  std::vector<engine::Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = rgba.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = row + static_cast<size_t>(x) * 4;
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = {p[0], p[1], p[2], p[3]};
    }
  }
  texture.Reinitialize(width, height);
  texture.SetPixels32(std::move(pixels));
  texture.Apply();
  return true;
}

}  // namespace world::photo
