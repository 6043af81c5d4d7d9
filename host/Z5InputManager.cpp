#include "host/Z5InputManager.h"

#include <memory>

#include "host/Hooks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/lua/Stack.h"

namespace host {

namespace {

bool ValidFinger(int id) { return id >= 0 && id < Z5InputManager::MAX_SUPPORT_FINGERID; }

bool IsUp(engine::TouchPhase phase) {
  return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

int HandlerPhase(engine::TouchPhase phase) {
  const int p = static_cast<int>(phase);
  return p >= 0 && p < 5 ? Z5InputManager::kPhaseMap[p] : Z5InputManager::kPhaseMove;
}

}  // namespace

void Z5InputManager::SetJoyStickHandle(lua::Function func) { hooks::SetJoyStickHandle(func); }

bool Z5InputManager::IsJoystickZone(engine::Vector2 position) {
  if (hooks::PhotoModeOn()) return false;
  return static_cast<double>(position.x) < engine::Screen::width * kLeftWidthShare &&
         static_cast<double>(position.y) < engine::Screen::height * kLeftHeightShare;
}

void Z5InputManager::Update(float) {
  if (!touchEnabled || !inputHandle || !engine::Input::touchSupported() || engine::Input::touchCount() == 0)
    return;
  // A copy: nothing a handler does changes this frame's touches, but it may step
  // further frames' input.
  const std::vector<engine::Touch> touches = engine::Input::touches();
  bool cut = false;  // a finger id outside 0..9 was met
  for (const engine::Touch& touch : touches) {
    const int id = touch.fingerId;
    if (!ValidFinger(id)) {
      cut = true;
      continue;
    }
    const engine::TouchPhase phase = touch.phase;
    if (cut && !IsUp(phase)) continue;
    const int sent = HandlerPhase(phase);
    const engine::Vector2 pos = touch.position;
    const engine::Vector3 pos3(pos);
    // A copy: the handler may set another.
    const lua::Function handler = inputHandle;

    if (phase == engine::TouchPhase::Began) {
      if (IsOverGUI(pos)) {
        touchUIMap[id] = true;
        handler.Call(TYPE_TOUCHUI, id, sent, pos);
      } else {
        touchMap[id] = true;
        const bool isLeft = IsJoystickZone(pos);
        handler.Call(TYPE_TOUCH, id, sent, pos, isLeft);
        hooks::TouchDown(id, pos3, isLeft);
      }
    } else if (!IsUp(phase)) {
      if (touchMap.contains(id)) hooks::TouchMove(id, pos3);
    } else if (touchMap.erase(id) > 0) {
      handler.Call(TYPE_TOUCH, id, sent, pos);
      hooks::TouchUp(id, pos3);
    } else if (touchUIMap.erase(id) > 0) {
      handler.Call(TYPE_TOUCHUI, id, sent, pos);
    }
  }
}

bool Z5InputManager::RaycastInterface(engine::Vector2 position) {
  tempRaycastResults.clear();
  engine::EventSystem* system = engine::EventSystem::current();
  if (!system) return false;
  auto data = std::make_shared<engine::PointerEventData>();
  data->position = position;
  system->RaycastAll(*data, tempRaycastResults);
  return true;
}

bool Z5InputManager::IsOverGUI(engine::Vector2 position) {
  if (!RaycastInterface(position)) return false;
  for (const engine::RaycastResult& r : tempRaycastResults)
    if (!hooks::CountsAsWorld(r.gameObject.get())) return true;
  return false;
}

bool Z5InputManager::IsOverGUIGameObj(engine::GameObject* object, engine::Vector2 position) {
  if (!RaycastInterface(position) || !object) return false;
  for (const engine::RaycastResult& r : tempRaycastResults)
    if (r.gameObject.get() == object) return true;
  return false;
}

bool Z5InputManager::IsLeftScreen(engine::Vector2 position) { return position.x < engine::Screen::width / 2; }

void Z5InputManager::ResetStatics() {
  inputHandle = {};
  touchEnabled = true;
  tempRaycastResults.clear();
  touchMap.clear();
  touchUIMap.clear();
}

}  // namespace host
