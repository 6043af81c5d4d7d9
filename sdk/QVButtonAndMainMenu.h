#pragma once
// The publisher's floating button with a pop-out row of option buttons beside it
// (log-in, three publisher web pages, hide). A tap toggles the row; a drag closes it;
// any change of screen width closes it and recentres the button. The scene data binds
// the handlers to the controls' pointer and click events.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace sdk {

class QVButtonAndMainMenu : public engine::MonoBehaviour {
  Z5_COMPONENT(QVButtonAndMainMenu, engine::MonoBehaviour)
 public:
  // One option button of the row.
  struct ButtonStruct {
    engine::Ref<engine::GameObject> obj;
    bool enable = false;
    int x = 0;
    int y = 0;
    std::string objPath;  // scene data: resolved when the component starts
  };

  static constexpr const char* kTestNickname = "QVTester";

  bool bDrag = false;
  bool bDragClose = false;
  int r = 15;
  int nCurrentWidth = 0;
  float iconsize_w = 32.0f;
  float iconsize_h = 32.0f;
  float startx = 0.0f;
  float starty = 0.0f;
  float endx = 0.0f;
  float endy = 0.0f;
  bool qvbutstate = true;
  engine::Ref<engine::GameObject> qvbutton;
  engine::Ref<engine::GameObject> qvBackground;
  engine::Ref<engine::GameObject> openicon;
  engine::Ref<engine::GameObject> normalicon;
  std::vector<ButtonStruct> QVButtonList;
  // Scene data: object paths, resolved when the component starts.
  std::string qvbuttonPath, qvBackgroundPath, openiconPath, normaliconPath;

  void Start() override;
  void Update() override;

  void ReSize();
  void OpenMainFrame();
  void CloseMainFrame();
  void ShowQVOption();
  void HideQVOption();
  void OnPointDown();
  void OnDrag();
  void OnPointUp();
  void OnClick();
  void OnLoginClick();
  void OnWeb1Click();
  void OnWeb2Click();
  void OnWeb3Click();
  void OnHideQVClick();

 private:
  void Toggle();
  void ResolvePaths();
};

}  // namespace sdk
