// Name boards: slots, the shown state and its mask, widget scales, placement over the
// mounts from the game or photo camera's pose, the canvas size, the click receiver
// (through the event system and the touch dispatch) and the floating text.

#include <climits>

#include "host/Z5InputManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/UIWidgets.h"
#include "tests/world/world_fixture.h"
#include "ui/bind_ui.h"
#include "world/CaptureCamera.h"
#include "world/Z6HeadFloatAnimation.h"
#include "platform/sdf/SdfText.h"
#include "world/Z6NameBoard.h"
#include "world/Z6NameBoardResponder.h"

namespace worldtest {
namespace {

using engine::GameObject;
using engine::Transform;
using world::CaptureCamera;
using world::Z6Camera;
using world::Z6NameBoard;

Vector3 Scale(const GameObject* go) { return world::ToVec(go->transform()->localScale()); }
Vector3 Local(const GameObject* go) { return world::ToVec(go->transform()->localPosition()); }

class NameBoardTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The receiver's script class derives from the ui subsystem's.
    lua::Bindings::Clear();
    host::Register();
    ui::Register();
    world::Register();
    canvas = GameObject::Create("Boards", true);
    canvas->AddComponent<engine::Canvas>();
    scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    board = canvas->AddComponent<Z6NameBoard>();
    // A camera at the origin looking along +z, and the game camera's pose to match.
    view = GameObject::Create("View")->AddComponent<engine::Camera>();
    board->SetNameBoardCamera(view);
    Z6Camera::currentPosition = {0, 0, 0};
    Z6Camera::currentForward = {0, 0, 1};
  }

  GameObject* Widget(const std::string& name) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent(canvas->transform(), false);
    return go;
  }
  static Transform* Mount(Vector3 at) {
    GameObject* go = GameObject::Create("Mount");
    go->transform()->set_position(world::ToGlm(at));
    return go->transform();
  }
  // A container with all three widgets, the board's scale at 1.
  struct Board {
    GameObject *name, *hp, *bubble;
  };
  Board Full(int id, Vector3 at, float hide = 50.0f) {
    board->AddWidgetContainer(id, Mount(at), hide);
    Board b{Widget("name"), Widget("hp"), Widget("bubble")};
    board->AddWidgetByType(id, Z6NameBoard::NAME, b.name);
    board->AddWidgetByType(id, Z6NameBoard::HP, b.hp);
    board->AddWidgetByType(id, Z6NameBoard::BUBBLE, b.bubble);
    return b;
  }

  void TearDown() override {
    ui::ResetStatics();
    WorldTest::TearDown();
  }

  GameObject* canvas = nullptr;
  engine::CanvasScaler* scaler = nullptr;
  Z6NameBoard* board = nullptr;
  engine::Camera* view = nullptr;
};

TEST_F(NameBoardTest, SlotsByTypeForAddingAndRemoving) {
  // Adding: 2 the health bar, 1 the name, anything else the bubble. Removing: 2 the
  // health bar, 3 the bubble, anything else the name.
  struct Case {
    int type;
    const char* slot;
  };
  auto slotOf = [](const Z6NameBoard::WidgetContainer& c, Transform* t) -> std::string {
    if (c.nameWidget.get() == t) return "name";
    if (c.hpWidget.get() == t) return "hp";
    if (c.bubbleWidget.get() == t) return "bubble";
    return "none";
  };
  for (Case k : {Case{0, "bubble"}, Case{1, "name"}, Case{2, "hp"}, Case{3, "bubble"}, Case{7, "bubble"}}) {
    board->AddWidgetContainer(1, Mount({0, 0, 5}), 10);
    GameObject* w = Widget("w");
    board->AddWidgetByType(1, k.type, w);
    EXPECT_EQ(slotOf(*board->Find(1), w->transform()), k.slot) << "add type " << k.type;
    board->RemoveWidgetContainer(1);
  }
  for (Case k : {Case{0, "name"}, Case{1, "name"}, Case{2, "hp"}, Case{3, "bubble"}, Case{9, "name"}}) {
    board->SetWidgetScale(1);
    Board b = Full(2, {0, 0, 5});
    board->RemoveWidgetByType(2, k.type);
    const auto& c = *board->Find(2);
    GameObject* removed = std::string(k.slot) == "name" ? b.name : std::string(k.slot) == "hp" ? b.hp : b.bubble;
    EXPECT_EQ(slotOf(c, removed->transform()), "none") << "remove type " << k.type;
    ExpectNear(Scale(removed), {0, 0, 0});
    // An empty slot: nothing happens, the others keep their scale.
    removed->transform()->set_localScale({4, 4, 4});
    board->RemoveWidgetByType(2, k.type);
    ExpectNear(Scale(removed), {4, 4, 4});
    board->RemoveWidgetContainer(2);
  }
}

