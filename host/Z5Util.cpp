#include "host/Z5Util.h"

#include <array>
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Hooks.h"
#include "platform/core/Files.h"
#include "platform/engine/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/lua/Error.h"

namespace host {

bool Z5Util::bProjectorShadowOptimized = true;
bool Z5Util::bUIResolutionOptimized = true;
engine::RaycastHit Z5Util::hitInfo;

void Z5Util::ResetStatics() {
  bProjectorShadowOptimized = true;
  bUIResolutionOptimized = true;
  hitInfo = engine::RaycastHit{};
}

namespace {

using engine::GameObject;
using engine::Transform;

[[noreturn]] void Fail(std::string_view op, std::string_view what) {
  throw lua::Error("Z5Util." + std::string(op) + ": " + std::string(what));
}

Transform* Tr(GameObject* go, std::string_view op, std::string_view what = "object is missing") {
  if (!go || go->IsDestroyed() || !go->transform()) Fail(op, what);
  return go->transform();
}

Transform* Tr(Transform* t, std::string_view op, std::string_view what = "transform is missing") {
  if (!t || t->IsDestroyed()) Fail(op, what);
  return t;
}

engine::RectTransform* Rect(GameObject* go, std::string_view op) {
  auto* r = dynamic_cast<engine::RectTransform*>(Tr(go, op));
  if (!r) Fail(op, "object has no RectTransform");
  return r;
}

template <class T>
T* As(engine::Component* c, std::string_view op, std::string_view what) {
  auto* t = dynamic_cast<T*>(c);
  if (!t || t->IsDestroyed()) Fail(op, std::string(what) + " is missing");
  return t;
}

Z5Util::V3 Tuple(const glm::vec3& v) { return {v.x, v.y, v.z}; }
Z5Util::V2 Tuple(const glm::vec2& v) { return {v.x, v.y}; }
Z5Util::V4 Tuple(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
engine::Vector3 V(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::quat Q(const engine::Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }

// Turns the transform about the axis through `point` (world space), as the engine's
// RotateAround does.
void RotateAround(Transform* t, const glm::vec3& point, const glm::vec3& axis, float degrees) {
  const float len = glm::length(axis);
  if (!(len > 0.0f)) return;
  const glm::quat q = glm::angleAxis(glm::radians(degrees), axis / len);
  t->set_position(point + q * (t->position() - point));
  t->set_rotation(glm::normalize(q * t->rotation()));
}

// Turns the transform so that its forward is `direction` (world up kept up); a zero
// direction leaves it.
void LookAlong(Transform* t, const glm::vec3& direction) {
  if (glm::length(direction) <= engine::Vector3::kEpsilon) return;
  t->set_rotation(Q(engine::Quaternion::LookRotation(V(direction))));
}

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// The first component named `typeName` (its class or a base) on the object or its
// active children, depth first; switched-off objects are not entered.
engine::Component* FindComponentNamed(GameObject* root, std::string_view typeName) {
  for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(false))
    if (c->classInfo().Is(typeName)) return c;
  return nullptr;
}

// The grass manager and the instancing manager under the active object "scene" (each
// null when not found), both looked up before either is used.
std::pair<engine::Ref<engine::Component>, engine::Ref<engine::Component>> Managers() {
  GameObject* scene = GameObject::Find("scene");
  if (!scene) return {};
  return {engine::Ref<engine::Component>(FindComponentNamed(scene, "GrassGroupManager")),
          engine::Ref<engine::Component>(FindComponentNamed(scene, "InstanceGroupManager"))};
}

}  // namespace

// ---- world values ----

void Z5Util::SetPosition(GameObject* go, float x, float y, float z) {
  Tr(go, "SetPosition")->set_position({x, y, z});
}

void Z5Util::SetPosition(GameObject* go, GameObject* source) {
  Transform* t = Tr(go, "SetPosition");
  t->set_position(Tr(source, "SetPosition", "source object is missing")->position());
}

Z5Util::V3 Z5Util::GetPosition(GameObject* go) { return Tuple(Tr(go, "GetPosition")->position()); }

void Z5Util::SetRotation(GameObject* go, GameObject* source) {
  Transform* t = Tr(go, "SetRotation");
  t->set_rotation(Tr(source, "SetRotation", "source object is missing")->rotation());
}

void Z5Util::CopyPosAndRot(GameObject* destination, GameObject* source) {
  Transform* d = Tr(destination, "CopyPosAndRot", "destination object is missing");
  Transform* s = Tr(source, "CopyPosAndRot", "source object is missing");
  d->set_position(s->position());
  d->set_rotation(s->rotation());
}

Z5Util::V3 Z5Util::GetEulerAngles(GameObject* go) { return Tuple(Tr(go, "GetEulerAngles")->eulerAngles()); }

float Z5Util::GetEulerAnglesY(GameObject* go) { return Tr(go, "GetEulerAnglesY")->eulerAngles().y; }

Z5Util::V3 Z5Util::GetLossyScale(GameObject* go) { return Tuple(Tr(go, "GetLossyScale")->lossyScale()); }

Z5Util::V3 Z5Util::GetRight(GameObject* go) { return Tuple(Tr(go, "GetRight")->right()); }

Z5Util::V3 Z5Util::GetForward(GameObject* go) { return Tuple(Tr(go, "GetForward")->forward()); }

void Z5Util::SetForward(GameObject* go, float x, float y, float z) { LookAlong(Tr(go, "SetForward"), {x, y, z}); }

void Z5Util::CopyForward(GameObject* destination, GameObject* source) {
  Transform* d = Tr(destination, "CopyForward", "destination object is missing");
  LookAlong(d, Tr(source, "CopyForward", "source object is missing")->forward());
}

void Z5Util::SetLookAt(GameObject* go, GameObject* target) {
  Transform* t = Tr(go, "SetLookAt");
  LookAlong(t, Tr(target, "SetLookAt", "target object is missing")->position() - t->position());
}

// ---- local values ----

void Z5Util::SetLocalPosition(GameObject* go, float x, float y, float z) {
  Tr(go, "SetLocalPosition")->set_localPosition({x, y, z});
}

void Z5Util::SetLocalPosition(GameObject* go, GameObject* source) {
  Transform* t = Tr(go, "SetLocalPosition");
  t->set_localPosition(Tr(source, "SetLocalPosition", "source object is missing")->localPosition());
}

Z5Util::V3 Z5Util::GetLocalPosition(GameObject* go) { return Tuple(Tr(go, "GetLocalPosition")->localPosition()); }

void Z5Util::SetChildLocalPosition(GameObject* go, int index, float x, float y, float z) {
  Transform* t = Tr(go, "SetChildLocalPosition");
  Transform* child = index >= 0 ? t->GetChild(index) : nullptr;
  if (!child) Fail("SetChildLocalPosition", "child index " + std::to_string(index) + " is out of range");
  child->set_localPosition({x, y, z});
}

void Z5Util::CopyLocalPosAndLocalRot(GameObject* destination, GameObject* source) {
  Transform* d = Tr(destination, "CopyLocalPosAndLocalRot", "destination object is missing");
  Transform* s = Tr(source, "CopyLocalPosAndLocalRot", "source object is missing");
  d->set_localPosition(s->localPosition());
  d->set_localRotation(s->localRotation());
}

void Z5Util::SetLocalScale(GameObject* go, float x, float y, float z) {
  Tr(go, "SetLocalScale")->set_localScale({x, y, z});
}

void Z5Util::SetLocalScale1(GameObject* go, float s) { Tr(go, "SetLocalScale1")->set_localScale({s, s, s}); }

void Z5Util::SetLocalScale(GameObject* go, GameObject* source) {
  Transform* t = Tr(go, "SetLocalScale");
  t->set_localScale(Tr(source, "SetLocalScale", "source object is missing")->localScale());
}

Z5Util::V3 Z5Util::GetLocalScale(GameObject* go) { return Tuple(Tr(go, "GetLocalScale")->localScale()); }

float Z5Util::GetLocalEulerAnglesY(GameObject* go) { return Tr(go, "GetLocalEulerAnglesY")->localEulerAngles().y; }

void Z5Util::SetLocalRotation(GameObject* go, float x, float y, float z) {
  Tr(go, "SetLocalRotation")->set_localEulerAngles({x, y, z});
}

void Z5Util::SetLocalRotation(GameObject* go, GameObject* source) {
  Transform* t = Tr(go, "SetLocalRotation");
  t->set_localRotation(Tr(source, "SetLocalRotation", "source object is missing")->localRotation());
}

void Z5Util::SetLocalRotationIdentity(GameObject* go) {
  Tr(go, "SetLocalRotationIdentity")->set_localRotation(glm::quat(1, 0, 0, 0));
}

void Z5Util::TransformReset(GameObject* go) {
  Transform* t = Tr(go, "TransformReset");
  t->set_localPosition({0, 0, 0});
  t->set_localScale({1, 1, 1});
  t->set_localRotation(glm::quat(1, 0, 0, 0));
}

// ---- on transforms ----

void Z5Util::SetPositionT(Transform* t, float x, float y, float z) { Tr(t, "SetPositionT")->set_position({x, y, z}); }

Z5Util::V3 Z5Util::GetPositionT(Transform* t) { return Tuple(Tr(t, "GetPositionT")->position()); }

void Z5Util::SetLocalPositionT(Transform* t, float x, float y, float z) {
  Tr(t, "SetLocalPositionT")->set_localPosition({x, y, z});
}

Z5Util::V3 Z5Util::GetLocalPositionT(Transform* t) { return Tuple(Tr(t, "GetLocalPositionT")->localPosition()); }

void Z5Util::SetLocalScaleT(Transform* t, float x, float y, float z) {
  Tr(t, "SetLocalScaleT")->set_localScale({x, y, z});
}

void Z5Util::SetLocalScaleT1(Transform* t, float s) { Tr(t, "SetLocalScaleT1")->set_localScale({s, s, s}); }

void Z5Util::CopyLocalPosRotT(Transform* destination, Transform* source) {
  Transform* d = Tr(destination, "CopyLocalPosRotT", "destination transform is missing");
  Transform* s = Tr(source, "CopyLocalPosRotT", "source transform is missing");
  d->set_localPosition(s->localPosition());
  d->set_localRotation(s->localRotation());
}

// ---- rectangle transforms ----

Z5Util::V2 Z5Util::GetAnchoredPosition(GameObject* go) {
  return Tuple(Rect(go, "GetAnchoredPosition")->anchoredPosition);
}
void Z5Util::SetAnchoredPosition(GameObject* go, float x, float y) {
  Rect(go, "SetAnchoredPosition")->anchoredPosition = {x, y};
}
void Z5Util::SetAnchoredPosition(GameObject* go, GameObject* source) {
  auto* r = Rect(go, "SetAnchoredPosition");
  r->anchoredPosition = Rect(source, "SetAnchoredPosition")->anchoredPosition;
}
Z5Util::V2 Z5Util::GetPivot(GameObject* go) { return Tuple(Rect(go, "GetPivot")->pivot); }
void Z5Util::SetPivot(GameObject* go, float x, float y) { Rect(go, "SetPivot")->pivot = {x, y}; }
void Z5Util::SetPivot(GameObject* go, GameObject* source) {
  auto* r = Rect(go, "SetPivot");
  r->pivot = Rect(source, "SetPivot")->pivot;
}
Z5Util::V2 Z5Util::GetAnchorMax(GameObject* go) { return Tuple(Rect(go, "GetAnchorMax")->anchorMax); }
void Z5Util::SetAnchorMax(GameObject* go, float x, float y) { Rect(go, "SetAnchorMax")->anchorMax = {x, y}; }
void Z5Util::SetAnchorMax(GameObject* go, GameObject* source) {
  auto* r = Rect(go, "SetAnchorMax");
  r->anchorMax = Rect(source, "SetAnchorMax")->anchorMax;
}
Z5Util::V2 Z5Util::GetAnchorMin(GameObject* go) { return Tuple(Rect(go, "GetAnchorMin")->anchorMin); }
void Z5Util::SetAnchorMin(GameObject* go, float x, float y) { Rect(go, "SetAnchorMin")->anchorMin = {x, y}; }
void Z5Util::SetAnchorMin(GameObject* go, GameObject* source) {
  auto* r = Rect(go, "SetAnchorMin");
  r->anchorMin = Rect(source, "SetAnchorMin")->anchorMin;
}
Z5Util::V2 Z5Util::GetSizeDelta(GameObject* go) { return Tuple(Rect(go, "GetSizeDelta")->sizeDelta); }
void Z5Util::SetSizeDelta(GameObject* go, float x, float y) { Rect(go, "SetSizeDelta")->sizeDelta = {x, y}; }
void Z5Util::SetSizeDelta(GameObject* go, GameObject* source) {
  auto* r = Rect(go, "SetSizeDelta");
  r->sizeDelta = Rect(source, "SetSizeDelta")->sizeDelta;
}

// The lower-left corner's offset from the lower-left anchor: moving it changes the size
// and shifts the position so that the upper-right corner stays.
void Z5Util::SetOffsetMin(GameObject* go, float x, float y) {
  auto* r = Rect(go, "SetOffsetMin");
  const glm::vec2 offsetMin = r->anchoredPosition - r->sizeDelta * r->pivot;
  const glm::vec2 delta = glm::vec2(x, y) - offsetMin;
  r->sizeDelta -= delta;
  r->anchoredPosition += delta * (glm::vec2(1.0f) - r->pivot);
}

// The upper-right corner's offset from the upper-right anchor; the lower-left corner stays.
void Z5Util::SetOffsetMax(GameObject* go, float x, float y) {
  auto* r = Rect(go, "SetOffsetMax");
  const glm::vec2 offsetMax = r->anchoredPosition + r->sizeDelta * (glm::vec2(1.0f) - r->pivot);
  const glm::vec2 delta = glm::vec2(x, y) - offsetMax;
  r->sizeDelta += delta;
  r->anchoredPosition += delta * r->pivot;
}

bool Z5Util::IsRectTransform(GameObject* go) {
  return dynamic_cast<engine::RectTransform*>(Tr(go, "IsRectTransform")) != nullptr;
}

Z5Util::V4 Z5Util::GetWidgetSizeAnchorDelta(GameObject* go) {
  auto* r = Rect(go, "GetWidgetSizeAnchorDelta");
  return {r->sizeDelta.x, r->sizeDelta.y, r->anchorMax.x - r->anchorMin.x, r->anchorMax.y - r->anchorMin.y};
}

// ---- hierarchy ----

void Z5Util::SetParent(GameObject* child, GameObject* parent, bool worldPositionStays) {
  Transform* c = Tr(child, "SetParent", "child object is missing");
  Transform* p = Tr(parent, "SetParent", "parent object is missing");
  c->SetParent(p, worldPositionStays);
}

void Z5Util::SetName(GameObject* go, const std::string& name) {
  Tr(go, "SetName");
  go->set_name(name);
}

std::string Z5Util::GetName(GameObject* go) {
  Tr(go, "GetName");
  return go->name();
}

int Z5Util::GetChildCount(GameObject* go) { return Tr(go, "GetChildCount")->childCount(); }

Transform* Z5Util::GetChild(GameObject* go, int index) {
  Transform* t = Tr(go, "GetChild");
  Transform* child = index >= 0 ? t->GetChild(index) : nullptr;
  if (!child) Fail("GetChild", "child index " + std::to_string(index) + " is out of range");
  return child;
}

Transform* Z5Util::TransformFind(GameObject* go, const std::string& path) {
  return Tr(go, "TransformFind")->Find(path);
}

Transform* Z5Util::FindChildByName(Transform* t, const std::string& name) {
  Tr(t, "FindChildByName");
  std::array<Transform*, kFindRing> ring{};
  ring[0] = t;
  int read = 0;
  int write = 1;
  while (read != write) {
    Transform* cur = ring[static_cast<size_t>(read)];
    if (cur->name() == name) return cur;
    const int n = cur->childCount();
    for (int i = 0; i < n; ++i) {
      ring[static_cast<size_t>(write)] = cur->GetChild(i);
      write = (write + 1) % kFindRing;
    }
    read = (read + 1) % kFindRing;
  }
  return nullptr;
}

GameObject* Z5Util::FindSceneObjectByNameAndTag(const std::string& name, const std::string& tag) {
  for (GameObject* go : GameObject::FindGameObjectsWithTag(tag))
    if (go->name() == name) return go;
  return nullptr;
}

void Z5Util::SetAsLastSibling(GameObject* go) { Tr(go, "SetAsLastSibling")->SetAsLastSibling(); }

void Z5Util::SetAsFirstSibling(GameObject* go) { Tr(go, "SetAsFirstSibling")->SetAsFirstSibling(); }

void Z5Util::SetSiblingIndex(GameObject* go, int index) { Tr(go, "SetSiblingIndex")->SetSiblingIndex(index); }

int Z5Util::GetSiblingIndex(GameObject* go) { return Tr(go, "GetSiblingIndex")->GetSiblingIndex(); }

// ---- interface colours ----

Z5Util::V4 Z5Util::GetUIImageColor(engine::Component* image) {
  return Tuple(As<engine::Image>(image, "GetUIImageColor", "Image")->color());
}
void Z5Util::SetUIImageColor(engine::Component* image, float r, float g, float b, float a) {
  As<engine::Image>(image, "SetUIImageColor", "Image")->set_color({r, g, b, a});
}
Z5Util::V4 Z5Util::GetUIRawImageColor(engine::Component* image) {
  return Tuple(As<engine::RawImage>(image, "GetUIRawImageColor", "RawImage")->color());
}
void Z5Util::SetUIRawImageColor(engine::Component* image, float r, float g, float b, float a) {
  As<engine::RawImage>(image, "SetUIRawImageColor", "RawImage")->set_color({r, g, b, a});
}
Z5Util::V4 Z5Util::GetUITextColor(engine::Component* text) {
  return Tuple(As<engine::Text>(text, "GetUITextColor", "Text")->color());
}
void Z5Util::SetUITextColor(engine::Component* text, float r, float g, float b, float a) {
  As<engine::Text>(text, "SetUITextColor", "Text")->set_color({r, g, b, a});
}

// ---- others ----

std::optional<std::string> Z5Util::GetShaderName(GameObject* go) {
  Tr(go, "GetShaderName");
  auto* renderer = go->GetComponentInChildren<engine::Renderer>();
  if (!renderer) return std::nullopt;
  engine::Material* m = renderer->sharedMaterial();
  if (!m) return std::nullopt;
  return m->shader ? m->shader->name() : m->shaderName;
}

Z5Util::V3 Z5Util::GetTeleportPosition(float yaw, float distance, float x, float y, float z) {
  const float r = glm::radians(yaw);
  return {x + distance * std::sin(r), y, z + distance * std::cos(r)};
}

void Z5Util::SetBehaviourEnabled(engine::Component* behaviour, bool enabled) {
  As<engine::Behaviour>(behaviour, "SetBehaviourEnabled", "Behaviour")->set_enabled(enabled);
}

void Z5Util::SetComponentsEnabled(GameObject* go, const std::string& typeName, bool enabled) {
  Tr(go, "SetComponentsEnabled");
  std::vector<engine::Ref<engine::Behaviour>> matches;
  for (engine::Component* c : go->GetComponentsInChildren<engine::Component>(false))
    if (c->classInfo().Is(typeName))
      if (auto* b = dynamic_cast<engine::Behaviour*>(c)) matches.emplace_back(b);
  // Switching one may run callbacks that change the tree; the list was taken first.
  for (auto& b : matches)
    if (b) b->set_enabled(enabled);
}

void Z5Util::SetCapsuleColliderSize(engine::Component* capsule, float centerHeight, float height, float radius) {
  auto* c = As<engine::CapsuleCollider>(capsule, "SetCapsuleColliderSize", "CapsuleCollider");
  c->set_center({0, centerHeight, 0});
  c->set_height(height);
  c->set_radius(radius);
}

engine::Texture2D* Z5Util::GetTextureFromPath(const lua::Path& path, int width, int height) {
  constexpr int kMaxSide = 16384;
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
    Fail("GetTextureFromPath", "Texture has out of range width / height (" + std::to_string(width) + " x " +
                                   std::to_string(height) + ")");
  engine::Texture2D* texture = engine::Texture2D::Create(width, height, engine::TextureFormat::RGB24);
  std::string bytes;
  // A missing, unreadable or oversized file, or one that is not a regular file, leaves
  // the blank texture; so do bytes that do not decode.
  if (path.NamesFile() && !core::files::ReadFile(path.text, kMaxImageFileBytes, bytes)) texture->LoadImage(bytes);
  return texture;
}

bool Z5Util::JudgeSamePos3(Transform* t, float x, float, float z) {
  const glm::vec3 p = Tr(t, "JudgeSamePos3")->position();
  return std::fabs(p.x - x) <= 0.5f && std::fabs(p.z - z) <= 0.5f;
}

bool Z5Util::JudgeSamePos4(Transform* t, float x, float y, float z) {
  const glm::vec3 p = Tr(t, "JudgeSamePos4")->position();
  return std::fabs(p.x - x) <= 0.5f && std::fabs(p.y - y) <= 3.0f && std::fabs(p.z - z) <= 0.5f;
}

void Z5Util::SetScreenResolutionChanged() { hooks::ScreenResolutionChanged(); }

// ---- camera mounts ----

void Z5Util::SetCameraMountRotateRound(GameObject* mount, float targetX, float targetY, float targetZ, float deltaX,
                                       float deltaY) {
  Transform* t = Tr(mount, "SetCameraMountRotateRound", "mount object is missing");
  const glm::vec3 target(targetX, targetY, targetZ);
  RotateAround(t, target, {0, 1, 0}, deltaX);
  float pitch = t->eulerAngles().x;
  if (pitch >= 180.0f) pitch -= 360.0f;
  const float sum = pitch + deltaY;
  // The pitch read back from the rotation carries float rounding (a mount set to 350
  // reads -10.00003 after a turn), so the limits are widened by kPitchRounding.
  if (sum >= kMinMountPitch - kPitchRounding && sum <= kMaxMountPitch + kPitchRounding) RotateAround(t, target, t->right(), deltaY);
}

engine::Vector2 Z5Util::CalOffsetAngle(GameObject* mount, float forwardX, float forwardY, float forwardZ, float rightX,
                                       float rightY, float rightZ) {
  using engine::Vector3;
  Transform* t = Tr(mount, "CalOffsetAngle", "mount object is missing");
  const Vector3 f = V(t->forward());
  const Vector3 r = V(t->right());
  const Vector3 fo(forwardX, forwardY, forwardZ);
  const Vector3 ro(rightX, rightY, rightZ);
  const Vector3 ff(f.x, 0, f.z);
  const Vector3 fof(fo.x, 0, fo.z);
  auto signedAngle = [](Vector3 a, Vector3 b, Vector3 axis) {
    return Vector3::Angle(a, b) * Sign(Vector3::Dot(Vector3::Cross(a, b), axis));
  };
  const float x = signedAngle(ff, fof, Vector3::up);
  const float y = signedAngle(fof, fo, ro) - signedAngle(ff, f, r);
  return {x, y};
}

// ---- grass and instancing ----

void Z5Util::SetCurrentCamera(engine::Camera* camera) {
  if (!camera) camera = engine::Camera::main();
  engine::Ref<engine::Camera> kept(camera);
  auto [grass, groups] = Managers();
  if (grass) hooks::UpdateCullingCamera(grass.get(), kept.get());
  if (groups) hooks::UpdateCullingCamera(groups.get(), kept.get());
}

void Z5Util::SetCurrentCamera(GameObject* go) {
  engine::Camera* camera = nullptr;
  if (go && !go->IsDestroyed()) camera = go->GetComponentInChildren<engine::Camera>();
  SetCurrentCamera(camera);
}

void Z5Util::SetInstacedGroupsActive(bool active) {
  auto [grass, groups] = Managers();
  if (grass && grass->gameObject()) grass->gameObject()->SetActive(active);
  if (groups && groups->gameObject()) groups->gameObject()->SetActive(active);
}

void Z5Util::SetInstacedGroupsCullingDistance(float distance, float percentage, float min, float max) {
  auto [grass, groups] = Managers();
  if (grass) hooks::UpdateCullingDistance(grass.get(), distance, percentage, min, max);
  if (groups) hooks::UpdateCullingDistance(groups.get(), distance, percentage, min, max);
}

}  // namespace host
