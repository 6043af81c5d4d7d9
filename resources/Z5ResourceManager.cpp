#include "resources/Z5ResourceManager.h"

#include <span>
#include <stdexcept>

#include "platform/core/Files.h"
#include "platform/engine/AssetTypes.h"
#include "platform/engine/Log.h"

namespace resources {

namespace {

bool EndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

std::string TypeNameOf(const AssetType* type) { return type ? type->name : std::string("Object"); }

}  // namespace

std::string Z5ResourceManager::ResourceName(const std::string& path) {
  size_t dot = path.find_last_of('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

engine::Object* Z5ResourceManager::LoadFromAssetBundle(const std::string& assetPath, const AssetType* type) {
  std::string path = assetPath;
  if (type && type->name == "Material" && !EndsWith(path, ".mat")) path += ".mat";
  engine::Object* object = nullptr;
  try {
    Z5AssetBundleLoader* loader = Z5AssetBundleLoader::Instance();
    if (!loader) throw std::runtime_error("no bundle loader");
    object = loader->LoadAsset(path);
  } catch (const std::exception&) {
    object = nullptr;
  }
  if (!object) engine::Debug::LogWarning("no res found:" + path);
  return object;
}

engine::Object* Z5ResourceManager::LoadFromResources(const std::string& path, const AssetType* type) {
  return engine::Resources::Load(ResourceName(path), TypeNameOf(type));
}

std::shared_ptr<engine::Resources::ResourceRequest> Z5ResourceManager::LoadFromResourcesAsync(const std::string& path,
                                                                                              const AssetType* type) {
  return engine::Resources::LoadAsync(ResourceName(path), TypeNameOf(type));
}

std::tuple<bool, std::optional<std::string>> Z5ResourceManager::Copy(const std::string& resPath,
                                                                     const std::string& target) {
  try {
    static const AssetType kText{"TextAsset"};
    auto* text = dynamic_cast<engine::TextAsset*>(LoadFromResources(resPath, &kText));
    if (!text) return {false, "no built-in text resource '" + resPath + "'"};
    if (target.empty()) return {false, std::string("The path is empty.")};
    if (!core::files::NamesFile(target))
      return {false, core::files::Describe(std::make_error_code(std::errc::no_such_file_or_directory), target)};
    const std::string& bytes = text->bytes();
    auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (std::error_code ec = core::files::ReplaceFile(target, span)) return {false, core::files::Describe(ec, target)};
    return {true, std::nullopt};
  } catch (const std::exception& e) {
    return {false, std::string(e.what())};
  }
}

}  // namespace resources
