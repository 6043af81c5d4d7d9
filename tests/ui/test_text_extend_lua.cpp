// The label's script surface and its scene-file fields.

#include <memory>
#include <string>

#include "host/Host.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Scene.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/ScriptTest.h"
#include "tests/ui/ui_fixture.h"

using namespace engine;

namespace uitest {
namespace {

class UiScriptTest : public UiTest {
 protected:
  void SetUp() override {
    MainThread::Clear();
    lua::Bindings::Clear();
    lua::Bindings::Add("engine", &host::BindEngine);
    ui::Register();
    rt = testfx::StartRuntime();
  }
  void TearDown() override {
    if (rt) rt->Close();
    lua::Bindings::Clear();
  }
  std::string Text(const std::string& code) { return testfx::RunText(*rt, code); }
  std::unique_ptr<lua::Runtime> rt;
};

TEST_F(UiScriptTest, ScriptsCreateAndDriveALabel) {
  EXPECT_EQ(Text(R"(
    local t = TextExtend()
    t.transform:SetParent(GameObject.Find("canvas").transform, false)
    t.rectTransform.sizeDelta = Vector2(200, 100)
    t:SetText("ab")
    t.realFontSize = 24
    t.fontSizeType = FontSizeType.FontSize_48
    local parts = { t:GetText(), t.text, t.fontSizeType, t.realFontSize, t.fontSize }
    t.text = nil
    parts[#parts + 1] = "[" .. t.text .. "]"
    local s = t:GetGenerationSettings(Vector2(10, 20))
    parts[#parts + 1] = t.UpScale
    parts[#parts + 1] = s.generationExtents.x .. "," .. s.generationExtents.y .. "," .. s.fontSize
    t.realFontSize = 999
    parts[#parts + 1] = t.realFontSize
    t.alpha = 0.5
    parts[#parts + 1] = t.alpha
    parts[#parts + 1] = TextExtend.FontSizeType.FontSize_64 .. TextShowMode.ShowMode_Vertical
    return table.concat(parts, " ")
  )"),
            "ab ab 2 24 48 [] 2.0 20.0,40.0,48 300 0.5 31");
}

TEST_F(UiScriptTest, GradientsEffectsAndStatics) {
  EXPECT_EQ(Text(R"(
    local t = TextExtend()
    t:SetGradientColor(Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 1, 1))
    local parts = { tostring(t.enableGradientColor), t.m_BottomLeftColor.b }
    t:SetGradientColor("#00ff00", "red", "nope", "red")
    parts[#parts + 1] = t.m_TopLeftColor.r
    t.m_TopRightColor = Color(0.5, 0.5, 0.5, 1)
    parts[#parts + 1] = t.m_TopRightColor.g
    t.enableReverseTriangle = true
    parts[#parts + 1] = tostring(t.enableReverseTriangle)
    t:SetShadowParam(Color(0, 0, 0, 1), Vector2(2, -2), true)
    t:SetOutlineParam(Color(0, 0, 0, 1), 1, -1, false)
    parts[#parts + 1] = tostring(t.supportShadow) .. tostring(t.supportOutline)
    t.enableCustomBold = true
    local o = t.gameObject:GetComponent("Outline")
    parts[#parts + 1] = o.effectDistance.x
    t.enableCustomBold = false
    parts[#parts + 1] = tostring(t.gameObject:GetComponent("Outline"))
    local s = t.gameObject:GetComponent("Shadow")
    t.supportShadow = false
    t:SetShadowComponent(t.gameObject:AddComponent("Shadow"))
    parts[#parts + 1] = tostring(t.supportShadow)
    TextExtend.SetDefaultUpFontSize(40)
    TextExtend.SetActualLineSpace(0.8)
    parts[#parts + 1] = TextExtend.s_DefaultFontSize .. " " .. TextExtend.s_ActualLineSpace
    parts[#parts + 1] = TextExtend.s_CustomBoldOffset.y .. " " .. #TextExtend.s_NoBreakingSpace
    return table.concat(parts, " ")
  )"),
            "true 1.0 1.0 0.5 true truetrue 0.30000001192093 nil true 40 0.80000001192093 -0.30000001192093 2");
  EXPECT_TRUE(log.Contains(LogType::Error, "梯度颜色设定有问题!!!"));
}

TEST_F(UiScriptTest, PreferredSizesAndVerticalLayoutFromScripts) {
  EXPECT_EQ(Text(R"(
    local t = TextExtend()
    t.transform:SetParent(GameObject.Find("canvas").transform, false)
    t.fontSizeType = FontSizeType.FontSize_Origin
    t.text = "abcd"
    local parts = { t.preferredWidth, t.preferredHeight }
    t:VerticalModeUpdateLayout()
    local l = VerticalTextLayout(Vector2(100, 60), 20, Vector2(0.5, 0.5), 1, 1)
    l.horizontalGridCount = 3
    parts[#parts + 1] = l:GetPreferredWidth()
    parts[#parts + 1] = tostring(VerticalTextLayout.IsChineseInterpunction("，"))
    Canvas.ForceUpdateCanvases()
    parts[#parts + 1] = t.canvasRenderer.vertexCount
    local v = t.canvasRenderer:GetVertex(4)
    parts[#parts + 1] = v.position.x .. "," .. v.color.a
    parts[#parts + 1] = tostring(t.canvasRenderer:GetVertex(99))
    return table.concat(parts, " ")
  )"),
            "40.0 20.0 60.0 true 16 -40.0,255 nil");
}

TEST_F(UiScriptTest, SceneFilesPutALabelWithItsFields) {
  SceneManager::LoadSceneFromText(R"({"objects": [
    {"name": "ui", "rect": true, "components": [{"type": "Canvas"}], "children": [
      {"name": "v", "rect": true,
       "transform": {"sizeDelta": [100, 60]},
       "components": [
         {"type": "TextExtend", "fields": {
            "text": "一二三四五", "fontSize": 20, "color": [1, 1, 1, 0.5],
            "m_ShowMode": 1, "m_FontSizeType": 0, "m_RealFontSize": 20, "m_GradientColor": true,
            "m_TopLeftColor": [1, 0, 0], "m_VerticalSpace": 1, "m_HorizontalSpace": 1.5,
            "m_SupportShadow": true, "m_ReverseTriangle": false, "m_CustomBold": false,
            "m_TopRightColor": [0, 1, 0], "m_BottomLeftColor": [0, 0, 1], "m_BottomRightColor": [1, 1, 0],
            "m_SupportOutline": false}},
         {"type": "Shadow", "fields": {"effectDistance": [3, -3]}}]}]}]})",
                                  "ui.scene.json", "ui");
  auto* t = GameObject::Find("ui/v")->GetComponent<ui::TextExtend>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_ShowMode, ui::TextShowMode::ShowMode_Vertical);
  EXPECT_EQ(t->m_TopLeftColor, Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(t->m_HorizontalSpace, 1.5f);
  ASSERT_TRUE(t->m_ShadowComponent) << "the scene's shadow is taken";
  EXPECT_EQ(t->m_ShadowComponent->effectDistance(), Vector2(3, -3));
  EXPECT_EQ(t->gameObject()->GetComponents<Shadow>().size(), 1u);
  Frame();
  EXPECT_EQ(t->m_VerticalTextLayout.horizontalGridCount, 2);
  EXPECT_THROW(SceneManager::LoadSceneFromText(
                   R"({"objects": [{"name": "x", "rect": true, "components": [
                       {"type": "TextExtend", "fields": {"m_TopLeftColor": "red"}}]}]})",
                   "bad.scene.json", "bad"),
               SceneError);
}

}  // namespace
}  // namespace uitest
