// Touch dispatch and the selection screen's pick, driven by touches fed to the engine's
// input: a script handler records what reaches it, and the touch-routing hook records
// what the camera and joystick control would get.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/Hooks.h"
#include "host/Host.h"
#include "host/Z5InitialScene.h"
#include "host/Z5InputManager.h"
#include "platform/core/Numbers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/ScriptTest.h"

namespace {

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using host::Z5InputManager;

// What the scripts do every frame: one dispatch pass.
class Dispatcher : public engine::MonoBehaviour {
  Z5_COMPONENT(Dispatcher, engine::MonoBehaviour)
 public:
  void Update() override { Z5InputManager::Update(engine::Time::deltaTime()); }
};

// Stands in for the name boards' click receiver.
class BoardStandIn : public engine::MonoBehaviour {
  Z5_COMPONENT(BoardStandIn, engine::MonoBehaviour)
};

constexpr const char* kScripts = R"(
calls = {}
function handler(kind, id, phase, pos, isLeft)
  local s = string.format("%d:%d:%d:%.0f,%.0f", kind, id, phase, pos.x, pos.y)
  if isLeft ~= nil then s = s .. ":" .. tostring(isLeft) end
  calls[#calls + 1] = s
end
function journal()
  local s = table.concat(calls, " ")
  calls = {}
  return s
end
function dispatcher(name, ...)
  local index, pos = ...
  calls[#calls + 1] = string.format("%s:%d:%.1f,%.1f,%.1f", name, index, pos.x, pos.y, pos.z)
end
Z5InputManager.SetInputHandleFunc(handler)
)";

std::string Pos(const Vector3& p) { return core::FormatFloat(p.x) + "," + core::FormatFloat(p.y); }

class TouchDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    host::ResetStatics();
    engine::MainThread::Clear();
    lua::Bindings::Clear();
    host::Register();
    host::hooks::SetTouchRouting({
        [this](int id, const Vector3& p, bool left) {
          routed.push_back("down " + std::to_string(id) + " " + Pos(p) + (left ? " left" : " right"));
        },
        [this](int id, const Vector3& p) { routed.push_back("move " + std::to_string(id) + " " + Pos(p)); },
        [this](int id, const Vector3& p) { routed.push_back("up " + std::to_string(id) + " " + Pos(p)); },
        [](const lua::Function&) {},
    });
    host::hooks::SetPhotoModeCheck([this] { return photoMode; });
    host::hooks::SetCountsAsWorld([](GameObject* go) { return go->GetComponent<BoardStandIn>() != nullptr; });
    rt = testfx::StartRuntime();
    testfx::Run(*rt, kScripts);

    canvas = GameObject::Create("canvas", true);
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    GameObject* es = GameObject::Create("EventSystem");
    eventSystem = es->AddComponent<engine::EventSystem>();
    es->AddComponent<engine::StandaloneInputModule>();
    GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    Frame();
  }
  void TearDown() override {
    host::ResetStatics();
    if (rt) rt->Close();
    rt.reset();
    engine::Engine::Reset();
    lua::Bindings::Clear();
    engine::MainThread::Clear();
  }

  static void Frame() { engine::Engine::Step(1.0f / 60.0f); }
  static void Feed(int finger, TouchPhase phase, float x, float y) { engine::Input::FeedTouch(finger, phase, {x, y}); }
  // One change of one finger, then a frame.
  static void Touch(int finger, TouchPhase phase, float x, float y) {
    Feed(finger, phase, x, y);
    Frame();
  }

  // An image over the screen rectangle (x, y from the bottom left).
  GameObject* Panel(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent((parent ? parent : canvas)->transform(), false);
    auto* r = static_cast<engine::RectTransform*>(go->transform());
    r->sizeDelta = {w, h};
    r->set_position({x + w / 2, y + h / 2, 0.0f});
    go->AddComponent<engine::Image>();
    return go;
  }

  std::string Journal() { return testfx::RunText(*rt, "return journal()"); }
  std::string Routed() {
    std::string s;
    for (const auto& r : routed) s += (s.empty() ? "" : "; ") + r;
    routed.clear();
    return s;
  }

  std::unique_ptr<lua::Runtime> rt;
  engine::LogCapture log;
  GameObject* canvas = nullptr;
  engine::EventSystem* eventSystem = nullptr;
  std::vector<std::string> routed;
  bool photoMode = false;
};

