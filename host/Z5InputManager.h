#pragma once
// Touch dispatch: the scripts call Update once a frame, and each touch of the engine's
// input reaches one script handler. A finger is classified once, when it goes down:
// over the user interface (handler type 4) or into the world (type 1, and also the
// camera and joystick control through the touch-routing hook). Only downs and ups reach
// the handler; moves of world fingers reach only the touch routing.
//
// All state is static and survives scene loads: a finger held through a soft restart
// is still known at its up.

#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/UIEvents.h"
#include "platform/lua/Handles.h"

namespace engine {
class GameObject;
}

namespace host {

class Z5InputManager {
 public:
  // Scripts may construct one; it has no state of its own.
  Z5InputManager() = default;

  // The handler protocol: the kinds sent (TYPE_TOUCH, TYPE_TOUCHUI) and the others
  // that nothing sends.
  static constexpr int TYPE_TOUCH = 1;
  static constexpr int TYPE_MOUSE = 2;
  static constexpr int TYPE_KEYBOARD = 3;
  static constexpr int TYPE_TOUCHUI = 4;
  static constexpr int TYPE_MOUSEUI = 5;
  static constexpr int ACTION_MOUSE_DOWN = 1;
  static constexpr int ACTION_MOUSE_UP = 2;
  static constexpr int ACTION_MOUSE_MOVE = 3;
  static constexpr int ACTION_MOUSE_WHEEL = 4;
  static constexpr int ACTION_KEYBOARD_DOWN = 1;
  static constexpr int ACTION_KEYBOARD_UP = 2;

  // The phase the handler gets, by the engine's phase (began, moved, stationary,
  // ended, cancelled): 21 down, 22 move, 23 up.
  static constexpr int kPhaseDown = 21;
  static constexpr int kPhaseMove = 22;
  static constexpr int kPhaseUp = 23;
  static constexpr int kPhaseMap[5] = {kPhaseDown, kPhaseMove, kPhaseMove, kPhaseUp, kPhaseUp};

  // Finger ids 0 up to MAX_SUPPORT_FINGERID - 1 are dispatched.
  static constexpr int MAX_SUPPORT_FINGERID = 10;

  // The joystick zone of a world finger: the lower left of the screen.
  static constexpr double kLeftWidthShare = 0.35;
  static constexpr double kLeftHeightShare = 0.47;

  static inline lua::Function inputHandle;
  static inline bool touchEnabled = true;
  // Reused by every interface test; not re-entrant.
  static inline std::vector<engine::RaycastResult> tempRaycastResults;
  // Fingers down in the world and over the interface (present: down).
  static inline std::unordered_map<int, bool> touchMap;
  static inline std::unordered_map<int, bool> touchUIMap;

  // Stores the handler (the earlier one is not released).
  static void SetInputHandleFunc(lua::Function func) { inputHandle = std::move(func); }
  // Passes the joystick function on to the touch routing.
  static void SetJoyStickHandle(lua::Function func);
  static void SetInputEnabled(bool enabled) { touchEnabled = enabled; }

  // One dispatch pass over the frame's touches (the frame time is not used). Nothing
  // happens unless dispatch is on, a handler is set, the device supports touch and a
  // touch is present.
  //
  // A finger id outside 0..9 is never dispatched, and once one is met no further down
  // or move of the pass is dispatched; ups of fingers that are down (in either map)
  // still are, so no finger is left down for good.
  static void Update(float deltaTime);

  // Whether a user-interface raycast at the screen point hits something other than
  // what counts as world (name boards). False without an event system.
  static bool IsOverGUI(engine::Vector2 position);
  // Whether the raycast at the point hits exactly this object (not a child of it).
  static bool IsOverGUIGameObj(engine::GameObject* object, engine::Vector2 position);
  // Whether x lies in the left half of the screen (half the width in whole pixels).
  static bool IsLeftScreen(engine::Vector2 position);

  // Back to the state at class start; the handler is forgotten (tests).
  static void ResetStatics();

 private:
  static bool RaycastInterface(engine::Vector2 position);
  static bool IsJoystickZone(engine::Vector2 position);
};

}  // namespace host