TEST_F(NameBoardTest, UnknownIdsDoNothingAndAKnownIdIsNotReplaced) {
  GameObject* w = Widget("w");
  w->transform()->set_localScale({3, 3, 3});
  board->AddWidgetByType(5, Z6NameBoard::NAME, w);
  board->SetWidgetActive(5, false, Z6NameBoard::Dead);
  board->RemoveWidgetByType(5, Z6NameBoard::NAME);
  board->RemoveWidgetContainer(5);
  EXPECT_FALSE(board->GetWidgetsActive(5));
  EXPECT_FALSE(board->widgetsIdList.has_value());
  ExpectNear(Scale(w), {3, 3, 3});

  Transform* first = Mount({0, 0, 1});
  board->AddWidgetContainer(5, first, 10);
  board->SetWidgetActive(5, false, Z6NameBoard::Default);
  board->AddWidgetContainer(5, Mount({0, 0, 2}), 20);
  EXPECT_EQ(board->Find(5)->mount.get(), first);
  EXPECT_EQ(board->Find(5)->deactiveMask, 1);
  board->AddWidgetContainer(3, first, 10);
  EXPECT_EQ(*board->widgetsIdList, (std::vector<int>{5, 3}));
  board->RemoveWidgetContainer(5);
  EXPECT_EQ(*board->widgetsIdList, (std::vector<int>{3}));
}

TEST_F(NameBoardTest, DeathKeepsABoardHiddenWhileTheDistanceBitComesAndGoes) {
  board->SetWidgetScale(1);
  Board b = Full(1, {0, 0, 10});
  board->SetWidgetActive(1, false, Z6NameBoard::Dead);
  EXPECT_FALSE(board->GetWidgetsActive(1));
  ExpectNear(Scale(b.hp), {0, 0, 0});
  for (int frame = 0; frame < 3; ++frame) {
    board->UpdateHeadBarPos();  // clears and sets bit 1 only
    EXPECT_EQ(board->Find(1)->deactiveMask, 1 << Z6NameBoard::Dead);
    ExpectNear(Scale(b.name), {0, 0, 0});
  }
  board->SetWidgetActive(1, true, Z6NameBoard::Dead);
  ExpectNear(Scale(b.name), {1, 1, 1});
  ExpectNear(Scale(b.bubble), {1, 1, 1});
  EXPECT_TRUE(board->GetWidgetsActive(1));
}

TEST_F(NameBoardTest, MaskBitsAreTakenModulo32AndReadAsSigned) {
  board->SetWidgetScale(1);
  Board b = Full(1, {0, 0, 10});
  auto& c = *board->Find(1);
  board->SetWidgetActive(1, false, 33);  // bit 1
  EXPECT_EQ(c.deactiveMask, 2);
  board->SetWidgetActive(1, true, 1);
  EXPECT_EQ(c.deactiveMask, 0);
  ExpectNear(Scale(b.name), {1, 1, 1});

  // Bit 31 makes the mask negative: the board still reads as inactive, but the next
  // clearing of another bit shows it.
  board->SetWidgetActive(1, false, -1);
  EXPECT_EQ(c.deactiveMask, INT_MIN);
  EXPECT_FALSE(board->GetWidgetsActive(1));
  ExpectNear(Scale(b.name), {0, 0, 0});
  board->SetWidgetActive(1, true, 0);
  EXPECT_TRUE(c.activeState);
  ExpectNear(Scale(b.name), {1, 1, 1});

  // While the state stays, the scales are not touched.
  b.hp->transform()->set_localScale({5, 5, 5});
  board->SetWidgetActive(1, true, 4);
  ExpectNear(Scale(b.hp), {5, 5, 5});
}

