// The publisher's floating button and its pop-out menu: sizes from the screen, drags
// clamped to the screen, the tap that opens the login panel and flips the icon's spin,
// the menu's layout on either side, a drag that closes the open menu, the recentring on
// a width change, the web-page buttons and the list walks that stop at a missing option.

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/java/Journal.h"
#include "sdk/QVButton.h"
#include "sdk/QVButtonAndMainMenu.h"
#include "test_sdk_fixture.h"
#include "world/rotation.h"

namespace sdk::test {
namespace {

using engine::GameObject;
using engine::RectTransform;
namespace plugin = java::StandInKilnPlugin;

class ButtonTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    world::rotation::ResetStatics();
    engine::Screen::SetResolution(1920, 1080);
  }
  void TearDown() override {
    world::rotation::ResetStatics();
    PlatformTest::TearDown();
  }

  static GameObject* RectObject(const std::string& name, float w, float h) {
    GameObject* go = GameObject::Create(name, true);
    static_cast<RectTransform*>(go->transform())->sizeDelta = {w, h};
    return go;
  }
  // The pointer where the next frame sees it.
  void Pointer(float x, float y) {
    engine::Input::FeedMousePosition({x, y});
    Steps(1);
  }
  static int LoginPanels() { return java::Journal::Count(plugin::kQuvanePlatform, "OpenDevLoginPanel"); }
  static glm::vec3 Pos(GameObject* go) { return go->transform()->position(); }
};

// --- QVButton ---

TEST_F(ButtonTest, StartTakesTheHalfSizeFromTheFirstRectangleAndLogsIt) {
  GameObject* holder = GameObject::Create("holder");  // no rectangle of its own
  GameObject* icon = RectObject("icon", 70.0f, 45.0f);
  icon->transform()->SetParent(holder->transform());
  auto* button = GameObject::Create("qv")->AddComponent<QVButton>();
  button->qvbutton = holder;
  Steps(1);
  // 1080 / 960 = 1.125: 78.75 -> 78 -> 39; 50.625 -> 50 -> 25.
  EXPECT_EQ(button->iconsize_w, 39);
  EXPECT_EQ(button->iconsize_h, 25);
  EXPECT_TRUE(log_.Contains(std::string("qv buttom sizeDelta = ") + engine::Vector2(70.0f, 45.0f).ToString()));
}

TEST_F(ButtonTest, WithoutAButtonObjectStartKeepsTheSizes) {
  auto* button = GameObject::Create("qv")->AddComponent<QVButton>();
  Steps(2);
  EXPECT_EQ(button->iconsize_w, 32);
  EXPECT_EQ(button->iconsize_h, 32);
}

TEST_F(ButtonTest, EachOpeningAsksForTheLoginPanelAndReversesTheSpin) {
  auto* button = GameObject::Create("qv")->AddComponent<QVButton>();
  button->OpenMainFrame();
  EXPECT_EQ(world::rotation::rorate, -15);
  button->OpenMainFrame();
  EXPECT_EQ(world::rotation::rorate, 15);
  EXPECT_EQ(button->r, 15);
  EXPECT_EQ(LoginPanels(), 2);
}

TEST_F(ButtonTest, DragClampsTheButtonToTheScreenAndKeepsZ) {
  auto* button = GameObject::Create("qv")->AddComponent<QVButton>();
  button->transform()->set_position({500.0f, 500.0f, 7.0f});
  struct Case {
    float px, py;
    int half;
    float x, y;
  } cases[] = {
      {800.0f, 300.0f, 32, 800.0f, 300.0f},     // inside
      {-50.0f, 2000.0f, 32, 32.0f, 1048.0f},    // past the left and the top
      {1919.0f, 1.0f, 32, 1888.0f, 32.0f},      // past the right and the bottom
      {1000.0f, 500.0f, 1000, 1000.0f, 1000.0f}, // the bounds cross: the lower one wins
  };
  for (const Case& c : cases) {
    button->iconsize_w = c.half;
    button->iconsize_h = c.half;
    Pointer(c.px, c.py);
    button->OnDrag();
    EXPECT_EQ(Pos(button->gameObject()), glm::vec3(c.x, c.y, 7.0f)) << c.px << "," << c.py;
  }
  EXPECT_TRUE(button->bDrag);
}

