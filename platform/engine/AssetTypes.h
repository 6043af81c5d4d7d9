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

  // Every material not yet destroyed, in creation order.
  static std::vector<Material*> AllLive();

  Material();

 private:
  std::map<int, Ref<Texture>> textures_;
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
// (field "materials": ["Assets/Res/x.mat", ...], found among the open bundles) and its
// lightmap ("lightmapIndex", "lightmapScaleOffset": [x, y, z, w]).
class Renderer : public Component {
  Z5_COMPONENT(Renderer, Component)
 public:
  std::vector<Ref<Material>> sharedMaterials;
  Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front().get(); }

  // The baked lightmap: its index in the scene's lightmap list (-1: none), and the scale
  // (x, y) and offset (z, w) of the renderer's lightmap coordinates.
  int lightmapIndex = -1;
  Vector4 lightmapScaleOffset{1, 1, 0, 0};
};

}  // namespace engine
