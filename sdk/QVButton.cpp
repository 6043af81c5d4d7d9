#include "sdk/QVButton.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "sdk/TolvaFunction.h"
#include "world/rotation.h"

namespace sdk {

namespace detail {

engine::GameObject* FindSceneObject(const engine::Component& from, const std::string& path) {
  if (path.empty()) return nullptr;
  if (engine::Transform* own = from.transform())
    if (engine::Transform* t = own->Find(path)) return t->gameObject();
  return engine::GameObject::Find(path);
}

float ClampToScreen(float value, float half, float screen) {
  const float low = half;
  const float high = screen - half;
  if (value < low) return low;
  if (value > high) return high < low ? low : high;
  return value;
}

}  // namespace detail

namespace {

// Truncated toward zero; values outside int's range (and NaN) count as 0.
int TruncatedInt(float v) {
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
  return static_cast<int>(v);
}

}  // namespace

void QVButton::Start() {
  if (!qvbutton && !qvbuttonPath.empty()) qvbutton = detail::FindSceneObject(*this, qvbuttonPath);
  engine::GameObject* button = qvbutton.get();
  if (!button) return;
  auto* rect = button->GetComponentInChildren<engine::RectTransform>();
  if (!rect) return;
  const float scale = static_cast<float>(engine::Screen::height) / 960.0f;
  iconsize_w = TruncatedInt(scale * rect->sizeDelta.x) / 2;
  iconsize_h = TruncatedInt(scale * rect->sizeDelta.y) / 2;
  engine::Debug::Log(std::string(kSizeLog) + engine::Vector2(rect->sizeDelta.x, rect->sizeDelta.y).ToString());
}

void QVButton::OnPointDown() {
  const glm::vec3 p = transform()->position();
  startx = p.x;
  starty = p.y;
}

void QVButton::OnDrag() {
  bDrag = true;
  engine::Transform* t = transform();
  const engine::Vector3 pointer = engine::Input::mousePosition();
  const glm::vec3 p = t->position();
  t->set_position({detail::ClampToScreen(pointer.x, static_cast<float>(iconsize_w), static_cast<float>(engine::Screen::width)),
                   detail::ClampToScreen(pointer.y, static_cast<float>(iconsize_h), static_cast<float>(engine::Screen::height)),
                   p.z});
}

void QVButton::OnPointUp() {
  const engine::Vector3 pointer = engine::Input::mousePosition();
  endx = pointer.x;
  endy = pointer.y;
  const float dx = endx - startx;
  const float dy = endy - starty;
  const bool moved = endx != startx || endy != starty;
  if (moved && std::abs(dx) <= static_cast<float>(iconsize_w) && std::abs(dy) <= static_cast<float>(iconsize_h))
    OpenMainFrame();
}

void QVButton::OnClick() {
  if (bDrag) {
    bDrag = false;
    return;
  }
  OpenMainFrame();
}

void QVButton::OpenMainFrame() {
  TolvaFunction::LoginByQVAccount();
  r = -r;
  world::rotation::SetRorate(r);
}

}  // namespace sdk
