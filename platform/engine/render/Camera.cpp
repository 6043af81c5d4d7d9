#include "platform/engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/CullingGroup.h"
#include "platform/engine/render/FrameBuffer.h"
#include "platform/engine/render/QualitySettings.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/ShaderValues.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

namespace {

struct CameraState {
  std::vector<Camera*> enabled;  // in the order enabled
  Camera* current = nullptr;
  CameraNotification preCull, preRender, postRender;
  bool invertCulling = false;
};
CameraState& state() {
  static CameraState s;
  return s;
}

Vector3 ToVec(const glm::vec3& v) { return {v.x, v.y, v.z}; }
Quaternion ToQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// The camera's target size in pixels.
void TargetSize(const Camera& c, int& w, int& h) {
  if (RenderTexture* rt = c.targetTexture.get()) {
    w = rt->width();
    h = rt->height();
  } else {
    w = Screen::width;
    h = Screen::height;
  }
}

void RenderOne(Camera& c) {
  CameraState& s = state();
  Camera* previous = s.current;
  s.current = &c;
  Ref<Camera> self(&c);
  s.preCull.Invoke(c);
  if (self) detail::CullGroupsFor(c);
  if (self) s.preRender.Invoke(c);
  if (self) {
    // With image effects the camera draws into its own texture, whole.
    RenderTexture* source = c.imageEffectCount() > 0 ? c.ImageEffectSource() : nullptr;
    Surface& target = FrameBuffer::Of(source ? source : c.targetTexture.get());
    const Rect pr = c.pixelRect();
    Camera::Viewport vp{Mathf::RoundToInt(pr.x), Mathf::RoundToInt(pr.y), Mathf::RoundToInt(pr.width),
                        Mathf::RoundToInt(pr.height)};
    if (source) vp = {0, 0, source->width(), source->height()};
    if (c.clearFlags == CameraClearFlags::Skybox || c.clearFlags == CameraClearFlags::SolidColor)
      target.Fill(vp.x, vp.y, vp.width, vp.height, Color32(c.backgroundColor));
    if (c.commandBufferCount() > 0)
      for (int evt = 0; evt <= static_cast<int>(CameraEvent::AfterHaloAndLensFlares); ++evt)
        for (auto& buffer : c.GetCommandBuffers(static_cast<CameraEvent>(evt)))
          detail::RecordCommandBuffer(*buffer, c);
    c.ForEachPainter(target, vp);
    if (source && self) c.RunImageEffects(source);
  }
  if (self) s.postRender.Invoke(c);
  s.current = previous;
}

}  // namespace

float Camera::aspect() const {
  if (aspect_) return *aspect_;
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}
void Camera::set_aspect(float value) { aspect_ = value; }
void Camera::ResetAspect() { aspect_.reset(); }

Rect Camera::pixelRect() const {
  int w, h;
  TargetSize(*this, w, h);
  const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  return {x0 * fw, y0 * fh, std::max(x1 - x0, 0.0f) * fw, std::max(y1 - y0, 0.0f) * fh};
}
int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (worldToCamera_) return *worldToCamera_;
  Transform* t = transform();
  if (!t) return Matrix4x4::identity;
  return Matrix4x4::WorldToCamera(ToVec(t->position()), ToQuat(t->rotation()));
}

void Camera::set_worldToCameraMatrix(const Matrix4x4& m) { worldToCamera_ = m; }
void Camera::ResetWorldToCameraMatrix() { worldToCamera_.reset(); }

