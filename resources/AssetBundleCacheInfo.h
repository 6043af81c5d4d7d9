#pragma once
// One bundle of the loader's cache: loaded, being loaded asynchronously, or failed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AssetBundle.h"

namespace resources {

class AssetBundleCacheInfo {
 public:
  AssetBundleCacheInfo(std::shared_ptr<engine::AssetBundleCreateRequest> request, engine::AssetBundle* bundle);

  // The pending asynchronous open, or null.
  std::shared_ptr<engine::AssetBundleCreateRequest> request;
  // The loaded bundle, or null (an unloaded bundle reads null too).
  engine::Ref<engine::AssetBundle> assetBundle;
  std::vector<std::string> loadedAssets;
  std::vector<std::string> refByList;

  // The load ended without a bundle.
  bool failed = false;
  // An asynchronous load is waiting for the dependencies before it opens the file.
  bool awaitingDependencies = false;
  // Its count reached zero while it was loading: unloaded when the load ends, unless a
  // new reference came meanwhile.
  bool releasedWhilePending = false;
  // Which asynchronous routine made the entry (0: none), so that a routine ended early
  // clears its own entry and no other.
  std::uint64_t loadId = 0;

  bool loaded() const { return assetBundle.get() != nullptr; }
  // An asynchronous open is under way.
  bool pending() const { return !loaded() && !failed && (request != nullptr || awaitingDependencies); }
};

}  // namespace resources
