#pragma once
// The scripts' resource facade: assets out of the bundles through the bundle loader,
// assets out of the built-in resources (the path cut at its last "."), and a copy of a
// built-in text resource into a file. Every operation is static.

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "resources/Z5AssetBundleLoader.h"

namespace resources {

class Z5ResourceManager : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5ResourceManager, engine::MonoBehaviour)
 public:
  // ".mat" appended for the material type; the loader's load with one reference. Null,
  // with the warning "no res found:<path>", when nothing loads (no loader included).
  static engine::Object* LoadFromAssetBundle(const std::string& path, const AssetType* type = nullptr);
  static engine::Object* LoadFromResources(const std::string& path, const AssetType* type = nullptr);
  static std::shared_ptr<engine::Resources::ResourceRequest> LoadFromResourcesAsync(const std::string& path,
                                                                                     const AssetType* type = nullptr);
  // Writes the raw bytes of the built-in text resource to the file (its folder must
  // exist). (true, nothing), or (false, what failed); never raises.
  static std::tuple<bool, std::optional<std::string>> Copy(const std::string& resPath, const std::string& target);

  // The built-in resource name of a path: everything from its last "." on removed.
  static std::string ResourceName(const std::string& path);
};

}  // namespace resources
