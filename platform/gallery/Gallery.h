#pragma once
// The device-gallery plugin: the user picks an image from the phone's gallery, the
// plugin loads an image file into a texture, and saves image bytes into an album.
//
// The stand-in phone's gallery is a folder of image files (the player's --gallery
// folder). The user's answers come from the device profile (java::StandInDevice):
// "galleryPermission" is the answer to every gallery permission request, and
// "galleryPick" the file the user picks (absent: the first image of the folder, by
// name, that the MIME filter takes; "": the user cancels). Albums are folders under
// the persistent data folder: <persistent>/Pictures/<album>/.
//
// Answers (a pick, a finished save) come on the main thread at the start of the next
// frame, as a phone's plugin answers after its activity returns. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Texture2D;
}

namespace gallery {

enum class Permission { Denied = 0, Granted = 1, ShouldAsk = 2 };

// "Denied", "Granted" or "ShouldAsk".
const char* PermissionName(Permission p);
// The permission of such a name; nothing for another text.
std::optional<Permission> ParsePermission(std::string_view name);

// The picked file's path, or nothing when the user cancelled.
using MediaPickCallback = std::function<void(std::optional<std::string> path)>;
// Nothing (or "") when the save succeeded, else what failed.
using MediaSaveCallback = std::function<void(std::optional<std::string> error)>;

// The gallery's folder; "" for a phone without pictures (every pick is cancelled).
void SetFolder(std::string folder);
const std::string& Folder();

// Lets the user pick one image. With the permission granted, the callback gets the
// picked file's path (or nothing, cancelled) on the next frame; otherwise it is never
// called. `title` and `maxSize` are the picker's (the title of its screen, the size
// hint of its preview). MIME filters: "image/*" (or "", "*/*") takes PNG, JPEG, GIF,
// BMP and WebP files, "image/png", "image/jpeg", "image/gif", "image/bmp" and
// "image/webp" one kind; a picked file is taken whatever its kind.
Permission GetImageFromGallery(MediaPickCallback callback, const std::string& title, const std::string& mime,
                               int maxSize = -1);

// Loads a PNG or JPEG file (or a GIF's first frame) into a new RGBA texture named
// after the file, scaled down (keeping its aspect, by area averaging) so that neither
// side passes `maxSize` when that is above 0. Null, with `error` set, when the file
// cannot be read (files are read up to kMaxFileBytes) or does not decode. The
// stand-in's textures always keep their pixels; the flags are the engine's texture
// settings (readable, mipmaps, colour space) and are not modelled further.
engine::Texture2D* LoadImageAtPath(const std::string& path, int maxSize = -1, bool markTextureNonReadable = true,
                                   bool generateMipmaps = true, bool linearColorSpace = false,
                                   std::string* error = nullptr);
inline constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;

// Saves the bytes as a file of the album. `filenamePattern` is the file's name; a
// "{0}" in it is filled with the first number from 1 that names no file yet. With the
// permission granted, the bytes are written now and the callback gets the result on
// the next frame; otherwise nothing is written and the callback is never called. An
// album or pattern that is not one plain name, or a missing persistent folder, is a
// failed save.
Permission SaveImageToGallery(std::string_view bytes, const std::string& album, const std::string& filenamePattern,
                              MediaSaveCallback callback);

// Where an album's files go.
std::string AlbumFolder(const std::string& album);

// The permission the phone answers now.
Permission CurrentPermission();

// What the stand-in saw (tests): picks asked for, saves written, and the last request.
struct Record {
  int picks = 0;
  int saves = 0;
  std::string lastTitle;
  std::string lastMime;
  int lastMaxSize = 0;
  std::string lastSavedPath;
};
Record Records();
// No folder, no records.
void Reset();

}  // namespace gallery
