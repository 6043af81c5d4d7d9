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
#include "platform/engine/render/ShaderValues.h"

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

  // The first live shader of that name, or null.
  static Shader* Find(std::string_view name);

  // The global values and keywords every shader reads (render/ShaderValues.cpp). A
  // value set as one kind is read back only as that kind.
  static void SetGlobalFloat(int id, float value);
  static void SetGlobalInt(int id, int value);
  static void SetGlobalColor(int id, Color value);
  static void SetGlobalVector(int id, Vector4 value);
  static void SetGlobalMatrix(int id, const Matrix4x4& value);
  static void SetGlobalTexture(int id, Texture* texture);
  static void SetGlobalFloatArray(int id, std::vector<float> values);
  static void SetGlobalVectorArray(int id, std::vector<Vector4> values);
  static void SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(PropertyToID(name), value); }
  static void SetGlobalInt(std::string_view name, int value) { SetGlobalInt(PropertyToID(name), value); }
  static void SetGlobalColor(std::string_view name, Color value) { SetGlobalColor(PropertyToID(name), value); }
  static void SetGlobalVector(std::string_view name, Vector4 value) { SetGlobalVector(PropertyToID(name), value); }
  static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value) {
    SetGlobalMatrix(PropertyToID(name), value);
  }
  static void SetGlobalTexture(std::string_view name, Texture* texture) {
    SetGlobalTexture(PropertyToID(name), texture);
  }
  static float GetGlobalFloat(int id);
  static int GetGlobalInt(int id);
  static Color GetGlobalColor(int id);
  static Vector4 GetGlobalVector(int id);
  static Matrix4x4 GetGlobalMatrix(int id);
  static Texture* GetGlobalTexture(int id);
  static std::vector<float> GetGlobalFloatArray(int id);
  static std::vector<Vector4> GetGlobalVectorArray(int id);
  static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
  static Color GetGlobalColor(std::string_view name) { return GetGlobalColor(PropertyToID(name)); }
  static Vector4 GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
  static Texture* GetGlobalTexture(std::string_view name) { return GetGlobalTexture(PropertyToID(name)); }
  static const ShaderValues& GlobalValues();
  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  static bool IsKeywordEnabled(std::string_view keyword);
  static const std::vector<std::string>& EnabledGlobalKeywords();

  // The most recent global value writes, oldest first (at most kGlobalWriteLog of
  // them), so the order in which values are published can be read back.
  struct GlobalWrite {
    ShaderValueKind kind;
    int id;
    int frame;  // Time::frameCount
  };
  static constexpr std::size_t kGlobalWriteLog = 4096;
  static std::vector<GlobalWrite> GlobalWrites();
  static void ClearGlobalWrites();

  Shader();
  ~Shader() override;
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

  // Every material not yet destroyed, in creation order.
  static std::vector<Material*> AllLive();

  Material();

  // A copy of the source: its name, shader, values, keywords and instancing switch (the
  // engine's new Material(source)).
  static Material* CreateCopy(const Material& source);

  // Values by kind, each kind its own store; unset values read as zero.
  void SetFloat(int id, float value) { values_.floats[id] = value; }
  void SetInt(int id, int value) { values_.ints[id] = value; }
  void SetColor(int id, Color value) { values_.colors[id] = value; }
  void SetVector(int id, Vector4 value) { values_.vectors[id] = value; }
  void SetMatrix(int id, const Matrix4x4& value) { values_.matrices[id] = value; }
  void SetFloatArray(int id, std::vector<float> v) { values_.floatArrays[id] = std::move(v); }
  void SetVectorArray(int id, std::vector<Vector4> v) { values_.vectorArrays[id] = std::move(v); }
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
  void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
  void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
  float GetFloat(int id) const { return values_.GetFloat(id); }
  int GetInt(int id) const { return values_.GetInt(id); }
  Color GetColor(int id) const { return values_.GetColor(id); }
  Vector4 GetVector(int id) const { return values_.GetVector(id); }
  Matrix4x4 GetMatrix(int id) const { return values_.GetMatrix(id); }
  std::vector<Vector4> GetVectorArray(int id) const { return values_.GetVectorArray(id); }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  // Whether a value of any kind is set under the identifier.
  bool HasProperty(int id) const;
  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
  const ShaderValues& values() const { return values_; }

  void EnableKeyword(std::string_view keyword) { keywords_.Enable(keyword); }
  void DisableKeyword(std::string_view keyword) { keywords_.Disable(keyword); }
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.IsEnabled(keyword); }
  const std::vector<std::string>& shaderKeywords() const { return keywords_.list(); }
  void set_shaderKeywords(const std::vector<std::string>& keywords) { keywords_.Set(keywords); }

  bool enableInstancing = false;

 private:
  ShaderValues values_;  // textures included
  KeywordSet keywords_;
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

  // A disabled renderer draws nothing.
  bool enabled = true;
  // Enabled, its object active, and on a layer that an enabled camera draws (the
  // stand-in does not cull renderers by their bounds).
  bool isVisible() const;
};

}  // namespace engine
