#pragma once
// Assets that bundles hold besides textures and sprites (Texture.h): text assets,
// shaders, materials, object templates and scenes; and the renderer that holds
// materials. Every asset is owned by the asset store (Assets.h) and held through Ref<T>.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"

namespace engine {

class ObjectTemplate;

class TextAsset : public Object {
 public:
  const char* TypeName() const override { return "TextAsset"; }
  static TextAsset* Create(std::string name, std::string bytes);

  const std::string& text() const { return bytes_; }
  const std::string& bytes() const { return bytes_; }

  explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}

 private:
  std::string bytes_;
};

class Shader : public Object {
 public:
  const char* TypeName() const override { return "Shader"; }
  // A shader named `name` ("Custom/Standard Terrain3").
  static Shader* Create(std::string name);

  // The identifier of a property name; the same name always gives the same number.
  static int PropertyToID(std::string_view name);
  // The name of an identifier that PropertyToID gave, else empty.
  static std::string PropertyName(int id);
};

class Material : public Object {
 public:
  const char* TypeName() const override { return "Material"; }
  static Material* Create(std::string name, Shader* shader);
  ~Material() override;

  Ref<Shader> shader;
  // The shader's name, kept when the shader itself is missing (a material whose
  // shader bundle is not loaded still names its shader).
  std::string shaderName;

  bool HasTexture(int propertyId) const;
  Texture* GetTexture(int propertyId) const;
  Texture* GetTexture(std::string_view property) const { return GetTexture(Shader::PropertyToID(property)); }
  // Null clears the slot (the property stays, with no texture).
  void SetTexture(int propertyId, Texture* texture);
  void SetTexture(std::string_view property, Texture* texture) { SetTexture(Shader::PropertyToID(property), texture); }
  std::vector<int> TextureProperties() const;
  // The texture at "_MainTex".
  Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void set_mainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

  // Float properties; an unset one reads 0.
  bool HasFloat(int propertyId) const { return floats_.contains(propertyId); }
  float GetFloat(int propertyId) const;
  float GetFloat(std::string_view property) const { return GetFloat(Shader::PropertyToID(property)); }
  void SetFloat(int propertyId, float value) { floats_[propertyId] = value; }
  void SetFloat(std::string_view property, float value) { SetFloat(Shader::PropertyToID(property), value); }

  // Every material not yet destroyed, in creation order.
  static std::vector<Material*> AllLive();

  Material();

 private:
  std::map<int, Ref<Texture>> textures_;
  std::map<int, float> floats_;
};

// A loaded object template (the engine's prefab): instantiated any number of times.
class TemplateAsset : public Object {
 public:
  const char* TypeName() const override { return "TemplateAsset"; }
  static TemplateAsset* Create(std::string name, std::shared_ptr<const ObjectTemplate> templ);

  const std::shared_ptr<const ObjectTemplate>& objectTemplate() const { return templ_; }

  explicit TemplateAsset(std::shared_ptr<const ObjectTemplate> templ) : templ_(std::move(templ)) {}

 private:
  std::shared_ptr<const ObjectTemplate> templ_;
};

// A scene held by a bundle: its JSON text, built by SceneManager::LoadSceneFromText.
class SceneAsset : public Object {
 public:
  const char* TypeName() const override { return "SceneAsset"; }
  static SceneAsset* Create(std::string name, std::string text);

  const std::string& text() const { return text_; }

  explicit SceneAsset(std::string text) : text_(std::move(text)) {}

 private:
  std::string text_;
};

// What draws with materials; scenes and templates set its materials by asset name
// (field "materials": ["Assets/Res/x.mat", ...], found among the open bundles).
class Renderer : public Component {
  Z5_COMPONENT(Renderer, Component)
 public:
  std::vector<Ref<Material>> sharedMaterials;
  Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front().get(); }
};

}  // namespace engine
