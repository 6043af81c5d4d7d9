#pragma once
// Camera: a view into the world with real projection math (perspective or orthographic),
// a viewport rectangle, a depth that orders cameras, a culling mask of layers, a clear
// colour and an optional target texture. Cameras draw once per frame after LateUpdate,
// lowest depth first, or on demand with Render(); drawing clears the viewport of the
// target (the screen's frame buffer, or the target texture's pixels) with the clear
// colour (Skybox and SolidColor clear flags) and then runs the camera's painters, which
// stand for what the camera sees.
//
// A render runs, in order: the before-cull notification, the culling of the culling
// groups that target the camera, the before-render notification, the clear, the
// command buffers in event order, the painters, the after-render notification. A
// notification handler may render another camera (a nested render); a camera asked to
// render while it is rendering is refused with an error log.
//
// A camera with image effects (AddImageEffect) draws into a texture of its pixel size
// instead; the effects then run in the order added, each taking the picture so far and
// writing the next one, the last writing the camera's target (null: the screen).
//
// Coordinates: viewport (0, 0) is the bottom left and (1, 1) the top right of the
// camera's rectangle; screen points are pixels of the target from its bottom left; a
// point's z is its distance in front of the camera along its forward axis.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ray.h"
#include "platform/engine/Texture.h"
#include "platform/engine/render/Draws.h"

namespace engine {

class Surface;
class Camera;

// Handlers called with every camera that renders, in the order added; a handler may add
// or remove handlers (the pass runs over a snapshot, and a removed one is not called).
class CameraNotification {
 public:
  using Handler = std::function<void(Camera& camera)>;
  int Add(Handler handler);
  void Remove(int id);
  void Invoke(Camera& camera);
  int count() const { return static_cast<int>(handlers_.size()); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<std::pair<int, std::shared_ptr<Handler>>> handlers_;
  int nextId_ = 1;
};

// Registers Camera with the component registry (also done when the library starts).
void RegisterRenderComponents();

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// Flags of the depth textures a camera makes.
enum DepthTextureMode : int { DepthTextureNone = 0, DepthTextureDepth = 1, DepthTextureDepthNormals = 2,
                              DepthTextureMotionVectors = 4 };
enum class RenderingPath { UsePlayerSettings = -1, VertexLit = 0, Forward = 1, DeferredLighting = 2, DeferredShading = 3 };

// Face culling of every draw: inverted while set (mirrored views).
namespace GL {
bool invertCulling();
void set_invertCulling(bool on);
}  // namespace GL

class Camera : public Behaviour {
  Z5_COMPONENT(Camera, Behaviour)
 public:
  // What a painter gets: the camera, the surface it draws into and its viewport there.
  struct Viewport {
    int x, y, width, height;
  };
  using Painter = std::function<void(Camera& camera, Surface& target, const Viewport& viewport)>;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height
  float depth = 0.0f;
  int cullingMask = -1;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  Rect rect{0, 0, 1, 1};  // normalised viewport of the target
  Ref<RenderTexture> targetTexture;
  int depthTextureMode = DepthTextureNone;
  RenderingPath renderingPath = RenderingPath::UsePlayerSettings;

  // The width over the height of the viewport, unless set.
  float aspect() const;
  void set_aspect(float value);
  void ResetAspect();
  // The viewport in pixels of the target.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // World to camera space (the camera looks down -z there): from the transform, unless set.
  Matrix4x4 worldToCameraMatrix() const;
  void set_worldToCameraMatrix(const Matrix4x4& m);
  void ResetWorldToCameraMatrix();
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
  // From the fields, unless set.
  Matrix4x4 projectionMatrix() const;
  void set_projectionMatrix(const Matrix4x4& m);
  void ResetProjectionMatrix();

  Vector3 WorldToViewportPoint(Vector3 position) const;
  Vector3 ViewportToWorldPoint(Vector3 position) const;
  Vector3 WorldToScreenPoint(Vector3 position) const;
  Vector3 ScreenToWorldPoint(Vector3 position) const;
  Vector3 ScreenToViewportPoint(Vector3 position) const;
  Vector3 ViewportToScreenPoint(Vector3 position) const;
  // From the near plane through the point; the direction has unit length.
  Ray ViewportPointToRay(Vector3 position) const;
  Ray ScreenPointToRay(Vector3 position) const;

  // Draws the camera now into its target (even when disabled).
  void Render();
  int renderCount() const { return renderCount_; }
  bool rendering() const { return rendering_; }

  // Before any camera culls, before it draws, after it drew.
  static CameraNotification& onPreCull();
  static CameraNotification& onPreRender();
  static CameraNotification& onPostRender();

  // Command buffers run at their event in every render of this camera.
  void AddCommandBuffer(CameraEvent evt, std::shared_ptr<CommandBuffer> buffer);
  void RemoveCommandBuffer(CameraEvent evt, const CommandBuffer* buffer);
  void RemoveCommandBuffers(CameraEvent evt);
  void RemoveAllCommandBuffers();
  std::vector<std::shared_ptr<CommandBuffer>> GetCommandBuffers(CameraEvent evt) const;
  int commandBufferCount() const { return static_cast<int>(commandBuffers_.size()); }

  int AddPainter(Painter painter);
  void RemovePainter(int id);

  // The post-processing hook: replaces the camera's output (source: what it drew;
  // destination: where the output goes, null for the screen).
  using ImageEffect = std::function<void(RenderTexture* source, RenderTexture* destination)>;
  int AddImageEffect(ImageEffect effect);
  void RemoveImageEffect(int id);
  int imageEffectCount() const { return static_cast<int>(effects_.size()); }
  // What the camera drew into when it has image effects (its pixel size), made when needed.
  RenderTexture* ImageEffectSource();
  void RunImageEffects(RenderTexture* source);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Runs the painters over the target (the render step; a painter may add or remove painters).
  void ForEachPainter(Surface& target, const Viewport& viewport);

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();
  // The camera drawing right now, else null.
  static Camera* current();
  // Enabled cameras, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

 private:
  std::optional<float> aspect_;
  std::optional<Matrix4x4> projection_;
  std::optional<Matrix4x4> worldToCamera_;
  std::vector<std::pair<int, ImageEffect>> effects_;
  int nextEffect_ = 1;
  Ref<RenderTexture> effectSource_;
  std::vector<std::pair<int, Painter>> painters_;
  int nextPainter_ = 1;
  int renderCount_ = 0;
  bool rendering_ = false;
  std::vector<std::pair<CameraEvent, std::shared_ptr<CommandBuffer>>> commandBuffers_;
};

namespace detail {
void RenderCameras();  // the frame's render step
void ResetRender();    // Engine::Reset
}  // namespace detail

}  // namespace engine
