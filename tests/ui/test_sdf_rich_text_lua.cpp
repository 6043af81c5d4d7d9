// The SDF rich-text label from scripts, as a game calls it, and from scene files.

#include <memory>
#include <string>

#include "host/Host.h"
#include "host/Z5ListenerAdapter.h"
#include "host/bind_host.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Scene.h"
#include "platform/lua/Lua.h"
#include "resources/bind_resources.h"
#include "tests/ui/sdf_fixture.h"

namespace uitest {
namespace {

class SdfRichTextLuaTest : public SdfTest {
 protected:
  void SetUp() override {
    SdfTest::SetUp();
    engine::MainThread::Clear();
    lua::Bindings::Clear();
    host::ResetStatics();
    host::Register();
    resources::Register();
    ui::Register();
    rt = testfx::StartRuntime();
  }
  void TearDown() override {
    rt->Close();
    rt.reset();
    lua::Bindings::Clear();
    host::ResetStatics();
    engine::MainThread::Clear();
    SdfTest::TearDown();
  }
  std::string Text(const std::string& code) { return testfx::RunText(*rt, code); }
  std::unique_ptr<lua::Runtime> rt;
};

// A label on the canvas: its top-left corner at the screen's centre, 200 x 100, size 20.
constexpr const char* kLabel = R"(
  local function label()
    local t = SdfRichText()
    t.transform:SetParent(GameObject.Find("canvas").transform, false)
    t.rectTransform.sizeDelta = Vector2(200, 100)
    t.rectTransform.pivot = Vector2(0, 1)
    t.fontSize = 20
    return t
  end
  local function click(target, x, y)
    local e = PointerEventData()
    e.position = Vector2(400 + x, 300 + y)
    target:OnPointerClick(e)
  end
)";

TEST_F(SdfRichTextLuaTest, TheWholeLabelSurface) {
  EXPECT_EQ(Text(std::string(kLabel) + R"(
    local t = label()
    local parts = {}
    local got = {}
    t:RegisterClickFunc(function(s) got[#got + 1] = "[" .. s .. "]" end)
    t:RegisterClickFunc(function(s) got[#got + 1] = "2" end)
    t.text = "a<href=shop>buy</h><img name=UI/Atlas/Common/Icon.png size=30 />"
    parts[#parts + 1] = t.text
    click(t, 25, -10)
    click(t, 5, -10)
    click(t, -100, -10)
    parts[#parts + 1] = table.concat(got, ",")
    local info = t.m_HrefInfoList[1]
    parts[#parts + 1] = info.m_Id .. ":" .. info.m_HrefInfo .. ":" .. info.m_HrefName
    local name, index = t:GetSpriteInfo(0)
    parts[#parts + 1] = t.spriteCount .. ":" .. name .. ":" .. index .. ":" .. t.linkCount .. ":" .. t:GetLinkID(0)
    local x, y, w, h = t:GetLinkRect(0)
    parts[#parts + 1] = x .. "," .. y .. "," .. w .. "," .. h
    parts[#parts + 1] = t.fontAssetSize .. "/" .. t.halfFontAssetSize .. "/" .. t.m_RectWidth
    SdfRichText.ResetSpriteAssets()
    t:SetText("<img name=ui/atlas/p2/s.png size=8 />")
    parts[#parts + 1] = t.text
    t.text = nil
    parts[#parts + 1] = "[" .. t.text .. "]" .. t.linkCount
    parts[#parts + 1] = tostring(t.m_TextComponent ~= nil) .. " " .. tostring(t.m_Canvas ~= nil) .. " " ..
      t.m_OnHrefClick:GetListenerCount()
    return table.concat(parts, " | ")
  )"),
            "a<link=0>buy</link><size=30><sprite=\"SpriteAsset0\" index=0></size> | [shop],2,[],2 | 0:shop:buy | "
            "1:SpriteAsset0:0:1:0 | 10.0,-28.0,10.0,20.0 | 20/10/200 | "
            "<size=8><sprite=\"SpriteAsset0\" index=0></size> | []0 | true true 2");
}

TEST_F(SdfRichTextLuaTest, DestroyingTheLabelUnbindsItsFunctions) {
  EXPECT_EQ(Text(std::string(kLabel) + R"(
    local t = label()
    local calls = 0
    t:RegisterClickFunc(function() calls = calls + 1 end)
    t.text = "x"
    click(t, 5, -10)
    Object.DestroyImmediate(t.gameObject)
    return tostring(calls) .. " " .. tostring(t)
  )"),
            "1 SdfRichText (destroyed)");
  EXPECT_EQ(host::Z5ListenerAdapter::GetInstance()->func_pairs()->size(), 0u);
}

TEST_F(SdfRichTextLuaTest, BadArgumentsRaiseAndBadMarkupShows) {
  EXPECT_NE(testfx::ErrorOf(*rt, "SdfRichText():SetText({})"), "");
  EXPECT_NE(testfx::ErrorOf(*rt, "SdfRichText():RegisterClickFunc(3)"), "");
  EXPECT_NE(testfx::ErrorOf(*rt, "SdfRichText():OnPointerClick(nil)"), "");
  EXPECT_EQ(Text(std::string(kLabel) + R"(
    local t = label()
    t.text = "<img name=UI/Atlas/x size=1 /><href=>x</h><img name=a size=-1 />"
    return t.text .. " " .. #t.m_HrefInfoList .. " " .. tostring(t:GetLinkID(5)) .. " " .. tostring(t:GetSpriteInfo(0))
  )"),
            "<size=1><sprite=\"\" index=-1></size><href=>x</h><img name=a size=-1 /> 0 nil nil");
}

TEST_F(SdfRichTextLuaTest, SceneFilesPutTheLabelWithItsFields) {
  engine::SceneManager::LoadSceneFromText(R"({"objects": [
    {"name": "ui", "rect": true, "components": [{"type": "Canvas"}], "children": [
      {"name": "chat", "rect": true, "transform": {"sizeDelta": [200, 100], "pivot": [0, 1]},
       "components": [{"type": "SdfRichText", "fields": {
         "text": "<href=a>b</h>", "fontSize": 24, "color": [1, 0, 0], "raycastTarget": true,
         "enableWordWrapping": false,
         "m_OnHrefClick": [{"target": "ui/chat", "method": "OnLink"}]}}]}]}]})",
                                          "chat.scene.json", "chat");
  auto* t = engine::GameObject::Find("ui/chat")->GetComponent<ui::SdfRichText>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text(), "<href=a>b</h>") << "the scene's text is shown as written";
  EXPECT_EQ(t->fontSize(), 24.0f);
  EXPECT_FALSE(t->enableWordWrapping());
  EXPECT_EQ(t->m_OnHrefClick.GetListenerCount(), 1);
  EXPECT_EQ(Text(R"(
    local t = GameObject.Find("ui/chat"):GetComponent("SdfRichText")
    return t.text .. " " .. t.fontSize
  )"),
            "<href=a>b</h> 24.0");
  EXPECT_THROW(engine::SceneManager::LoadSceneFromText(
                   R"({"objects": [{"name": "x", "rect": true, "components": [
                       {"type": "SdfRichText", "fields": {"m_OnHrefClick": "oops"}}]}]})",
                   "bad.scene.json", "bad"),
               engine::SceneError);
}

}  // namespace
}  // namespace uitest
