#include "platform/gallery/Gallery.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/core/Files.h"
#include "platform/engine/ImageDecode.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Texture.h"
#include "platform/java/StandInDevice.h"

namespace fs = std::filesystem;

namespace gallery {

namespace {

struct State {
  std::string folder;
  Record record;
};

State& state() {
  static State s;
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The file extensions (lower case, with the dot) a MIME filter takes.
std::vector<std::string> ExtensionsFor(const std::string& mime) {
  const std::string m = Lower(mime);
  if (m == "image/png") return {".png"};
  if (m == "image/jpeg" || m == "image/jpg") return {".jpg", ".jpeg"};
  if (m == "image/gif") return {".gif"};
  if (m == "image/bmp") return {".bmp"};
  if (m == "image/webp") return {".webp"};
  if (m.empty() || m == "image/*" || m == "*/*") return {".png", ".jpg", ".jpeg", ".gif", ".bmp", ".webp"};
  return {};
}

// One plain name: no folder part, not "." or "..", no NUL.
bool PlainName(const std::string& name) {
  return core::files::IsRelativeName(name) && name.find('/') == std::string::npos && name != ".";
}

bool IsRegular(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The file the user picks, or nothing when they cancel.
std::optional<std::string> Pick(const std::string& mime) {
  const std::string& folder = state().folder;
  if (folder.empty()) return std::nullopt;
  const java::DeviceProfile profile = java::StandInDevice::Profile();
  if (profile.galleryPick) {
    const std::string& name = *profile.galleryPick;
    if (!PlainName(name) || !IsRegular(fs::path(folder) / name)) return std::nullopt;
    return folder + "/" + name;
  }
  const std::vector<std::string> extensions = ExtensionsFor(mime);
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (!IsRegular(p)) continue;
    const std::string ext = Lower(p.extension().string());
    if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
    names.push_back(p.filename().string());
  }
  if (names.empty()) return std::nullopt;
  std::sort(names.begin(), names.end());
  return folder + "/" + names.front();
}

// Area-averaged downscale; colour weighted by alpha, so transparent pixels add no colour.
std::vector<engine::Color32> Downscale(const std::vector<engine::Color32>& src, int w, int h, int nw, int nh) {
  std::vector<engine::Color32> out(static_cast<size_t>(nw) * static_cast<size_t>(nh));
  for (int y = 0; y < nh; ++y) {
    const int y0 = static_cast<int>(static_cast<long long>(y) * h / nh);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * h / nh));
    for (int x = 0; x < nw; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * w / nw);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * w / nw));
      unsigned long long r = 0, g = 0, b = 0, a = 0, pr = 0, pg = 0, pb = 0, n = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const engine::Color32* row = src.data() + static_cast<size_t>(sy) * static_cast<size_t>(w);
        for (int sx = x0; sx < x1; ++sx) {
          const engine::Color32& c = row[sx];
          pr += c.r;
          pg += c.g;
          pb += c.b;
          r += static_cast<unsigned long long>(c.r) * c.a;
          g += static_cast<unsigned long long>(c.g) * c.a;
          b += static_cast<unsigned long long>(c.b) * c.a;
          a += c.a;
          ++n;
        }
      }
      engine::Color32& d = out[static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)];
      if (a > 0) {
        d.r = static_cast<std::uint8_t>((r + a / 2) / a);
        d.g = static_cast<std::uint8_t>((g + a / 2) / a);
        d.b = static_cast<std::uint8_t>((b + a / 2) / a);
      } else {
        d.r = static_cast<std::uint8_t>((pr + n / 2) / n);
        d.g = static_cast<std::uint8_t>((pg + n / 2) / n);
        d.b = static_cast<std::uint8_t>((pb + n / 2) / n);
      }
      d.a = static_cast<std::uint8_t>((a + n / 2) / n);
    }
  }
  return out;
}

std::string FillPattern(const std::string& pattern, const std::string& number) {
  std::string out = pattern;
  const std::string key = "{0}";
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + number.size()))
    out.replace(at, key.size(), number);
  return out;
}

