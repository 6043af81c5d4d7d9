#include "resources/Z5SpriteManager.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "platform/core/Files.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/ImageDecode.h"
#include "platform/engine/Log.h"
#include "platform/engine/WebRequest.h"
#include "resources/Z5AssetBundleLoader.h"

namespace resources {

using engine::Object;
using engine::Sprite;
using engine::Texture2D;

namespace {

engine::Ref<Z5SpriteManager>& instance() {
  static engine::Ref<Z5SpriteManager> r;
  return r;
}

bool EndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

bool StartsWithGif(std::string_view bytes) { return bytes.size() >= 3 && bytes.substr(0, 3) == "GIF"; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `out` = `path` lower-cased with every ".png" removed; reuses out's storage.
void LowerWithoutPng(std::string_view path, std::string& out) {
  out.clear();
  for (char c : path) out.push_back(LowerAscii(c));
  for (size_t at; (at = out.find(".png")) != std::string::npos;) out.erase(at, 4);
}

// `out` = every ".png" of `path` removed, case kept.
std::string WithoutPng(std::string_view path) {
  std::string out(path);
  for (size_t at; (at = out.find(".png")) != std::string::npos;) out.erase(at, 4);
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::string_view FileName(std::string_view assetName) {
  size_t slash = assetName.find_last_of('/');
  return slash == std::string_view::npos ? assetName : assetName.substr(slash + 1);
}

}  // namespace

// ---- textures from image bytes ----

namespace images {

Texture2D* GifFirstFrame(std::string_view bytes, std::string& error) {
  engine::image::DecodedImage frame;
  if (!engine::image::DecodeGifFirstFrame(bytes, frame, error)) return nullptr;
  Texture2D* t = Texture2D::Create(0, 0);
  t->Reinitialize(frame.width, frame.height, std::move(frame.pixels));
  t->filterMode = engine::FilterMode::Bilinear;
  t->wrapMode = engine::TextureWrapMode::Clamp;
  return t;
}

Texture2D* LoadedTexture(std::string_view bytes, std::string& error) {
  Texture2D* t = Texture2D::Create(100, 100);
  t->LoadImage(bytes, &error);
  return t;
}

}  // namespace images

// ---- lifecycle ----

Z5SpriteManager* Z5SpriteManager::Instance() { return instance().get(); }

void Z5SpriteManager::ResetStatics() { instance().reset(); }

void Z5SpriteManager::Start() {
  StartCoroutine(ReleaseLoop());
  instance() = engine::Ref<Z5SpriteManager>(this);
}

void Z5SpriteManager::OnDestroy() {
  StopAllCoroutines();
  if (instance().raw() == this) instance().reset();
}

engine::Routine Z5SpriteManager::ReleaseLoop() {
  for (;;) {
    engine::WaitForSeconds wait{delay};
    co_await wait;
    releaseUnusedSprite();
  }
}

// ---- paths ----

bool Z5SpriteManager::IsAtlasPath(std::string_view path) {
  return path.find("atlas") != std::string_view::npos || path.find("Atlas") != std::string_view::npos;
}

bool Z5SpriteManager::SplitAtlasPath(std::string_view path, std::string& atlasPath, std::string& spriteName,
                                     std::string& key) {
  LowerWithoutPng(path, key);
  const size_t slash = key.find_last_of('/');
  if (slash == std::string::npos) return false;
  atlasPath.assign(key, 0, slash);
  atlasPath += ".png";
  spriteName.assign(key, slash + 1);
  key.assign(atlasPath);
  key += '/';
  key += spriteName;
  return true;
}

Sprite* Z5SpriteManager::EmptySprite() { return Sprite::Create(nullptr, engine::Rect{}); }

// ---- atlases ----

void Z5SpriteManager::RegisterAtlas(const std::string& atlasPath) {
  Z5AssetBundleLoader* loader = Z5AssetBundleLoader::Instance();
  // An atlas the list lacks counts no reference and is looked for again next time.
  if (!loader || !loader->resAbMap.contains(atlasPath)) return;
  std::optional<std::vector<Object*>> objects = loader->LoadAllAssets(atlasPath);
  TextureRef atlas;
  if (objects) {
    for (Object* o : *objects) {
      if (auto* sprite = dynamic_cast<Sprite*>(o)) {
        std::string key = atlasPath + "/" + sprite->name();
        spriteDic.insert_or_assign(key, SpriteRef{engine::Ref<Sprite>(sprite), 0});
        atlas.refSprite.push_back(std::move(key));
      } else if (auto* texture = dynamic_cast<Texture2D*>(o)) {
        atlas.texture = texture;
      }
    }
  }
  // Kept also when the bundle did not load: its reference goes back with the next pass.
  textureDic.insert_or_assign(atlasPath, std::move(atlas));
}

void Z5SpriteManager::ForgetAtlas(const std::string& atlasPath) {
  auto it = textureDic.find(atlasPath);
  if (it == textureDic.end()) return;
  for (const std::string& key : it->second.refSprite) spriteDic.erase(key);
  textureDic.erase(atlasPath);
}

Sprite* Z5SpriteManager::LoadSprite(const std::string& path) {
  if (!IsAtlasPath(path)) {
    pathScratch_.assign(path);
    if (!EndsWith(pathScratch_, ".png")) pathScratch_ += ".png";
    if (Z5AssetBundleLoader* loader = Z5AssetBundleLoader::Instance()) {
      if (std::optional<std::vector<Object*>> objects = loader->LoadAllAssets(pathScratch_))
        for (Object* o : *objects)
          if (auto* sprite = dynamic_cast<Sprite*>(o)) return sprite;
    }
    return EmptySprite();
  }

  if (!SplitAtlasPath(path, atlasScratch_, nameScratch_, keyScratch_)) return EmptySprite();
  auto entry = spriteDic.find(keyScratch_);
  if (entry != spriteDic.end() && !entry->second.sprite) {
    // Its bundle was unloaded under it (the loader was reset): registered afresh.
    ForgetAtlas(atlasScratch_);
    spriteDic.erase(keyScratch_);
    entry = spriteDic.end();
  }
  if (entry == spriteDic.end() && !textureDic.contains(atlasScratch_)) {
    RegisterAtlas(atlasScratch_);
    entry = spriteDic.find(keyScratch_);
  }
  if (entry == spriteDic.end()) return EmptySprite();
  ++entry->second.refCount;
  if (auto atlas = textureDic.find(atlasScratch_); atlas != textureDic.end()) {
    std::vector<std::string>& used = atlas->second.usedSprite;
    if (std::find(used.begin(), used.end(), keyScratch_) == used.end()) used.push_back(keyScratch_);
  }
  return entry->second.sprite.get();
}

void Z5SpriteManager::ReleaseSprite(const std::string& path, bool) {
  if (!IsAtlasPath(path)) {
    pathScratch_.assign(path);
    if (!EndsWith(pathScratch_, ".png")) pathScratch_ += ".png";
    if (Z5AssetBundleLoader* loader = Z5AssetBundleLoader::Instance()) loader->UnLoadAsset(pathScratch_);
  }
  if (!SplitAtlasPath(path, atlasScratch_, nameScratch_, keyScratch_)) return;
  auto entry = spriteDic.find(keyScratch_);
  if (entry == spriteDic.end()) return;
  if (entry->second.refCount-- == 1) ++unloadCount;
}

void Z5SpriteManager::releaseUnusedSprite() {
  if (unloadCount <= 0) return;
  std::vector<std::string> marked;
  for (auto& [atlasPath, atlas] : textureDic) {
    bool inUse = std::any_of(atlas.usedSprite.begin(), atlas.usedSprite.end(), [this](const std::string& key) {
      auto s = spriteDic.find(key);
      return s != spriteDic.end() && s->second.refCount > 0;
    });
    if (inUse) continue;
    for (const std::string& key : atlas.refSprite) spriteDic.erase(key);
    marked.push_back(atlasPath);
  }
  for (const std::string& atlasPath : marked) {
    if (Z5AssetBundleLoader* loader = Z5AssetBundleLoader::Instance()) loader->UnLoadAsset(atlasPath);
    textureDic.erase(atlasPath);
  }
  unloadCount = 0;
}

Sprite* Z5SpriteManager::LoadSprite1(const std::string& path) {
  if (!IsAtlasPath(path)) {
    if (auto* sprite = dynamic_cast<Sprite*>(engine::Resources::Load(WithoutPng(path), "Sprite"))) return sprite;
    return EmptySprite();
  }
  std::string atlasPath, spriteName, key, plain;
  if (!SplitAtlasPath(path, atlasPath, spriteName, key)) return EmptySprite();
  LowerWithoutPng(path, plain);
  Z5AssetBundleLoader* loader = Z5AssetBundleLoader::Instance();
  engine::AssetBundle* bundle = loader ? loader->LoadAssetBunleByResPath(atlasPath) : nullptr;
  if (!bundle) return EmptySprite();
  const std::string fileName = spriteName + ".png";
  for (const std::string& name : bundle->GetAllAssetNames()) {
    if (!EqualsIgnoreCase(FileName(name), fileName)) continue;
    if (auto* sprite = dynamic_cast<Sprite*>(bundle->LoadAsset(name, "Sprite"))) {
      spriteDic.insert_or_assign(plain, SpriteRef{engine::Ref<Sprite>(sprite), 1});
      return sprite;
    }
  }
  return EmptySprite();
}

// ---- images from URLs ----

void Z5SpriteManager::GetTextureFromPath(const std::string& url, const std::string& cachePath,
                                         TextureCallback onTexture) {
  StartCoroutine(FetchTexture(url, cachePath, std::move(onTexture)));
}

engine::Routine Z5SpriteManager::FetchTexture(std::string url, std::string cachePath, TextureCallback onTexture) {
  namespace fs = std::filesystem;
  auto deliver = [&onTexture](Texture2D* t) {
    if (onTexture) onTexture(t);
  };
  const bool namesFile = core::files::NamesFile(cachePath);
  std::error_code ec;
  const fs::file_status status = namesFile ? fs::status(cachePath, ec) : fs::file_status{};
  if (fs::exists(status) && !fs::is_directory(status)) {
    std::string bytes;
    if (std::error_code rec = core::files::ReadFile(cachePath, kMaxImageBytes, bytes)) {
      engine::Debug::LogError("cannot read the image cache " + core::files::Describe(rec, cachePath));
      co_return;
    }
    std::string why;
    if (StartsWithGif(bytes)) {
      if (Texture2D* frame = images::GifFirstFrame(bytes, why))
        deliver(frame);
      else
        engine::Debug::LogWarning("the cached GIF " + cachePath + " has no frame: " + why);
      co_return;
    }
    Texture2D* t = images::LoadedTexture(bytes, why);
    if (!why.empty()) engine::Debug::LogWarning("the cached image " + cachePath + " does not decode: " + why);
    deliver(t);
    co_return;
  }

  std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
  request->SendWebRequest();
  engine::WebRequest* r = request.get();
  engine::WaitUntil received{[r] { return r->isDone() || r->downloadedBytes() > kMaxImageBytes; }};
  co_await received;
  if (!request->isDone()) {
    request->Abort();
    engine::Debug::LogWarning("the image at " + url + " is over " + std::to_string(kMaxImageBytes) + " bytes");
    co_return;
  }
  if (!request->error().empty()) {
    engine::Debug::Log(request->error());
    co_return;
  }
  const std::string& body = request->data();
  std::string why;
  if (StartsWithGif(body)) {
    if (Texture2D* frame = images::GifFirstFrame(body, why))
      deliver(frame);
    else
      engine::Debug::LogWarning("the GIF from " + url + " has no frame: " + why);
  } else {
    Texture2D* t = images::LoadedTexture(body, why);
    if (!why.empty()) engine::Debug::LogWarning("the image from " + url + " does not decode: " + why);
    deliver(t);
  }
  if (!namesFile) {
    engine::Debug::LogError("cannot write the image cache: the path names no file");
    co_return;
  }
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
  if (std::error_code wec = core::files::ReplaceFile(cachePath, bytes))
    engine::Debug::LogError("cannot write the image cache " + core::files::Describe(wec, cachePath));
}

}  // namespace resources
