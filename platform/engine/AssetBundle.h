#pragma once
// Asset bundles: zip files (libzip) whose entries are assets under their full names
// ("Assets/Res/ui/panel.prefab"), with an index entry that lists each asset's kind in
// load order, and the bundle manifest (every bundle's dependencies).
//
// Index entry "z5index.json":
//   {"format": 1, "bundle": "ui_main.ab",
//    "assets": [{"name": "Assets/Res/ui/panel.prefab", "type": "template"}, ...]}
// Asset kinds and what an entry holds:
//   template   an object template {"object": {...}} (Scene.h)
//   material   {"shader": "Custom/X", "textures": {"_BumpMap": "Assets/Res/t/a.png"}}
//   shader     {"name": "Custom/X"} (the shader's name; the file's stem when absent)
//   texture    a PNG or JPEG file (its size read from the header, refused over the
//              size cap of ImageDecode.h; decoded when its pixels are first used), or
//              {"width": 4, "height": 4, "color": [r, g, b, a]} (0..255)
//   sprite     {"texture": "Assets/Res/t/a.png", "rect": [x, y, w, h],
//               "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
//   text       any bytes
//   scene      a scene {"objects": [...]}
//   manifest   {"bundles": [{"name": "a.ab", "dependencies": ["b.ab"],
//                            "allDependencies": ["b.ab", "c.ab"]}, ...]}
//   data       a data asset {"type": "EmojiAsset", "fields": {...}} (DataAsset.h)
// Names of other assets (textures, the shader) are looked up among the open bundles
// when the asset loads; a name that no open bundle holds leaves the slot empty.
//
// Everything here runs on the main thread. Asynchronous opens and loads are done at the
// earliest in the frame after the one that started them: they complete when polled.
//
// Bundle files come from outside (a damaged download, a patched folder): a bundle file
// must be a regular file (opened without waiting on a FIFO); an entry whose declared or
// inflated size exceeds the entry cap (a setting, 256 MiB by default) and an index beyond
// its own bound fail the read, logged; malformed JSON in any entry fails that asset.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"

struct zip;

namespace engine {

enum class AssetKind { Template, Material, Shader, Texture, Sprite, Text, Scene, Manifest, Data };

// "template", "material", ... as in the index; and back (nothing for an unknown name).
const char* AssetKindName(AssetKind kind);
std::optional<AssetKind> AssetKindFromName(std::string_view name);
// The kind the packer gives a file by its extension (text for anything unknown).
AssetKind AssetKindForPath(std::string_view path);
// The object name of an asset entry: the file name up to its first ".".
std::string AssetObjectName(std::string_view entryName);

namespace BundleFormat {
inline constexpr const char* kIndexEntry = "z5index.json";
inline constexpr const char* kManifestBundle = "AssetBundles";
inline constexpr const char* kManifestAsset = "AssetBundleManifest";
inline constexpr int kVersion = 1;
}  // namespace BundleFormat

class AssetBundleManifest : public Object {
 public:
  const char* TypeName() const override { return "AssetBundleManifest"; }
  // From the manifest's JSON; raises std::runtime_error naming `source` when malformed.
  static AssetBundleManifest* FromJson(std::string_view text, const std::string& source);

  // Every bundle, in the manifest's order.
  std::vector<std::string> GetAllAssetBundles() const;
  // Direct and indirect dependencies, in the manifest's order; empty for an unknown name.
  std::vector<std::string> GetAllDependencies(const std::string& bundle) const;
  std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;
  // GetAllDependencies without a copy, valid while the manifest lives; null for an
  // unknown name.
  const std::vector<std::string>* AllDependenciesOf(const std::string& bundle) const;

 private:
  struct Entry {
    std::vector<std::string> direct;
    std::vector<std::string> all;
  };
  std::vector<std::string> order_;
  std::unordered_map<std::string, Entry> entries_;
};

class AssetBundle;

// An asynchronous open; done in a later frame than the one that started it.
class AssetBundleCreateRequest {
 public:
  explicit AssetBundleCreateRequest(std::string path);
  bool isDone();
  float progress() { return isDone() ? 1.0f : 0.0f; }
  // The bundle once done (null when the open failed), null before.
  AssetBundle* assetBundle();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int startFrame_;
  bool done_ = false;
  Ref<AssetBundle> bundle_;
};

// An asynchronous asset load; done in a later frame than the one that started it.
class AssetBundleRequest {
 public:
  AssetBundleRequest(AssetBundle* bundle, std::string name, std::string typeName, bool all);
  bool isDone();
  float progress() { return isDone() ? 1.0f : 0.0f; }
  // The asset once done (null when missing or the bundle was unloaded), null before.
  Object* asset();
  std::vector<Object*> allAssets();

