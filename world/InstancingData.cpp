#include "world/InstancingData.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/Mesh.h"
#include "world/GrassGroupManager.h"
#include "world/GrassInteractive.h"
#include "world/InstanceGroup.h"
#include "world/InstanceGroupManager.h"

namespace world {

namespace {

using engine::FieldError;
using engine::Matrix4x4;
using engine::Vector4;
using R = engine::ComponentRegistry;
using nlohmann::json;

Vector4 Vector4Value(const json& v, const std::string& field) {
  if (!v.is_array() || v.size() != 4) throw FieldError("field '" + field + "' expects [x, y, z, w], got " + v.dump());
  auto n = R::Convert<std::vector<float>>(v, field);
  return {n[0], n[1], n[2], n[3]};
}

std::vector<Vector4> Vector4List(const json& v, const std::string& field) {
  if (v.is_null()) return {};
  if (!v.is_array()) throw FieldError("field '" + field + "' expects an array of [x, y, z, w]");
  std::vector<Vector4> out;
  out.reserve(v.size());
  for (auto& e : v) out.push_back(Vector4Value(e, field));
  return out;
}

Matrix4x4 MatrixValue(const json& v, const std::string& field) {
  if (!v.is_array() || v.size() != 16)
    throw FieldError("field '" + field + "' expects matrices of 16 numbers, row by row");
  auto n = R::Convert<std::vector<float>>(v, field);
  Matrix4x4 m;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) m(row, col) = n[static_cast<size_t>(row * 4 + col)];
  return m;
}

std::vector<Matrix4x4> MatrixList(const json& v, const std::string& field) {
  if (v.is_null()) return {};
  if (!v.is_array()) throw FieldError("field '" + field + "' expects an array of matrices");
  std::vector<Matrix4x4> out;
  out.reserve(v.size());
  for (auto& e : v) out.push_back(MatrixValue(e, field));
  return out;
}

engine::Mesh* MeshValue(const json& v, const std::string& field, const std::string& name) {
  if (v.is_null()) return nullptr;
  if (!v.is_object() || !v.contains("vertices") || !v.contains("triangles"))
    throw FieldError("field '" + field + "' expects {\"vertices\": [x, y, z, ...], \"triangles\": [i, j, k, ...]}");
  auto flat = R::Convert<std::vector<float>>(v["vertices"], field + ".vertices");
  if (flat.size() % 3 != 0) throw FieldError("field '" + field + ".vertices' expects x, y, z triples");
  std::vector<engine::Vector3> vertices;
  for (size_t i = 0; i + 2 < flat.size(); i += 3) vertices.emplace_back(flat[i], flat[i + 1], flat[i + 2]);
  if (!v["triangles"].is_array()) throw FieldError("field '" + field + ".triangles' expects an array of indices");
  std::vector<int> triangles;
  for (auto& e : v["triangles"]) {
    const int index = R::Convert<int>(e, field + ".triangles");
    if (index < 0 || static_cast<size_t>(index) >= vertices.size())
      throw FieldError("field '" + field + ".triangles' holds an index outside the vertices");
    triangles.push_back(index);
  }
  if (triangles.size() % 3 != 0) throw FieldError("field '" + field + ".triangles' expects a multiple of 3 indices");
  engine::Mesh* mesh = engine::Mesh::Create(name);
  mesh->set_vertices(std::move(vertices));
  mesh->set_triangles(std::move(triangles));
  mesh->RecalculateBounds();
  return mesh;
}

engine::Shader* ShaderNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  if (engine::Shader* s = engine::Shader::Find(name)) return s;
  return dynamic_cast<engine::Shader*>(engine::AssetBundle::FindShader(name));
}