Matrix4x4 Camera::projectionMatrix() const {
  if (projection_) return *projection_;
  const float a = aspect();
  if (orthographic)
    return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                            nearClipPlane, farClipPlane);
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}
void Camera::set_projectionMatrix(const Matrix4x4& m) { projection_ = m; }
void Camera::ResetProjectionMatrix() { projection_.reset(); }

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
  const Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
  if (clip.w == 0.0f) return {0.5f, 0.5f, -view.z};
  return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
  // The view-space line through the point, from the near (ndc z -1) to the far plane
  // (ndc z 1), at the asked distance in front of the camera.
  const Matrix4x4 inv = projectionMatrix().inverse();
  const float nx = position.x * 2.0f - 1.0f, ny = position.y * 2.0f - 1.0f;
  auto unproject = [&](float nz) {
    Vector4 p = inv * Vector4(nx, ny, nz, 1.0f);
    return p.w != 0.0f ? Vector3(p.x / p.w, p.y / p.w, p.z / p.w) : Vector3(p.x, p.y, p.z);
  };
  const Vector3 a = unproject(-1.0f), b = unproject(1.0f);
  const float da = -a.z, db = -b.z;
  const float t = db != da ? (position.z - da) / (db - da) : 0.0f;
  const Vector3 view = a + (b - a) * t;
  return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
  const Rect pr = pixelRect();
  return {pr.x + position.x * pr.width, pr.y + position.y * pr.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
  const Rect pr = pixelRect();
  return {pr.width != 0.0f ? (position.x - pr.x) / pr.width : 0.0f,
          pr.height != 0.0f ? (position.y - pr.y) / pr.height : 0.0f, position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
  return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
  const Vector3 from = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
  const Vector3 to = ViewportToWorldPoint({position.x, position.y, farClipPlane});
  return Ray(from, to - from);
}

Ray Camera::ScreenPointToRay(Vector3 position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }

void Camera::Render() {
  if (rendering_) {
    Debug::LogError("Camera '" + name() + "': asked to render while it is rendering; ignored");
    return;
  }
  rendering_ = true;
  ++renderCount_;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{rendering_};
  RenderOne(*this);
}

namespace GL {
bool invertCulling() { return state().invertCulling; }
void set_invertCulling(bool on) { state().invertCulling = on; }
}  // namespace GL

CameraNotification& Camera::onPreCull() { return state().preCull; }
CameraNotification& Camera::onPreRender() { return state().preRender; }
CameraNotification& Camera::onPostRender() { return state().postRender; }

int CameraNotification::Add(Handler handler) {
  const int id = nextId_++;
  handlers_.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
  return id;
}

void CameraNotification::Remove(int id) {
  for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
    if (it->first == id) {
      *it->second = nullptr;  // a pass under way skips it
      handlers_.erase(it);
      return;
    }
}

void CameraNotification::Invoke(Camera& camera) {
  auto handlers = handlers_;
  Ref<Camera> alive(&camera);
  for (auto& [id, handler] : handlers) {
    if (!alive) return;
    if (*handler) detail::CallSafely("a camera notification", [&] { (*handler)(camera); });
  }
}

void Camera::AddCommandBuffer(CameraEvent evt, std::shared_ptr<CommandBuffer> buffer) {
  if (buffer) commandBuffers_.emplace_back(evt, std::move(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent evt, const CommandBuffer* buffer) {
  std::erase_if(commandBuffers_, [&](const auto& e) { return e.first == evt && e.second.get() == buffer; });
}

void Camera::RemoveCommandBuffers(CameraEvent evt) {
  std::erase_if(commandBuffers_, [&](const auto& e) { return e.first == evt; });
}

void Camera::RemoveAllCommandBuffers() { commandBuffers_.clear(); }

std::vector<std::shared_ptr<CommandBuffer>> Camera::GetCommandBuffers(CameraEvent evt) const {
  std::vector<std::shared_ptr<CommandBuffer>> out;
  for (const auto& [e, b] : commandBuffers_)
    if (e == evt) out.push_back(b);
  return out;
}

void Camera::ForEachPainter(Surface& target, const Viewport& viewport) {
  auto painters = painters_;  // a painter may add or remove painters
  for (auto& [id, painter] : painters)
    if (painter) painter(*this, target, viewport);
}

int Camera::AddPainter(Painter painter) {
  const int id = nextPainter_++;
  painters_.emplace_back(id, std::move(painter));
  return id;
}

void Camera::RemovePainter(int id) {
  painters_.erase(std::remove_if(painters_.begin(), painters_.end(), [id](const auto& p) { return p.first == id; }),
                  painters_.end());
}

int Camera::AddImageEffect(ImageEffect effect) {
  const int id = nextEffect_++;
  if (effect) effects_.emplace_back(id, std::move(effect));
  return id;
}

void Camera::RemoveImageEffect(int id) {
  std::erase_if(effects_, [id](const auto& e) { return e.first == id; });
}

RenderTexture* Camera::ImageEffectSource() {
  const int w = std::max(pixelWidth(), 0), h = std::max(pixelHeight(), 0);
  RenderTexture* rt = effectSource_.get();
  if (rt && (rt->width() != w || rt->height() != h)) {
    Object::DestroyImmediate(rt);
    rt = nullptr;
  }
  if (!rt) {
    rt = RenderTexture::Create(w, h, 24);
    rt->set_name("ImageEffects " + name());
    effectSource_ = rt;
  }
  return rt;
}

void Camera::RunImageEffects(RenderTexture* source) {
  auto effects = effects_;  // an effect may add or remove effects
  Ref<Camera> self(this);
  Ref<RenderTexture> from(source);
  const Ref<RenderTexture> target = targetTexture;
  bool fromIsTemporary = false;
  for (size_t i = 0; i < effects.size() && self; ++i) {
    const bool last = i + 1 == effects.size();
    RenderTexture* to = last ? target.get() : RenderTexture::GetTemporary(from ? from->width() : 0, from ? from->height() : 0);
    detail::CallSafely("an image effect", [&] { effects[i].second(from.get(), to); });
    if (fromIsTemporary && from) RenderTexture::ReleaseTemporary(from.get());
    from = to;
    fromIsTemporary = !last;
  }
  if (fromIsTemporary && from) RenderTexture::ReleaseTemporary(from.get());
}

void Camera::OnDestroy() {
  if (RenderTexture* rt = effectSource_.get()) Object::DestroyImmediate(rt);
  effectSource_.reset();
}

void Camera::OnEnable() {
  auto& list = state().enabled;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
  auto& list = state().enabled;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (state().current == this) state().current = nullptr;
}

Camera* Camera::main() {
  for (Camera* c : state().enabled)
    if (!c->IsDestroyed() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

Camera* Camera::current() { return state().current; }

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : state().enabled)
    if (!c->IsDestroyed()) out.push_back(c);
  return out;
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

bool Renderer::isVisible() const {
  GameObject* go = gameObject();
  if (!enabled || IsDestroyed() || !go || !go->activeInHierarchy()) return false;
  const int layer = go->layer();
  if (layer < 0 || layer >= 32) return false;
  for (Camera* c : Camera::allCameras())
    if (c->isActiveAndEnabled() && (static_cast<unsigned>(c->cullingMask) & (1u << layer)) != 0) return true;
  return false;
}

namespace detail {

void RenderCameras() {
  std::vector<Ref<Camera>> cameras;
  for (Camera* c : Camera::allCameras()) cameras.emplace_back(c);
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth < b->depth; });
  for (auto& ref : cameras) {
    Camera* c = ref.get();
    if (c && c->isActiveAndEnabled()) c->Render();
  }
  PruneRenderTargets();
}

void ResetRender() {
  ResetQualitySettings();
  state() = CameraState{};
  ResetShaderGlobals();
  ResetRenderSettings();
  ResetDraws();
}

}  // namespace detail

void RegisterRenderComponents() {
  RegisterLightingComponents();
  using R = ComponentRegistry;
  R::Register<Camera>("Camera")
      .Field("enabled", [](Camera& c, const nlohmann::json& v) { c.set_enabled(R::Convert<bool>(v, "enabled")); })
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("clearFlags",
             [](Camera& c, const nlohmann::json& v) { c.clearFlags = fields::EnumValue<CameraClearFlags>(v, "clearFlags"); })
      .Field("backgroundColor",
             [](Camera& c, const nlohmann::json& v) { c.backgroundColor = fields::ColorValue(v, "backgroundColor"); })
      .Field("rect", [](Camera& c, const nlohmann::json& v) {
        auto n = R::Convert<std::vector<float>>(v, "rect");
        if (n.size() != 4) throw FieldError("field 'rect' expects [x, y, width, height]");
        c.rect = Rect(n[0], n[1], n[2], n[3]);
      });
}

namespace {
[[maybe_unused]] const bool g_registered = (RegisterRenderComponents(), true);
}

}  // namespace engine
