#pragma once
// The engine's input as each frame sees it: touches, the mouse, and the named buttons and
// axes that drive the event system's navigation. Read on the main thread; fed by the
// player (its events file) and by tests through the Feed functions, whose input takes
// effect at the start of the next frame (Engine::Step, after the queued main-thread work
// and before any update).
//
// Touches: one entry per finger on the screen, in the order the fingers went down. A
// finger reads Began in the frame it goes down; in later frames Moved when fed a move,
// else Stationary; Ended (or Canceled) in the frame it is lifted, and it is gone in the
// next. Each finger takes at most one fed change per frame; further changes fed for it
// wait for the following frames, in order. A change that does not fit the finger (a
// second Began while it is down, a move or an end while it is up) is dropped. Positions
// are screen pixels, origin bottom-left; deltaPosition is the move since the finger's
// previous change; deltaTime the real time since then. tapCount is 1, or one more than
// the previous touch's when the finger goes down within kTapInterval of real time after
// the previous touch ended and within kTapDistance pixels of where it ended.
//
// The mouse: present once anything was fed to it (or when set). Buttons 0 left, 1 right,
// 2 middle, each taking one fed change per frame as fingers do; GetMouseButtonDown/Up
// read true in the frame the button changed; the scroll delta is what was fed for the
// frame. Buttons ("Submit", "Cancel") and axes ("Horizontal", "Vertical") are named; an
// unknown name reads as released, or 0.

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class TouchType { Direct = 0, Indirect = 1, Stylus = 2 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 rawPosition;  // where the finger went down
  Vector2 deltaPosition;
  float deltaTime = 0.0f;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
  TouchType type = TouchType::Direct;
  float pressure = 1.0f;
  float maximumPossiblePressure = 1.0f;
};

namespace Input {

inline constexpr float kTapInterval = 0.5f;
inline constexpr float kTapDistance = 20.0f;

int touchCount();
// The touch at `index` (0 up to touchCount() - 1); std::out_of_range otherwise.
const Touch& GetTouch(int index);
const std::vector<Touch>& touches();
bool touchSupported();  // true unless set (a phone)
void set_touchSupported(bool on);
bool multiTouchEnabled();
void set_multiTouchEnabled(bool on);

bool mousePresent();
void set_mousePresent(bool on);
Vector3 mousePosition();
Vector2 mouseScrollDelta();
// False for a button other than 0, 1 and 2.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);

bool GetButton(const std::string& name);
bool GetButtonDown(const std::string& name);
bool GetButtonUp(const std::string& name);
float GetAxisRaw(const std::string& name);
float GetAxis(const std::string& name);  // no smoothing: the raw value

// ---- feeding ----
void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
void FeedMousePosition(Vector2 position);
void FeedMouseButton(int button, bool down);
void FeedMouseScroll(Vector2 delta);
void FeedButton(const std::string& name, bool down);
void FeedAxis(const std::string& name, float value);

}  // namespace Input

namespace detail {
// The frame's input from what was fed (Engine::Step).
void UpdateInput();
void ResetInput();
}  // namespace detail

}  // namespace engine
