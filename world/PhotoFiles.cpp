#include "world/PhotoFiles.h"

#include <sys/stat.h>

#include "platform/core/Files.h"
#include "platform/engine/ImageDecode.h"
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

bool DecodeImage(const std::string& bytes, engine::Texture2D& texture) {
  engine::image::DecodedImage image;
  std::string error;
  if (!engine::image::DecodeWithCap(bytes, image, error, kMaxImageSide, kMaxImageSide)) return false;
  if (!texture.Reinitialize(image.width, image.height, std::move(image.pixels))) return false;
  texture.Apply();
  return true;
}

}  // namespace world::photo
