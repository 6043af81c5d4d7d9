#pragma once
// Small operations that the scripts call on the scene: move, rotate, scale, reparent,
// find and colour objects with plain numbers. Scripts may construct the class, to no
// effect; everything is static.
//
// An object argument is a scene object and the operation works on its transform; the
// operations whose names end in T take a transform. A missing object, component or
// transform, a child index out of range, or an object without the rectangle transform
// that a rectangle operation needs, is an error to the caller (lua::Error) and changes
// nothing.

#include <optional>
#include <string>
#include <tuple>

#include "platform/engine/Math.h"
#include "platform/engine/physics/Physics.h"
#include "platform/lua/Stack.h"

namespace engine {
class Camera;
class Component;
class GameObject;
class Object;
class Texture2D;
class Transform;
}  // namespace engine

namespace host {

class Z5Util {
 public:
  using V2 = std::tuple<float, float>;
  using V3 = std::tuple<float, float, float>;
  using V4 = std::tuple<float, float, float, float>;

  // Statics the scripts read and write; nothing native reads the two switches, and no
  // native code writes the hit record (the movement probes start their own from it).
  static bool bProjectorShadowOptimized;
  static bool bUIResolutionOptimized;
  static engine::RaycastHit hitInfo;
  static void ResetStatics();

  // World values.
  static void SetPosition(engine::GameObject* go, float x, float y, float z);
  static void SetPosition(engine::GameObject* go, engine::GameObject* source);
  static V3 GetPosition(engine::GameObject* go);
  static void SetRotation(engine::GameObject* go, engine::GameObject* source);
  static void CopyPosAndRot(engine::GameObject* destination, engine::GameObject* source);
  static V3 GetEulerAngles(engine::GameObject* go);
  static float GetEulerAnglesY(engine::GameObject* go);
  static V3 GetLossyScale(engine::GameObject* go);
  static V3 GetRight(engine::GameObject* go);
  static V3 GetForward(engine::GameObject* go);
  static void SetForward(engine::GameObject* go, float x, float y, float z);
  static void CopyForward(engine::GameObject* destination, engine::GameObject* source);
  static void SetLookAt(engine::GameObject* go, engine::GameObject* target);

  // Local values.
  static void SetLocalPosition(engine::GameObject* go, float x, float y, float z);
  static void SetLocalPosition(engine::GameObject* go, engine::GameObject* source);
  static V3 GetLocalPosition(engine::GameObject* go);
  static void SetChildLocalPosition(engine::GameObject* go, int index, float x, float y, float z);
  static void CopyLocalPosAndLocalRot(engine::GameObject* destination, engine::GameObject* source);
  static void SetLocalScale(engine::GameObject* go, float x, float y, float z);
  static void SetLocalScale1(engine::GameObject* go, float s);
  static void SetLocalScale(engine::GameObject* go, engine::GameObject* source);
  static V3 GetLocalScale(engine::GameObject* go);
  static float GetLocalEulerAnglesY(engine::GameObject* go);
  static void SetLocalRotation(engine::GameObject* go, float x, float y, float z);
  static void SetLocalRotation(engine::GameObject* go, engine::GameObject* source);
  static void SetLocalRotationIdentity(engine::GameObject* go);
  static void TransformReset(engine::GameObject* go);

  // On transforms.
  static void SetPositionT(engine::Transform* t, float x, float y, float z);
  static V3 GetPositionT(engine::Transform* t);
  static void SetLocalPositionT(engine::Transform* t, float x, float y, float z);
  static V3 GetLocalPositionT(engine::Transform* t);
  static void SetLocalScaleT(engine::Transform* t, float x, float y, float z);
  static void SetLocalScaleT1(engine::Transform* t, float s);
  static void CopyLocalPosRotT(engine::Transform* destination, engine::Transform* source);

