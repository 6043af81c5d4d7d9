#pragma once
// A plain singleton holding loaded bundles by bundle file path, for the resource
// loaders. Nothing else uses it; it has no script surface.

#include <string>

#include "platform/core/OrderedMap.h"
#include "platform/engine/AssetBundle.h"

namespace resources {

class Z5AssetBundleRuntimeCache {
 public:
  // Made on first use.
  static Z5AssetBundleRuntimeCache& GetInstance();
  // Forgets every bundle (tests).
  static void ResetStatics();

  // Replaces the entry of the path.
  void Save(const std::string& bundlePath, engine::AssetBundle* bundle);
  // The bundle of the path, or null (also when it was unloaded since).
  engine::AssetBundle* GetBundle(const std::string& bundlePath) const;

  core::OrderedMap<std::string, engine::Ref<engine::AssetBundle>> bundles_map;
};

}  // namespace resources