TEST_F(ButtonTest, AClickAfterADragOnlyClearsTheDrag) {
  auto* button = GameObject::Create("qv")->AddComponent<QVButton>();
  Pointer(100.0f, 100.0f);
  button->OnDrag();
  button->OnClick();
  EXPECT_FALSE(button->bDrag);
  EXPECT_EQ(LoginPanels(), 0);
  button->OnClick();
  EXPECT_EQ(LoginPanels(), 1);
}

TEST_F(ButtonTest, ReleaseOpensOnlyAfterASmallMove) {
  auto* button = GameObject::Create("qv")->AddComponent<QVButton>();
  button->transform()->set_position({400.0f, 300.0f, 0.0f});
  struct Case {
    float x, y;
    bool opens;
  } cases[] = {
      {400.0f, 300.0f, false},  // did not move
      {410.0f, 300.0f, true},   // moved a little on one axis
      {432.0f, 268.0f, true},   // at the icon size on both axes
      {433.0f, 300.0f, false},  // too far on x
      {400.0f, 250.0f, false},  // too far on y
  };
  for (const Case& c : cases) {
    java::Journal::Clear();
    button->OnPointDown();
    Pointer(c.x, c.y);
    button->OnPointUp();
    EXPECT_EQ(button->endx, c.x);
    EXPECT_EQ(LoginPanels(), c.opens ? 1 : 0) << c.x << "," << c.y;
  }
  EXPECT_EQ(button->startx, 400.0f);
  EXPECT_EQ(button->starty, 300.0f);
}

// --- QVButtonAndMainMenu ---

class MenuTest : public ButtonTest {
 protected:
  // A menu with `offered` option buttons of size 1 x 1 (all offered) and its icons.
  QVButtonAndMainMenu* Menu(int offered) {
    GameObject* host = GameObject::Create("menu", true);
    auto* menu = host->AddComponent<QVButtonAndMainMenu>();
    menu->qvbutton = host;
    static_cast<RectTransform*>(host->transform())->sizeDelta = {1.0f, 1.0f};
    menu->qvBackground = GameObject::Create("strip");
    menu->openicon = GameObject::Create("open");
    menu->normalicon = GameObject::Create("normal");
    for (int i = 0; i < offered; ++i) {
      QVButtonAndMainMenu::ButtonStruct s;
      s.obj = RectObject("option" + std::to_string(i), 1.0f, 1.0f);
      s.enable = true;
      menu->QVButtonList.push_back(s);
    }
    return menu;
  }
};

TEST_F(MenuTest, ReSizeScalesByTheLargerScreenSide) {
  auto* menu = Menu(0);
  menu->ReSize();
  EXPECT_EQ(menu->qvbutton->transform()->localScale(), glm::vec3(96.0f, 96.0f, 1.0f));
  EXPECT_FLOAT_EQ(menu->iconsize_w, 48.0f);
  EXPECT_FLOAT_EQ(menu->iconsize_h, 48.0f);

  // The last offered option gives the size; one not offered keeps its scale.
  auto* withOptions = Menu(2);
  static_cast<RectTransform*>(withOptions->QVButtonList[1].obj->transform())->sizeDelta = {2.0f, 3.0f};
  QVButtonAndMainMenu::ButtonStruct off;
  off.obj = RectObject("off", 10.0f, 10.0f);
  withOptions->QVButtonList.push_back(off);
  engine::Screen::SetResolution(1080, 2400);
  withOptions->ReSize();
  EXPECT_FLOAT_EQ(withOptions->iconsize_w, 120.0f * 2.0f * 0.5f);
  EXPECT_FLOAT_EQ(withOptions->iconsize_h, 120.0f * 3.0f * 0.5f);
  EXPECT_EQ(withOptions->QVButtonList[0].obj->transform()->localScale(), glm::vec3(120.0f, 120.0f, 1.0f));
  EXPECT_EQ(off.obj->transform()->localScale(), glm::vec3(1.0f));
}

