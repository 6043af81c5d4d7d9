#include "ui/SdfSpriteAssetExtend.h"

#include <string_view>

#include "platform/core/Numbers.h"
#include "platform/engine/AssetTypes.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Log.h"
#include "resources/Z5AssetBundleLoader.h"

namespace ui {

SdfSpriteAssetExtend::Slots SdfSpriteAssetExtend::s_SpriteAssets;

namespace {

constexpr std::string_view kPng = ".png";

// Lower case (ASCII letters, as the bundles' asset paths), then every ".png" removed,
// left to right in one pass: "Icon.PNG" loses its extension too.
std::string LowerWithoutPng(std::string_view path) {
  std::string lower(path);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::string out;
  out.reserve(lower.size());
  for (size_t i = 0; i < lower.size();) {
    if (std::string_view(lower).substr(i, kPng.size()) == kPng) {
      i += kPng.size();
      continue;
    }
    out.push_back(lower[i++]);
  }
  return out;
}

const char* Missing(bool missing) { return missing ? "True" : "False"; }

}  // namespace

int SdfSpriteAssetExtend::GetSpriteAssetInfo(const std::string& imagePath, std::string& atlasName) {
  atlasName.clear();
  if (imagePath.find("atlas") == std::string::npos && imagePath.find("Atlas") == std::string::npos) return -1;
  const std::string path = LowerWithoutPng(imagePath);
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return -1;
  std::shared_ptr<SdfSpriteAssetContainer> slot = GetContainer(path.substr(0, slash));
  if (!slot) return -1;
  atlasName = std::string(s_PreDefineName) + core::FormatInt(slot->assetIndex);
  return slot->GetIndexByName(path.substr(slash + 1));
}

std::shared_ptr<SdfSpriteAssetContainer> SdfSpriteAssetExtend::GetContainer(const std::string& atlasPath) {
  for (const auto& slot : s_SpriteAssets) {
    if (slot && slot->atlasPath == atlasPath) {
      slot->AddRef();
      return slot;
    }
  }
  int free = -1;
  for (int k = 0; k < s_MaxAtlasCount; ++k) {
    if (!s_SpriteAssets[static_cast<size_t>(k)]) {
      free = k;
      break;
    }
  }
  if (free < 0) {
    engine::Debug::LogError("!!!!!!");
    return nullptr;
  }
  auto record = std::make_shared<SdfSpriteAssetContainer>();
  record->atlasPath = atlasPath;
  record->assetIndex = free;
  record->dstAsset = dynamic_cast<sdf::SdfSpriteAsset*>(engine::Resources::Load(
      std::string(s_PreDefinePath) + s_PreDefineName + core::FormatInt(free), sdf::SdfSpriteAsset::kTypeName));
  if (resources::Z5AssetBundleLoader* loader = resources::Z5AssetBundleLoader::Instance()) {
    record->srcAsset = dynamic_cast<sdf::SdfSpriteAsset*>(loader->LoadAsset(atlasPath + ".asset"));
    record->atlas = dynamic_cast<engine::Texture2D*>(loader->LoadAsset(atlasPath + ".png"));
  }
  if (!HandleAsset(*record)) return nullptr;
  s_SpriteAssets[static_cast<size_t>(free)] = record;
  return record;
}

bool SdfSpriteAssetExtend::HandleAsset(SdfSpriteAssetContainer& c) {
  sdf::SdfSpriteAsset* dst = c.dstAsset.get();
  sdf::SdfSpriteAsset* src = c.srcAsset.get();
  engine::Texture2D* atlas = c.atlas.get();
  if (!dst || !src || !atlas || c.assetIndex == -1) {
    engine::Debug::LogError(std::string("dstAsset: ") + Missing(!dst));
    engine::Debug::LogError(std::string("srcAsset: ") + Missing(!src));
    engine::Debug::LogError(std::string("atlas: ") + Missing(!atlas));
    engine::Debug::LogError(std::string("assetIndex: ") + Missing(c.assetIndex == -1));
    return false;
  }
  dst->spriteInfoList = src->spriteInfoList;
  c.indexDic.clear();
  // A name listed twice keeps its first index.
  for (size_t i = 0; i < dst->spriteInfoList.size(); ++i)
    c.indexDic.emplace(dst->spriteInfoList[i].name, static_cast<int>(i));
  dst->spriteSheet = atlas;
  // The identifier that the render globals publish as _MainTex.
  if (engine::Material* m = dst->material.get()) m->SetTexture(engine::Shader::PropertyToID("_MainTex"), atlas);
  return true;
}

void SdfSpriteAssetExtend::ResetAllSpriteAssets() { s_SpriteAssets = Slots{}; }

void SdfSpriteAssetExtend::ReleaseUnusedAtlas() {
  for (auto& slot : s_SpriteAssets) {
    if (!slot || slot->refCount > 0) continue;
    if (sdf::SdfSpriteAsset* dst = slot->dstAsset.get()) dst->spriteInfoList.clear();
    slot->dstAsset.reset();
    slot->srcAsset.reset();
    if (resources::Z5AssetBundleLoader* loader = resources::Z5AssetBundleLoader::Instance())
      loader->UnLoadAsset(slot->atlasPath + ".asset");
    slot.reset();
  }
}

void SdfSpriteAssetExtend::ReleaseAtlas(const std::vector<std::string>&) {}

std::string SdfSpriteAssetExtend::GetSpriteAssetsInfo() {
  std::string out;
  for (const auto& slot : s_SpriteAssets) {
    if (!slot) {
      out += "NULL\n";
      continue;
    }
    out += core::FormatInt(slot->assetIndex) + "——" + slot->atlasPath + "——" + core::FormatInt(slot->refCount) + "\n";
  }
  return out;
}

}  // namespace ui
