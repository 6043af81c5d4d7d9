#include "resources/Z5ResourceSyncLoader.h"

#include "platform/engine/AssetBundle.h"
#include "platform/engine/BuiltinAssets.h"
#include "resources/Z5AssetBundleRuntimeCache.h"

namespace resources {

engine::Object* Z5ResourceSyncLoader::Load(const std::string& resPath, const std::string& bundlePath,
                                           const std::string& assetName) {
  if (!bundlePath.empty() && !assetName.empty()) {
    Z5AssetBundleRuntimeCache& cache = Z5AssetBundleRuntimeCache::GetInstance();
    engine::AssetBundle* bundle = cache.GetBundle(bundlePath);
    if (!bundle) {
      bundle = engine::AssetBundle::LoadFromFile(bundlePath);
      if (bundle) cache.Save(bundlePath, bundle);
    }
    if (bundle)
      if (engine::Object* o = bundle->LoadAsset(assetName)) return o;
  }
  return engine::Resources::Load("runtime/" + resPath);
}

}  // namespace resources
