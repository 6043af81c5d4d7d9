#pragma once
// The sprite manager: sprites by path for the rich-text label and for scripts, and
// images fetched from URLs into textures with a file cache.
//
// A path that contains "atlas" or "Atlas" names a sprite of an atlas: lower-cased and
// stripped of every ".png", the part before its last "/" followed by ".png" is the atlas
// path (the bundle list's path of the atlas), the part after it the sprite name, and
// "<atlas path>/<sprite name>" the sprite's key. An atlas is registered (all its
// sprites under "<atlas path>/<the sprite's own name>", one bundle reference) when it is
// first asked for, each handed-out sprite is counted, and a release pass every 2 s of
// game time gives back every atlas none of whose handed-out sprites is still counted.
// An atlas stays registered until that pass: a name it lacks gives an empty sprite
// without loading the atlas again.
//
// Other paths name an image bundle of their own (".png" appended when missing), loaded
// and released through the bundle loader. Every failure gives a new empty sprite.
//
// The image cache file holds the downloaded bytes unchanged. Bytes beginning with "GIF"
// give the first frame of the GIF; other bytes are decoded as PNG or JPEG, within the
// size cap of ImageDecode.h. Downloads and cached files are read up to kMaxImageBytes.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/engine/Component.h"
#include "platform/engine/Texture.h"

namespace resources {

class Z5SpriteManager : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5SpriteManager, engine::MonoBehaviour)
 public:
  using TextureCallback = std::function<void(engine::Texture2D*)>;

  // The largest download or cache file read as an image.
  static constexpr std::size_t kMaxImageBytes = std::size_t{64} << 20;
  // The period of the release pass, in seconds of game time.
  static constexpr float kReleasePeriod = 2.0f;

  struct SpriteRef {
    engine::Ref<engine::Sprite> sprite;
    int refCount = 0;
  };
  struct TextureRef {
    engine::Ref<engine::Texture2D> texture;
    std::vector<std::string> refSprite;   // keys of every sprite of the atlas
    std::vector<std::string> usedSprite;  // keys handed out since registration, no repeats
  };

  // Set when the component begins its first frame, cleared when it is destroyed.
  static Z5SpriteManager* Instance();
  static void ResetStatics();

  void Start() override;
  void OnDestroy() override;

  // ---- script surface ----
  engine::Sprite* LoadSprite(const std::string& path);
  void ReleaseSprite(const std::string& path, bool unused = false);
  void releaseUnusedSprite();
  engine::Sprite* LoadSprite1(const std::string& path);
  // Calls `onTexture` with the image of the cache file when it exists, else with the
  // image fetched from the URL (then written to the cache file). Fetch errors and an
  // unwritable cache are logged; a GIF without a frame calls nothing.
  void GetTextureFromPath(const std::string& url, const std::string& cachePath, TextureCallback onTexture);

  // Whether the path names an atlas sprite ("atlas" or "Atlas" in it).
  static bool IsAtlasPath(std::string_view path);
  // Splits an atlas sprite's path; false when it holds no "/" after lower-casing.
  static bool SplitAtlasPath(std::string_view path, std::string& atlasPath, std::string& spriteName,
                             std::string& key);

  // ---- data ----
  core::OrderedMap<std::string, SpriteRef> spriteDic;
  core::OrderedMap<std::string, TextureRef> textureDic;
  float delay = kReleasePeriod;
  int unloadCount = 0;

 private:
  engine::Routine ReleaseLoop();
  engine::Routine FetchTexture(std::string url, std::string cachePath, TextureCallback onTexture);
  void RegisterAtlas(const std::string& atlasPath);
  void ForgetAtlas(const std::string& atlasPath);
  static engine::Sprite* EmptySprite();

  // Scratch texts kept between calls, so a cached load or release allocates nothing.
  std::string atlasScratch_, nameScratch_, keyScratch_, pathScratch_;
};

// Textures from image bytes, as the image cache makes them.
namespace images {
// The first frame of a GIF as a new texture (bilinear filtering, clamped wrapping), or
// null when it yields no frame (`error` says why).
engine::Texture2D* GifFirstFrame(std::string_view bytes, std::string& error);
// A new texture made 100 x 100 and loaded with the PNG or JPEG bytes; when they do not
// decode it stays 100 x 100 and `error` says why.
engine::Texture2D* LoadedTexture(std::string_view bytes, std::string& error);
}  // namespace images

}  // namespace resources
