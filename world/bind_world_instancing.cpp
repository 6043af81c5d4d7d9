// The instancing and grass components for scripts: the managers' culling operations,
// what scripts check of the groups and the grass, GrassInteractive's names, the device's
// instancing capability and the frame's draws; their scene data and the host's hooks.

#include <optional>
#include <string>
#include <vector>

#include "host/Hooks.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Draws.h"
#include "platform/lua/Lua.h"
#include "world/GrassGroupManager.h"
#include "world/GrassInteractive.h"
#include "world/InstanceGroup.h"
#include "world/InstanceGroupManager.h"
#include "world/InstancingData.h"
#include "world/bind_world.h"

namespace world {

namespace {

const char* DrawKindName(engine::DrawRecord::Kind kind) {
  switch (kind) {
    case engine::DrawRecord::Kind::Mesh:
      return "Mesh";
    case engine::DrawRecord::Kind::MeshInstanced:
      return "MeshInstanced";
    case engine::DrawRecord::Kind::Renderer:
      return "Renderer";
  }
  return "Mesh";
}

void BindDraws(lua::Registrar& r) {
  using engine::DrawRecord;
  r.StaticClass("SystemInfo").StaticProperty("supportsInstancing", [] { return engine::SystemInfo::supportsInstancing(); });
  r.Class<DrawRecord>("DrawRecord")
      .Property("kind", [](const DrawRecord& d) { return std::string(DrawKindName(d.kind)); })
      .Property("mesh", [](const DrawRecord& d) { return d.mesh.get(); })
      .Property("material", [](const DrawRecord& d) { return d.material.get(); })
      .Property("camera", [](const DrawRecord& d) { return d.camera.get(); })
      .Property("submesh", [](const DrawRecord& d) { return d.submesh; })
      .Property("layer", [](const DrawRecord& d) { return d.layer; })
      .Property("count", [](const DrawRecord& d) { return d.count; })
      .Property("hasProperties", [](const DrawRecord& d) { return d.hasProperties; })
      .Property("castShadows", [](const DrawRecord& d) { return d.castShadows != engine::ShadowCastingMode::Off; })
      .Property("receiveShadows", [](const DrawRecord& d) { return d.receiveShadows; })
      .Property("frame", [](const DrawRecord& d) { return d.frame; })
      // The translation of instance i (from 1), as x, y, z.
      .Method("GetPosition", [](const DrawRecord& d, int i) {
        if (i < 1 || static_cast<size_t>(i) > d.matrices.size())
          lua::RaiseError("DrawRecord.GetPosition: index " + std::to_string(i) + " is outside 1.." +
                          std::to_string(d.matrices.size()));
        const engine::Matrix4x4& m = d.matrices[static_cast<size_t>(i - 1)];
        return std::make_tuple(m(0, 3), m(1, 3), m(2, 3));
      });
  // The draws of the current frame so far, in call order.
  r.StaticClass("Graphics")
      .StaticMethod("GetFrameDraws", [] { return engine::Graphics::FrameDraws(); })
      .StaticProperty("frameDrawCount", [] { return engine::Graphics::FrameDrawCount(); });
}

// Placements from scripts: each one 16 numbers, row by row (as in the scene data).
std::vector<engine::Matrix4x4> MatricesOf(const std::vector<std::vector<float>>& rows) {
  std::vector<engine::Matrix4x4> out;
  out.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].size() != 16)
      lua::RaiseError("InstanceGroup.Init: placement " + std::to_string(i + 1) + " has " +
                      std::to_string(rows[i].size()) + " numbers, not 16");
    engine::Matrix4x4 m;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) m(row, col) = rows[i][static_cast<size_t>(row * 4 + col)];
    out.push_back(m);
  }
  return out;
}

