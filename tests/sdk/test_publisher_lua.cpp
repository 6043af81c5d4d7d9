// The publisher's buttons and the PC panel as scripts reach them: components added by
// type name, their fields, handlers, enums and statics, message-box callbacks in Lua,
// result arrays from scripts, and wrong arguments refused with an error.

#include <memory>
#include <string>

#include "host/Host.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/ScriptTest.h"
#include "test_sdk_fixture.h"
#include "ui/bind_ui.h"
#include "world/bind_world.h"
#include "world/rotation.h"

namespace sdk::test {
namespace {

class PublisherScriptTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    world::rotation::ResetStatics();
    engine::Screen::SetResolution(1920, 1080);
    lua::Bindings::Clear();
    host::ResetStatics();
    host::Register();
    ui::Register();
    world::Register();
    sdk::Register();
    rt_ = testfx::StartRuntime();
    Steps(1);
  }
  void TearDown() override {
    rt_.reset();
    lua::Bindings::Clear();
    host::ResetStatics();
    world::rotation::ResetStatics();
    PlatformTest::TearDown();
  }
  std::string Text(const std::string& code) { return testfx::RunText(*rt_, code); }
  std::string Error(const std::string& code) { return testfx::ErrorOf(*rt_, code); }
  std::unique_ptr<lua::Runtime> rt_;
};