TEST_F(MenuTest, TheRowOpensToTheLeftNearTheRightEdge) {
  auto* menu = Menu(3);
  menu->ReSize();
  menu->transform()->set_position({1820.0f, 500.0f, 2.0f});
  menu->OpenMainFrame();
  EXPECT_FALSE(menu->qvbutstate);
  const float xs[] = {1820.0f - 3 * 96.0f, 1820.0f - 2 * 96.0f, 1820.0f - 96.0f};
  for (int i = 0; i < 3; ++i) {
    GameObject* option = menu->QVButtonList[i].obj.get();
    EXPECT_TRUE(option->activeSelf());
    EXPECT_EQ(Pos(option), glm::vec3(xs[i], 500.0f, 2.0f)) << i;
  }
  GameObject* strip = menu->qvBackground.get();
  EXPECT_TRUE(strip->activeSelf());
  EXPECT_EQ(Pos(strip), glm::vec3(1820.0f - 3 * 96.0f - 48.0f, 500.0f - 48.0f, 2.0f));
  EXPECT_EQ(strip->transform()->localScale(), glm::vec3(3.0f, 1.0f, 1.0f));
  EXPECT_TRUE(menu->openicon->activeSelf());
  EXPECT_FALSE(menu->normalicon->activeSelf());
}

TEST_F(MenuTest, TheRowOpensToTheRightWhenItFits) {
  auto* menu = Menu(3);
  menu->ReSize();
  menu->transform()->set_position({100.0f, 200.0f, 0.0f});
  menu->ShowQVOption();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Pos(menu->QVButtonList[i].obj.get()).x, 100.0f + (i + 1) * 96.0f) << i;
  EXPECT_EQ(Pos(menu->qvBackground.get()), glm::vec3(148.0f, 152.0f, 0.0f));
  // Exactly at the edge still opens to the right: 48 + 3 * 96 + 1584 = 1920.
  menu->transform()->set_position({1584.0f, 200.0f, 0.0f});
  menu->ShowQVOption();
  EXPECT_EQ(Pos(menu->QVButtonList[0].obj.get()).x, 1584.0f + 96.0f);
  menu->transform()->set_position({1585.0f, 200.0f, 0.0f});
  menu->ShowQVOption();
  EXPECT_EQ(Pos(menu->QVButtonList[0].obj.get()).x, 1585.0f - 3 * 96.0f);
}

