#include "resources/AssetBundleCacheInfo.h"

namespace resources {

AssetBundleCacheInfo::AssetBundleCacheInfo(std::shared_ptr<engine::AssetBundleCreateRequest> request,
                                           engine::AssetBundle* bundle)
    : request(std::move(request)), assetBundle(bundle) {}

}  // namespace resources
