// The rich-text label and the emoji classes from scripts, as a game calls them: names,
// argument orders, results, click functions and error texts.

#include <memory>
#include <string>

#include "host/Host.h"
#include "host/Z5ListenerAdapter.h"
#include "host/bind_host.h"
#include "platform/engine/Messages.h"
#include "platform/lua/Lua.h"
#include "resources/bind_resources.h"
#include "tests/ui/emoji_fixture.h"

namespace uitest {
namespace {

class RichTextLuaTest : public EmojiTest {
 protected:
  void SetUp() override {
    EmojiTest::SetUp();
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
    EmojiTest::TearDown();
  }
  std::string Text(const std::string& code) { return testfx::RunText(*rt, code); }
  std::string ErrorOf(const std::string& code) { return testfx::ErrorOf(*rt, code); }
  std::unique_ptr<lua::Runtime> rt;
};

// A label on the canvas: pivot top-left at the screen's centre, real size 24.
constexpr const char* kLabel = R"(
  local function label(w, h)
    local t = RichText()
    t.transform:SetParent(GameObject.Find("canvas").transform, false)
    t.rectTransform.sizeDelta = Vector2(w or 400, h or 200)
    t.rectTransform.pivot = Vector2(0, 1)
    t.realFontSize = 24
    t.fontSizeType = FontSizeType.FontSize_Origin
    return t
  end
  local function click(target, x, y)
    local e = PointerEventData()
    e.position = Vector2(400 + x, 300 + y)
    target:OnPointerClick(e)
  end
)";

TEST_F(RichTextLuaTest, LinksReachTheRegisteredFunctions) {
  EXPECT_EQ(Text(std::string(kLabel) + R"(
    local t = label()
    local got = {}
    local f = function(name) got[#got + 1] = "[" .. name .. "]" end
    t:RegisterClickFunc(f)
    t:RegisterClickFunc(function(name) got[#got + 1] = "second" end)
    t.text = "a<href=shop>buy</h>b"
    Canvas.ForceUpdateCanvases()
    click(t, 18, -12)
    click(t, 6, -12)
    local shown = t.text .. "|" .. t:GetText()
    t:Clear()
    click(t, 18, -12)
    local infos = t.m_HrefInfos
    return table.concat(got, ",") .. " " .. shown .. " " .. #infos .. " " .. infos[1].name .. " " ..
      infos[1].startIndex .. "-" .. infos[1].endIndex .. " " .. infos[1].boxes[1].width
  )"),
            "[shop],second,[],second abuyb|abuyb 1 shop 4-15 36.0");
  EXPECT_EQ(host::Z5ListenerAdapter::GetInstance()->func_pairs()->size(), 0u) << "Clear unbound both";
}

TEST_F(RichTextLuaTest, DestroyingTheLabelUnbindsItsFunctions) {
  EXPECT_EQ(Text(std::string(kLabel) + R"(
    local t = label()
    local calls = 0
    t:RegisterClickFunc(function() calls = calls + 1 end)
    t:OnHrefClick("direct")
    Object.DestroyImmediate(t.gameObject)
    return tostring(calls) .. " " .. tostring(t)
  )"),
            "1 RichText (destroyed)");
  EXPECT_EQ(host::Z5ListenerAdapter::GetInstance()->func_pairs()->size(), 0u);
}

TEST_F(RichTextLuaTest, TheWholeLabelSurface) {
  EXPECT_EQ(Text(std::string(kLabel) + R"(
    local t = label()
    local parts = {}
    t:SetText("a b")
    parts[#parts + 1] = (t.text == "a\u{A0}b") and "nbsp" or t.text
    RichText.S_ReplaceSpaceWithNoBreakingSpace = false
    parts[#parts + 1] = tostring(RichText.S_ReplaceSpaceWithNoBreakingSpace)
    t.text = "c d"
    parts[#parts + 1] = t.text
    t.text = nil
    parts[#parts + 1] = "[" .. t.text .. "]"
    RichText.IsEmojiOn = true
    EmojiUtils.Init()
    RichText.EmojiFormatStr = "<{0}>"
    RichText.YOffset = 0
    t.text = "<emoji=1/><emoji=77/>"
    parts[#parts + 1] = t.text
    Canvas.ForceUpdateCanvases()
    parts[#parts + 1] = t:GetLineHeight(0)
    parts[#parts + 1] = t:GetLineHeight(5)
    parts[#parts + 1] = t.CanvasScaleFactor
    local image = t:CreateEmojiImage(EmojiUtils.GetEmojiAsset("b"))
    parts[#parts + 1] = image.gameObject.name .. ":" .. image.imageType
    t:SetVerticesDirty()
    local ok, err = pcall(function() return RichText.IsEmojiOn end)
    parts[#parts + 1] = tostring(ok)
    parts[#parts + 1] = tostring(t.m_OnHrefClick ~= nil)
    return table.concat(parts, " ")
  )"),
            "nbsp false c d [] <quad size=32 width=1.00/><77> 32.0 0.0 1.0 b:0 false true");
}

TEST_F(RichTextLuaTest, TheEmojiService) {
  EXPECT_EQ(Text(R"(
    local parts = {}
    parts[#parts + 1] = EmojiUtils.s_EmojiResPath .. EmojiUtils.s_EmojiProfilerName .. "," .. EmojiUtils.s_EmojiShaderName
    parts[#parts + 1] = EmojiUtils.s_FramePerSecond
    EmojiUtils.Init()
    parts[#parts + 1] = EmojiUtils.s_EmojiShader.name .. "," .. EmojiUtils.s_EmojiProfiler.emojiAssetCount
    local sheet, info = EmojiUtils.GetEmojiAsset(101)
    parts[#parts + 1] = sheet.assetName .. sheet.startIndex .. "/" .. sheet.emojiCount .. ":" .. info.emojiIndex
    parts[#parts + 1] = string.format("%.2f", info.uv[2].x) .. "," .. info.size.x .. "," .. info.frameCount ..
      "," .. info.emojiType
    local none, noInfo = EmojiUtils.GetEmojiAsset(50)
    parts[#parts + 1] = tostring(none) .. tostring(noInfo)
    local a = EmojiUtils.GetEmojiAsset("a")
    parts[#parts + 1] = #a.emojiInfoList .. "," .. a:GetEmojiInfo(3).frameCount .. "," .. tostring(a:GetEmojiInfo(20))
    parts[#parts + 1] = a:GetLocalEmojiInfo(0).emojiIndex .. "," .. a.emojiTexture.name .. "," .. a.emojiMat.shaderName
    EmojiUtils.SetEmojiFramePerSecond(12)
    parts[#parts + 1] = a.emojiMat:GetFloat("_FramePerSecond") .. "," .. sheet.EmojiMaterial:GetFloat("_FramePerSecond")
    local range = EmojiUtils.s_EmojiProfiler:GetEmojiAssetInfo(101)
    parts[#parts + 1] = range.assetName .. range.indexStart .. "+" .. range.emojiCount
    local names = {}
    for name in pairs(EmojiUtils.s_LoadEmojiAssetDic) do names[#names + 1] = name end
    table.sort(names)
    parts[#parts + 1] = table.concat(names, "")
    local fresh = EmojiUtils.LoadEmojiAsset("c")
    parts[#parts + 1] = fresh.assetName .. ":" .. tostring(EmojiUtils.LoadEmojiAsset("zz"))
    EmojiUtils.Release()
    parts[#parts + 1] = tostring(EmojiUtils.s_LoadEmojiAssetDic) .. tostring(EmojiUtils.GetEmojiAsset("a"))
    fresh:Release()
    parts[#parts + 1] = tostring(fresh.emojiMat) .. tostring(fresh.emojiTexture)
    return table.concat(parts, " ")
  )"),
            "ui/emoji/emoji_profiler.asset,emoji.shader 8 UI/Emoji,3 b100/2:101 0.10,32.0,1,0 nilnil "
            "20,4,nil 0,a,UI/Emoji 12.0,12.0 b100+2 ab c:nil nilnil nilnil");
  EXPECT_TRUE(log.Contains("LoadEmojiAsset zz Error!!!"));
}

TEST_F(RichTextLuaTest, EmojiImagesAndThePanel) {
  EXPECT_EQ(Text(R"(
    EmojiUtils.Init()
    local canvas = GameObject.Find("canvas").transform
    local parts = {}
    local image = EmojiImage()
    image:Init(canvas, EmojiUtils.GetEmojiAsset("a"), EmojiImageType.eNormal)
    image:AddEmoji(EmojiReplaceInfo())
    image:SetEmojisVerts({ UIVertex(), UIVertex(), UIVertex(), UIVertex() })
    image.imageType = EmojiImageType.ePanel
    image:SetMaterialDirty()
    Canvas.ForceUpdateCanvases()
    parts[#parts + 1] = image.canvasRenderer.vertexCount .. "," .. #image.emojiReplaceInfos
    image:ClearEmojis()
    image:SetEmojiIndex(3)
    Canvas.ForceUpdateCanvases()
    parts[#parts + 1] = image.canvasRenderer.vertexCount .. "," .. image.canvasRenderer:GetVertex(0).uv1.x
    image:SetEmojiIndex(12345)

    local panel = EmojiPanel()
    panel.transform:SetParent(canvas, false)
    panel.rectTransform.sizeDelta = Vector2(500, 500)
    panel:SetLayoutParams(5, 5, 20, 20, 20, 20, 80, 80)
    panel:AddEmojiGroup("a", 4, 7)
    panel:AddEmojiGroup("c", 0, 3)
    local got = {}
    panel:SetClickCallback(function(n) got[#got + 1] = math.type(n) .. ":" .. n end)
    panel:UpdatePanel()
    local e = PointerEventData()
    e.position = Vector2(400 - 250 + 50, 300 + 250 - 50)
    panel:OnPointerClick(e)
    e.position = Vector2(400, 300)
    panel:OnPointerClick(e)
    parts[#parts + 1] = table.concat(got, ",")
    local groups = panel.emojiGroups
    parts[#parts + 1] = groups["c"].startGridIndex .. "-" .. groups["c"].endGridIndex .. "," .. #groups["c"].emojiVerts
    panel:ShowEmojiImage(groups["a"])
    panel:RemoveEmojiGroup("c")
    panel:AddEmojiGroup("short", 0, 9)
    local ok, err = pcall(function() panel:UpdatePanel() end)
    parts[#parts + 1] = tostring(ok) .. ":" .. tostring(err):match("runs outside") 
    return table.concat(parts, " ")
  )"),
            "4,1 4,4.0 integer:4,integer:-1 7-10,12 false:runs outside");
  EXPECT_EQ(log.Count(ui::EmojiImage::kSetEmojiIndexError), 1);
}

}  // namespace
}  // namespace uitest
