#pragma once
// Camera touch routing and the virtual joystick. The touch dispatch (Z5InputManager)
// feeds it every finger that did not go down over the user interface: a left finger
// (the dispatch's joystick zone) drives the joystick, whose events go to one script
// function; right fingers control the cameras: one finger orbits the game camera and
// the photo camera (or pans the photo camera's plane in its 2D view), two fingers
// pinch-zoom whichever camera is in charge.
//
// Joystick events: (JOYSTICK_START, start position) on the first move after a left
// finger went down, (JOYSTICK_MOVE, offset from that start) on every move of a left
// finger, (JOYSTICK_END, (0, 0)) when the joystick finger lifts.
//
// All state is static and lives for the whole run.

#include <memory>
#include <vector>

#include "host/Z5InputManager.h"
#include "platform/engine/Math.h"
#include "platform/lua/Handles.h"

namespace world {

// One finger.
struct PointerData {
  int id = 0;
  bool isUsed = false;  // the finger is down
  bool isLeft = false;  // a joystick finger
  engine::Vector3 startPos;  // where the current gesture started
  engine::Vector3 lastPos;
};

class InputManagerExtend {
 public:
  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;

  static constexpr int JOYSTICK_START = 1;
  static constexpr int JOYSTICK_END = 2;
  static constexpr int JOYSTICK_MOVE = 3;

  static constexpr int maxFingersSupport = host::Z5InputManager::MAX_SUPPORT_FINGERID;
  // One slot per finger id, made on the finger's first touch and reused afterwards.
  static inline std::shared_ptr<PointerData> pointerDataArr[maxFingersSupport];
  // The right fingers now down, in the order they went down.
  static inline std::vector<std::shared_ptr<PointerData>> rightPointDataList;
  static inline int currentMoveFingerId = 0;
  static inline Vector3 moveStartPos;
  static inline bool moveStart = false;
  static inline lua::Function joyStickHandle;

  static void SetJoyStickHandle(lua::Function func) { joyStickHandle = std::move(func); }

  // Finger ids outside 0..maxFingersSupport - 1 are ignored.
  static void OnDown(int fingerId, Vector3 position, bool _isLeft);
  static void OnMove(int fingerId, Vector3 position);
  static void OnUp(int fingerId, Vector3 position);
  // Zoom by a mouse wheel: the photo camera when it is on and in its 3D view, else the
  // game camera.
  static void OnMouseWheel(float diff);

  static void AddRightPointerData(int fingerId);
  static void RemoveRightPointerData(int fingerId);

  static void JoyStickStart(Vector2 position);
  static void JoyStickMove(Vector2 offset);
  static void JoyStickEnd();

  // The slot of a finger, or null when it has none (or the id is out of range).
  static PointerData* Slot(int fingerId);

  // Back to the state at class start; the joystick function is forgotten (tests).
  static void ResetStatics();
};

}  // namespace world