TEST_F(NameBoardTest, ScaleChangesReachShownBoardsAtOnceAndHiddenOnesWhenShown) {
  // Registered before any scale change: shown at scale 0.
  Board early = Full(1, {0, 0, 10});
  ExpectNear(Scale(early.name), {0, 0, 0});
  EXPECT_TRUE(board->GetWidgetsActive(1));

  board->SetWidgetScale(2);
  ExpectNear(Scale(early.name), {2, 2, 2});
  Board dead = Full(2, {0, 0, 10});
  ExpectNear(Scale(dead.hp), {2, 2, 2});
  board->SetWidgetActive(2, false, Z6NameBoard::Dead);
  // A widget put into a hidden container starts hidden.
  GameObject* late = Widget("late");
  board->AddWidgetByType(2, Z6NameBoard::BUBBLE, late);
  ExpectNear(Scale(late), {0, 0, 0});

  board->SetWidgetScale(1.5f);
  ExpectNear(board->widgetScale, {1.5f, 1.5f, 1.5f});
  ExpectNear(Scale(early.hp), {1.5f, 1.5f, 1.5f});
  ExpectNear(Scale(dead.hp), {0, 0, 0});
  board->SetWidgetActive(2, true, Z6NameBoard::Dead);
  ExpectNear(Scale(dead.hp), {1.5f, 1.5f, 1.5f});
  ExpectNear(Scale(late), {1.5f, 1.5f, 1.5f});
  // Containers added later take the board's scale.
  board->AddWidgetContainer(3, Mount({0, 0, 1}), 1);
  ExpectNear(board->Find(3)->widgetScale, {1.5f, 1.5f, 1.5f});
}

TEST_F(NameBoardTest, PlacementShowsBoardsInFrontUpToTheirDepthLimit) {
  board->SetWidgetScale(1);
  ExpectNear(Vector3(board->uiSize.x, board->uiSize.y, 0), {1920, 1080, 0});
  struct Case {
    const char* what;
    Vector3 at;
    float hide;
    bool shown;
  };
  const Case cases[] = {
      {"at the limit", {0, 0, 10}, 10, true},
      {"just beyond", {0, 0, 10.01f}, 10, false},
      {"in the camera's plane", {5, 0, 0}, 10, false},
      {"behind", {0, 0, -4}, 10, false},
      {"off to the side", {4, 2, 8}, 10, true},
  };
  std::vector<Board> boards;
  for (int i = 0; i < 5; ++i) boards.push_back(Full(i, cases[i].at, cases[i].hide));
  for (auto& b : boards) b.hp->transform()->set_localPosition({-1, -1, -1});
  board->UpdateHeadBarPos();
  for (int i = 0; i < 5; ++i) {
    const Case& k = cases[i];
    EXPECT_EQ(board->GetWidgetsActive(i), k.shown) << k.what;
    ExpectNear(Scale(boards[i].name), k.shown ? Vector3(1, 1, 1) : Vector3(0, 0, 0));
    if (!k.shown) {
      ExpectNear(Local(boards[i].hp), {-1, -1, -1});  // hidden boards are not moved
      EXPECT_EQ(board->Find(i)->deactiveMask, 1 << Z6NameBoard::Distance) << k.what;
      continue;
    }
    const Vector3 v = view->WorldToViewportPoint(k.at);
    for (GameObject* w : {boards[i].name, boards[i].hp, boards[i].bubble})
      ExpectNear(Local(w), {v.x * 1920, v.y * 1080, v.z});
  }
  ExpectNear(Local(boards[0].bubble), {960, 540, 10});
  // Moving back into range shows the board again.
  boards[1].name->transform();
  board->Find(1)->mount->set_position({0, 0, 9});
  board->UpdateHeadBarPos();
  EXPECT_TRUE(board->GetWidgetsActive(1));
  ExpectNear(Local(boards[1].name), {960, 540, 9});
}

