#pragma once
// Transform: position, rotation and scale of a GameObject, local to its parent, and the
// hierarchy seen from the transform (parent, children in sibling order, Find by path).
// RectTransform adds the UI layout data as plain values.
//
// Engine space: left-handed, +x right, +y up, +z forward, angles in degrees. Euler
// angles (x, y, z) rotate about z, then x, then y. Storage is GLM.

#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Transform : public Component {
  Z5_COMPONENT(Transform, Component)
 public:
  // Rotation from Euler angles in degrees (z, then x, then y), and back in [0, 360).
  static glm::quat EulerToRotation(const glm::vec3& degrees);
  static glm::vec3 RotationToEuler(const glm::quat& q);

  // Local values (relative to the parent).
  const glm::vec3& localPosition() const { return localPosition_; }
  void set_localPosition(const glm::vec3& p) { localPosition_ = p; }
  const glm::quat& localRotation() const { return localRotation_; }
  void set_localRotation(const glm::quat& q);
  const glm::vec3& localScale() const { return localScale_; }
  void set_localScale(const glm::vec3& s) { localScale_ = s; }
  glm::vec3 localEulerAngles() const { return RotationToEuler(localRotation_); }
  void set_localEulerAngles(const glm::vec3& degrees) { set_localRotation(EulerToRotation(degrees)); }

  // World values.
  glm::vec3 position() const;
  void set_position(const glm::vec3& p);
  glm::quat rotation() const;
  void set_rotation(const glm::quat& q);
  glm::vec3 eulerAngles() const { return RotationToEuler(rotation()); }
  void set_eulerAngles(const glm::vec3& degrees) { set_rotation(EulerToRotation(degrees)); }
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;  // rotation only
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  void Translate(const glm::vec3& delta, bool worldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);

  // Hierarchy.
  Transform* parent() const;
  // Reparents (null makes it a root). With worldPositionStays the world pose is kept.
  // Refused (error log) when the new parent is this transform or one of its children.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void set_parent(Transform* parent) { SetParent(parent, true); }
  Transform* root() const;
  int childCount() const;
  Transform* GetChild(int index) const;  // null when out of range
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* parent) const;  // true for itself too
  // A descendant by path ("a/b": child a, then its child b), active or not.
  Transform* Find(std::string_view path) const;
  void DetachChildren();

 protected:
  // Copies the pose into a transform that replaces this one.
  void CopyPoseTo(Transform& other) const;
  friend class GameObject;

 private:
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

class RectTransform : public Transform {
  Z5_COMPONENT(RectTransform, Transform)
 public:
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};

  // The rectangle's size: sizeDelta plus the anchors' share of the parent rectangle
  // (when the parent is a RectTransform).
  glm::vec2 rectSize() const;
  // The rectangle in local space, around the pivot: x = -pivot.x * width, y = -pivot.y * height.
  Rect rect() const;
  // Corners bottom-left, top-left, top-right, bottom-right, in local and in world space
  // (the world pose is the Transform's; anchoredPosition stays a plain value).
  void GetLocalCorners(Vector3 corners[4]) const;
  void GetWorldCorners(Vector3 corners[4]) const;
};

}  // namespace engine
