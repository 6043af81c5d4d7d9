#include "platform/sdf/SdfSpriteAsset.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Assets.h"
#include "platform/engine/BuiltinAssets.h"

namespace sdf {

namespace {

std::string Text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

float Number(const nlohmann::json& v) {
  if (!v.is_number()) return 0.0f;
  const double d = v.get<double>();
  return std::isfinite(d) && std::fabs(d) <= 1.0e9 ? static_cast<float>(d) : 0.0f;
}

engine::Material* MakeMaterial(const nlohmann::json& m) {
  if (!m.is_object()) return nullptr;
  const std::string shaderName = Text(m, "shader");
  engine::Shader* shader = engine::Shader::Find(shaderName);
  if (!shader && !shaderName.empty()) shader = dynamic_cast<engine::Shader*>(engine::AssetBundle::FindShader(shaderName));
  engine::Material* material = engine::Material::Create(Text(m, "name"), shader);
  if (!shader) material->shaderName = shaderName;
  return material;
}

}  // namespace

int SdfSpriteAsset::GetSpriteIndexFromName(std::string_view name) const {
  for (size_t i = 0; i < spriteInfoList.size(); ++i)
    if (spriteInfoList[i].name == name) return static_cast<int>(i);
  return -1;
}

SdfSpriteAsset* SdfSpriteAsset::Create() { return engine::Assets::Make<SdfSpriteAsset>(); }

void SdfSpriteAsset::RegisterDataType() {
  engine::DataAssetRegistry::Register(kTypeName, [](const nlohmann::json& f, std::string&) -> engine::ScriptableObject* {
    SdfSpriteAsset* a = Create();
    if (std::string sheet = Text(f, "spriteSheet"); !sheet.empty())
      a->spriteSheet = dynamic_cast<engine::Texture*>(engine::AssetBundle::FindAsset(sheet));
    if (auto it = f.find("material"); it != f.end()) a->material = MakeMaterial(*it);
    if (auto it = f.find("spriteInfoList"); it != f.end() && it->is_array()) {
      for (const nlohmann::json& e : *it) {
        if (a->spriteInfoList.size() >= kMaxSprites) break;
        SdfSpriteInfo info;
        if (e.is_object()) {
          info.name = Text(e, "name");
          if (auto r = e.find("rect"); r != e.end() && r->is_array() && r->size() == 4)
            info.rect = engine::Rect{Number((*r)[0]), Number((*r)[1]), Number((*r)[2]), Number((*r)[3])};
        }
        a->spriteInfoList.push_back(std::move(info));
      }
    }
    return a;
  });
}

SdfSpriteAsset* SdfSpriteAsset::Find(std::string_view name) {
  if (name.empty() || name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return nullptr;
  std::string path(kResourceFolder);
  path.append(name);
  return dynamic_cast<SdfSpriteAsset*>(engine::Resources::Load(path, kTypeName));
}

}  // namespace sdf
