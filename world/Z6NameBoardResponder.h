#pragma once
// The name boards' click receiver: an invisible raycast target. When a pointer goes
// down on it, every object that the current event system's raycast of that pointer hits
// goes to the script function, one argument each, in the raycast's order. The touch
// dispatch counts a hit on it as a hit on the world.

#include "platform/engine/ui/UIEventSystem.h"
#include "platform/lua/Handles.h"
#include "ui/ResponseRaycast.h"

namespace world {

class Z6NameBoardResponder : public ui::ResponseRaycast, public engine::IPointerDownHandler {
  Z5_COMPONENT(Z6NameBoardResponder, ui::ResponseRaycast)
 public:
  lua::Function m_onClick;

  void SetOnClick(lua::Function func) { m_onClick = std::move(func); }
  void OnPointerDown(engine::PointerEventData& eventData) override;
};

}  // namespace world