void BindGroups(lua::Registrar& r) {
  using G = InstanceGroup;
  r.Class<G>("InstanceGroup")
      .Base<engine::MonoBehaviour>()
      .Method("Init",
              [](G& g, engine::Mesh* mesh, engine::Material* material, std::vector<engine::Vector4> lightmapST,
                 int lightmapIndex, int instanceCount, std::vector<std::vector<float>> mat44,
                 std::optional<std::vector<engine::Vector4>> boundingSphere) {
                g.Init(mesh, material, std::move(lightmapST), lightmapIndex, instanceCount, MatricesOf(mat44),
                       boundingSphere ? std::move(*boundingSphere) : std::vector<engine::Vector4>{});
              })
      .Property("instanceCount", [](const G& g) { return g.instanceCount; })
      .Property("mesh", [](const G& g) { return g.mesh.get(); })
      .Property("realMaterial", [](const G& g) { return g.realMaterial.get(); })
      .Property("originalMaterial", [](const G& g) { return g.originalMaterial.get(); })
      .Property("lightmapIndex", [](const G& g) { return g.lightmapIndex; })
      .Property("overrideCullMode", [](const G& g) { return g.overrideCullMode; })
      .Property("cullEnabled", [](const G& g) { return g.cullEnabled; })
      .Property("resultNum", [](const G& g) { return g.resultNum; })
      .Property("resultIndices", [](const G& g) { return g.resultIndices; })
      .Property("mainCamera", [](const G& g) { return g.mainCamera.get(); });

  using M = InstanceGroupManager;
  r.Class<M>("InstanceGroupManager")
      .Base<engine::MonoBehaviour>()
      .Method("UpdateCullingCamera", [](M& m, engine::Camera* camera) { m.UpdateCullingCamera(camera); })
      .Method("UpdateCullingDistance", [](M& m, float distance, float percentage, float min, float max) {
        m.UpdateCullingDistance(distance, percentage, min, max);
      })
      .Property("instanceGroups",
                [](const M& m) {
                  std::vector<G*> out;
                  for (auto& g : m.instanceGroups)
                    if (g) out.push_back(g.get());
                  return out;
                })
      .Property("updateIndex", [](const M& m) { return m.updateIndex; })
      .Property("updateInterval", [](const M& m) { return m.updateInterval; })
      .Property("mainCamera", [](const M& m) { return m.mainCamera.get(); });

  using Grass = GrassGroupManager;
  r.Class<Grass>("GrassGroupManager")
      .Base<engine::MonoBehaviour>()
      .Method("UpdateCullingCamera", [](Grass& m, engine::Camera* camera) { m.UpdateCullingCamera(camera); })
      .Method("UpdateCullingDistance", [](Grass& m, float distance) { m.UpdateCullingDistance(distance); })
      .Method("destroyCullingGroup", [](Grass& m) { m.destroyCullingGroup(); })
      .Property("grassMesh", [](const Grass& m) { return m.grassMesh.get(); })
      .Property("grassMaterial", [](const Grass& m) { return m.grassMaterial.get(); })
      .Property("resultNum", [](const Grass& m) { return m.resultNum; })
      .Property("resultIndices", [](const Grass& m) { return m.resultIndices; })
      .Property("mainCamera", [](const Grass& m) { return m.mainCamera.get(); });

  using I = GrassInteractive;
  r.Class<I>("GrassInteractive")
      .Base<engine::MonoBehaviour>()
      .StaticProperty("_PLAYER_INTERACTIVE_ON", [] { return I::_PLAYER_INTERACTIVE_ON; })
      .StaticProperty("_CHARACTER_POS", [] { return I::_CHARACTER_POS; })
      .StaticProperty("_PROPERTY_ID_CHARACTER_POS", [] { return I::_PROPERTY_ID_CHARACTER_POS; });
}

}  // namespace

void BindInstancing(lua::Registrar& r) {
  BindDraws(r);
  BindGroups(r);
}

void RegisterInstancing() {
  RegisterInstancingSceneData();
  host::hooks::SetCullingManagerHooks(
      [](engine::Component* manager, engine::Camera* camera) {
        if (auto* grass = dynamic_cast<GrassGroupManager*>(manager))
          grass->UpdateCullingCamera(camera);
        else if (auto* groups = dynamic_cast<InstanceGroupManager*>(manager))
          groups->UpdateCullingCamera(camera);
      },
      [](engine::Component* manager, float distance, float percentage, float min, float max) {
        if (auto* grass = dynamic_cast<GrassGroupManager*>(manager))
          grass->UpdateCullingDistance(distance);
        else if (auto* groups = dynamic_cast<InstanceGroupManager*>(manager))
          groups->UpdateCullingDistance(distance, percentage, min, max);
      });
}

void ResetInstancingStatics() { GrassInteractive::ResetStatics(); }

}  // namespace world
