#include "sdk/QVButtonAndMainMenu.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "sdk/QVButton.h"
#include "sdk/QuvanePlatform.h"
#include "sdk/TolvaFunction.h"

namespace sdk {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* go = ref.get()) go->SetActive(on);
}

glm::vec2 RectSize(engine::GameObject* go) {
  if (!go) return {0.0f, 0.0f};
  if (auto* rect = dynamic_cast<engine::RectTransform*>(go->transform())) {
    const engine::Rect r = rect->rect();
    return {r.width, r.height};
  }
  return {0.0f, 0.0f};
}

}  // namespace

void QVButtonAndMainMenu::ResolvePaths() {
  auto resolve = [this](engine::Ref<engine::GameObject>& ref, const std::string& path) {
    if (!ref && !path.empty()) ref = detail::FindSceneObject(*this, path);
  };
  resolve(qvbutton, qvbuttonPath);
  resolve(qvBackground, qvBackgroundPath);
  resolve(openicon, openiconPath);
  resolve(normalicon, normaliconPath);
  for (ButtonStruct& b : QVButtonList) resolve(b.obj, b.objPath);
}

void QVButtonAndMainMenu::Start() {
  ResolvePaths();
  ReSize();
}

void QVButtonAndMainMenu::Update() {
  if (engine::Screen::width == nCurrentWidth) return;
  nCurrentWidth = engine::Screen::width;
  CloseMainFrame();
  if (engine::GameObject* button = qvbutton.get()) {
    engine::Transform* t = button->transform();
    const glm::vec3 p = t->position();
    t->set_position({static_cast<float>(engine::Screen::width / 2), static_cast<float>(engine::Screen::height / 2), p.z});
  }
}

void QVButtonAndMainMenu::ReSize() {
  const float s = 5.0f * static_cast<float>(std::max(engine::Screen::width, engine::Screen::height)) / 100.0f;
  engine::GameObject* sized = qvbutton.get();
  if (sized) sized->transform()->set_localScale({s, s, 1.0f});
  for (ButtonStruct& b : QVButtonList) {
    engine::GameObject* go = b.obj.get();
    if (!go) break;
    if (!b.enable) continue;
    go->transform()->set_localScale({s, s, 1.0f});
    sized = go;
  }
  const glm::vec2 size = RectSize(sized);
  iconsize_w = s * size.x * 0.5f;
  iconsize_h = s * size.y * 0.5f;
}

void QVButtonAndMainMenu::OpenMainFrame() {
  qvbutstate = false;
  ShowQVOption();
  SetActive(normalicon, false);
  SetActive(openicon, true);
}

void QVButtonAndMainMenu::CloseMainFrame() {
  qvbutstate = true;
  SetActive(qvBackground, false);
  HideQVOption();
  SetActive(normalicon, true);
  SetActive(openicon, false);
}

void QVButtonAndMainMenu::ShowQVOption() {
  int n = 0;
  for (const ButtonStruct& b : QVButtonList) {
    if (!b.obj) break;
    if (b.enable) ++n;
  }
  const float d = 2.0f * iconsize_w;
  const float count = static_cast<float>(n);
  engine::GameObject* button = qvbutton.get();
  const glm::vec3 bp = button ? button->transform()->position() : glm::vec3(0.0f);
  const bool right = iconsize_w + count * d + bp.x <= static_cast<float>(engine::Screen::width);
  int k = 0;
  for (ButtonStruct& b : QVButtonList) {
    engine::GameObject* go = b.obj.get();
    if (!go) break;
    if (!b.enable) {
      go->SetActive(false);
      continue;
    }
    ++k;
    const float step = static_cast<float>(k) * d;
    const float x = right ? bp.x + step : bp.x - (count + 1.0f) * d + step;
    go->transform()->set_position({x, bp.y, bp.z});
    go->SetActive(true);
  }
  engine::GameObject* background = qvBackground.get();
  if (!background) return;
  const glm::vec3 own = transform()->position();
  const float x = right ? own.x + iconsize_w : own.x - count * d - iconsize_w;
  background->transform()->set_position({x, own.y - iconsize_h, own.z});
  background->transform()->set_localScale({count, 1.0f, 1.0f});
  background->SetActive(true);
}

void QVButtonAndMainMenu::HideQVOption() {
  for (ButtonStruct& b : QVButtonList) {
    engine::GameObject* go = b.obj.get();
    if (!go) break;
    if (b.enable) go->SetActive(false);
  }
}

void QVButtonAndMainMenu::OnPointDown() {
  const glm::vec3 p = transform()->position();
  startx = p.x;
  starty = p.y;
}

void QVButtonAndMainMenu::OnDrag() {
  bDrag = true;
  if (engine::GameObject* background = qvBackground.get(); background && background->activeSelf()) {
    bDragClose = true;
    CloseMainFrame();
  }
  engine::Transform* t = transform();
  const engine::Vector3 pointer = engine::Input::mousePosition();
  const glm::vec3 p = t->position();
  t->set_position({detail::ClampToScreen(pointer.x, iconsize_w, static_cast<float>(engine::Screen::width)),
                   detail::ClampToScreen(pointer.y, iconsize_h, static_cast<float>(engine::Screen::height)), p.z});
}

void QVButtonAndMainMenu::OnPointUp() {
  const engine::Vector3 pointer = engine::Input::mousePosition();
  endx = pointer.x;
  endy = pointer.y;
  const bool moved = endx != startx || endy != starty;
  if (!moved || !(std::abs(endx - startx) <= iconsize_w) || !(std::abs(endy - starty) <= iconsize_h)) return;
  if (!bDrag) return;
  if (bDragClose) {
    bDragClose = false;
    return;
  }
  Toggle();
}

void QVButtonAndMainMenu::OnClick() {
  if (bDrag) {
    bDrag = false;
    return;
  }
  Toggle();
}

void QVButtonAndMainMenu::Toggle() {
  if (qvbutstate)
    OpenMainFrame();
  else
    CloseMainFrame();
}

void QVButtonAndMainMenu::OnLoginClick() { TolvaFunction::LoginByQVAccount(); }

void QVButtonAndMainMenu::OnWeb1Click() { QuvanePlatform::StartQVWeb(kTestNickname, "1", "5", "", "", ""); }
void QVButtonAndMainMenu::OnWeb2Click() { QuvanePlatform::StartQVWeb(kTestNickname, "1", "3", "", "", ""); }
void QVButtonAndMainMenu::OnWeb3Click() { QuvanePlatform::StartQVWeb(kTestNickname, "1", "1", "", "", ""); }

void QVButtonAndMainMenu::OnHideQVClick() {
  SetActive(qvbutton, false);
  CloseMainFrame();
}

}  // namespace sdk
