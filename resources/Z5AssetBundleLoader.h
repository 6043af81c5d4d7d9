#pragma once
// The bundle loader: assets by resource path (relative to "Assets/Res/", with its
// extension) out of the bundles that the bundle list names, with their manifest
// dependencies, one reference per request on a bundle and on each dependency, an object
// cache per bundle, joined asynchronous loads per path, the shader bundle kept for
// shader lookup, scene bundle preloads, and the release of two families' normal maps.
//
// Bundle names are brought to one key (lower case, "/" as "_") on every road: counts,
// cache, manifest queries and file names. A bundle name with "..", a leading "/" or a
// "\" is refused with a log line and never opened.
//
// An asynchronous load always ends: a bundle whose manifest dependencies form a cycle
// (itself included) is refused with one warning, and a load that fails in any way, or
// whose routine ends early (the loader's object deactivated), calls its callbacks with
// null and leaves no entry for later loads to wait on. A reset or the loader's
// destruction ends its loads without calls. A bundle list that yields no entries, or
// drops lines it cannot read, is warned of with the count.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "resources/AssetBundleCacheInfo.h"

namespace resources {

// An engine type passed to the typed load ("Material", "Texture2D", ...).
struct AssetType {
  std::string name;
};

class Z5AssetBundleLoader : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5AssetBundleLoader, engine::MonoBehaviour)
 public:
  using ObjectCallback = std::function<void(engine::Object*)>;
  using ObjectCache = core::OrderedMap<std::string, engine::Ref<engine::Object>>;

  static constexpr const char* LANG_KO_KR = "ko_kr";
  static constexpr const char* LANG_ZH_TW = "zh_tw";
  static constexpr const char* s_ResPath = "Assets/Res/";
  static constexpr const char* kShaderBundle = "allshader.ab";
  static constexpr const char* kPatchList = "patch/data/AssetBundles/ablist.txt";
  static constexpr const char* kBuiltinList = "ablist";

  static Z5AssetBundleLoader* Instance();
  // No loader recorded, not initialised (tests).
  static void ResetStatics();

  static bool isInit;
  static int normalL0, normalL1, normalL2, normalL3, sepcGlossMap;

  void Awake() override;
  void OnDestroy() override;

  // ---- script surface ----
  void Init();
  void Reset();
  engine::Object* LoadAsset(const std::string& resPath);
  engine::Object* LoadAsset(const std::string& assetPath, const AssetType& type);
  engine::Object* LoadAsset(const std::string& bundleName, const std::string& resPath);
  void StartLoadAsset(const std::string& resPath, ObjectCallback callback);
  // StartLoadAsset with a callback that calls `fn` with the object when `fn` is set.
  void LoadAsync(const std::string& resPath, ObjectCallback fn);
  // Null (nothing) when the list lacks the path or the bundle does not load.
  std::optional<std::vector<engine::Object*>> LoadAllAssets(const std::string& resPath);
  engine::AssetBundle* LoadAssetBunleByResPath(const std::string& resPath);
  engine::AssetBundle* LoadAssetBundle(const std::string& bundleName, bool unused = false);
  void UnLoadAsset(const std::string& resPath);
  void unLoadAsset(const std::string& resPath) { UnLoadAsset(resPath); }
  void UnLoadAllUnUsedAsset();
  engine::Shader* FindShader(const std::string& name) const;
  void Delay(float seconds, std::function<void()> fn);
  // Raises std::out_of_range (a missing key) when the list lacks the scene path.
  void LoadSceneAb(const std::string& scenePath, int loadCount, std::function<void(int)> onStart,
                   std::function<void()> onUpdate);
  void UnloadUnusedTemplateTextures(engine::GameObject* root);
  void UnloadUnusedSceneTextures();
  void dumpCacheMap() {}

  // ---- internals other operations name ----
  // The bundle file of a name (as given), or nothing (logged) for a refused name.
  std::optional<std::string> GetFullLoadABPath(const std::string& bundleName) const;
  std::vector<std::string> GetAllDependencies(const std::string& bundleName) const;
  std::string handleResPath(const std::string& resPath) const;
  void addABRef(const std::string& bundleName, const std::string& unused = {});
  void UnLoadAssetBundle(const std::string& bundleName, const std::string& unused = {});
  std::string getLanguageDataPath(const std::string& language, const std::string& path) const;
  void getAllDependenciesImp(const std::string& bundleName, std::vector<std::string>& out) const;
  std::string genCacheInfo() const { return {}; }

  // The key every road uses for a bundle name: lower case, "/" as "_".
  static std::string BundleKey(std::string_view bundleName);
  // A bundle name that may name a file under the bundle folder.
  static bool IsSafeBundleName(std::string_view bundleName);
  // What a bundle list text gave: entries taken (a later line for a path counts again),
  // and non-empty lines dropped for not being "path,bundle".
  struct ListCounts {
    std::size_t entries = 0;
    std::size_t dropped = 0;
  };
  // Fills `out` from a bundle list text ("path,bundle" lines ended by "\r\n"); a leading
  // byte order mark is skipped; lines whose bundle name is refused are logged and skipped.
  static ListCounts ParseBundleList(std::string_view text, core::OrderedMap<std::string, std::string>& out);
  // The largest bundle list read from the persistent data folder.
  static constexpr std::size_t kMaxBundleListBytes = 64u << 20;

  // The count of a bundle (0 when it has none).
  int RefCount(const std::string& bundleName) const;
  bool HasRefCount(const std::string& bundleName) const { return refCountMap.contains(BundleKey(bundleName)); }
  // The loaded bundle of that name in the cache, or null.
  engine::AssetBundle* CachedBundle(const std::string& bundleName) const;

  // ---- data ----
  core::OrderedMap<std::string, int> refCountMap;
  core::OrderedMap<std::string, AssetBundleCacheInfo> cacheMap;
  engine::Ref<engine::AssetBundleManifest> abManifest;
  engine::Ref<engine::AssetBundle> shaderBundle;  // kept for the surface; never used
  core::OrderedMap<std::string, std::string> resAbMap;
  core::OrderedMap<std::string, std::vector<ObjectCallback>> asyncLoadingList;
  std::vector<engine::Ref<engine::Shader>> allShaders;
  std::vector<std::string> unLoadList;
  core::OrderedMap<std::string, ObjectCache> resInAbCache;
  float delay = 0.1f;

 private:
  // handleResPath without a copy: `resPath` itself when it is used as given, else the
  // chosen name in `scratch`.
  const std::string& ResPathOf(const std::string& resPath, std::string& scratch) const;
  // BundleKey without a copy: the name itself when it is a key already, else its key from
  // a bounded memo (or in `scratch` once the memo is full). Valid while the name lives.
  const std::string& KeyOf(const std::string& bundleName, std::string& scratch) const;
  void Decrement(const std::string& key);
  void UnloadEntry(const std::string& key);
  void ReadBundleList();
  void FinishAsyncLoad(const std::string& path, engine::Object* object);
  // A dependency cycle the asynchronous road would wait on for ever, as "a -> b -> a",
  // or nothing.
  std::optional<std::string> DependencyCycle(const std::string& key) const;
  // An asynchronous routine ended before its end (stopped, failed): nothing may wait
  // on what it left.
  void AbandonAsyncLoad(const std::string& path);
  void AbandonBundleLoad(const std::string& key, std::uint64_t loadId);

  // Bundle names and their keys, for names that are not keys already; entries are never
  // dropped, so what KeyOf hands out stays valid.
  mutable std::unordered_map<std::string, std::string> keyMemo_;
  static constexpr std::size_t kMaxKeyMemo = 4096;

  engine::Routine unLoadAsssetC();
  engine::Routine LoadAssetAsync(std::string resPath);
  // Ends with *ok true when the bundle and every dependency are loaded.
  engine::Routine LoadAssetBundleAsync(std::string key, std::shared_ptr<bool> ok);
  engine::Routine WaitForEntry(std::string key, std::shared_ptr<bool> ok);
  engine::Routine LoadAssetBundleWithoutDep(std::string key, std::function<void()> onUpdate);
  engine::Routine DelayCall(float seconds, std::function<void()> fn);

  static void releaseTexture(engine::Material* material, int propertyId);
  static void unloadUnusedTextures(engine::Material* material);
};

}  // namespace resources
