#pragma once
// An engine button with a double-click event for listeners set in the scene data: a
// click within one second (game time) of the previous unpaired click completes a pair
// and fires onDoubleClick after the button's own click; the click that completes a pair
// never starts another, and the first click after creation has no previous click.
//
// Scene data: "onDoubleClick" is a list of calls, each {"target": object name or path,
// "method": name} (and optionally "argument": text): the message sent to that object
// (GameObject.SendMessage) when the event fires.

#include <optional>

#include "platform/engine/ui/UIWidgets.h"

namespace ui {

class Z5UIButtonExtendCS : public engine::Button {
  Z5_COMPONENT(Z5UIButtonExtendCS, engine::Button)
 public:
  Z5UIButtonExtendCS() { Own(onDoubleClick); }

  engine::ButtonClickedEvent onDoubleClick;
  // Game time of the last click that did not complete a pair; empty: none yet.
  std::optional<float> lastClickTime;

  void OnPointerClick(engine::PointerEventData& e) override;
};

}  // namespace ui
