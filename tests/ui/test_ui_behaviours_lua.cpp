// The small UI behaviours as scripts and scene data reach them: every bound member, the
// components placed by an object template with their fields, and Z5Util's announcement
// refitting a background.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "host/Host.h"
#include "platform/engine/AssetTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/ScriptTest.h"
#include "tests/ui/ui_fixture.h"
#include "ui/BGScreenAdapt.h"
#include "ui/SetFlowTexMaterial.h"
#include "ui/SliderSoundController.h"
#include "ui/TwirlModule.h"
#include "ui/Z5WindowAudio.h"
#include "ui/delay.h"

using namespace engine;

namespace uitest {
namespace {

class BehavioursScriptTest : public UiTest {
 protected:
  void SetUp() override {
    MainThread::Clear();
    lua::Bindings::Clear();
    host::ResetStatics();
    host::Register();
    ui::Register();
    rt = testfx::StartRuntime();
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
  std::unique_ptr<lua::Runtime> rt;
};

TEST_F(BehavioursScriptTest, TheTurntableForScripts) {
  testfx::Run(*rt, R"(
    model = GameObject.New('model')
    t = model:AddComponent('TwirlModule')
    function moved(x, y) local d = PointerEventData.New(); d.delta = Vector2.New(x, y); return d end
    function yaw() return string.format('%.1f', model.transform.eulerAngles.y) end
  )");
  EXPECT_EQ(Text("return table.concat({tostring(t.isDragging), tostring(t.onlyYtwirl), t.smooth, t.damp, t.speed,\n"
                 "  tostring(t.overrideLuaControl)}, ' ')"),
            "false true 30.0 0.30000001192093 0.0 false");
  Text("t:pointerBeginDrag(moved(0, 0)); t:OnPointerDownDelegate(moved(10, 0)); return ''");
  EXPECT_EQ(Text("return tostring(t.isDragging)"), "true");
  Frame();
  EXPECT_EQ(Text("return yaw() .. ' ' .. t.speed"), "357.0 9.0");
  Text("t:pointerEndDrag(moved(-20, 0)); return ''");
  Frame();
  EXPECT_EQ(Text("return yaw() .. ' ' .. tostring(t.isDragging)"), "3.0 false");
  Text("t:beginDrag(BaseEventData.New()); t:endDrag(nil); t.smooth = 100; t.damp = 1; t.onlyYtwirl = false\n"
       "t:SetOffsetX(10); t:ResetX(); return ''");
  Frame();
  EXPECT_EQ(Text("return yaw() .. ' ' .. t.smooth .. ' ' .. t.damp .. ' ' .. tostring(t.onlyYtwirl)"), "13.0 100.0 1.0 false");  // the release's inertia goes on after ResetX
  Text("t.speed = 2; t.isDragging = true; t.overrideLuaControl = true; return ''");
  EXPECT_EQ(Text("return t.speed .. ' ' .. tostring(t.isDragging) .. ' ' .. tostring(t.overrideLuaControl)"), "2.0 true true");
  EXPECT_NE(Error("t:OnPointerDownDelegate(nil)"), "");
  EXPECT_NE(Error("t:pointerEndDrag(BaseEventData.New())"), "");
}

TEST_F(BehavioursScriptTest, TheDragSoundFieldsForScripts) {
  testfx::Run(*rt, "obj = GameObject.New('slider')\ns = obj:AddComponent('SliderSoundController')");
  EXPECT_EQ(Text("return table.concat({tostring(s.SoundEventPath), s.factor, s.offset, s.damp, s.speed,\n"
                 "  tostring(s.overrideLuaControl), tostring(s.m_trigger), tostring(s.text), tostring(s.SoundEventModule)}, ' ')"),
            "nil 6.0 4.0 1.0 0.0 false nil nil nil");
  EXPECT_EQ(Text("local trigger = obj:AddComponent('EventTrigger')\n"
                 "s.m_trigger = trigger\n"
                 "s.SoundEventPath = 'event:/SFX/Wind'\n"
                 "s:beginDrag(nil)\n"
                 "s:beginClickPlay(nil)\n"
                 "s:beginClickPlay('x')\n"
                 "return tostring(s.m_trigger == trigger) .. ' ' .. s.SoundEventPath"),
            "true event:/SFX/Wind");
  // Without the sound subsystem no component is a sound module.
  EXPECT_NE(Error("s.SoundEventModule = obj:AddComponent('TwirlModule')"), "");
}

TEST_F(BehavioursScriptTest, TheFlowingLightAndTheMarkersForScripts) {
  Shader::Create(ui::SetFlowTexMaterial::kFlowShaderName);
  testfx::Run(*rt, R"(
    shine = GameObject.New('shine')
    image = shine:AddComponent('Image')
    f = shine:AddComponent('SetFlowTexMaterial')
  )");
  EXPECT_EQ(Text("local c = f.tintCol\n"
                 "return table.concat({c.r, c.g, c.b, c.a, f.angle, f.looptime, f.interval, f.defaultMatStr}, ' ')"),
            "1.0 1.0 1.0 1.0 120.0 2.0 0.0 UI/Default");
  testfx::Run(*rt, "f.tintCol = Color.New(0, 0.5, 1, 1); f.angle = 30; f.looptime = 3; f.interval = 1\n"
                   "f.defaultMatStr = 'X'\nf:SetShader()");
  auto* image = GameObject::Find("shine")->GetComponent<Image>();
  Material* m = image->material();
  EXPECT_EQ(m->shaderName, "Z5/Effect/Flowlight");
  EXPECT_EQ(m->GetColor(Shader::PropertyToID("_FlashColor")), Color(0, 0.5f, 1, 1));
  EXPECT_FLOAT_EQ(m->GetFloat("_Angle"), 30.0f);
  EXPECT_FLOAT_EQ(m->GetFloat("_LoopTime"), 3.0f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Interval"), 1.0f);
  EXPECT_EQ(Text("return f.defaultMatStr"), "X");
  testfx::Run(*rt, "f:OnDestroy()");
  EXPECT_EQ(image->material()->shaderName, "UI/Default");

  EXPECT_EQ(Text("local go = GameObject.New('marks')\n"
                 "local b = go:AddComponent('Z5ButtonAudio')\n"
                 "local t = go:AddComponent('Z5ToggleAudio')\n"
                 "local w = go:AddComponent('Z5WindowAudio')\n"
                 "local before = table.concat({tostring(b.UseDefault), tostring(b.UseNotDefault), '[' .. b.notDefaultEvent .. ']',\n"
                 "  tostring(t.UseDefault), tostring(t.UseNotDefault), '[' .. t.notDefaultEvent .. ']',\n"
                 "  tostring(w.OpenUseDefault), tostring(w.CloseUseDefault), tostring(w.OpenUseNotDefault),\n"
                 "  '[' .. w.NotOpenDefaultEvent .. ']', tostring(w.CloseUseNotDefault), '[' .. w.NotCloseDefaultEvent .. ']'}, ' ')\n"
                 "b.UseDefault = false; b.UseNotDefault = true; b.notDefaultEvent = 'event:/UI/Buy'\n"
                 "t.notDefaultEvent = 'event:/UI/Flip'; w.OpenUseDefault = false; w.NotOpenDefaultEvent = 'event:/UI/Open'\n"
                 "w.CloseUseNotDefault = true; w.NotCloseDefaultEvent = 'event:/UI/Close'; w.CloseUseDefault = false\n"
                 "w.OpenUseNotDefault = true; t.UseDefault = false; t.UseNotDefault = true\n"
                 "return before .. ' | ' .. table.concat({tostring(b.UseDefault), tostring(b.UseNotDefault), b.notDefaultEvent,\n"
                 "  tostring(t.UseDefault), tostring(t.UseNotDefault), t.notDefaultEvent, tostring(w.OpenUseDefault),\n"
                 "  tostring(w.CloseUseDefault), tostring(w.OpenUseNotDefault), w.NotOpenDefaultEvent,\n"
                 "  tostring(w.CloseUseNotDefault), w.NotCloseDefaultEvent}, ' ')"),
            "true false [] true false [] true true false [] false [] | false true event:/UI/Buy false true event:/UI/Flip "
            "false false true event:/UI/Open true event:/UI/Close");

  EXPECT_EQ(Text("local r = GameObject.New('hit'):AddComponent('ResponseRaycast')\n"
                 "return getmetatable(r).__name .. ' ' .. tostring(r.raycastTarget) .. ' ' .. tostring(ResponseRaycast ~= nil)"),
            "ResponseRaycast true true");
}

TEST_F(BehavioursScriptTest, SceneDataPlacesTheComponentsWithTheirFields) {
  Screen::SetResolution(2400, 1080);
  auto templ = ObjectTemplate::FromJson(nlohmann::json::parse(R"({
    "name": "page", "rect": true,
    "components": [{"type": "Canvas"}],
    "children": [
      {"name": "bg", "rect": true, "transform": {"sizeDelta": [1600, 800]},
       "components": [{"type": "Image"}, {"type": "BGScreenAdapt", "fields": {"mode": 1, "defaultWidth": 16, "defaultHeight": 9}},
                      {"type": "SetFlowTexMaterial", "fields": {"tintCol": [1, 0, 0], "angle": 60, "looptime": 1.5,
                        "interval": 0.25, "defaultMatStr": "UI/Default", "defaultMat": "Assets/Res/none.mat"}}]},
      {"name": "hit", "rect": true, "components": [{"type": "ResponseRaycast", "fields": {"raycastTarget": true}}]},
      {"name": "model", "components": [
        {"type": "TwirlModule", "fields": {"onlyYtwirl": false, "smooth": 10, "damp": 0.5, "offsetX": 45,
                                          "overrideLuaControl": false}},
        {"type": "SliderSoundController", "fields": {"SoundEventPath": "event:/SFX/Wind", "factor": 3, "offset": 2,
                                                      "damp": 4, "overrideLuaControl": false}},
        {"type": "delay", "fields": {"delayTime": 0.5}},
        {"type": "Z5ButtonAudio", "fields": {"UseDefault": false, "UseNotDefault": true, "notDefaultEvent": "e"}},
        {"type": "Z5ToggleAudio", "fields": {"UseDefault": false}},
        {"type": "Z5WindowAudio", "fields": {"OpenUseDefault": false, "NotCloseDefaultEvent": "c"}},
        {"type": "SyncSceneView"}]}
    ]})"));
  GameObject* page = Instantiate(templ);
  ASSERT_NE(page, nullptr);
  auto* bg = page->transform()->Find("bg")->gameObject()->GetComponent<ui::BGScreenAdapt>();
  EXPECT_EQ(bg->mode, ui::BGScreenAdapt::Mode::NoShield);
  EXPECT_FLOAT_EQ(bg->defaultAspect, 16.0f / 9.0f);
  EXPECT_FLOAT_EQ(bg->transform()->localScale().x, 1.35f);
  auto* flow = bg->gameObject()->GetComponent<ui::SetFlowTexMaterial>();
  EXPECT_EQ(flow->tintCol, Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(flow->looptime, 1.5f);
  EXPECT_EQ(flow->defaultMat->shaderName, "UI/Default");  // no such material: one from the shader
  GameObject* model = page->transform()->Find("model")->gameObject();
  EXPECT_FLOAT_EQ(model->GetComponent<ui::TwirlModule>()->offsetX, 45.0f);
  EXPECT_FALSE(model->GetComponent<ui::TwirlModule>()->onlyYtwirl);
  EXPECT_EQ(model->GetComponent<ui::SliderSoundController>()->SoundEventPath, "event:/SFX/Wind");
  EXPECT_FLOAT_EQ(model->GetComponent<ui::SliderSoundController>()->damp, 4.0f);
  EXPECT_FLOAT_EQ(model->GetComponent<ui::delay>()->delayTime, 0.5f);
  EXPECT_FALSE(model->activeSelf());  // the delay hides it
  EXPECT_FALSE(model->GetComponent<ui::Z5WindowAudio>() == nullptr);

  // Z5Util's announcement refits the background.
  Screen::SetResolution(1920, 1200);
  Frame();
  testfx::Run(*rt, "Z5Util.SetScreenResolutionChanged()\nlocal u = Z5Util.New()");
  EXPECT_FLOAT_EQ(bg->transform()->localScale().x, 1.2f);

  EXPECT_EQ(testfx::ErrorText([] {
              Instantiate(ObjectTemplate::FromJson(nlohmann::json::parse(
                  R"({"name": "x", "components": [{"type": "BGScreenAdapt", "fields": {"mode": "wide"}}]})")));
            }).empty(),
            false);
}

}  // namespace
}  // namespace uitest
