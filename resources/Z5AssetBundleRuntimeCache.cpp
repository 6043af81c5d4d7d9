#include "resources/Z5AssetBundleRuntimeCache.h"

namespace resources {

Z5AssetBundleRuntimeCache& Z5AssetBundleRuntimeCache::GetInstance() {
  static Z5AssetBundleRuntimeCache cache;
  return cache;
}

void Z5AssetBundleRuntimeCache::ResetStatics() { GetInstance().bundles_map.clear(); }

void Z5AssetBundleRuntimeCache::Save(const std::string& bundlePath, engine::AssetBundle* bundle) {
  bundles_map.insert_or_assign(bundlePath, engine::Ref<engine::AssetBundle>(bundle));
}

engine::AssetBundle* Z5AssetBundleRuntimeCache::GetBundle(const std::string& bundlePath) const {
  auto it = bundles_map.find(bundlePath);
  return it == bundles_map.end() ? nullptr : it->second.get();
}

}  // namespace resources