TEST_F(TouchDispatchTest, FingersAreClassifiedWhenTheyGoDownAndOnlyWorldFingersReachTheRouting) {
  Panel("button", 100, 100, 200, 100);
  Feed(0, TouchPhase::Began, 150, 150);   // over the button
  Feed(1, TouchPhase::Began, 1000, 800);  // in the world, right of the joystick zone
  Frame();
  EXPECT_EQ(Journal(), "4:0:21:150,150 1:1:21:1000,800:false");
  EXPECT_EQ(Routed(), "down 1 1000,800 right");
  EXPECT_EQ(Z5InputManager::touchUIMap.size(), 1u);
  EXPECT_EQ(Z5InputManager::touchMap.size(), 1u);

  // The interface finger is dragged into the world: it stays an interface finger.
  Feed(0, TouchPhase::Moved, 600, 600);
  Feed(1, TouchPhase::Moved, 1010, 800);
  Frame();
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(Routed(), "move 1 1010,800");
  Frame();  // both stationary: a world finger held still still reports its position
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(Routed(), "move 1 1010,800");

  Feed(0, TouchPhase::Ended, 600, 600);
  Feed(1, TouchPhase::Canceled, 1010, 800);
  Frame();
  EXPECT_EQ(Journal(), "4:0:23:600,600 1:1:23:1010,800");
  EXPECT_EQ(Routed(), "up 1 1010,800");
  EXPECT_TRUE(Z5InputManager::touchMap.empty());
  EXPECT_TRUE(Z5InputManager::touchUIMap.empty());
}

TEST_F(TouchDispatchTest, TheJoystickZoneIsTheLowerLeftAndPhotoModeTurnsItOff) {
  // 1920 x 1080: x below 672 and y below 507.6 (compared in double precision).
  struct Case {
    float x, y;
    bool photo;
    const char* isLeft;
  } cases[] = {
      {576, 432, false, "true"},       // 0.3 of the width, 0.4 of the height
      {576, 432, true, "false"},       // the same with the photo camera on
      {671.9f, 507.5f, false, "true"}, // just inside both limits
      {672, 100, false, "false"},      // on the width limit
      {100, 507.6f, false, "false"},   // the float 507.6 is not below the double 0.47 x 1080
      {100, 900, false, "false"},
  };
  for (const Case& c : cases) {
    photoMode = c.photo;
    Touch(2, TouchPhase::Began, c.x, c.y);
    Touch(2, TouchPhase::Ended, c.x, c.y);
    std::string down = Journal();
    EXPECT_THAT(down, ::testing::StartsWith("1:2:21:")) << c.x << "," << c.y;
    EXPECT_THAT(down, ::testing::HasSubstr(std::string(":") + c.isLeft + " 1:2:23:")) << c.x << "," << c.y;
    EXPECT_THAT(Routed(), ::testing::StartsWith(std::string("down 2 ") + core::FormatFloat(c.x) + "," +
                                                core::FormatFloat(c.y) + (c.isLeft[0] == 't' ? " left" : " right")));
  }
}

TEST_F(TouchDispatchTest, NameBoardsCountAsWorldUnlessAnInterfaceObjectIsUnderThem) {
  GameObject* board = Panel("board", 100, 100, 200, 100);
  board->AddComponent<BoardStandIn>();
  GameObject* label = Panel("label", 120, 120, 20, 20, board);  // a child of the board, drawn over it

  Touch(0, TouchPhase::Began, 150, 150);  // the board alone
  EXPECT_EQ(Journal(), "1:0:21:150,150:true");
  EXPECT_EQ(Routed(), "down 0 150,150 left");
  Touch(0, TouchPhase::Ended, 150, 150);
  Journal();
  Routed();

  Touch(0, TouchPhase::Began, 130, 130);  // the label over the board
  EXPECT_EQ(Journal(), "4:0:21:130,130");
  EXPECT_EQ(Routed(), "");
  Touch(0, TouchPhase::Ended, 130, 130);
  EXPECT_EQ(Journal(), "4:0:23:130,130");

  EXPECT_FALSE(Z5InputManager::IsOverGUI({150, 150}));
  EXPECT_TRUE(Z5InputManager::IsOverGUI({130, 130}));
  EXPECT_FALSE(Z5InputManager::IsOverGUI({900, 900}));
  // The exact object only, name boards included; not the parent of the hit.
  EXPECT_TRUE(Z5InputManager::IsOverGUIGameObj(board, {150, 150}));
  EXPECT_TRUE(Z5InputManager::IsOverGUIGameObj(label, {130, 130}));
  EXPECT_TRUE(Z5InputManager::IsOverGUIGameObj(board, {130, 130}));  // the board is under the label too
  EXPECT_FALSE(Z5InputManager::IsOverGUIGameObj(label, {150, 150}));
  EXPECT_FALSE(Z5InputManager::IsOverGUIGameObj(canvas, {150, 150}));
  EXPECT_FALSE(Z5InputManager::IsOverGUIGameObj(nullptr, {150, 150}));

  // Without the name boards' hook the board is an interface object like any other.
  host::hooks::SetCountsAsWorld(nullptr);
  EXPECT_TRUE(Z5InputManager::IsOverGUI({150, 150}));

  // Without an event system nothing is over the interface.
  engine::Object::DestroyImmediate(eventSystem->gameObject());
  EXPECT_FALSE(Z5InputManager::IsOverGUI({130, 130}));
  EXPECT_FALSE(Z5InputManager::IsOverGUIGameObj(label, {130, 130}));
  Touch(0, TouchPhase::Began, 130, 130);
  EXPECT_EQ(Journal(), "1:0:21:130,130:true");
}

