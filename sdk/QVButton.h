#pragma once
// The publisher's floating button: the player drags it around the screen; a tap opens
// the account login panel and reverses the spin of the button's icon. The scene data
// binds the handlers to the button's pointer and click events.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace sdk {

class QVButton : public engine::MonoBehaviour {
  Z5_COMPONENT(QVButton, engine::MonoBehaviour)
 public:
  static constexpr const char* kSizeLog = "qv buttom sizeDelta = ";

  bool bDrag = false;
  int r = 15;
  int iconsize_w = 32;
  int iconsize_h = 32;
  engine::Ref<engine::GameObject> qvbutton;
  std::string qvbuttonPath;  // scene data: resolved when the component starts
  float startx = 0.0f;
  float starty = 0.0f;
  float endx = 0.0f;
  float endy = 0.0f;

  void Start() override;
  void Update() override {}

  void OnPointDown();
  void OnDrag();
  void OnPointUp();
  void OnClick();
  void OpenMainFrame();
};

namespace detail {
// A scene object named by a path: first below `from` (active or not), else in the scene.
engine::GameObject* FindSceneObject(const engine::Component& from, const std::string& path);
// The pointer position clamped to [half, screen size − half] on each axis, the lower
// bound winning when they cross.
float ClampToScreen(float value, float half, float screen);
}  // namespace detail

}  // namespace sdk