TEST_F(NameBoardTest, ThePhotoCamerasPoseDecidesWhileItIsOn) {
  board->SetWidgetScale(1);
  Full(1, {0, 0, 10});
  CaptureCamera::isCaptureCameraEnable = true;
  CaptureCamera::currentPosition = {0, 0, 20};
  CaptureCamera::currentForward = {0, 0, 1};  // the mount is behind the photo camera
  board->UpdateHeadBarPos();
  EXPECT_FALSE(board->GetWidgetsActive(1));
  ExpectNear(board->curCameraPos, {0, 0, 20});
  CaptureCamera::isCaptureCameraEnable = false;
  board->UpdateHeadBarPos();
  EXPECT_TRUE(board->GetWidgetsActive(1));
  ExpectNear(board->curCameraForward, {0, 0, 1});
}

TEST_F(NameBoardTest, NothingHappensBeforeTheFirstContainerOrWithoutACameraOrMount) {
  GameObject* mainGo = GameObject::Create("Main");
  mainGo->set_tag("MainCamera");
  auto* mainCam = mainGo->AddComponent<engine::Camera>();
  board->mainCamera = nullptr;
  Z6Camera::currentPosition = {1, 2, 3};
  board->UpdateHeadBarPos();
  EXPECT_EQ(board->mainCamera.get(), nullptr);
  ExpectNear(board->curCameraPos, {0, 0, 0});

  // Once a container was added (even if removed again) the update runs: the main camera.
  board->AddWidgetContainer(1, Mount({0, 0, 5}), 10);
  board->RemoveWidgetContainer(1);
  board->UpdateHeadBarPos();
  EXPECT_EQ(board->mainCamera.get(), mainCam);
  ExpectNear(board->curCameraPos, {1, 2, 3});

  // A destroyed mount is skipped; without any camera nothing is touched.
  board->SetWidgetScale(1);
  Board b = Full(2, {0, 0, 100}, 10);
  engine::Object::DestroyImmediate(board->Find(2)->mount->gameObject());
  board->UpdateHeadBarPos();
  EXPECT_TRUE(board->GetWidgetsActive(2));
  board->Find(2)->mount = Mount({0, 0, 100});
  engine::Object::DestroyImmediate(mainGo);
  board->mainCamera = nullptr;
  board->UpdateHeadBarPos();
  EXPECT_TRUE(board->GetWidgetsActive(2));
  ExpectNear(Scale(b.name), {1, 1, 1});

  board->SetNameBoardCamera(nullptr);  // no main camera left
  EXPECT_EQ(board->mainCamera.get(), nullptr);
  board->SetNameBoardCamera(view);
  EXPECT_EQ(board->mainCamera.get(), view);
}

TEST_F(NameBoardTest, CanvasSizeKeepsTheReferenceWidthOrHeight) {
  struct Case {
    int w, h;
    float x, y;
  };
  for (Case k : {Case{2400, 1080, 1920, 864}, Case{1440, 1080, 1440, 1080}, Case{1920, 1080, 1920, 1080},
                 Case{1080, 2400, 486, 1080}}) {
    engine::Screen::SetResolution(k.w, k.h);
    board->set_enabled(false);
    board->set_enabled(true);
    EXPECT_NEAR(board->uiSize.x, k.x, 0.01f) << k.w << "x" << k.h;
    EXPECT_NEAR(board->uiSize.y, k.y, 0.01f) << k.w << "x" << k.h;
    EXPECT_NEAR(board->scaleFactor, 1920.0f / 1080.0f, 1e-5f);
  }
  // Without a canvas scaler the values stay.
  GameObject* bare = GameObject::Create("Bare", true);
  auto* other = bare->AddComponent<Z6NameBoard>();
  EXPECT_EQ(other->scaleFactor, 0.0f);
  EXPECT_EQ(other->uiSize.x, 0.0f);
}

// ---- the click receiver ----