TEST_F(PublisherScriptTest, FloatingButtonFromAScript) {
  EXPECT_EQ(Text(R"lua(
    local b = GameObject.New("qv"):AddComponent("QVButton")
    local out = {b.r, b.iconsize_w, b.iconsize_h, tostring(b.bDrag), tostring(b.qvbutton)}
    b:OpenMainFrame()
    b:OpenMainFrame()
    out[#out + 1] = b.r
    b:OnDrag()   -- to (32, 32), the pointer at (0, 0) clamped
    b:OnClick()  -- only clears the drag
    out[#out + 1] = tostring(b.bDrag)
    b:OnPointDown()
    b:OnPointUp()  -- released 32 pixels off on both axes: a tap
    out[#out + 1] = b.r
    return table.concat(out, " ")
  )lua"),
            "15 32 32 false nil 15 false -15");
  EXPECT_EQ(world::rotation::rorate, -15);
  EXPECT_EQ(java::Journal::Count(java::StandInKilnPlugin::kQuvanePlatform, "OpenDevLoginPanel"), 3);
}

TEST_F(PublisherScriptTest, MenuWithAScriptMadeOptionList) {
  EXPECT_EQ(Text(R"lua(
    local host = GameObject.New("menu")
    local m = host:AddComponent("QVButtonAndMainMenu")
    m.qvbutton = host
    m.qvBackground = GameObject.New("strip")
    m.openicon = GameObject.New("open")
    m.normalicon = GameObject.New("normal")
    local a = QVButtonAndMainMenu.ButtonStruct()
    a.obj = GameObject.New("a")
    a.enable = true
    local gap = ButtonStruct.New()
    m.QVButtonList = {a, gap}
    m:ReSize()
    m:OnClick()
    local open = tostring(m.qvbutstate) .. " " .. tostring(a.obj.activeSelf) .. " " .. #m.QVButtonList
    m:OnWeb2Click()
    m:OnHideQVClick()
    return open .. " " .. tostring(m.qvbutstate) .. " " .. tostring(host.activeSelf)
  )lua"),
            "false true 2 true false");
}

TEST_F(PublisherScriptTest, PanelFromAScript) {
  EXPECT_EQ(Text(R"lua(
    local go = GameObject.New("panel")
    local p = go:AddComponent("Panel_Tolva_PC")
    local function obj(name) local o = GameObject.New(name) o.transform.parent = go.transform return o end
    local function label(name) return obj(name):AddComponent("Text") end
    p.GroupTolva_Msgbox = obj("box")
    p.btnTolvaMsgbox_Yes = obj("yes")
    p.btnTolvaMsgbox_No = obj("no")
    p.lbTolvaMsgboxText = label("text")
    p.GroupTolva_Main = obj("main")
    p.lbTolva_MainAccount = label("line")
    local acks = {}
    p:RequestShowMsgbox_YesNo("ask", function(ack) acks[#acks + 1] = ack end)
    p:coBtnTolvaMsgbox(p.btnTolvaMsgbox_Yes)
    p:coBtnTolvaMsgbox(nil)
    p:RequestShowMsgbox("t", "c", nil, false)
    p:coBtnTolvaMsgbox(p.btnTolvaMsgbox_Yes)
    p:doTolvaProcessError({"41004", "9"})
    local err = p.lbTolvaMsgboxText.text
    p:doTolvaProcessError(nil)
    p:SwitchTolvaGroup(Panel_Tolva_PC.eTolvaPanelGroup.Main)
    p:SetTolvaActionStatus(Panel_Tolva_PC.eTolvaStatus.Bind_FB)
    p:coBtnTolvaPCLogin(nil)
    p:coBtnOpenArgeement(nil)
    p:SetFoucusBtn()
    p:InitEventListener()
    return table.concat(acks, ",") .. "|" .. err .. "|" .. tostring(p.GroupTolva_Main.activeSelf) .. "|" ..
           Panel_Tolva_PC.tolvaStatus .. "|" .. p._tolvaGroup .. "|" .. Panel_Tolva_PC.MsgboxAck.Close .. "|" ..
           tostring(Panel_Tolva_PC.IsExist) .. "|" .. #p:GetNowTimeStamp() .. #Panel_Tolva_PC.GetNowTimeStamp()
  )lua"),
            "0,1|錯誤代碼41004-[9]|true|6|2|2|false|1010");
  Steps(1);
  EXPECT_EQ(Text("return tostring(Panel_Tolva_PC.IsExist) .. ' ' .. Panel_Tolva_PC.tolvaStatus"), "true 0");
}

TEST_F(PublisherScriptTest, PanelInputFieldsFromAScript) {
  EXPECT_EQ(Text(R"lua(
    local go = GameObject.New("panel")
    go:SetActive(false)
    local p = go:AddComponent("Panel_Tolva_PC")
    local function field(name)
      local o = GameObject.New(name)
      o.transform.parent = go.transform
      local f = o:AddComponent("InputFieldExtend")
      local label = TextExtend()
      label.transform.parent = o.transform
      label.transform.sizeDelta = Vector2(400, 40)
      f.textComponent = label
      return f
    end
    p.ipTolva_Account = field("account")
    p.ipTolva_Password = field("password")
    p.ipTolva_newPassword = field("new")
    go:SetActive(true)
    p.ipTolva_Account.text = "100000001"
    p.ipTolva_Password.text = "abc12345"
    local T = InputFieldExtend.ContentType
    return p.ipTolva_Password.text .. "|" .. p.ipTolva_Password.textComponent.text .. "|" ..
           p.ipTolva_Account.textComponent.text .. "|" .. tostring(p.ipTolva_Password.contentType == T.Password) ..
           tostring(p.ipTolva_newPassword.contentType == T.Password) ..
           tostring(p.ipTolva_Account.contentType == T.Standard) .. "|" .. tostring(p.ipTolva_oldPassword)
  )lua"),
            "abc12345|********|100000001|truetruetrue|nil");
}

TEST_F(PublisherScriptTest, WrongArgumentsRaiseErrors) {
  Text(R"lua(panel = GameObject.New("panel"):AddComponent("Panel_Tolva_PC"))lua");
  for (const char* code : {"panel:coBtnTolvaPCMain('btn')", "panel:SwitchTolvaGroup(1.5)",
                           "panel.GroupTolva = 3", "panel:RequestShowMsgbox_Confirm({}, nil)",
                           "panel.ipTolva_Password = GameObject.New('label'):AddComponent('Text')"})
    EXPECT_NE(Error(code), "") << code;
  // Values outside the enumerations show nothing.
  EXPECT_EQ(Text("panel:SwitchTolvaGroup(42) return tostring(panel._tolvaGroup)"), "42");
}

}  // namespace
}  // namespace sdk::test
