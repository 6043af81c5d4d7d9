#include "world/Z6NameBoard.h"

#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/UIWidgets.h"
#include "world/CaptureCamera.h"
#include "world/Z6Camera.h"

namespace world {

using engine::Vector3;

namespace {

const Vector3 kHidden{0.0f, 0.0f, 0.0f};

void ScaleWidget(engine::Transform* t, const Vector3& scale) {
  if (t) t->set_localScale(ToGlm(scale));
}

}  // namespace

// ---- container ----

void Z6NameBoard::WidgetContainer::SetWidgetActive(bool bActive, int maskId) {
  // 1 << maskId as a 32-bit shift: the count is taken modulo 32.
  const auto bit = static_cast<std::int32_t>(std::uint32_t{1} << (static_cast<std::uint32_t>(maskId) & 31u));
  if (bActive)
    deactiveMask &= ~bit;
  else
    deactiveMask |= bit;
  // Read as a signed number: with bit 31 set the mask is below 1.
  const bool shown = bActive && deactiveMask < 1;
  if (shown == activeState) return;
  activeState = shown;
  SetWidgetsScale(shown ? widgetScale : kHidden);
}

void Z6NameBoard::WidgetContainer::SetWidgetsPosition(Vector3 position) {
  for (engine::Transform* t : {nameWidget.get(), hpWidget.get(), bubbleWidget.get()})
    if (t) t->set_localPosition(ToGlm(position));
}

void Z6NameBoard::WidgetContainer::SetWidgetsScale(Vector3 scale) {
  ScaleWidget(nameWidget.get(), scale);
  ScaleWidget(hpWidget.get(), scale);
  ScaleWidget(bubbleWidget.get(), scale);
}

// ---- board ----

Z6NameBoard::WidgetContainer* Z6NameBoard::Find(int widgetsId) {
  auto it = widgetsMap.find(widgetsId);
  return it == widgetsMap.end() ? nullptr : &it->second;
}

const Z6NameBoard::WidgetContainer* Z6NameBoard::Find(int widgetsId) const {
  auto it = widgetsMap.find(widgetsId);
  return it == widgetsMap.end() ? nullptr : &it->second;
}

void Z6NameBoard::RebuildIdList() {
  std::vector<int> ids;
  ids.reserve(widgetsMap.size());
  for (const auto& [id, container] : widgetsMap) ids.push_back(id);
  widgetsIdList = std::move(ids);
}

void Z6NameBoard::AddWidgetContainer(int widgetsId, engine::Transform* mount, float hideConfig) {
  if (!widgetsMap.contains(widgetsId)) {
    WidgetContainer c;
    c.mount = mount;
    c.hideConfig = hideConfig;
    c.widgetScale = widgetScale;
    widgetsMap.try_emplace(widgetsId, std::move(c));
  }
  RebuildIdList();
}

void Z6NameBoard::RemoveWidgetContainer(int widgetsId) {
  if (widgetsMap.erase(widgetsId) == 0) return;
  RebuildIdList();
}

void Z6NameBoard::AddWidgetByType(int widgetsId, int typeId, engine::GameObject* widget) {
  WidgetContainer* c = Find(widgetsId);
  if (!c || !widget) return;
  engine::Transform* t = widget->transform();
  if (typeId == HP)
    c->hpWidget = t;
  else if (typeId == NAME)
    c->nameWidget = t;
  else
    c->bubbleWidget = t;
  ScaleWidget(t, c->deactiveMask != 0 ? kHidden : c->widgetScale);
}

void Z6NameBoard::RemoveWidgetByType(int widgetsId, int typeId) {
  WidgetContainer* c = Find(widgetsId);
  if (!c) return;
  engine::Ref<engine::Transform>& slot =
      typeId == HP ? c->hpWidget : typeId == BUBBLE ? c->bubbleWidget : c->nameWidget;
  if (!slot) return;
  ScaleWidget(slot.get(), kHidden);
  slot = nullptr;
}

void Z6NameBoard::SetWidgetActive(int widgetsId, bool bActive, int maskId) {
  if (WidgetContainer* c = Find(widgetsId)) c->SetWidgetActive(bActive, maskId);
}

bool Z6NameBoard::GetWidgetsActive(int widgetsId) const {
  const WidgetContainer* c = Find(widgetsId);
  return c && c->deactiveMask == 0;
}

void Z6NameBoard::SetWidgetScale(float scale) {
  widgetScale = Vector3(scale, scale, scale);
  for (auto& [id, c] : widgetsMap) {
    c.widgetScale = widgetScale;
    if (c.activeState) c.SetWidgetsScale(widgetScale);
  }
}

void Z6NameBoard::SetNameBoardCamera(engine::Camera* camera) {
  mainCamera = camera ? camera : engine::Camera::main();
}

void Z6NameBoard::UpdateHeadBarPos() {
  if (!widgetsIdList) return;
  if (CaptureCamera::GetCameraEnable()) {
    curCameraPos = CaptureCamera::GetCurrentCameraPosition();
    curCameraForward = CaptureCamera::GetCurrentCameraForward();
  } else {
    curCameraPos = Z6Camera::GetCurrentCameraPosition();
    curCameraForward = Z6Camera::GetCurrentCameraForward();
  }
  if (!mainCamera) mainCamera = engine::Camera::main();
  engine::Camera* camera = mainCamera.get();
  if (!camera) return;
  for (int id : *widgetsIdList) {
    WidgetContainer* c = Find(id);
    if (!c || !c->mount) continue;
    const Vector3 p = ToVec(c->mount->position());
    bool shown = false;
    if (Vector3::Dot(curCameraForward, p - curCameraPos) > 0.0f) {
      const Vector3 v = camera->WorldToViewportPoint(p);
      if (!(v.z > c->hideConfig)) {
        shown = true;
        c->SetWidgetsPosition(Vector3(v.x * uiSize.x, v.y * uiSize.y, v.z));
      }
    }
    c->SetWidgetActive(shown, Distance);
  }
}

void Z6NameBoard::OnEnable() {
  auto* scaler = GetComponent<engine::CanvasScaler>();
  if (!scaler) return;
  const float rw = scaler->referenceResolution.x, rh = scaler->referenceResolution.y;
  scaleFactor = rw / rh;
  const float aspect = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
  if (scaleFactor >= aspect)
    uiSize = engine::Vector2(aspect * rh, rh);
  else
    uiSize = engine::Vector2(rw, rw / aspect);
}

}  // namespace world