engine::Material* MaterialValue(const json& v, const std::string& field) {
  if (v.is_null()) return nullptr;
  if (v.is_string()) return dynamic_cast<engine::Material*>(engine::AssetBundle::FindAsset(v.get<std::string>()));
  if (!v.is_object())
    throw FieldError("field '" + field + "' expects an asset name or {\"name\": ..., \"shader\": ..., \"keywords\": [...]}");
  std::string name, shaderName;
  std::vector<std::string> keywords;
  for (auto& [key, value] : v.items()) {
    if (key == "name")
      name = R::Convert<std::string>(value, field + ".name");
    else if (key == "shader")
      shaderName = R::Convert<std::string>(value, field + ".shader");
    else if (key == "keywords") {
      if (!value.is_array()) throw FieldError("field '" + field + ".keywords' expects an array of names");
      for (auto& k : value) keywords.push_back(R::Convert<std::string>(k, field + ".keywords"));
    } else {
      throw FieldError("field '" + field + "' has no material field '" + key + "'");
    }
  }
  engine::Material* m = engine::Material::Create(name, ShaderNamed(shaderName));
  m->shaderName = shaderName;
  m->set_shaderKeywords(keywords);
  return m;
}

GrassGroupInfo GrassGroupValue(const json& v, const std::string& field) {
  if (!v.is_object()) throw FieldError("field '" + field + "' expects objects of grassCount, mat44 and packedInfo");
  GrassGroupInfo info;
  for (auto& [key, value] : v.items()) {
    if (key == "grassCount")
      info.grassCount = R::Convert<int>(value, field + ".grassCount");
    else if (key == "mat44")
      info.mat44 = MatrixList(value, field + ".mat44");
    else if (key == "packedInfo")
      info.packedInfo = Vector4List(value, field + ".packedInfo");
    else
      throw FieldError("field '" + field + "' has no group field '" + key + "'");
  }
  return info;
}

std::string ObjectName(const engine::Component& c) { return c.gameObject() ? c.gameObject()->name() : std::string(); }

template <class T>
void EnabledField(engine::ComponentRegistry::Builder<T>& b) {
  b.Field("enabled", [](T& c, const json& v) { c.set_enabled(R::Convert<bool>(v, "enabled")); });
}

}  // namespace

void RegisterInstancingSceneData() {
  using G = InstanceGroup;
  auto group = R::Register<G>("InstanceGroup");
  EnabledField(group);
  group.Field("instanceCount", &G::instanceCount)
      .Field("mesh", [](G& g, const json& v) { g.mesh = MeshValue(v, "mesh", ObjectName(g)); })
      .Field("mat44", [](G& g, const json& v) { g.mat44 = MatrixList(v, "mat44"); })
      .Field("lightmapST", [](G& g, const json& v) { g.lightmapST = Vector4List(v, "lightmapST"); })
      .Field("overrideCullMode", &G::overrideCullMode)
      .Field("realMaterial", [](G& g, const json& v) { g.realMaterial = MaterialValue(v, "realMaterial"); })
      .Field("originalMaterial", [](G& g, const json& v) { g.originalMaterial = MaterialValue(v, "originalMaterial"); })
      .Field("lightmapIndex", &G::lightmapIndex)
      .Field("packedSpheres", [](G& g, const json& v) { g.packedSpheres = Vector4List(v, "packedSpheres"); });

  auto manager = R::Register<InstanceGroupManager>("InstanceGroupManager");
  EnabledField(manager);

  using M = GrassGroupManager;
  auto grass = R::Register<M>("GrassGroupManager");
  EnabledField(grass);
  grass.Field("grassMesh", [](M& m, const json& v) { m.grassMesh = MeshValue(v, "grassMesh", ObjectName(m)); })
      .Field("grassMaterial", [](M& m, const json& v) { m.grassMaterial = MaterialValue(v, "grassMaterial"); })
      .Field("grassGroupInfos",
             [](M& m, const json& v) {
               m.grassGroupInfos.clear();
               if (v.is_null()) return;
               if (!v.is_array()) throw FieldError("field 'grassGroupInfos' expects an array of groups");
               for (auto& g : v) m.grassGroupInfos.push_back(GrassGroupValue(g, "grassGroupInfos"));
             })
      .Field("packedSpheres", [](M& m, const json& v) { m.packedSpheres = Vector4List(v, "packedSpheres"); })
      .Field("castShadows", &M::castShadows)
      .Field("receiveShadows", &M::receiveShadows)
      .Field("DebugMode", &M::DebugMode);

  auto interactive = R::Register<GrassInteractive>("GrassInteractive");
  EnabledField(interactive);
}

}  // namespace world
