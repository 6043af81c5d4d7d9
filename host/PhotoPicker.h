#pragma once
// Picks an image from the phone's gallery through the device-gallery plugin, saves it
// as PNG or JPEG at a path, and hands the texture to a script function.

#include <cstdint>
#include <string>

#include "platform/lua/Handles.h"
#include "platform/lua/Stack.h"

namespace host {

class PhotoPicker {
 public:
  // Logs "Permission result: " and the plugin's answer. When the user picks a file:
  // logs "Image path: " and the path, loads it scaled down to `maxSize`, encodes it
  // ("png": PNG, "jpg": JPEG at quality 75) and writes it to `savePath`, replacing any
  // file; then calls `fn` with (texture, whether it was saved), or with (nil, false)
  // after "Couldn't load texture from " and the path when it did not load. A failed
  // save logs "save failed" followed by why. A cancelled pick calls nothing.
  static void PickImage(std::int32_t maxSize, const std::string& title, const std::string& mimeType,
                        const lua::Path& savePath, const std::string& saveType, lua::Function fn);

  static constexpr int kJpegQuality = 75;
};

}  // namespace host
