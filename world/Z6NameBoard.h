#pragma once
// Name boards: one widget container per character (a name label, a health bar and a
// speech bubble) kept over the character's mount point on the canvas that carries this
// component. The scripts register containers, fill their three slots and call
// UpdateHeadBarPos, which projects every mount into the canvas and hides the boards that
// are behind the camera or deeper than their limit.
//
// A container is shown only while its mask is 0: bit 0 is the scripts' own, bit 1 the
// per-frame distance test, bit 2 the character's death. Hidden widgets have scale
// (0, 0, 0); shown ones the container's widget scale.

#include <optional>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace world {

class Z6NameBoard : public engine::MonoBehaviour {
  Z5_COMPONENT(Z6NameBoard, engine::MonoBehaviour)
 public:
  enum WidgetType { NAME = 1, HP = 2, BUBBLE = 3 };
  // Bit numbers of a container's deactiveMask.
  enum WidgetActiveMask { Default = 0, Distance = 1, Dead = 2 };

  class WidgetContainer {
   public:
    engine::Ref<engine::Transform> mount;
    engine::Ref<engine::Transform> nameWidget, hpWidget, bubbleWidget;
    engine::Vector3 widgetScale;
    float hideConfig = 0.0f;
    bool activeState = true;
    int deactiveMask = 0;

    // Clears (bActive) or sets bit maskId (modulo 32); the widgets' scales change only
    // when the shown state does.
    void SetWidgetActive(bool bActive, int maskId);
    // Every present widget at the local position.
    void SetWidgetsPosition(engine::Vector3 position);
    // Every present widget at the scale.
    void SetWidgetsScale(engine::Vector3 scale);
  };

  // Reference width over height of the canvas scaler, set when enabled (the scripts'
  // value otherwise; nothing here reads it).
  float scaleFactor = 0.0f;
  engine::Ref<engine::Camera> mainCamera;
  engine::Vector3 curCameraPos, curCameraForward;
  engine::Vector3 widgetScale{0.0f, 0.0f, 0.0f};
  core::OrderedMap<int, WidgetContainer> widgetsMap;
  // The map's ids, rebuilt after every add and remove; absent before the first add.
  std::optional<std::vector<int>> widgetsIdList;
  engine::Vector2 uiSize;

  void AddWidgetContainer(int widgetsId, engine::Transform* mount, float hideConfig);
  void RemoveWidgetContainer(int widgetsId);
  void AddWidgetByType(int widgetsId, int typeId, engine::GameObject* widget);
  void RemoveWidgetByType(int widgetsId, int typeId);
  void SetWidgetActive(int widgetsId, bool bActive, int maskId);
  bool GetWidgetsActive(int widgetsId) const;
  void SetWidgetScale(float scale);
  void UpdateHeadBarPos();
  void SetNameBoardCamera(engine::Camera* camera);

  // The container of the id, or null.
  WidgetContainer* Find(int widgetsId);
  const WidgetContainer* Find(int widgetsId) const;

  // Computes scaleFactor and uiSize from the canvas scaler's reference resolution and
  // the screen's aspect (nothing without a scaler).
  void OnEnable() override;

 private:
  void RebuildIdList();
};

}  // namespace world
