#pragma once
// Shader property values as the engine keeps them: one store per kind (floats,
// integers, colours, vectors, matrices, textures and the three array kinds), keyed by
// property identifier (Shader::PropertyToID). A colour set under a name is not a vector
// of that name: each kind is its own store. Materials, the global values of the
// shaders and material property blocks each hold one.
//
// Shader keywords are names switched on and off; a list keeps the order in which they
// were switched on.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"

namespace engine {

enum class ShaderValueKind { Float, Int, Color, Vector, Matrix, Texture, FloatArray, VectorArray, MatrixArray };

// The kind's name ("Float", "Color", ...).
const char* ShaderValueKindName(ShaderValueKind kind);

struct ShaderValues {
  std::map<int, float> floats;
  std::map<int, int> ints;
  std::map<int, Color> colors;
  std::map<int, Vector4> vectors;
  std::map<int, Matrix4x4> matrices;
  std::map<int, Ref<Texture>> textures;
  std::map<int, std::vector<float>> floatArrays;
  std::map<int, std::vector<Vector4>> vectorArrays;
  std::map<int, std::vector<Matrix4x4>> matrixArrays;

  bool Has(ShaderValueKind kind, int id) const;
  bool empty() const;
  void Clear();

  // The value, or the kind's zero (a missing texture is null, a missing array empty).
  float GetFloat(int id) const;
  int GetInt(int id) const;
  Color GetColor(int id) const;
  Vector4 GetVector(int id) const;
  Matrix4x4 GetMatrix(int id) const;
  Texture* GetTexture(int id) const;
  std::vector<float> GetFloatArray(int id) const;
  std::vector<Vector4> GetVectorArray(int id) const;
  std::vector<Matrix4x4> GetMatrixArray(int id) const;
};

// An ordered set of keyword names.
class KeywordSet {
 public:
  void Enable(std::string_view keyword);
  void Disable(std::string_view keyword);
  bool IsEnabled(std::string_view keyword) const;
  const std::vector<std::string>& list() const { return keywords_; }
  // Replaces the set (duplicates and empty names dropped).
  void Set(const std::vector<std::string>& keywords);
  void Clear() { keywords_.clear(); }

 private:
  std::vector<std::string> keywords_;
};

// Per-draw values handed to a draw call beside its material.
class MaterialPropertyBlock {
 public:
  bool isEmpty() const { return values_.empty(); }
  void Clear() { values_.Clear(); }

  void SetFloat(int id, float v) { values_.floats[id] = v; }
  void SetInt(int id, int v) { values_.ints[id] = v; }
  void SetColor(int id, Color v) { values_.colors[id] = v; }
  void SetVector(int id, Vector4 v) { values_.vectors[id] = v; }
  void SetMatrix(int id, const Matrix4x4& v) { values_.matrices[id] = v; }
  void SetTexture(int id, Texture* t) { values_.textures[id] = Ref<Texture>(t); }
  void SetFloatArray(int id, std::vector<float> v) { values_.floatArrays[id] = std::move(v); }
  void SetVectorArray(int id, std::vector<Vector4> v) { values_.vectorArrays[id] = std::move(v); }
  void SetMatrixArray(int id, std::vector<Matrix4x4> v) { values_.matrixArrays[id] = std::move(v); }
  void SetFloat(std::string_view name, float v);
  void SetVector(std::string_view name, Vector4 v);
  void SetColor(std::string_view name, Color v);
  void SetTexture(std::string_view name, Texture* t);
  void SetVectorArray(std::string_view name, std::vector<Vector4> v);

  float GetFloat(int id) const { return values_.GetFloat(id); }
  Vector4 GetVector(int id) const { return values_.GetVector(id); }
  Color GetColor(int id) const { return values_.GetColor(id); }
  Texture* GetTexture(int id) const { return values_.GetTexture(id); }
  std::vector<Vector4> GetVectorArray(int id) const { return values_.GetVectorArray(id); }

  const ShaderValues& values() const { return values_; }

 private:
  ShaderValues values_;
};

}  // namespace engine

namespace engine::detail {
void ResetShaderGlobals();  // Engine::Reset: no global values or keywords
}  // namespace engine::detail
