#pragma once
// Files of the photo camera: names joined to the persistent data folder, and image
// files read into textures.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/engine/Texture.h"

namespace world::photo {

// Image files are read up to this size.
inline constexpr std::size_t kMaxImageFileBytes = 128u * 1024u * 1024u;
// Decoded images may be at most this wide and high.
inline constexpr int kMaxImageSide = 16384;

// The persistent data folder joined with `name`, or nothing when the name is empty,
// absolute, holds a ".." segment or a NUL byte, or no persistent folder is set.
std::optional<std::string> PersistentFile(const std::string& name);

// Whether a regular file is at the path.
bool IsRegularFile(const std::string& path);

// Decodes JPEG or PNG bytes into the texture, which takes the image's size (row 0 at
// the bottom). False, with the texture unchanged, for other bytes, a damaged image or
// one larger than kMaxImageSide on a side.
bool DecodeImage(const std::string& bytes, engine::Texture2D& texture);

}  // namespace world::photo
