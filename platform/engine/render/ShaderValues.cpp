#include "platform/engine/render/ShaderValues.h"

#include <algorithm>
#include <deque>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"

namespace engine {

namespace {

template <class M>
auto ValueOr(const M& map, int id, typename M::mapped_type fallback) {
  auto it = map.find(id);
  return it == map.end() ? fallback : it->second;
}

struct Globals {
  ShaderValues values;
  KeywordSet keywords;
  std::deque<Shader::GlobalWrite> writes;
};
Globals& globals() {
  static Globals g;
  return g;
}

void NoteWrite(ShaderValueKind kind, int id) {
  auto& w = globals().writes;
  w.push_back({kind, id, Time::frameCount()});
  while (w.size() > Shader::kGlobalWriteLog) w.pop_front();
}

// Never freed: shaders that the asset store frees at exit still take themselves out.
std::vector<Shader*>& liveShaders() {
  static auto* list = new std::vector<Shader*>();
  return *list;
}

}  // namespace

const char* ShaderValueKindName(ShaderValueKind kind) {
  switch (kind) {
    case ShaderValueKind::Float: return "Float";
    case ShaderValueKind::Int: return "Int";
    case ShaderValueKind::Color: return "Color";
    case ShaderValueKind::Vector: return "Vector";
    case ShaderValueKind::Matrix: return "Matrix";
    case ShaderValueKind::Texture: return "Texture";
    case ShaderValueKind::FloatArray: return "FloatArray";
    case ShaderValueKind::VectorArray: return "VectorArray";
    case ShaderValueKind::MatrixArray: return "MatrixArray";
  }
  return "";
}

// ---- ShaderValues ----

bool ShaderValues::Has(ShaderValueKind kind, int id) const {
  switch (kind) {
    case ShaderValueKind::Float: return floats.contains(id);
    case ShaderValueKind::Int: return ints.contains(id);
    case ShaderValueKind::Color: return colors.contains(id);
    case ShaderValueKind::Vector: return vectors.contains(id);
    case ShaderValueKind::Matrix: return matrices.contains(id);
    case ShaderValueKind::Texture: return textures.contains(id);
    case ShaderValueKind::FloatArray: return floatArrays.contains(id);
    case ShaderValueKind::VectorArray: return vectorArrays.contains(id);
    case ShaderValueKind::MatrixArray: return matrixArrays.contains(id);
  }
  return false;
}

bool ShaderValues::empty() const {
  return floats.empty() && ints.empty() && colors.empty() && vectors.empty() && matrices.empty() &&
         textures.empty() && floatArrays.empty() && vectorArrays.empty() && matrixArrays.empty();
}

void ShaderValues::Clear() { *this = ShaderValues{}; }

float ShaderValues::GetFloat(int id) const { return ValueOr(floats, id, 0.0f); }
int ShaderValues::GetInt(int id) const { return ValueOr(ints, id, 0); }
Color ShaderValues::GetColor(int id) const { return ValueOr(colors, id, Color{}); }
Vector4 ShaderValues::GetVector(int id) const { return ValueOr(vectors, id, Vector4{}); }
Matrix4x4 ShaderValues::GetMatrix(int id) const { return ValueOr(matrices, id, Matrix4x4::identity); }
Texture* ShaderValues::GetTexture(int id) const {
  auto it = textures.find(id);
  return it == textures.end() ? nullptr : it->second.get();
}
std::vector<float> ShaderValues::GetFloatArray(int id) const { return ValueOr(floatArrays, id, {}); }
std::vector<Vector4> ShaderValues::GetVectorArray(int id) const { return ValueOr(vectorArrays, id, {}); }
std::vector<Matrix4x4> ShaderValues::GetMatrixArray(int id) const { return ValueOr(matrixArrays, id, {}); }

// ---- KeywordSet ----

void KeywordSet::Enable(std::string_view keyword) {
  if (keyword.empty() || IsEnabled(keyword)) return;
  keywords_.emplace_back(keyword);
}

void KeywordSet::Disable(std::string_view keyword) {
  std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool KeywordSet::IsEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void KeywordSet::Set(const std::vector<std::string>& keywords) {
  keywords_.clear();
  for (const std::string& k : keywords) Enable(k);
}

// ---- MaterialPropertyBlock ----

void MaterialPropertyBlock::SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
void MaterialPropertyBlock::SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
void MaterialPropertyBlock::SetColor(std::string_view name, Color v) { SetColor(Shader::PropertyToID(name), v); }
void MaterialPropertyBlock::SetTexture(std::string_view name, Texture* t) { SetTexture(Shader::PropertyToID(name), t); }
void MaterialPropertyBlock::SetVectorArray(std::string_view name, std::vector<Vector4> v) {
  SetVectorArray(Shader::PropertyToID(name), std::move(v));
}

// ---- Shader: the live list and the globals ----

Shader::Shader() { liveShaders().push_back(this); }

Shader::~Shader() { std::erase(liveShaders(), this); }

Shader* Shader::Find(std::string_view name) {
  for (Shader* s : liveShaders())
    if (!s->IsDestroyed() && s->name() == name) return s;
  return nullptr;
}

void Shader::SetGlobalFloat(int id, float value) {
  globals().values.floats[id] = value;
  NoteWrite(ShaderValueKind::Float, id);
}
void Shader::SetGlobalInt(int id, int value) {
  globals().values.ints[id] = value;
  NoteWrite(ShaderValueKind::Int, id);
}
void Shader::SetGlobalColor(int id, Color value) {
  globals().values.colors[id] = value;
  NoteWrite(ShaderValueKind::Color, id);
}
void Shader::SetGlobalVector(int id, Vector4 value) {
  globals().values.vectors[id] = value;
  NoteWrite(ShaderValueKind::Vector, id);
}
void Shader::SetGlobalMatrix(int id, const Matrix4x4& value) {
  globals().values.matrices[id] = value;
  NoteWrite(ShaderValueKind::Matrix, id);
}
void Shader::SetGlobalTexture(int id, Texture* texture) {
  globals().values.textures[id] = Ref<Texture>(texture);
  NoteWrite(ShaderValueKind::Texture, id);
}
void Shader::SetGlobalFloatArray(int id, std::vector<float> values) {
  globals().values.floatArrays[id] = std::move(values);
  NoteWrite(ShaderValueKind::FloatArray, id);
}
void Shader::SetGlobalVectorArray(int id, std::vector<Vector4> values) {
  globals().values.vectorArrays[id] = std::move(values);
  NoteWrite(ShaderValueKind::VectorArray, id);
}

float Shader::GetGlobalFloat(int id) { return globals().values.GetFloat(id); }
int Shader::GetGlobalInt(int id) { return globals().values.GetInt(id); }
Color Shader::GetGlobalColor(int id) { return globals().values.GetColor(id); }
Vector4 Shader::GetGlobalVector(int id) { return globals().values.GetVector(id); }
Matrix4x4 Shader::GetGlobalMatrix(int id) { return globals().values.GetMatrix(id); }
Texture* Shader::GetGlobalTexture(int id) { return globals().values.GetTexture(id); }
std::vector<float> Shader::GetGlobalFloatArray(int id) { return globals().values.GetFloatArray(id); }
std::vector<Vector4> Shader::GetGlobalVectorArray(int id) { return globals().values.GetVectorArray(id); }
const ShaderValues& Shader::GlobalValues() { return globals().values; }

void Shader::EnableKeyword(std::string_view keyword) { globals().keywords.Enable(keyword); }
void Shader::DisableKeyword(std::string_view keyword) { globals().keywords.Disable(keyword); }
bool Shader::IsKeywordEnabled(std::string_view keyword) { return globals().keywords.IsEnabled(keyword); }
const std::vector<std::string>& Shader::EnabledGlobalKeywords() { return globals().keywords.list(); }

std::vector<Shader::GlobalWrite> Shader::GlobalWrites() {
  const auto& w = globals().writes;
  return {w.begin(), w.end()};
}
void Shader::ClearGlobalWrites() { globals().writes.clear(); }

// ---- Material ----

Material* Material::CreateCopy(const Material& source) {
  Material* m = Assets::Make<Material>();
  m->set_name(source.name());
  m->shader = source.shader;
  m->shaderName = source.shaderName;
  m->values_ = source.values_;
  m->keywords_ = source.keywords_;
  m->enableInstancing = source.enableInstancing;
  return m;
}

bool Material::HasProperty(int id) const {
  for (ShaderValueKind k : {ShaderValueKind::Float, ShaderValueKind::Int, ShaderValueKind::Color,
                            ShaderValueKind::Vector, ShaderValueKind::Matrix, ShaderValueKind::Texture,
                            ShaderValueKind::FloatArray, ShaderValueKind::VectorArray, ShaderValueKind::MatrixArray})
    if (values_.Has(k, id)) return true;
  return false;
}

namespace detail {
void ResetShaderGlobals() { globals() = Globals{}; }
}  // namespace detail

}  // namespace engine
