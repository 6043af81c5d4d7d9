// Button gestures, UI event tables and event triggers, driven by simulated touches
// through the engine's input, with script listeners recording what reaches them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/ScriptTest.h"
#include "tests/ui/ui_fixture.h"
#include "ui/Z5UIButtonExtend.h"
#include "ui/Z5UIButtonExtendCS.h"
#include "ui/Z5UIEventTrigger.h"

using namespace engine;
using ::testing::HasSubstr;

namespace uitest {
namespace {

constexpr const char* kPrelude = R"(
events = {}
function note(text) events[#events + 1] = text end
-- Listens to all eight gestures of a button, noting each tag.
function listenAll(b)
  for _, name in ipairs({ "onTouchBegin", "onTouchEnd", "onTouchEnter", "onTouchExit", "onClick",
                          "onDoubleClick", "onLongTouch", "onDisabled" }) do
    b[name]:AddListener(function(data, sender, tag) note(tag) end)
  end
end
function take()
  local s = table.concat(events, " ")
  events = {}
  return s
end
function ext(name) return GameObject.Find(name):GetComponent("Z5UIButtonExtend") end
)";

class GestureTest : public UiTest {
 protected:
  void SetUp() override {
    MainThread::Clear();
    lua::Bindings::Clear();
    lua::Bindings::Add("engine", &host::BindEngine);
    ui::Register();
    rt = testfx::StartRuntime();
    canvasObject->AddComponent<GraphicRaycaster>();
    GameObject* esObject = GameObject::Create("EventSystem");
    es = esObject->AddComponent<EventSystem>();
    esObject->AddComponent<StandaloneInputModule>();
    Time::SetRealClock([this] { return now; });
    testfx::Run(*rt, kPrelude);
    Frame();
  }
  void TearDown() override {
    Time::SetRealClock(nullptr);
    if (rt) rt->Close();
    lua::Bindings::Clear();
  }
  static void Frame(float dt = 1.0f / 60.0f) { Engine::Step(dt); }
  std::string Text(const std::string& code) { return testfx::RunText(*rt, code); }
  std::string Take() { return Text("return take()"); }

  // A button with an image over the screen rectangle (x, y from the bottom left).
  ui::Z5UIButtonExtend* Button(const std::string& name, float x = 100, float y = 100, float w = 100, float h = 50) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent(canvasObject->transform(), false);
    auto* r = static_cast<RectTransform*>(go->transform());
    r->sizeDelta = {w, h};
    r->set_position({x + w / 2, y + h / 2, 0.0f});
    go->AddComponent<Image>();
    return go->AddComponent<ui::Z5UIButtonExtend>();
  }
  static void Touch(TouchPhase phase, float x, float y, int finger = 0) {
    Input::FeedTouch(finger, phase, {x, y});
    Frame();
  }
  static void Tap(float x = 150, float y = 120, int finger = 0) {
    Touch(TouchPhase::Began, x, y, finger);
    Touch(TouchPhase::Ended, x, y, finger);
  }

