#include "platform/engine/AssetTypes.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/engine/Assets.h"
#include "platform/engine/Scene.h"

namespace engine {

namespace {
struct PropertyIds {
  std::mutex mutex;
  std::unordered_map<std::string, int> byName;
  std::vector<std::string> names;  // id - 1
};
PropertyIds& propertyIds() {
  static PropertyIds p;
  return p;
}

// Never freed: materials that the asset store frees at exit still take themselves out.
std::vector<Material*>& liveMaterials() {
  static auto* list = new std::vector<Material*>();
  return *list;
}
}  // namespace

TextAsset* TextAsset::Create(std::string name, std::string bytes) {
  TextAsset* t = Assets::Make<TextAsset>(std::move(bytes));
  t->set_name(std::move(name));
  return t;
}

Shader* Shader::Create(std::string name) {
  Shader* s = Assets::Make<Shader>();
  s->set_name(std::move(name));
  return s;
}

int Shader::PropertyToID(std::string_view name) {
  PropertyIds& p = propertyIds();
  std::lock_guard lock(p.mutex);
  std::string key(name);
  auto it = p.byName.find(key);
  if (it != p.byName.end()) return it->second;
  p.names.push_back(key);
  int id = static_cast<int>(p.names.size());
  p.byName.emplace(std::move(key), id);
  return id;
}

std::string Shader::PropertyName(int id) {
  PropertyIds& p = propertyIds();
  std::lock_guard lock(p.mutex);
  if (id < 1 || static_cast<size_t>(id) > p.names.size()) return {};
  return p.names[static_cast<size_t>(id) - 1];
}

Material::Material() { liveMaterials().push_back(this); }

Material::~Material() { std::erase(liveMaterials(), this); }

Material* Material::Create(std::string name, Shader* shader) {
  Material* m = Assets::Make<Material>();
  m->set_name(std::move(name));
  m->shader = shader;
  if (shader) m->shaderName = shader->name();
  return m;
}

bool Material::HasTexture(int propertyId) const { return values_.textures.contains(propertyId); }

Texture* Material::GetTexture(int propertyId) const { return values_.GetTexture(propertyId); }

void Material::SetTexture(int propertyId, Texture* texture) { values_.textures[propertyId] = Ref<Texture>(texture); }

std::vector<int> Material::TextureProperties() const {
  std::vector<int> out;
  for (auto& [id, tex] : values_.textures) out.push_back(id);
  return out;
}

std::vector<Material*> Material::AllLive() {
  std::vector<Material*> out;
  for (Material* m : liveMaterials())
    if (!m->IsDestroyed()) out.push_back(m);
  return out;
}

TemplateAsset* TemplateAsset::Create(std::string name, std::shared_ptr<const ObjectTemplate> templ) {
  TemplateAsset* t = Assets::Make<TemplateAsset>(std::move(templ));
  t->set_name(std::move(name));
  return t;
}

SceneAsset* SceneAsset::Create(std::string name, std::string text) {
  SceneAsset* s = Assets::Make<SceneAsset>(std::move(text));
  s->set_name(std::move(name));
  return s;
}

}  // namespace engine
