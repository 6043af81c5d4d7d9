#pragma once
// A synchronous load of one asset: out of a bundle file (kept in the runtime cache)
// when a bundle path and an asset name are given, else, or when that fails, the
// built-in resource "runtime/<resource path>". Nothing else uses it; it has no script
// surface.

#include <string>

#include "platform/engine/Object.h"

namespace resources {

class Z5ResourceSyncLoader {
 public:
  static engine::Object* Load(const std::string& resPath, const std::string& bundlePath, const std::string& assetName);
};

}  // namespace resources