  std::unique_ptr<lua::Runtime> rt;
  EventSystem* es = nullptr;
  double now = 100.0;  // the real clock, seconds
};

TEST_F(GestureTest, ATapGivesTheGesturesInOrderWithTheirTagsAndData) {
  Button("b");
  Text(R"(
    local b = ext("b")
    listenAll(b)
    b.onClick:AddListener(function(data, sender, tag)
      note("click:" .. data.clickCount .. ":" .. tostring(sender == b) .. ":" .. tostring(b:IsHitButton(data)) ..
           ":" .. data.position.x .. "," .. data.position.y)
    end)
  )");
  Tap();
  EXPECT_EQ(Take(), "ON_TOUCH_ENTER ON_TOUCH_BEGIN ON_TOUCH_END ON_CLICK click:1:true:true:150.0,120.0 ON_TOUCH_EXIT");

  // Pressed, slid off before the long touch and released outside: no click, no long touch.
  Touch(TouchPhase::Began, 150, 120);
  Touch(TouchPhase::Moved, 400, 400);
  Frame(0.3f);
  Touch(TouchPhase::Ended, 400, 400);
  Frame(0.3f);
  EXPECT_EQ(Take(), "ON_TOUCH_ENTER ON_TOUCH_BEGIN ON_TOUCH_EXIT ON_TOUCH_END");
  EXPECT_EQ(Text("return tostring(ext('b').IsTouchDown) .. ' ' .. tostring(ext('b').IsTouchExit)"), "false true");
}

TEST_F(GestureTest, ClicksAreDebouncedOnRealTime) {
  Button("b");
  Text(R"(
    local b = ext("b")
    b.onClick:AddListener(function(data, sender, tag) note(string.format("%s@%.2f", tag, Time.realtimeSinceStartup)) end)
  )");
  const double base = now;  // real time 0
  for (double at : {0.0, 0.2, 0.4, 0.6}) {
    now = base + at;
    Tap();
  }
  EXPECT_EQ(Take(), "ON_CLICK@0.00 ON_CLICK@0.40");
  // Exactly clickSpan after an accepted click passes.
  now = base + 1.0;
  Tap();
  now = base + 1.25;
  Tap();
  EXPECT_EQ(Take(), "ON_CLICK@1.00 ON_CLICK@1.25");
  Text("ext('b').clickSpan = 1");
  now = base + 2.0;
  Tap();
  now = base + 2.25;
  Tap();
  EXPECT_EQ(Take(), "ON_CLICK@2.25");
}

TEST_F(GestureTest, DoubleClickModeFiresOnTheSecondClickOfAPair) {
  Button("b");
  Text(R"(
    local b = ext("b")
    b.enableDoubleClick = true
    b.onClick:AddListener(function(data, sender, tag) note(tag .. data.clickCount) end)
  )");
  // Without a double-click table the pair gives clicks only.
  Tap();
  Frame();
  Tap();
  EXPECT_EQ(Take(), "ON_CLICK1 ON_CLICK2");
  for (int i = 0; i < 30; ++i) Frame();

  Text(R"(ext("b").onDoubleClick:AddListener(function(data, sender, tag) note(tag .. data.clickCount) end))");
  Tap();
  Frame();
  Tap();  // count 2: the double click after the click
  Frame();
  Tap();  // count 3: a click only
  EXPECT_EQ(Take(), "ON_CLICK1 ON_CLICK2 ON_DOUBLE_CLICK2 ON_CLICK3");
  // No debounce in double-click mode (real time does not move here).
  EXPECT_EQ(Text("return tostring(ext('b').DOUBLE_CLICK) .. ' ' .. Z5UIButtonExtend.DOUBLE_CLICK"), "2 2");
}

TEST_F(GestureTest, ALongTouchFiresAfterTheIntervalWhileThePressStaysOn) {
  Button("b");
  Text(R"(
    local b = ext("b")
    b.onLongTouch:AddListener(function(data, sender, tag)
      note(tag .. ":" .. (data and (data.position.x .. "," .. data.position.y) or "nil"))
    end)
    b.onClick:AddListener(function(data, sender, tag) note(tag .. ":" .. tostring(sender:IsQuick())) end)
  )");
  Touch(TouchPhase::Began, 150, 120);
  Frame(0.24f);
  EXPECT_EQ(Take(), "");
  now += 0.25;
  Frame(0.02f);  // just past 0.25 s after the press
  EXPECT_EQ(Take(), "ON_LONG_TOUCH:150.0,120.0");
  Frame(0.5f);  // once only
  Touch(TouchPhase::Ended, 150, 120);
  EXPECT_EQ(Take(), "ON_CLICK:false");  // the long press still clicks, and is not quick

  // Released and pressed again within the interval: the first check fires for the
  // second press.
  now += 0.5;
  Touch(TouchPhase::Began, 150, 120);
  Frame(0.1f);
  Touch(TouchPhase::Ended, 150, 120);
  Touch(TouchPhase::Began, 152, 121);
  Frame(0.2f);
  EXPECT_EQ(Take(), "ON_CLICK:true ON_LONG_TOUCH:152.0,121.0");
  Frame(0.3f);
  EXPECT_EQ(Take(), "ON_LONG_TOUCH:152.0,121.0");
  Touch(TouchPhase::Ended, 152, 121);
  Take();

  // Sliding off and back on re-arms it; the data is nil then (the exit cleared it).
  Touch(TouchPhase::Began, 150, 120);
  Touch(TouchPhase::Moved, 400, 400);
  Touch(TouchPhase::Moved, 150, 120);
  Frame(0.3f);
  EXPECT_EQ(Take(), "ON_LONG_TOUCH:nil");
  Touch(TouchPhase::Ended, 150, 120);
  Take();

  // SetLongTouchIntervel(1) holds for every button and for IsQuick.
  Text("Z5UIButtonExtend.SetLongTouchIntervel(1)");
  now += 1.0;
  Touch(TouchPhase::Began, 150, 120);
  now += 0.5;
  Frame(0.5f);
  EXPECT_EQ(Take(), "");
  Touch(TouchPhase::Ended, 150, 120);
  EXPECT_EQ(Take(), "ON_CLICK:true");  // 0.5 s is quick now
  Frame(1.0f);                         // its check finds no press
  Touch(TouchPhase::Began, 150, 120);
  Frame(0.9f);
  EXPECT_EQ(Take(), "");
  Frame(0.2f);
  EXPECT_EQ(Take(), "ON_LONG_TOUCH:150.0,120.0");
  EXPECT_EQ(Text("return tostring(Z5UIButtonExtend.long_touch_intervel)"), "1.0");
}

TEST_F(GestureTest, ALongTouchNeedsItsTableAtThePressAndEndsWithItsComponent) {
  ui::Z5UIButtonExtend* b = Button("b");
  Touch(TouchPhase::Began, 150, 120);
  Text(R"(ext("b").onLongTouch:AddListener(function(d, s, tag) note(tag) end))");
  Frame(0.3f);
  EXPECT_EQ(Take(), "");  // no table when pressed: nothing was scheduled
  Touch(TouchPhase::Ended, 150, 120);

  // A table set to nil after the press fires nothing.
  Touch(TouchPhase::Began, 150, 120);
  Text(R"(ext("b").onLongTouch = nil)");
  Frame(0.3f);
  EXPECT_EQ(Take(), "");
  Touch(TouchPhase::Ended, 150, 120);

  // A pending check dies with its component.
  Text(R"(ext("b").onLongTouch:AddListener(function(d, s, tag) note(tag) end))");
  Touch(TouchPhase::Began, 150, 120);
  Object::DestroyImmediate(b);
  Frame(0.3f);
  Frame(0.3f);
  EXPECT_EQ(Take(), "");
  EXPECT_FALSE(log.Contains(LogType::Exception, ""));
}

TEST_F(GestureTest, ADisabledButtonOnlyReportsTheTap) {
  Button("b");
  Text(R"(
    local b = ext("b")
    listenAll(b)
    b.interactable = false
  )");
  Tap();
  Frame(0.3f);
  EXPECT_EQ(Take(), "ON_DISABLED_INTERACTION");
  EXPECT_EQ(Text("local b = ext('b'); b:ForceClick(nil); b.interactable = true; b:ForceClick(nil); return take()"),
            "ON_DISABLED_INTERACTION ON_CLICK");
}

TEST_F(GestureTest, MovingAndQuickPressesAndTheAlphaTest) {
  Button("b", 100, 100, 200, 100);
  Text(R"(
    local b = ext("b")
    b.onClick:AddListener(function(d, s) note(tostring(s:IsMoving()) .. "/" .. tostring(s:IsQuick())) end)
  )");
  // Exactly dragJudgement (8 pixels) is not moving; 9 is.
  now += 0.5;
  Touch(TouchPhase::Began, 150, 150);
  Touch(TouchPhase::Ended, 158, 150);
  now += 0.5;
  Touch(TouchPhase::Began, 150, 150);
  Touch(TouchPhase::Ended, 159, 150);
  // IsQuick on a press of exactly the interval is false.
  now += 0.5;
  Touch(TouchPhase::Began, 150, 150);
  now += 0.25;
  Touch(TouchPhase::Ended, 150, 150);
  EXPECT_EQ(Take(), "false/true true/true false/false");

  EXPECT_EQ(Text(R"(
    local b = ext("b")
    local image = b.gameObject:GetComponent("Image")
    b:SetAlphaTest(true, 0.4)
    local a = image.alphaHitTestMinimumThreshold
    b:SetAlphaTest(false, 0.9)
    return string.format("%s %.2f %.2f %.2f", tostring(b.IsAlphaTest), b.AlphaThreshold, a,
                         image.alphaHitTestMinimumThreshold)
  )"),
            "false 0.90 0.40 0.40");
  ui::Z5UIButtonExtend* e = GameObject::Find("b")->GetComponent<ui::Z5UIButtonExtend>();
  EXPECT_FLOAT_EQ(e->alphaThreshold, 0.9f);
}

TEST_F(GestureTest, ButtonPropertiesAndTheMissingButtonError) {
  ui::Z5UIButtonExtend* b = Button("b");
  EXPECT_EQ(b->GetComponent<engine::Button>(), nullptr);
  EXPECT_EQ(Text(R"(
    local b = ext("b")
    local btn = b.button
    b.transition = Selectable.Transition.None
    b:Select()
    return tostring(btn == b.gameObject:GetComponent("Button")) .. " " .. btn.transition .. " " ..
           tostring(EventSystem.current.currentSelectedGameObject == b.gameObject) .. " " .. tostring(b.interactable)
  )"),
            "true 0 true true");
  // With the object gone, no button can be had.
  Object::DestroyImmediate(b->attached_button.get());
  GameObject* go = b->gameObject();
  Object::DestroyImmediate(go);
  EXPECT_EQ(testfx::ErrorText([&] { b->interactable(); }), "can not get UI.Button component");
}

TEST_F(GestureTest, TablesGenerateKeysRefuseTakenKeysAndSurviveChangesDuringInvoke) {
  Button("b");
  EXPECT_EQ(Text(R"(
    local e = Z5UIEvent()
    local f = function() end
    e:AddListener(f)
    e:AddListener(function() end)
    local keys = e:GetRegistedFuncKey(f)
    local ok, err = pcall(function() e:AddListener(f, "default_func_1") end)
    e:RemoveAllListeners()
    e:AddListener(f)
    local named = Z5UIEvent("ui")
    named:AddListener(f)
    return keys .. " " .. tostring(ok) .. " " .. tostring(err:find("same key") ~= nil) .. " " ..
           e:GetRegistedFuncKey(f) .. " " .. named:GetRegistedFuncKey(f) .. " " .. tostring(e:HasListener("default_func_0"))
  )"),
            "default_func_0 false true default_func_0 ui_func_0 true");

  // A listener removed during the pass is not called (its handle is released); one added
  // waits for the next pass; an error in one is logged and the others still run.
  EXPECT_EQ(Text(R"(
    local e = ext("b").onClick
    e:AddListener(function() note("first"); e:RemoveListener("second"); e:AddUniqueListener(function() note("added") end, "added") end, "a")
    e:AddListener(function() note("second") end, "second")
    e:AddListener(function() error("listener failed") end, "c")
    e:AddListener(function(d, s, tag) note("last " .. tostring(d) .. " " .. tostring(tag)) end, "d")
    e:Invoke(nil, nil)
    local first = take()
    e:Invoke(nil, nil, "T")
    return first .. " | " .. take()
  )"),
            "first last nil nil | first last nil T added");
  EXPECT_TRUE(log.Contains(LogType::Exception, "listener failed"));

  // Unique listeners and removal.
  EXPECT_EQ(Text(R"(
    local e = Z5UIEvent()
    local f, g = function() note("f") end, function() note("g") end
    e:AddUniqueListener(f, "k")
    e:AddUniqueListener(g, "k")
    e:Invoke(nil, nil)
    e:RemoveListener(g)  -- never added: nothing
    e:RemoveListener(f)
    e:RemoveListener("missing")
    e:Invoke(nil, nil)
    return take() .. " " .. tostring(e:HasListener("k")) .. " " .. tostring(e:GetListener("k"))
  )"),
            "f false nil");
}

TEST_F(GestureTest, TheTriggerRelaysEveryKindToItsTables) {
  GameObject* go = Button("t")->gameObject();
  Object::DestroyImmediate(go->GetComponent<ui::Z5UIButtonExtend>());
  auto* trigger = go->AddComponent<ui::Z5UIEventTrigger>();
  const std::string id = std::to_string(trigger->GetInstanceID());
  EXPECT_EQ(Text(R"(
    local t = GameObject.Find("t"):GetComponent("Z5UIEventTrigger")
    t:RemoveAllListeners(EventTriggerType.Drop)
    local f = function(data, sender, tag) note("begin " .. tostring(sender == t) .. " " .. tostring(tag) .. " " .. data.pointerId) end
    t:AddListener(EventTriggerType.BeginDrag, f)
    local ok, err = pcall(function() t:AddListener(EventTriggerType.BeginDrag, f, ")" + id + R"(_BeginDrag_func_0") end)
    t:AddListener(EventTriggerType.PointerClick, function(data) note("click " .. data.clickCount) end, "mine")
    return tostring(ok)
  )"),
            "false");
  EXPECT_EQ(trigger->TableCount(), 2u);  // removing from a kind without a table made none
  EXPECT_TRUE(trigger->FindListener(EventTriggerType::BeginDrag)->HasListener(id + "_BeginDrag_func_0"));

  Tap(150, 120);
  for (int drag = 0; drag < 2; ++drag) {
    Touch(TouchPhase::Began, 110, 110, 3);
    Touch(TouchPhase::Moved, 180, 110, 3);
    Touch(TouchPhase::Moved, 250, 112, 3);  // released off the trigger: no click
    Touch(TouchPhase::Ended, 250, 112, 3);
  }
  EXPECT_EQ(Take(), "click 1 begin true nil 3 begin true nil 3");

  // Scripts may call the handlers; removal by key and by function.
  EXPECT_EQ(Text(R"(
    local t = GameObject.Find("t"):GetComponent("Z5UIEventTrigger")
    local d = PointerEventData(EventSystem.current)
    d.clickCount = 7
    t:OnPointerClick(d)
    t:RemoveListener(EventTriggerType.PointerClick, "mine")
    t:OnPointerClick(d)
    t:OnSubmit(BaseEventData(EventSystem.current))
    t:OnMove(AxisEventData(EventSystem.current))
    t:AddListener(EventTriggerType.Move, function(data) note("move " .. data.moveDir) end)
    local a = AxisEventData()
    a.moveDir = MoveDirection.Down
    t:OnMove(a)
    return take()
  )"),
            "click 7 move 3");
  Object::DestroyImmediate(trigger);
  EXPECT_EQ(trigger->TableCount(), 0u);
}

TEST_F(GestureTest, TheCsButtonPairsClicksWithinOneSecond) {
  GameObject* go = GameObject::Create("cs", true);
  go->transform()->SetParent(canvasObject->transform(), false);
  static_cast<RectTransform*>(go->transform())->set_position({150, 125, 0});
  go->AddComponent<Image>();
  auto* cs = go->AddComponent<ui::Z5UIButtonExtendCS>();
  int clicks = 0, doubles = 0;
  cs->onClick.AddListener([&] { ++clicks; });
  cs->onDoubleClick.AddListener([&] { ++doubles; });
  // The first click, at a game time under one second, is not a double click.
  ASSERT_LT(Time::time(), 1.0f);
  Tap();
  EXPECT_EQ(doubles, 0);
  Tap();  // the pair
  Tap();  // starts a new one
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(doubles, 1);
  Frame(1.5f);
  Tap();
  EXPECT_EQ(doubles, 1);
}

}  // namespace
}  // namespace uitest
