#include "platform/engine/render/Draws.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/Camera.h"

namespace engine {

namespace {

struct DrawState {
  int frame = -1;
  std::vector<DrawRecord> records;
  int count = 0;
  bool supportsInstancing = true;
};
DrawState& state() {
  static DrawState s;
  return s;
}

// The frame's list, emptied when a new frame draws.
DrawState& Current() {
  DrawState& s = state();
  if (s.frame != Time::frameCount()) {
    s.frame = Time::frameCount();
    s.records.clear();
    s.count = 0;
  }
  return s;
}

void Keep(DrawRecord record) {
  DrawState& s = Current();
  ++s.count;
  if (s.records.size() >= Graphics::kMaxFrameDraws) return;
  record.frame = s.frame;
  s.records.push_back(std::move(record));
}

}  // namespace

void CommandBuffer::DrawRenderer(Renderer* renderer, Material* material, int submeshIndex, int shaderPass) {
  Command c{DrawRecord::Kind::Renderer, Ref<Renderer>(renderer), {}, Ref<Material>(material), Matrix4x4::identity,
            submeshIndex, shaderPass};
  commands_.push_back(std::move(c));
}

void CommandBuffer::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int submeshIndex,
                             int shaderPass) {
  Command c{DrawRecord::Kind::Mesh, {}, Ref<Mesh>(mesh), Ref<Material>(material), matrix, submeshIndex, shaderPass};
  commands_.push_back(std::move(c));
}

namespace Graphics {

void DrawMeshInstanced(Mesh* mesh, int submeshIndex, Material* material, std::span<const Matrix4x4> matrices,
                       int count, const MaterialPropertyBlock* properties, ShadowCastingMode castShadows,
                       bool receiveShadows, int layer, Camera* camera) {
  if (!mesh || !material) {
    Debug::LogError("Graphics.DrawMeshInstanced: the mesh or the material is missing");
    return;
  }
  if (count < 0 || count > kMaxInstances || static_cast<size_t>(count) > matrices.size()) {
    Debug::LogError("Graphics.DrawMeshInstanced: count " + std::to_string(count) + " is outside 0.." +
                    std::to_string(std::min<size_t>(matrices.size(), kMaxInstances)));
    return;
  }
  if (!SystemInfo::supportsInstancing()) {
    Debug::LogError("Graphics.DrawMeshInstanced: the device does not support instancing");
    return;
  }
  if (!material->enableInstancing) {
    Debug::LogError("Graphics.DrawMeshInstanced: material '" + material->name() + "' does not enable instancing");
    return;
  }
  if (count == 0) return;
  DrawRecord r;
  r.kind = DrawRecord::Kind::MeshInstanced;
  r.mesh = mesh;
  r.material = material;
  r.camera = camera;
  r.submesh = submeshIndex;
  r.layer = layer;
  r.count = count;
  r.matrices.assign(matrices.begin(), matrices.begin() + count);
  if (properties) {
    r.hasProperties = true;
    r.properties = properties->values();
  }
  r.castShadows = castShadows;
  r.receiveShadows = receiveShadows;
  Keep(std::move(r));
}

void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer, Camera* camera, int submeshIndex,
              const MaterialPropertyBlock* properties, bool castShadows, bool receiveShadows, bool useLightProbes) {
  if (!mesh || !material) {
    Debug::LogError("Graphics.DrawMesh: the mesh or the material is missing");
    return;
  }
  DrawRecord r;
  r.kind = DrawRecord::Kind::Mesh;
  r.mesh = mesh;
  r.material = material;
  r.camera = camera;
  r.submesh = submeshIndex;
  r.layer = layer;
  r.matrices.push_back(matrix);
  if (properties) {
    r.hasProperties = true;
    r.properties = properties->values();
  }
  r.castShadows = castShadows ? ShadowCastingMode::On : ShadowCastingMode::Off;
  r.receiveShadows = receiveShadows;
  r.useLightProbes = useLightProbes;
  Keep(std::move(r));
}

const std::vector<DrawRecord>& FrameDraws() { return Current().records; }

int FrameDrawCount() { return Current().count; }

}  // namespace Graphics

namespace SystemInfo {
bool supportsInstancing() { return state().supportsInstancing; }
void set_supportsInstancing(bool on) { state().supportsInstancing = on; }
}  // namespace SystemInfo

namespace detail {

void RecordCommandBuffer(const CommandBuffer& buffer, Camera& camera) {
  for (const CommandBuffer::Command& c : buffer.commands()) {
    DrawRecord r;
    r.kind = c.kind;
    r.renderer = c.renderer;
    r.mesh = c.mesh;
    r.material = c.material;
    r.camera = &camera;
    r.commandBuffer = buffer.name;
    r.submesh = c.submesh;
    r.pass = c.pass;
    r.matrices.push_back(c.matrix);
    Keep(std::move(r));
  }
}

void ResetDraws() { state() = DrawState{}; }

}  // namespace detail

}  // namespace engine