 private:
  Ref<AssetBundle> bundle_;
  std::string name_;
  std::string typeName_;
  bool all_;
  int startFrame_;
  bool done_ = false;
  std::vector<Ref<Object>> assets_;
};

class AssetBundle : public Object {
 public:
  const char* TypeName() const override { return "AssetBundle"; }

  // The cap on one entry's size, declared and inflated: large enough for the largest
  // real asset, small enough that a damaged bundle cannot take the memory.
  static constexpr std::uint64_t kDefaultMaxEntryBytes = 256ull << 20;
  // The index entry's own bound (it lists names and kinds only), under the entry cap.
  static constexpr std::uint64_t kMaxIndexBytes = 32ull << 20;
  static void SetMaxEntryBytes(std::uint64_t bytes);
  static std::uint64_t MaxEntryBytes();

  // Opens the bundle file. Null with a logged error when the file is missing, is not a
  // bundle (a damaged zip, no index) or is open already.
  static AssetBundle* LoadFromFile(const std::string& path);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
  static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
  // Unloads every open bundle (tests, the engine's shutdown).
  static void UnloadAllAssetBundles(bool unloadAllObjects);
  // The asset of that full name from the first open bundle that holds it, or null.
  static Object* FindAsset(std::string_view assetName);
  // The first shader of that name among the open bundles' shaders, or null.
  static Object* FindShader(std::string_view shaderName);

  ~AssetBundle() override;

  const std::string& path() const { return path_; }
  // The bundle's own name, as its index gives it.
  const std::string& bundleName() const { return bundleName_; }
  bool isOpen() const { return zip_ != nullptr; }

  bool Contains(std::string_view assetName) const;
  // Entry names in index order.
  std::vector<std::string> GetAllAssetNames() const;
  std::optional<AssetKind> KindOf(std::string_view assetName) const;

  // The asset (loaded once; later calls give the same object while it lives), or null
  // when the bundle lacks it, it is not of the type, or its data is bad (logged).
  // `typeName` is an engine type name ("Material", "Texture", "Object" for any).
  Object* LoadAsset(std::string_view assetName);
  Object* LoadAsset(std::string_view assetName, std::string_view typeName);
  std::vector<Object*> LoadAllAssets();
  std::vector<Object*> LoadAllAssets(std::string_view typeName);
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName);
  std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync();

  // Closes the bundle; with `unloadAllLoadedObjects` every object loaded from it is
  // destroyed too. The bundle object is destroyed (every Ref reads null).
  void Unload(bool unloadAllLoadedObjects);

  // Objects loaded from the bundle that still live.
  int loadedObjectCount() const;
  // Entry reads from the zip (tests and benchmarks count them).
  int entryReads() const { return entryReads_; }

  AssetBundle(std::string path, ::zip* archive);

 protected:
  void DestroyNow() override;

 private:
  struct Entry {
    std::string name;
    AssetKind kind;
    long long zipIndex;
  };
  bool ReadIndex(std::string& why);
  // The entry's bytes, at most `maxBytes`; false with the reason in `why` (a refused
  // size, a read failure).
  bool ReadEntry(const Entry& e, std::string& out, std::uint64_t maxBytes, std::string& why);
  Object* Decode(const Entry& e, const std::string& bytes);
  const Entry* FindEntry(std::string_view name) const;
  void Close();

  std::string path_;
  std::string bundleName_;
  ::zip* zip_;
  std::vector<Entry> entries_;
  // Looked up by any text, without a copy.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::string, Ref<Object>> loaded_;
  int entryReads_ = 0;
};

// Matches an object against an engine type name: its own, a base ("Texture" for
// Texture2D, "Object" for all).
bool IsOfType(const Object* object, std::string_view typeName);

}  // namespace engine