  // Rectangle transforms.
  static V2 GetAnchoredPosition(engine::GameObject* go);
  static void SetAnchoredPosition(engine::GameObject* go, float x, float y);
  static void SetAnchoredPosition(engine::GameObject* go, engine::GameObject* source);
  static V2 GetPivot(engine::GameObject* go);
  static void SetPivot(engine::GameObject* go, float x, float y);
  static void SetPivot(engine::GameObject* go, engine::GameObject* source);
  static V2 GetAnchorMax(engine::GameObject* go);
  static void SetAnchorMax(engine::GameObject* go, float x, float y);
  static void SetAnchorMax(engine::GameObject* go, engine::GameObject* source);
  static V2 GetAnchorMin(engine::GameObject* go);
  static void SetAnchorMin(engine::GameObject* go, float x, float y);
  static void SetAnchorMin(engine::GameObject* go, engine::GameObject* source);
  static V2 GetSizeDelta(engine::GameObject* go);
  static void SetSizeDelta(engine::GameObject* go, float x, float y);
  static void SetSizeDelta(engine::GameObject* go, engine::GameObject* source);
  static void SetOffsetMin(engine::GameObject* go, float x, float y);
  static void SetOffsetMax(engine::GameObject* go, float x, float y);
  static bool IsRectTransform(engine::GameObject* go);
  static V4 GetWidgetSizeAnchorDelta(engine::GameObject* go);

  // Hierarchy.
  static void SetParent(engine::GameObject* child, engine::GameObject* parent, bool worldPositionStays);
  static void SetName(engine::GameObject* go, const std::string& name);
  static std::string GetName(engine::GameObject* go);
  static int GetChildCount(engine::GameObject* go);
  static engine::Transform* GetChild(engine::GameObject* go, int index);
  static engine::Transform* TransformFind(engine::GameObject* go, const std::string& path);
  // Breadth first over a ring of kFindRing slots, the transform itself tested first.
  // More than kFindRing transforms waiting at once overwrite unread slots, so the search
  // may end early or miss a name in such a tree.
  static constexpr int kFindRing = 100;
  static engine::Transform* FindChildByName(engine::Transform* t, const std::string& name);
  static engine::GameObject* FindSceneObjectByNameAndTag(const std::string& name, const std::string& tag);
  static void SetAsLastSibling(engine::GameObject* go);
  static void SetAsFirstSibling(engine::GameObject* go);
  static void SetSiblingIndex(engine::GameObject* go, int index);
  static int GetSiblingIndex(engine::GameObject* go);

  // Interface colours (r, g, b, a): an Image, a RawImage, a Text.
  static V4 GetUIImageColor(engine::Component* image);
  static void SetUIImageColor(engine::Component* image, float r, float g, float b, float a);
  static V4 GetUIRawImageColor(engine::Component* image);
  static void SetUIRawImageColor(engine::Component* image, float r, float g, float b, float a);
  static V4 GetUITextColor(engine::Component* text);
  static void SetUITextColor(engine::Component* text, float r, float g, float b, float a);

  // Others.
  static std::optional<std::string> GetShaderName(engine::GameObject* go);
  static V3 GetTeleportPosition(float yaw, float distance, float x, float y, float z);
  static void SetBehaviourEnabled(engine::Component* behaviour, bool enabled);
  static void SetComponentsEnabled(engine::GameObject* go, const std::string& typeName, bool enabled);
  static void SetCapsuleColliderSize(engine::Component* capsule, float centerHeight, float height, float radius);
  // Largest image file read (bytes); a larger file leaves the blank texture.
  static constexpr std::size_t kMaxImageFileBytes = 64u << 20;
  static engine::Texture2D* GetTextureFromPath(const lua::Path& path, int width, int height);
  static bool JudgeSamePos3(engine::Transform* t, float x, float y, float z);
  static bool JudgeSamePos4(engine::Transform* t, float x, float y, float z);
  // Raises the backgrounds' static event BGScreenAdapt.screenResolutionChanged (through
  // the ui subsystem's hook).
  static void SetScreenResolutionChanged();

  // Camera mounts.
  static constexpr float kMinMountPitch = -12.0f;
  static constexpr float kMaxMountPitch = 20.0f;
  static constexpr float kPitchRounding = 1e-3f;  // degrees
  static void SetCameraMountRotateRound(engine::GameObject* mount, float targetX, float targetY, float targetZ,
                                        float deltaX, float deltaY);
  static engine::Vector2 CalOffsetAngle(engine::GameObject* mount, float forwardX, float forwardY, float forwardZ,
                                        float rightX, float rightY, float rightZ);

  // The grass and instancing managers under the active object "scene". A camera,
  // an object (its first camera, itself or below), or nothing: the main camera.
  static void SetCurrentCamera(engine::Camera* camera);
  static void SetCurrentCamera(engine::GameObject* go);
  static void SetInstacedGroupsActive(bool active);
  static void SetInstacedGroupsCullingDistance(float distance, float percentage, float min, float max);
};

}  // namespace host