class ResponderTest : public NameBoardTest {
 protected:
  void SetUp() override {
    NameBoardTest::SetUp();
    canvas->AddComponent<engine::GraphicRaycaster>();
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<engine::EventSystem>();
    es->AddComponent<engine::StandaloneInputModule>();
    // A portrait at the bottom left, and the receiver over the whole screen in front.
    portrait = Rect("portrait", 0, 0, 400, 400);
    portrait->AddComponent<engine::Image>();
    receiver = Rect("receiver", 0, 0, 1920, 1080);
    responder = receiver->AddComponent<world::Z6NameBoardResponder>();
    StartLua();
    Run("hits = {} function onClick(...) local n = {} for i, go in ipairs({...}) do n[i] = go.name end "
        "hits[#hits + 1] = table.concat(n, ',') .. ' (' .. select('#', ...) .. ')' end");
    Step();
  }
  GameObject* Rect(const std::string& name, float x, float y, float w, float h) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent(canvas->transform(), false);
    auto* r = static_cast<engine::RectTransform*>(go->transform());
    r->sizeDelta = {w, h};
    r->set_position({x + w / 2, y + h / 2, 0.0f});
    return go;
  }
  void Tap(float x, float y) {
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, {x, y});
    Step();
    engine::Input::FeedTouch(0, engine::TouchPhase::Ended, {x, y});
    Step();
  }
  std::string Hits() { return testfx::RunText(*rt, "return table.concat(hits, ' | ')"); }

  GameObject* portrait = nullptr;
  GameObject* receiver = nullptr;
  world::Z6NameBoardResponder* responder = nullptr;
};

TEST_F(ResponderTest, APointerDownPassesEveryRaycastObjectInOrder) {
  Tap(100, 100);  // no function yet
  EXPECT_EQ(Hits(), "");
  Run("GameObject.Find('receiver'):GetComponent('Z6NameBoardResponder'):SetOnClick(onClick)");
  Tap(100, 100);
  Tap(1000, 800);
  EXPECT_EQ(Hits(), "receiver,portrait (2) | receiver (1)");
  // An empty mesh: the receiver draws nothing.
  EXPECT_EQ(receiver->GetComponent<engine::CanvasRenderer>()->vertexCount(), 0);
  Run("GameObject.Find('receiver'):GetComponent('Z6NameBoardResponder'):SetOnClick(nil)");
  Tap(100, 100);
  EXPECT_EQ(Hits(), "receiver,portrait (2) | receiver (1)");
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(ResponderTest, TheTouchDispatchCountsTheReceiverAsWorld) {
  EXPECT_FALSE(host::Z5InputManager::IsOverGUI({1000, 800}));  // only the receiver
  EXPECT_TRUE(host::Z5InputManager::IsOverGUI({100, 100}));    // the portrait too
  EXPECT_TRUE(host::Z5InputManager::IsOverGUIGameObj(receiver, {1000, 800}));
}

// ---- the floating text ----

constexpr const char* kFloatTemplate = R"({"object": {"name": "FloatRoot", "rect": true, "children": [
  {"name": "Float", "rect": true, "transform": {"position": [0, 20, 0], "scale": [2, 2, 2]},
   "components": [{"type": "Text"},
     {"type": "Z6HeadFloatAnimation", "fields": {
       "moveUpdate": true, "scaleUpdate": true, "colorUpdate": true,
       "moveDuration": 1, "moveDelay": 0, "scaleDuration": 0.5, "scaleDelay": 0.2,
       "moveCurve": [[0, 0, 1, 1], [1, 1, 1, 1]], "scaleCurve": [[0, 0, 1, 1], [1, 1, 1, 1]],
       "moveTo": [0, 120, 0], "scaleFrom": [0, 0, 0]}}]}]}})";

class FloatTextTest : public NameBoardTest {
 protected:
  void SetUp() override {
    NameBoardTest::SetUp();
    root = engine::Instantiate(engine::ObjectTemplate::FromText(kFloatTemplate, "float"), canvas->transform());
    text = root->transform()->Find("Float")->gameObject();
    anim = text->GetComponent<world::Z6HeadFloatAnimation>();
    label = text->GetComponent<engine::Text>();
  }
  float Alpha() const { return text->GetComponent<engine::CanvasRenderer>()->GetAlpha(); }

