#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

float NormalizeDegrees(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) out[i] = b[i] == 0.0f ? a[i] : a[i] / b[i];
  return out;
}

}  // namespace

glm::quat Transform::EulerToRotation(const glm::vec3& degrees) {
  glm::quat qx = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::RotationToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int row, int col) { return m[col][row]; };
  float sx = -R(1, 2);
  sx = sx > 1.0f ? 1.0f : (sx < -1.0f ? -1.0f : sx);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    // Gimbal lock: the z turn folds into y.
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0.0f;
  }
  return {NormalizeDegrees(glm::degrees(x)), NormalizeDegrees(glm::degrees(y)), NormalizeDegrees(glm::degrees(z))};
}

void Transform::set_localRotation(const glm::quat& q) {
  float len = glm::length(q);
  localRotation_ = len > 0.0f ? q / len : glm::quat(1, 0, 0, 0);
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 trs = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
  Transform* p = parent();
  return p ? p->localToWorldMatrix() * trs : trs;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::set_position(const glm::vec3& pos) {
  Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
}

glm::quat Transform::rotation() const {
  Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::set_rotation(const glm::quat& q) {
  Transform* p = parent();
  set_localRotation(p ? glm::inverse(p->rotation()) * q : q);
}

glm::vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& pt) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(pt, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& pt) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(pt, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  set_position(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  glm::quat r = EulerToRotation(eulerDegrees);
  if (worldSpace)
    set_rotation(r * rotation());
  else
    set_localRotation(localRotation_ * r);
}

Transform* Transform::parent() const {
  GameObject* go = gameObject();
  return go && go->parent() ? go->parent()->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  if (!go || go->IsDestroyed()) return;
  GameObject* target = newParent ? newParent->gameObject() : nullptr;
  if (target == go->parent()) return;
  if (target && (target->IsDestroyed() || target->destroying())) {
    Debug::LogError("Cannot set the parent of '" + go->name() + "' to an object that is being destroyed");
    return;
  }
  if (target && newParent->IsChildOf(this)) {
    Debug::LogError("Cannot set the parent of '" + go->name() + "' to itself or one of its children");
    return;
  }
  glm::vec3 pos = position();
  glm::quat rot = rotation();
  glm::vec3 scale = lossyScale();
  detail::Reparent(go, target);
  if (worldPositionStays) {
    set_position(pos);
    set_rotation(rot);
    Transform* p = parent();
    localScale_ = p ? SafeDivide(scale, p->lossyScale()) : scale;
  }
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

int Transform::childCount() const { return gameObject() ? static_cast<int>(gameObject()->children().size()) : 0; }

Transform* Transform::GetChild(int index) const {
  if (!gameObject() || index < 0 || index >= childCount()) return nullptr;
  return gameObject()->children()[static_cast<size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
  if (!gameObject()) return 0;
  int index = detail::SiblingList(gameObject()).IndexOf(gameObject());
  return index < 0 ? 0 : index;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  if (!go) return;
  detail::SiblingList(go).MoveTo(go, index);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* p) const {
  if (!p) return false;
  for (const Transform* t = this; t; t = t->parent())
    if (t == p) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const GameObject* cur = gameObject();
  if (!cur) return nullptr;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    const GameObject* next = nullptr;
    for (GameObject* c : cur->children())
      if (c->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return cur == gameObject() ? nullptr : cur->transform();
}

void Transform::DetachChildren() {
  if (!gameObject()) return;
  std::vector<Ref<GameObject>> kids;
  for (GameObject* c : gameObject()->children()) kids.emplace_back(c);
  for (auto& k : kids)
    if (k) k->transform()->SetParent(nullptr, true);
}

void Transform::CopyPoseTo(Transform& other) const {
  other.localPosition_ = localPosition_;
  other.localRotation_ = localRotation_;
  other.localScale_ = localScale_;
}

glm::vec2 RectTransform::rectSize() const {
  glm::vec2 parentSize(0.0f);
  if (auto* p = dynamic_cast<RectTransform*>(parent())) parentSize = p->rectSize();
  return sizeDelta + (anchorMax - anchorMin) * parentSize;
}

Rect RectTransform::rect() const {
  glm::vec2 size = rectSize();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0.0f};
  corners[1] = {r.xMin(), r.yMax(), 0.0f};
  corners[2] = {r.xMax(), r.yMax(), 0.0f};
  corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  GetLocalCorners(corners);
  for (int i = 0; i < 4; ++i) {
    glm::vec3 w = TransformPoint({corners[i].x, corners[i].y, corners[i].z});
    corners[i] = {w.x, w.y, w.z};
  }
}

}  // namespace engine
