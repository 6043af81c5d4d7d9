#pragma once
// Draw calls recorded per frame: single meshes and instanced meshes drawn through
// Graphics, and what command buffers attached to a camera draw when it renders. Nothing
// is rasterised; each call becomes a DrawRecord that tests read back for the current
// frame (Time::frameCount). A call that would read past its inputs (more instances than
// matrices, a missing mesh or material) is refused with an error log and records nothing.
//
// Also the command buffer (a list of renderer and mesh draws, run by the cameras it is
// attached to) and the device capabilities the drawing code asks for.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/ShaderValues.h"

namespace engine {

class Camera;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// Where in a camera's render a command buffer runs.
enum class CameraEvent {
  BeforeDepthTexture = 0,
  AfterDepthTexture = 1,
  BeforeDepthNormalsTexture = 2,
  AfterDepthNormalsTexture = 3,
  BeforeGBuffer = 4,
  AfterGBuffer = 5,
  BeforeLighting = 6,
  AfterLighting = 7,
  BeforeFinalPass = 8,
  AfterFinalPass = 9,
  BeforeForwardOpaque = 10,
  AfterForwardOpaque = 11,
  BeforeImageEffectsOpaque = 12,
  AfterImageEffectsOpaque = 13,
  BeforeSkybox = 14,
  AfterSkybox = 15,
  BeforeForwardAlpha = 16,
  AfterForwardAlpha = 17,
  BeforeImageEffects = 18,
  AfterImageEffects = 19,
  AfterEverything = 20,
  BeforeReflections = 21,
  AfterReflections = 22,
  BeforeHaloAndLensFlares = 23,
  AfterHaloAndLensFlares = 24,
};

struct DrawRecord {
  enum class Kind { Mesh, MeshInstanced, Renderer };
  Kind kind = Kind::Mesh;
  Ref<Mesh> mesh;
  Ref<Material> material;
  Ref<Renderer> renderer;       // Renderer draws (command buffers)
  Ref<Camera> camera;           // the camera it is drawn for (null: every camera)
  std::string commandBuffer;    // the command buffer's name, for its draws
  int submesh = 0;
  int pass = -1;
  int layer = 0;
  int count = 1;                        // instances
  std::vector<Matrix4x4> matrices;      // one per instance
  bool hasProperties = false;
  ShaderValues properties;              // the property block's values at the call
  ShadowCastingMode castShadows = ShadowCastingMode::On;
  bool receiveShadows = true;
  bool useLightProbes = true;
  int frame = 0;
};

// A list of draws a camera runs at a point of its render (Camera::AddCommandBuffer).
class CommandBuffer {
 public:
  struct Command {
    DrawRecord::Kind kind;
    Ref<Renderer> renderer;
    Ref<Mesh> mesh;
    Ref<Material> material;
    Matrix4x4 matrix;
    int submesh = 0;
    int pass = -1;
  };

  std::string name;

  void DrawRenderer(Renderer* renderer, Material* material, int submeshIndex = 0, int shaderPass = -1);
  void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int submeshIndex = 0, int shaderPass = -1);
  void Clear() { commands_.clear(); }
  // Frees the buffer's commands (it may still be filled again).
  void Release() { commands_.clear(); }
  const std::vector<Command>& commands() const { return commands_; }
  int sizeInBytes() const { return static_cast<int>(commands_.size() * sizeof(Command)); }

 private:
  std::vector<Command> commands_;
};

namespace Graphics {
// Instanced draw of `count` instances placed by the first `count` matrices. Refused
// (error log) when count is outside 0..1023 or over the matrices given, the mesh or the
// material is missing, the device lacks instancing or the material does not enable it.
void DrawMeshInstanced(Mesh* mesh, int submeshIndex, Material* material, std::span<const Matrix4x4> matrices,
                       int count, const MaterialPropertyBlock* properties = nullptr,
                       ShadowCastingMode castShadows = ShadowCastingMode::On, bool receiveShadows = true,
                       int layer = 0, Camera* camera = nullptr);
// One mesh drawn with the matrix, for one camera (null: every camera).
void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer, Camera* camera = nullptr,
              int submeshIndex = 0, const MaterialPropertyBlock* properties = nullptr, bool castShadows = true,
              bool receiveShadows = true, bool useLightProbes = true);

inline constexpr int kMaxInstances = 1023;
// Draws kept per frame; further ones are counted and dropped.
inline constexpr std::size_t kMaxFrameDraws = 65536;

// The draws of the current frame, in call order.
const std::vector<DrawRecord>& FrameDraws();
// Draws made this frame, the dropped ones included.
int FrameDrawCount();
}  // namespace Graphics

// The device's capabilities, settable for tests.
namespace SystemInfo {
bool supportsInstancing();  // true unless set
void set_supportsInstancing(bool on);
}  // namespace SystemInfo

namespace detail {
// Records what a command buffer draws when the camera runs it.
void RecordCommandBuffer(const CommandBuffer& buffer, Camera& camera);
void ResetDraws();  // Engine::Reset
}  // namespace detail

}  // namespace engine