TEST_F(MenuTest, ListWalksStopAtTheFirstMissingOption) {
  auto* menu = Menu(1);
  QVButtonAndMainMenu::ButtonStruct offNotOffered;
  offNotOffered.obj = GameObject::Create("notOffered");
  QVButtonAndMainMenu::ButtonStruct missing;  // no object
  QVButtonAndMainMenu::ButtonStruct after;
  after.obj = GameObject::Create("after");
  after.enable = true;
  menu->QVButtonList.push_back(offNotOffered);
  menu->QVButtonList.push_back(missing);
  menu->QVButtonList.push_back(after);
  menu->ReSize();
  menu->transform()->set_position({100.0f, 100.0f, 0.0f});
  menu->OpenMainFrame();
  EXPECT_TRUE(menu->QVButtonList[0].obj->activeSelf());
  EXPECT_FALSE(offNotOffered.obj->activeSelf());  // not offered: hidden when the row shows
  EXPECT_EQ(menu->qvBackground->transform()->localScale(), glm::vec3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(Pos(after.obj.get()), glm::vec3(0.0f));  // never reached
  offNotOffered.obj->SetActive(true);
  menu->CloseMainFrame();
  EXPECT_FALSE(menu->QVButtonList[0].obj->activeSelf());
  EXPECT_TRUE(offNotOffered.obj->activeSelf());  // hiding leaves options not offered alone
  EXPECT_TRUE(after.obj->activeSelf());
  EXPECT_TRUE(menu->qvbutstate);
}

TEST_F(MenuTest, AShortDragOfTheOpenMenuClosesItAndTheReleaseDoesNotReopen) {
  auto* menu = Menu(2);
  Steps(1);  // Start and the first frame's recentring
  menu->OnClick();
  ASSERT_FALSE(menu->qvbutstate);
  menu->OnPointDown();  // at (960, 540)
  Pointer(980.0f, 530.0f);
  menu->OnDrag();
  EXPECT_TRUE(menu->qvbutstate);
  EXPECT_TRUE(menu->bDragClose);
  EXPECT_FALSE(menu->qvBackground->activeSelf());
  menu->OnPointUp();
  EXPECT_TRUE(menu->qvbutstate);
  EXPECT_FALSE(menu->bDragClose);
  EXPECT_TRUE(menu->bDrag);
  menu->OnClick();  // the click that ends the drag only clears it
  EXPECT_TRUE(menu->qvbutstate);
  EXPECT_FALSE(menu->bDrag);
  menu->OnClick();
  EXPECT_FALSE(menu->qvbutstate);
}

TEST_F(MenuTest, ReleaseAfterADragOfTheClosedMenuToggles) {
  auto* menu = Menu(1);
  Steps(1);
  menu->OnPointDown();
  Pointer(970.0f, 540.0f);
  menu->OnDrag();
  EXPECT_FALSE(menu->bDragClose);
  menu->OnPointUp();
  EXPECT_FALSE(menu->qvbutstate);  // opened
  // Without a drag a release does nothing.
  menu->bDrag = false;
  menu->OnPointDown();
  Pointer(975.0f, 540.0f);
  menu->OnPointUp();
  EXPECT_FALSE(menu->qvbutstate);
}

TEST_F(MenuTest, AWidthChangeClosesTheMenuAndRecentresTheButton) {
  auto* menu = Menu(1);
  menu->transform()->set_position({10.0f, 20.0f, 5.0f});
  Steps(1);
  EXPECT_EQ(menu->nCurrentWidth, 1920);
  EXPECT_EQ(Pos(menu->qvbutton.get()), glm::vec3(960.0f, 540.0f, 5.0f));
  menu->OpenMainFrame();
  Steps(1);
  EXPECT_FALSE(menu->qvbutstate);  // same width: left open
  engine::Screen::SetResolution(1281, 721);
  Steps(1);
  EXPECT_TRUE(menu->qvbutstate);
  EXPECT_EQ(Pos(menu->qvbutton.get()), glm::vec3(640.0f, 360.0f, 5.0f));
}

TEST_F(MenuTest, OptionButtonsReachTheLoginPanelAndTheWebPages) {
  auto* menu = Menu(1);
  menu->OnLoginClick();
  EXPECT_EQ(LoginPanels(), 1);
  menu->OnWeb1Click();
  menu->OnWeb2Click();
  menu->OnWeb3Click();
  auto calls = java::Journal::Find(plugin::kQuvanePlatform, "StartQVWeb");
  ASSERT_EQ(calls.size(), 3u);
  const char* redirects[] = {"5", "3", "1"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(calls[i].Arg(0).AsString().empty());
    EXPECT_EQ(calls[i].Arg(1).AsString(), "1");
    EXPECT_EQ(calls[i].Arg(2).AsString(), redirects[i]);
    for (int k = 3; k < 6; ++k) EXPECT_EQ(calls[i].Arg(k).AsString(), "");
  }
  menu->OpenMainFrame();
  menu->OnHideQVClick();
  EXPECT_FALSE(menu->qvbutton->activeSelf());
  EXPECT_TRUE(menu->qvbutstate);
}

}  // namespace
}  // namespace sdk::test