TEST_F(TouchDispatchTest, FingerIdsOutsideZeroToNineAreNeverDispatched) {
  // Id 12 first in the engine's order: the pass stops dispatching downs and moves there.
  Feed(12, TouchPhase::Began, 1000, 800);
  Feed(3, TouchPhase::Began, 1100, 800);
  Frame();
  EXPECT_EQ(Journal(), "");
  Touch(3, TouchPhase::Moved, 1110, 800);
  Touch(3, TouchPhase::Ended, 1110, 800);
  EXPECT_EQ(Journal(), "");  // 3 never went down for the dispatch, so its up is ignored
  Touch(12, TouchPhase::Ended, 1000, 800);
  EXPECT_EQ(Routed(), "");
  EXPECT_TRUE(Z5InputManager::touchMap.empty());

  // Id 3 first: it is dispatched; 12 never is.
  Feed(3, TouchPhase::Began, 1100, 800);
  Feed(12, TouchPhase::Began, 1000, 800);
  Frame();
  EXPECT_EQ(Journal(), "1:3:21:1100,800:false");
  Feed(3, TouchPhase::Ended, 1100, 800);
  Feed(12, TouchPhase::Ended, 1000, 800);
  Frame();
  EXPECT_EQ(Journal(), "1:3:23:1100,800");
  EXPECT_EQ(Routed(), "down 3 1100,800 right; up 3 1100,800");

  // A negative id is out of range too, and no slot of the routing is asked for it.
  Feed(-1, TouchPhase::Began, 1000, 800);
  Feed(4, TouchPhase::Began, 1100, 800);
  Frame();
  Touch(-1, TouchPhase::Ended, 1000, 800);
  Touch(4, TouchPhase::Ended, 1100, 800);
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(Routed(), "");
}

TEST_F(TouchDispatchTest, AnUpAfterAnOutOfRangeIdIsStillDispatched) {
  // Finger 3 goes down, then lifts while dispatch is off: it is still down for the
  // dispatch. It touches again after finger 12 (so after 12 in the engine's order) and
  // lifts: its up reaches the handler and the routing, and nothing stays down.
  Touch(3, TouchPhase::Began, 1100, 800);
  Z5InputManager::SetInputEnabled(false);
  Touch(3, TouchPhase::Ended, 1100, 800);
  Z5InputManager::SetInputEnabled(true);
  Touch(12, TouchPhase::Began, 1000, 800);
  Touch(3, TouchPhase::Began, 1200, 800);
  Touch(3, TouchPhase::Moved, 1210, 800);
  EXPECT_EQ(Journal(), "1:3:21:1100,800:false");
  EXPECT_EQ(Routed(), "down 3 1100,800 right");  // no down or move after 12
  Touch(3, TouchPhase::Ended, 1210, 800);
  EXPECT_EQ(Journal(), "1:3:23:1210,800");
  EXPECT_EQ(Routed(), "up 3 1210,800");
  EXPECT_TRUE(Z5InputManager::touchMap.empty());
}