  GameObject* root = nullptr;
  GameObject* text = nullptr;
  world::Z6HeadFloatAnimation* anim = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(FloatTextTest, CapturesItsStartAndRunsForTheLongerPart) {
  ExpectNear(anim->moveFrom, {0, 20, 0});
  ExpectNear(anim->scaleTo, {2, 2, 2});
  EXPECT_FLOAT_EQ(anim->duration, 1.0f);
  EXPECT_FLOAT_EQ(anim->GetDuration(), 0.7f);
  EXPECT_FLOAT_EQ(anim->colorDelay, 0.3f);

  anim->mainCamera = view;
  anim->RunAnimation({0, 0, 10}, "-125", {1920, 1080});
  EXPECT_EQ(label->text(), "-125");
  auto* parent = static_cast<engine::RectTransform*>(root->transform());
  EXPECT_NEAR(parent->anchoredPosition.x, 960, 1e-3);
  EXPECT_NEAR(parent->anchoredPosition.y, 540, 1e-3);
  ExpectNear(Scale(text), {2, 2, 2});
  EXPECT_FLOAT_EQ(label->color().a, 1.0f);

  // Steps of 1/8 s: frame k animates at animTime (k - 1) / 8.
  const float dt = 0.125f;
  Step(1, dt);  // t = 0: before the scale delay, at the start of the move, fully shown
  ExpectNear(Scale(text), {2, 2, 2});
  ExpectNear(Local(text), {0, 20, 0});
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  Step(2, dt);  // t = 0.25
  ExpectNear(Scale(text), {0.2f, 0.2f, 0.2f});  // (0.25 - 0.2) / 0.5 of the way
  ExpectNear(Local(text), {0, 45, 0});
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  Step(3, dt);  // t = 0.625
  ExpectNear(Scale(text), {1.7f, 1.7f, 1.7f});
  ExpectNear(Local(text), {0, 82.5f, 0});
  EXPECT_NEAR(Alpha(), 1.0f - 0.325f / 0.7f, 1e-5);
  Step(3, dt);  // t = 1: the last frame that animates; the curves hold their end
  ExpectNear(Scale(text), {2, 2, 2});
  ExpectNear(Local(text), {0, 120, 0});
  EXPECT_NEAR(Alpha(), 0.0f, 1e-6);
  EXPECT_TRUE(anim->updateAnim);
  Step(1, dt);  // the first frame after 1 s: hidden
  ExpectNear(Scale(text), {0, 0, 0});
  EXPECT_FALSE(anim->updateAnim);
  Step(2, dt);
  ExpectNear(Scale(text), {0, 0, 0});
}

TEST_F(FloatTextTest, AnSdfLabelTakesTheText) {
  GameObject* go = GameObject::Create("SdfFloat", true);
  go->transform()->SetParent(canvas->transform(), false);
  auto* sdfLabel = go->AddComponent<sdf::SdfText>();
  auto* sdfAnim = go->AddComponent<world::Z6HeadFloatAnimation>();
  sdfAnim->mainCamera = view;
  sdfAnim->RunAnimation({0, 0, 10}, "-7", {1920, 1080});
  EXPECT_EQ(sdfLabel->text(), "-7");
}

TEST_F(FloatTextTest, WithoutACameraNothingChanges) {
  view->gameObject()->SetActive(false);
  board->mainCamera = nullptr;
  anim->RunAnimation({0, 0, 10}, "miss", {1920, 1080});
  EXPECT_EQ(label->text(), "");
  EXPECT_FALSE(anim->updateAnim);
  // The engine's main camera, once there is one, is remembered.
  GameObject* mainGo = GameObject::Create("Main");
  mainGo->set_tag("MainCamera");
  auto* cam = mainGo->AddComponent<engine::Camera>();
  anim->RunAnimation({0, 0, 10}, "hit", {100, 100});
  EXPECT_EQ(anim->mainCamera.get(), cam);
  EXPECT_EQ(label->text(), "hit");
  EXPECT_TRUE(anim->updateAnim);
}

}  // namespace
}  // namespace worldtest
