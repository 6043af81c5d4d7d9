#pragma once
// A lighting zone on a trigger volume: while its target object stays inside, the
// lighting manager fades in to the zone's setting; when the target leaves, or the zone
// is disabled, it fades back out. Scene data: fadeInTime, fadeOutTime, zoneSetting
// (RenderSettingEntry fields), target (object name or path, found when first needed).

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "world/RenderSettingEntry.h"

namespace world {

class RenderSettingZone : public engine::MonoBehaviour {
  Z5_COMPONENT(RenderSettingZone, engine::MonoBehaviour)
 public:
  float fadeInTime = 0.0f;
  float fadeOutTime = 0.0f;
  RenderSettingEntryPtr zoneSetting = std::make_shared<RenderSettingEntry>();
  engine::Ref<engine::GameObject> target;
  std::string targetPath;

  void OnEnterZone();
  void OnExitZone();

  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnDisable() override;

 private:
  engine::GameObject* Target();
};

}  // namespace world
