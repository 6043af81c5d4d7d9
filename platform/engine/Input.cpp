#include "platform/engine/Input.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/engine/Engine.h"

namespace engine {

namespace {

struct FedTouch {
  int fingerId;
  TouchPhase phase;
  Vector2 position;
};

struct FedButton {
  int button;
  bool down;
};

struct ButtonState {
  bool down = false;
  bool changed = false;  // in this frame
};

struct TouchRecord {
  Touch touch;
  double lastChange = 0.0;
};

struct InputState {
  std::vector<TouchRecord> records;
  std::vector<Touch> touches;  // the frame's view of `records`
  std::deque<FedTouch> fedTouches;
  bool touchSupported = true;
  bool multiTouchEnabled = true;

  // The previous touch's end, for tap counts.
  bool hasLastTap = false;
  double lastTapTime = 0.0;
  Vector2 lastTapPosition;
  int lastTapCount = 0;

  bool mousePresent = false;
  Vector2 mousePosition;
  bool hasFedMousePosition = false;
  Vector2 fedMousePosition;
  Vector2 fedScroll;
  Vector2 scroll;
  std::deque<FedButton> fedMouseButtons;
  ButtonState mouseButtons[3];

  std::map<std::string, ButtonState> buttons;
  std::deque<std::pair<std::string, bool>> fedButtons;
  std::map<std::string, float> axes;
  std::map<std::string, float> fedAxes;
};

InputState& state() {
  static InputState s;
  return s;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

TouchRecord* FindRecord(int fingerId) {
  for (TouchRecord& r : state().records)
    if (r.touch.fingerId == fingerId) return &r;
  return nullptr;
}

// Applies one fed change; false when it does not fit the finger's state (dropped).
bool ApplyTouch(const FedTouch& f, double now) {
  InputState& s = state();
  TouchRecord* r = FindRecord(f.fingerId);
  if (f.phase == TouchPhase::Began) {
    if (r) return false;
    TouchRecord rec;
    rec.touch.fingerId = f.fingerId;
    rec.touch.position = rec.touch.rawPosition = f.position;
    rec.touch.phase = TouchPhase::Began;
    rec.touch.tapCount = 1;
    if (s.hasLastTap && now - s.lastTapTime <= Input::kTapInterval &&
        Vector2::Distance(f.position, s.lastTapPosition) <= Input::kTapDistance)
      rec.touch.tapCount = s.lastTapCount + 1;
    rec.lastChange = now;
    s.records.push_back(rec);
    return true;
  }
  if (!r) return false;
  Touch& t = r->touch;
  t.deltaPosition = {f.position.x - t.position.x, f.position.y - t.position.y};
  t.position = f.position;
  t.deltaTime = static_cast<float>(now - r->lastChange);
  t.phase = f.phase;
  r->lastChange = now;
  if (f.phase == TouchPhase::Ended) {
    s.hasLastTap = true;
    s.lastTapTime = now;
    s.lastTapPosition = f.position;
    s.lastTapCount = t.tapCount;
  }
  return true;
}

void UpdateTouches(double now) {
  InputState& s = state();
  std::erase_if(s.records, [](const TouchRecord& r) {
    return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
  });
  for (TouchRecord& r : s.records) {
    r.touch.phase = TouchPhase::Stationary;
    r.touch.deltaPosition = Vector2::zero;
  }
  std::set<int> changed;
  std::deque<FedTouch> waiting;
  std::deque<FedTouch> fed = std::move(s.fedTouches);
  s.fedTouches.clear();
  for (const FedTouch& f : fed) {
    if (changed.contains(f.fingerId)) {
      waiting.push_back(f);
      continue;
    }
    if (ApplyTouch(f, now)) changed.insert(f.fingerId);
  }
  s.fedTouches = std::move(waiting);
  s.touches.clear();
  for (const TouchRecord& r : s.records) s.touches.push_back(r.touch);
}

void UpdateMouse() {
  InputState& s = state();
  if (s.hasFedMousePosition) {
    s.mousePosition = s.fedMousePosition;
    s.hasFedMousePosition = false;
  }
  s.scroll = s.fedScroll;
  s.fedScroll = Vector2::zero;
  for (ButtonState& b : s.mouseButtons) b.changed = false;
  std::deque<FedButton> waiting;
  std::deque<FedButton> fed = std::move(s.fedMouseButtons);
  s.fedMouseButtons.clear();
  for (const FedButton& f : fed) {
    ButtonState& b = s.mouseButtons[f.button];
    if (b.changed) {
      waiting.push_back(f);
      continue;
    }
    if (b.down == f.down) continue;
    b.down = f.down;
    b.changed = true;
  }
  s.fedMouseButtons = std::move(waiting);
}

void UpdateNamed() {
  InputState& s = state();
  for (auto& [name, b] : s.buttons) b.changed = false;
  std::deque<std::pair<std::string, bool>> waiting;
  auto fed = std::move(s.fedButtons);
  s.fedButtons.clear();
  for (auto& [name, down] : fed) {
    ButtonState& b = s.buttons[name];
    if (b.changed) {
      waiting.emplace_back(name, down);
      continue;
    }
    if (b.down == down) continue;
    b.down = down;
    b.changed = true;
  }
  s.fedButtons = std::move(waiting);
  for (auto& [name, v] : s.fedAxes) s.axes[name] = v;
  s.fedAxes.clear();
}

const ButtonState* Named(const std::string& name) {
  auto it = state().buttons.find(name);
  return it == state().buttons.end() ? nullptr : &it->second;
}

bool ValidMouseButton(int b) { return b >= 0 && b < 3; }

}  // namespace

namespace Input {

int touchCount() { return static_cast<int>(state().touches.size()); }

const Touch& GetTouch(int index) {
  const auto& t = state().touches;
  if (index < 0 || static_cast<size_t>(index) >= t.size()) throw std::out_of_range("Index out of bounds.");
  return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& touches() { return state().touches; }
bool touchSupported() { return state().touchSupported; }
void set_touchSupported(bool on) { state().touchSupported = on; }
bool multiTouchEnabled() { return state().multiTouchEnabled; }
void set_multiTouchEnabled(bool on) { state().multiTouchEnabled = on; }

bool mousePresent() { return state().mousePresent; }
void set_mousePresent(bool on) { state().mousePresent = on; }
Vector3 mousePosition() { return Vector3(state().mousePosition); }
Vector2 mouseScrollDelta() { return state().scroll; }

bool GetMouseButton(int button) { return ValidMouseButton(button) && state().mouseButtons[button].down; }
bool GetMouseButtonDown(int button) {
  if (!ValidMouseButton(button)) return false;
  const ButtonState& b = state().mouseButtons[button];
  return b.down && b.changed;
}
bool GetMouseButtonUp(int button) {
  if (!ValidMouseButton(button)) return false;
  const ButtonState& b = state().mouseButtons[button];
  return !b.down && b.changed;
}

bool GetButton(const std::string& name) {
  const ButtonState* b = Named(name);
  return b && b->down;
}
bool GetButtonDown(const std::string& name) {
  const ButtonState* b = Named(name);
  return b && b->down && b->changed;
}
bool GetButtonUp(const std::string& name) {
  const ButtonState* b = Named(name);
  return b && !b->down && b->changed;
}
float GetAxisRaw(const std::string& name) {
  auto it = state().axes.find(name);
  return it == state().axes.end() ? 0.0f : it->second;
}
float GetAxis(const std::string& name) { return GetAxisRaw(name); }

void FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
  if (!Finite(position)) return;
  state().fedTouches.push_back({fingerId, phase, position});
}

void FeedMousePosition(Vector2 position) {
  if (!Finite(position)) return;
  InputState& s = state();
  s.mousePresent = true;
  s.hasFedMousePosition = true;
  s.fedMousePosition = position;
}

void FeedMouseButton(int button, bool down) {
  if (!ValidMouseButton(button)) return;
  state().mousePresent = true;
  state().fedMouseButtons.push_back({button, down});
}

void FeedMouseScroll(Vector2 delta) {
  if (!Finite(delta)) return;
  InputState& s = state();
  s.mousePresent = true;
  s.fedScroll = {s.fedScroll.x + delta.x, s.fedScroll.y + delta.y};
}

void FeedButton(const std::string& name, bool down) { state().fedButtons.emplace_back(name, down); }

void FeedAxis(const std::string& name, float value) {
  if (std::isfinite(value)) state().fedAxes[name] = value;
}

}  // namespace Input

namespace detail {

void UpdateInput() {
  const double now = Time::realtimeAsDouble();
  UpdateTouches(now);
  UpdateMouse();
  UpdateNamed();
}

void ResetInput() { state() = InputState{}; }

}  // namespace detail

}  // namespace engine