TEST_F(TouchDispatchTest, TheSwitchTheHandlerAndTouchSupportGateThePass) {
  // Off while a world finger is down, on again before its up: the up is dispatched.
  Touch(1, TouchPhase::Began, 1000, 800);
  Z5InputManager::SetInputEnabled(false);
  Touch(1, TouchPhase::Moved, 1010, 800);
  Z5InputManager::SetInputEnabled(true);
  Touch(1, TouchPhase::Ended, 1010, 800);
  EXPECT_EQ(Journal(), "1:1:21:1000,800:false 1:1:23:1010,800");
  EXPECT_EQ(Routed(), "down 1 1000,800 right; up 1 1010,800");

  // A finger that went down while dispatch was off is ignored at its up.
  Z5InputManager::SetInputEnabled(false);
  Touch(2, TouchPhase::Began, 1000, 800);
  Z5InputManager::SetInputEnabled(true);
  Touch(2, TouchPhase::Ended, 1000, 800);
  EXPECT_EQ(Journal(), "");

  // No handler, or a device without touch: nothing at all.
  testfx::Run(*rt, "Z5InputManager.SetInputHandleFunc(nil)");
  Touch(2, TouchPhase::Began, 1000, 800);
  EXPECT_TRUE(Z5InputManager::touchMap.empty());
  Touch(2, TouchPhase::Ended, 1000, 800);
  testfx::Run(*rt, "Z5InputManager.SetInputHandleFunc(handler)");
  engine::Input::set_touchSupported(false);
  Touch(2, TouchPhase::Began, 1000, 800);
  EXPECT_TRUE(Z5InputManager::touchMap.empty());
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(Routed(), "");
}

