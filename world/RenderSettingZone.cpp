#include "world/RenderSettingZone.h"

#include "platform/engine/physics/Collider.h"
#include "world/SceneLightingManager.h"

namespace world {

engine::GameObject* RenderSettingZone::Target() {
  if (!target && !targetPath.empty())
    if (engine::GameObject* go = engine::GameObject::Find(targetPath)) target = go;
  return target.get();
}

void RenderSettingZone::OnEnterZone() {
  if (SceneLightingManager* m = SceneLightingManager::instance()) m->StartRenderSettingFadeIn(this);
}

void RenderSettingZone::OnExitZone() {
  if (SceneLightingManager* m = SceneLightingManager::instance()) m->StartRenderSettingFadeOut(this);
}

void RenderSettingZone::OnTriggerStay(engine::Collider* other) {
  engine::GameObject* t = Target();
  if (t && other && other->gameObject() == t) OnEnterZone();
}

void RenderSettingZone::OnTriggerExit(engine::Collider* other) {
  engine::GameObject* t = Target();
  if (t && other && other->gameObject() == t) OnExitZone();
}

void RenderSettingZone::OnDisable() { OnExitZone(); }

}  // namespace world
