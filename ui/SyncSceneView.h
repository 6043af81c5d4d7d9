#pragma once
// A component without behaviour that scene data may carry.

#include "platform/engine/Component.h"

namespace ui {

class SyncSceneView : public engine::MonoBehaviour {
  Z5_COMPONENT(SyncSceneView, engine::MonoBehaviour)
};

}  // namespace ui