// Writes the bytes as a new file of the album; "" or the failure.
std::string Write(std::string_view bytes, const std::string& album, const std::string& pattern, std::string& path) {
  if (!PlainName(album)) return "invalid album name: " + album;
  if (!PlainName(FillPattern(pattern, "1"))) return "invalid file name: " + pattern;
  if (engine::Paths::PersistentData().empty()) return "no persistent data folder";
  const std::string folder = AlbumFolder(album);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return core::files::Describe(ec, folder);
  std::string name = pattern;
  if (pattern.find("{0}") != std::string::npos) {
    constexpr int kMaxNumber = 100000;
    int n = 1;
    for (; n <= kMaxNumber; ++n) {
      name = FillPattern(pattern, std::to_string(n));
      if (!fs::exists(fs::path(folder) / name, ec)) break;
    }
    if (n > kMaxNumber) return "the album " + album + " is full";
  }
  path = folder + "/" + name;
  auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (std::error_code wec = core::files::ReplaceFile(path, data)) return core::files::Describe(wec, path);
  return "";
}

}  // namespace

const char* PermissionName(Permission p) {
  switch (p) {
    case Permission::Denied:
      return "Denied";
    case Permission::Granted:
      return "Granted";
    case Permission::ShouldAsk:
      return "ShouldAsk";
  }
  return "Denied";
}

std::optional<Permission> ParsePermission(std::string_view name) {
  if (name == "Denied") return Permission::Denied;
  if (name == "Granted") return Permission::Granted;
  if (name == "ShouldAsk") return Permission::ShouldAsk;
  return std::nullopt;
}

void SetFolder(std::string folder) { state().folder = std::move(folder); }
const std::string& Folder() { return state().folder; }

Permission CurrentPermission() {
  return ParsePermission(java::StandInDevice::Profile().galleryPermission).value_or(Permission::Denied);
}

Permission GetImageFromGallery(MediaPickCallback callback, const std::string& title, const std::string& mime,
                               int maxSize) {
  Record& rec = state().record;
  ++rec.picks;
  rec.lastTitle = title;
  rec.lastMime = mime;
  rec.lastMaxSize = maxSize;
  const Permission p = CurrentPermission();
  if (p != Permission::Granted) return p;
  std::optional<std::string> picked = Pick(mime);
  engine::MainThread::Post([callback = std::move(callback), picked = std::move(picked)]() mutable {
    if (callback) callback(std::move(picked));
  });
  return p;
}

engine::Texture2D* LoadImageAtPath(const std::string& path, int maxSize, bool, bool, bool, std::string* error) {
  auto fail = [&](std::string why) -> engine::Texture2D* {
    if (error) *error = std::move(why);
    return nullptr;
  };
  std::string bytes;
  if (std::error_code ec = core::files::ReadFile(path, kMaxFileBytes, bytes))
    return fail(core::files::Describe(ec, path));
  engine::image::DecodedImage image;
  std::string why;
  const bool ok = engine::image::DetectFormat(bytes) == engine::image::ImageFormat::Gif
                      ? engine::image::DecodeGifFirstFrame(bytes, image, why)
                      : engine::image::Decode(bytes, image, why);
  if (!ok) return fail(why);
  int w = image.width, h = image.height;
  if (maxSize > 0 && (w > maxSize || h > maxSize)) {
    const double scale = static_cast<double>(maxSize) / static_cast<double>(std::max(w, h));
    auto side = [&](int v) {
      int n = static_cast<int>(v * scale + 0.5);
      if (n < 1) return 1;
      return n > maxSize ? maxSize : n;
    };
    const int nw = side(w), nh = side(h);
    image.pixels = Downscale(image.pixels, w, h, nw, nh);
    w = nw;
    h = nh;
  }
  engine::Texture2D* texture = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32);
  if (!texture) return fail("cannot make a texture");
  if (!texture->Reinitialize(w, h, std::move(image.pixels))) return fail("cannot fill the texture");
  texture->set_name(fs::path(path).stem().string());
  texture->Apply();
  return texture;
}

Permission SaveImageToGallery(std::string_view bytes, const std::string& album, const std::string& filenamePattern,
                              MediaSaveCallback callback) {
  const Permission p = CurrentPermission();
  if (p != Permission::Granted) return p;
  std::string path;
  std::string error = Write(bytes, album, filenamePattern, path);
  if (error.empty()) {
    ++state().record.saves;
    state().record.lastSavedPath = path;
  }
  engine::MainThread::Post([callback = std::move(callback), error = std::move(error)]() mutable {
    if (!callback) return;
    if (error.empty())
      callback(std::nullopt);
    else
      callback(std::move(error));
  });
  return p;
}

std::string AlbumFolder(const std::string& album) { return engine::Paths::PersistentData() + "/Pictures/" + album; }

Record Records() { return state().record; }

void Reset() {
  state().folder.clear();
  state().record = Record{};
}

}  // namespace gallery