TEST_F(TouchDispatchTest, ScriptsSeeTheDispatchSurface) {
  Panel("button", 100, 100, 200, 100);
  EXPECT_EQ(testfx::RunText(*rt, R"(
    local M = Z5InputManager
    local parts = { M.TYPE_TOUCH, M.TYPE_MOUSE, M.TYPE_KEYBOARD, M.TYPE_TOUCHUI, M.TYPE_MOUSEUI,
                    M.ACTION_MOUSE_DOWN, M.ACTION_MOUSE_UP, M.ACTION_MOUSE_MOVE, M.ACTION_MOUSE_WHEEL,
                    M.ACTION_KEYBOARD_DOWN, M.ACTION_KEYBOARD_UP, M.MAX_SUPPORT_FINGERID }
    local over = { M.IsOverGUI(Vector2.New(150, 150)), M.IsOverGUI(Vector3.New(150, 150, 7)),
                   M.IsOverGUI(Vector2.New(900, 900)),
                   M.IsOverGUIGameObj(GameObject.Find("button"), Vector2.New(150, 150)),
                   M.IsOverGUIGameObj(GameObject.Find("canvas"), Vector3.New(150, 150, 0)) }
    for _, v in ipairs(over) do parts[#parts + 1] = tostring(v) end
    parts[#parts + 1] = tostring(M.New() ~= nil)
    parts[#parts + 1] = tostring(M.touchEnabled)
    M.touchEnabled = false
    parts[#parts + 1] = tostring(M.touchEnabled)
    M.SetInputEnabled(true)
    parts[#parts + 1] = tostring(M.inputHandle == handler)
    M.SetJoyStickHandle(handler)
    M.Update()
    M.Update(0.016)
    return table.concat(parts, " ")
  )"),
            "1 2 3 4 5 1 2 3 4 1 2 10 true true false true false true true false true");
  EXPECT_THAT(testfx::ErrorOf(*rt, "Z5InputManager.MAX_SUPPORT_FINGERID = 11"), ::testing::Not(::testing::IsEmpty()));

  Feed(0, TouchPhase::Began, 150, 150);
  Feed(5, TouchPhase::Began, 1000, 800);
  Frame();
  EXPECT_EQ(testfx::RunText(*rt, R"(
    local ui, world = {}, {}
    for id, v in pairs(Z5InputManager.touchUIMap) do ui[#ui + 1] = id .. "=" .. tostring(v) end
    for id, v in pairs(Z5InputManager.touchMap) do world[#world + 1] = id .. "=" .. tostring(v) end
    return table.concat(ui, ",") .. " " .. table.concat(world, ",")
  )"),
            "0=true 5=true");
}

// ---- the selection screen's pick ----

class InitialPickTest : public TouchDispatchTest {
 protected:
  void SetUp() override {
    TouchDispatchTest::SetUp();
    testfx::Run(*rt, "CallLuaFunc.RegAllLuaFunc(dispatcher)");
    GameObject* cam = GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    camera = cam->AddComponent<engine::Camera>();
    GameObject* go = GameObject::Create("Selection");
    scene = go->AddComponent<host::Z5InitialScene>();
    // Beads ahead of the camera; the second slot stays empty.
    for (int i = 0; i < 8; ++i) {
      if (i == 1) continue;
      GameObject* bead = GameObject::Create("bead" + std::to_string(i + 1));
      bead->transform()->set_position({static_cast<float>(i) - 3.5f, 0.0f, 10.0f});
      bead->AddComponent<engine::SphereCollider>()->set_radius(0.4f);
      scene->beadList[static_cast<size_t>(i)] = bead;
    }
    GameObject* stray = GameObject::Create("stray");  // hit, but not a bead
    stray->transform()->set_position({0, 3, 10});
    stray->AddComponent<engine::SphereCollider>()->set_radius(0.4f);
    Frame();
  }
  Vector2 OnScreen(const Vector3& p) const { return Vector2(camera->WorldToScreenPoint(p)); }
  void Tap(Vector2 down, Vector2 up) {
    Touch(0, TouchPhase::Began, down.x, down.y);
    Touch(0, TouchPhase::Ended, up.x, up.y);
  }
  std::string Picks() {
    std::string all = Journal(), picks;
    for (size_t at = all.find("SelectInitialBead"); at != std::string::npos; at = all.find("SelectInitialBead", at + 1))
      picks += (picks.empty() ? "" : " ") + all.substr(at, all.find(' ', at) - at);
    return picks;
  }

  engine::Camera* camera = nullptr;
  host::Z5InitialScene* scene = nullptr;
};

TEST_F(InitialPickTest, AShortTapOnABeadPicksItOnce) {
  const Vector2 third = OnScreen({-1.5f, 0, 10});
  Tap(third, {third.x + 8, third.y});  // 64 squared pixels: too far
  EXPECT_EQ(Picks(), "");
  Tap(OnScreen({0, 3, 10}), OnScreen({0, 3, 10}));  // not a bead
  Tap({third.x, 5}, {third.x, 5});                   // nothing hit
  EXPECT_EQ(Picks(), "");
  EXPECT_FALSE(scene->locked);

  // A second finger present: the pick looks at nothing.
  Feed(0, TouchPhase::Began, third.x, third.y);
  Feed(1, TouchPhase::Began, 10, 10);
  Frame();
  Feed(0, TouchPhase::Ended, third.x, third.y);
  Frame();
  Touch(1, TouchPhase::Ended, 10, 10);
  EXPECT_EQ(Picks(), "");

  Tap(third, {third.x + 7, third.y});  // 49 squared pixels
  EXPECT_EQ(Picks(), "SelectInitialBead:3:-1.5,0.0,10.0");
  EXPECT_TRUE(scene->locked);
  const Vector2 fourth = OnScreen({-0.5f, 0, 10});
  Tap(fourth, fourth);
  EXPECT_EQ(Picks(), "");
}

TEST_F(InitialPickTest, TheDiagonalLimitIsFiftySquaredPixels) {
  const Vector2 first = OnScreen({-3.5f, 0, 10});
  Tap(first, {first.x + 5, first.y + 5.01f});  // a little over 50
  EXPECT_EQ(Picks(), "");
  Tap(first, {first.x + 5, first.y + 5});  // exactly 50
  EXPECT_EQ(Picks(), "SelectInitialBead:1:-3.5,0.0,10.0");
}

TEST_F(InitialPickTest, WithoutAMainCameraOrADispatcherNothingHappens) {
  const Vector2 third = OnScreen({-1.5f, 0, 10});
  camera->gameObject()->set_tag("Untagged");
  Tap(third, third);
  EXPECT_FALSE(scene->locked);
  camera->gameObject()->set_tag("MainCamera");
  testfx::Run(*rt, "CallLuaFunc.RemoveAllLuaFunc()");
  Tap(third, third);
  EXPECT_TRUE(scene->locked);  // picked; the event had nowhere to go
  EXPECT_EQ(Picks(), "");
}

TEST_F(InitialPickTest, SceneDataNamesTheBeads) {
  nlohmann::json object = nlohmann::json::parse(R"({"name": "Pick", "components": [
      {"type": "Z5InitialScene", "fields": {"beadList": [null, null, null, null, "bead5", null, "bead7"]}}]})");
  GameObject* go = engine::Instantiate(engine::ObjectTemplate::FromJson(object));
  auto* fromData = go->GetComponent<host::Z5InitialScene>();
  ASSERT_NE(fromData, nullptr);
  Frame();
  EXPECT_EQ(fromData->beadList[4].get(), GameObject::Find("bead5"));
  EXPECT_EQ(fromData->beadList[6].get(), GameObject::Find("bead7"));
  EXPECT_EQ(fromData->beadList[0].get(), nullptr);

  for (const char* bad : {R"([1])", R"("bead1")", R"(["a", "b", "c", "d", "e", "f", "g", "h", "i"])"}) {
    auto json = nlohmann::json::parse(std::string(R"({"name": "Bad", "components": [
        {"type": "Z5InitialScene", "fields": {"beadList": )") + bad + "}}]}");
    EXPECT_THROW(engine::Instantiate(engine::ObjectTemplate::FromJson(json)), engine::SceneError) << bad;
  }
}

}  // namespace
