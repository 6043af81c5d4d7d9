#include "ui/TwirlModule.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/PhysicsRaycaster.h"
#include "platform/engine/ui/UIEventSystem.h"

namespace ui {

void TwirlModule::beginDrag(engine::BaseEventData*) { isDragging = true; }

void TwirlModule::endDrag(engine::BaseEventData* data) {
  isDragging = false;
  if (auto* pointer = dynamic_cast<engine::PointerEventData*>(data)) OnPointerDownDelegate(*pointer);
}

void TwirlModule::pointerBeginDrag(engine::PointerEventData&) { isDragging = true; }

void TwirlModule::pointerEndDrag(engine::PointerEventData& data) {
  isDragging = false;
  OnPointerDownDelegate(data);
}

void TwirlModule::OnPointerDownDelegate(engine::PointerEventData& data) {
  tiltAroundZ = data.delta.y * damp;
  tiltAroundZ2 = tiltAroundZ;
  tiltAroundX = -data.delta.x * damp;
  tiltAroundX2 = tiltAroundX;
}

void TwirlModule::SetOffsetX(float value) { offsetX = value; }

void TwirlModule::ResetX() { X = 0.0f; }

void TwirlModule::Start() {
  if (!overrideLuaControl) return;
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (!camera) camera = engine::Camera::main();
  if (camera && !camera->GetComponent<engine::PhysicsRaycaster>())
    camera->gameObject()->AddComponent<engine::PhysicsRaycaster>();

  engine::EventTrigger* trigger = GetComponent<engine::EventTrigger>();
  if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
  if (!trigger) return;
  engine::Ref<TwirlModule> self(this);
  using K = engine::EventTriggerType;
  trigger->AddEntry(K::BeginDrag).callback.AddListener([self](engine::BaseEventData* d) {
    if (TwirlModule* t = self.get()) t->beginDrag(d);
  });
  trigger->AddEntry(K::Drag).callback.AddListener([self](engine::BaseEventData* d) {
    auto* pointer = dynamic_cast<engine::PointerEventData*>(d);
    if (TwirlModule* t = self.get(); t && pointer) t->OnPointerDownDelegate(*pointer);
  });
  trigger->AddEntry(K::EndDrag).callback.AddListener([self](engine::BaseEventData* d) {
    if (TwirlModule* t = self.get()) t->endDrag(d);
  });
}

void TwirlModule::Update() {
  if (isDragging) {
    X += tiltAroundX;
    Z += tiltAroundZ;
    speed = tiltAroundZ * tiltAroundZ + tiltAroundX * tiltAroundX;
    tiltAroundX = 0.0f;
    tiltAroundZ = 0.0f;
  } else {
    X += tiltAroundX2;
    Z += tiltAroundZ2;
    speed = tiltAroundX2 * tiltAroundX2 + tiltAroundZ2 * tiltAroundZ2;
  }
  if (speed > 0.0001f) {
    const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * smooth);
    tiltAroundX2 = engine::Mathf::Lerp(tiltAroundX2, 0.0f, t);
    tiltAroundZ2 = engine::Mathf::Lerp(tiltAroundZ2, 0.0f, t);
  } else {
    tiltAroundX2 = 0.0f;
    tiltAroundZ2 = 0.0f;
  }
  engine::Transform* t = transform();
  if (onlyYtwirl) Z = t->eulerAngles().x;
  t->set_eulerAngles({Z, X + offsetX, 0.0f});
}

}  // namespace ui
