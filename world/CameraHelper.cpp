#include "world/CameraHelper.h"

#include "platform/engine/GameObject.h"
#include "world/Z6Camera.h"

namespace world {

using engine::Quaternion;
using engine::Vector3;

void CameraHelper::Start() {
  if (!target && !targetPath.empty())
    if (engine::GameObject* go = engine::GameObject::Find(targetPath)) target = go->transform();
}

void CameraHelper::LateUpdate() {
  engine::Transform* t = target.get();
  engine::Transform* self = transform();
  if (!t || !self) return;
  const Vector3 e = ToVec(t->eulerAngles());
  const Quaternion rot = Quaternion::Euler(e.x + OffsetAngleY, e.y + OffsetAngleX, 0);
  // The right axis is the one from before this frame's turn.
  const Vector3 right = ToVec(self->right());
  const Vector3 position =
      ToVec(t->position()) - (rot * Vector3::forward * Distance + Vector3(0, -TargetHeight, 0)) + right * OffsetPosX;
  self->set_rotation(ToGlm(rot));
  self->set_position(ToGlm(position));
}

}  // namespace world
