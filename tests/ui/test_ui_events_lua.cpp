// The UI events and the event system as scripts reach them: the widgets' events bound
// through the host's listener adapter, the frame's touches, raycasts, and event data that
// a script keeps.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Messages.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/ScriptTest.h"
#include "tests/ui/ui_fixture.h"

using namespace engine;

namespace uitest {
namespace {

class UiEventsScriptTest : public UiTest {
 protected:
  void SetUp() override {
    MainThread::Clear();
    lua::Bindings::Clear();
    host::ResetStatics();
    host::Register();
    ui::Register();
    rt = testfx::StartRuntime();
    canvasObject->AddComponent<GraphicRaycaster>();
    GameObject* esObject = GameObject::Create("EventSystem");
    esObject->AddComponent<EventSystem>();
    esObject->AddComponent<StandaloneInputModule>();
    testfx::Run(*rt, R"(
      got = {}
      function note(v) got[#got + 1] = tostring(v) end
      function take() local s = table.concat(got, " "); got = {}; return s end
    )");
    Frame();
  }
  void TearDown() override {
    if (rt) rt->Close();
    lua::Bindings::Clear();
    host::ResetStatics();
  }
  static void Frame(float dt = 1.0f / 60.0f) { Engine::Step(dt); }
  std::string Text(const std::string& code) { return testfx::RunText(*rt, code); }
  std::string Error(const std::string& code) { return testfx::ErrorOf(*rt, code); }

  // An object with an image over the screen rectangle, and a component of type T.
  template <class T>
  T* Widget(const std::string& name, float x, float y, float w = 100, float h = 50) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent(canvasObject->transform(), false);
    auto* r = static_cast<RectTransform*>(go->transform());
    r->sizeDelta = {w, h};
    r->set_position({x + w / 2, y + h / 2, 0.0f});
    go->AddComponent<Image>();
    return go->AddComponent<T>();
  }
  static void Tap(float x, float y) {
    Input::FeedTouch(0, TouchPhase::Began, {x, y});
    Frame();
    Input::FeedTouch(0, TouchPhase::Ended, {x, y});
    Frame();
  }
  std::unique_ptr<lua::Runtime> rt;
};

TEST_F(UiEventsScriptTest, TheListenerAdapterBindsEveryWidgetEvent) {
  Widget<Toggle>("toggle", 100, 100);
  Widget<Slider>("slider", 300, 100);
  auto* dropdown = Widget<Dropdown>("dropdown", 100, 300);
  dropdown->AddOptions({"a", "b", "c"});
  Widget<ScrollRect>("scroll", 300, 300);
  Widget<EventTrigger>("trigger", 500, 100);

  EXPECT_EQ(Text(R"(
    local a = Z5ListenerAdapter.GetInstance()
    local function get(name, type) return GameObject.Find(name):GetComponent(type) end
    toggle, slider, dropdown, scroll, trigger =
      get("toggle", "Toggle"), get("slider", "Slider"), get("dropdown", "Dropdown"), get("scroll", "ScrollRect"),
      get("trigger", "EventTrigger")
    onToggle = function(v) note("toggle=" .. tostring(v)) end
    a:AddListener(toggle.onValueChanged, onToggle)
    a:AddListener(slider.onValueChanged, function(v) note(string.format("slider=%.2f", v)) end)
    a:AddListener(dropdown.onValueChanged, function(v) note("dropdown=" .. v) end)
    a:AddListener(scroll.onValueChanged, function(v) note(string.format("scroll=%.2f,%.2f", v.x, v.y)) end)
    clickEvent = trigger:AddEntry(EventTriggerType.PointerClick)
    a:AddListener(clickEvent, function(d) note("trigger=" .. d.clickCount .. "@" .. d.position.x) end)
    slider.value = 0.25
    dropdown.value = 2
    scroll.normalizedPosition = Vector2(0.5, 0.25)
    return take()
  )"),
            "slider=0.25 dropdown=2 scroll=0.50,0.25");
  Tap(150, 120);  // the toggle flips off
  Tap(550, 120);  // the trigger's click entry
  EXPECT_EQ(Text("return take()"), "toggle=false trigger=1@550.0");

  // Removing a binding unsubscribes it; the event types are the adapter's six.
  EXPECT_EQ(Text(R"(
    Z5ListenerAdapter.GetInstance():RemoveListener(toggle.onValueChanged, onToggle)
    toggle.isOn = true
    toggle.onValueChanged:Invoke(false)
    return take() .. "|" .. toggle.onValueChanged:GetListenerCount() .. "|" .. trigger.entryCount
  )"),
            "|0|1");
  // A missing event (the toggle is no Button) is refused.
  EXPECT_NE(Error("Z5ListenerAdapter.GetInstance():AddListener(toggle.gameObject:GetComponent('Slider'), print)")
                .find("cs_listener is null"),
            std::string::npos);
}

TEST_F(UiEventsScriptTest, ScriptsReadTouchesRaycastAndKeepEventData) {
  Widget<Button>("button", 100, 100);
  Input::FeedTouch(4, TouchPhase::Began, {150, 120});
  Frame();
  EXPECT_EQ(Text(R"(
    local t = Input.GetTouch(0)
    local ok, err = pcall(function() return Input.GetTouch(1) end)
    return Input.touchCount .. " " .. t.fingerId .. " " .. tostring(t.phase == TouchPhase.Began) .. " " ..
           t.position.x .. " " .. t.tapCount .. " " .. tostring(Input.touchSupported) .. " " .. tostring(ok) .. " " ..
           tostring(err):match("Index out of bounds") .. " " .. tostring(Input.mousePresent)
  )"),
            "1 4 true 150.0 1 true false Index out of bounds false");

  // The selection and a raycast from script data.
  EXPECT_EQ(Text(R"(
    local es = EventSystem.current
    local d = PointerEventData(es)
    d.position = Vector2(150, 120)
    local hits = es:RaycastAll(d)
    local names = {}
    for _, h in ipairs(hits) do names[#names + 1] = h.gameObject.name .. "/" .. h.depth end
    return table.concat(names, ",") .. " " .. es.currentSelectedGameObject.name .. " " ..
           tostring(es:IsPointerOverGameObject(4)) .. " " .. tostring(es:IsPointerOverGameObject())
  )"),
            "button/1 button true false");

  // Data a script keeps outlives the event system that made it.
  Text(R"(
    local button = GameObject.Find("button"):GetComponent("Button")
    kept = nil
    local trigger = button.gameObject:AddComponent("Z5UIEventTrigger")
    trigger:AddListener(EventTriggerType.PointerUp, function(d) kept = d end)
  )");
  Input::FeedTouch(4, TouchPhase::Ended, {150, 120});
  Frame();
  Object::Destroy(EventSystem::current()->gameObject());
  Frame();
  Frame();
  EXPECT_EQ(Text(R"(
    collectgarbage()
    return kept.pointerId .. " " .. kept.position.x .. " " .. tostring(kept.pointerPress) .. " " .. #kept.hovered ..
           " " .. tostring(EventSystem.current)
  )"),
            "4 150.0 nil 0 nil");
}

}  // namespace
}  // namespace uitest
