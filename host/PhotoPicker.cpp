#include "host/PhotoPicker.h"

#include <optional>
#include <span>
#include <vector>

#include "platform/core/Files.h"
#include "platform/engine/ImageEncode.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"
#include "platform/gallery/Gallery.h"
#include "platform/lua/Lua.h"

namespace host {

namespace {

// Encodes and writes the texture; false after the "save failed" line.
bool Save(const engine::Texture2D* texture, const lua::Path& path, const std::string& type) {
  auto failed = [](const std::string& why) {
    engine::Debug::Log("save failed" + why);
    return false;
  };
  if (!texture) return failed("no texture was loaded");
  std::vector<std::uint8_t> bytes;
  if (type == "png") {
    bytes = engine::ImageConversion::EncodeToPNG(*texture);
  } else if (type == "jpg") {
    bytes = engine::ImageConversion::EncodeToJPG(*texture, PhotoPicker::kJpegQuality);
  } else {
    return failed("unknown save type: " + type);
  }
  if (bytes.empty()) return failed("the image could not be encoded");
  if (!path.NamesFile()) return failed("the path names no file");
  if (std::error_code ec = core::files::ReplaceFile(path.text, bytes))
    return failed(core::files::Describe(ec, path.text));
  return true;
}

}  // namespace

void PhotoPicker::PickImage(std::int32_t maxSize, const std::string& title, const std::string& mimeType,
                            const lua::Path& savePath, const std::string& saveType, lua::Function fn) {
  gallery::Permission answer = gallery::GetImageFromGallery(
      [maxSize, savePath, saveType, fn = std::move(fn)](std::optional<std::string> path) {
        if (!path) return;  // cancelled
        engine::Debug::Log("Image path: " + *path);
        engine::Texture2D* texture = gallery::LoadImageAtPath(*path, maxSize, false, true, false);
        const bool saved = Save(texture, savePath, saveType);
        if (!texture) {
          engine::Debug::Log("Couldn't load texture from " + *path);
          if (fn) fn.Call(nullptr, false);
          return;
        }
        if (fn) fn.Call(texture, saved);
      },
      title, mimeType, maxSize);
  engine::Debug::Log(std::string("Permission result: ") + gallery::PermissionName(answer));
}

}  // namespace host
