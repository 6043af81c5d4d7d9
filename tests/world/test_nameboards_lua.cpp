// The name boards' script surface: every member called from a script with its
// arguments, the enums, and the floating text's fields.

#include "platform/engine/Scene.h"
#include "platform/engine/ui/UIWidgets.h"
#include "tests/world/world_fixture.h"
#include "ui/bind_ui.h"
#include "world/Z6HeadFloatAnimation.h"
#include "world/Z6NameBoard.h"

namespace worldtest {
namespace {

class NameBoardLuaTest : public WorldTest {
 protected:
  // The receiver's and the canvas scaler's script classes derive from the ui subsystem's.
  void SetUp() override {
    WorldTest::SetUp();
    lua::Bindings::Clear();
    host::Register();
    ui::Register();
    world::Register();
  }
  void TearDown() override {
    ui::ResetStatics();
    WorldTest::TearDown();
  }
};

TEST_F(NameBoardLuaTest, EveryBoardMemberIsCallableFromAScript) {
  StartLua();
  MakeRig({0, 0, 0});
  world::Z6Camera::currentPosition = {0, 0, 0};
  world::Z6Camera::currentForward = {0, 0, 1};
  Run(R"(
    local canvas = GameObject.New('Boards')
    canvas:AddComponent('Canvas')
    local scaler = canvas:AddComponent('CanvasScaler')
    scaler.referenceResolution = Vector2.New(1440, 1080)
    local board = canvas:AddComponent('Z6NameBoard')
    Record(string.format('size %.0f %.0f factor %.4f', board.uiSize.x, board.uiSize.y, board.scaleFactor))
    board.scaleFactor = 2.5
    Record('ids ' .. tostring(board.widgetsIdList))
    board:UpdateHeadBarPos()
    Record('camera before ' .. tostring(board.mainCamera))

    local mount = GameObject.New('Mount')
    mount.transform.position = Vector3.New(0, 0, 10)
    local name, hp, bubble = GameObject.New('name'), GameObject.New('hp'), GameObject.New('bubble')
    board:AddWidgetContainer(7, mount.transform, 20)
    board:AddWidgetContainer(8, mount.transform, 5)
    board:AddWidgetByType(7, Z6NameBoard.WidgetType.NAME, name)
    board:AddWidgetByType(7, Z6NameBoard.WidgetType.HP, hp)
    board:AddWidgetByType(7, Z6NameBoard.WidgetType.BUBBLE, bubble)
    board:SetWidgetScale(1.25)
    board:SetNameBoardCamera(nil)
    board:UpdateHeadBarPos()
    local p = name.transform.localPosition
    Record(string.format('shown %s %s at %.0f %.0f %.0f scale %.2f', tostring(board:GetWidgetsActive(7)),
      tostring(board:GetWidgetsActive(8)), p.x, p.y, p.z, hp.transform.localScale.x))
    Record('camera ' .. board.mainCamera.gameObject.name .. ' pose ' .. board.curCameraPos:ToString() .. ' ' ..
      board.curCameraForward:ToString() .. ' scale ' .. board.widgetScale:ToString())
    local ids = board.widgetsIdList
    Record('ids ' .. #ids .. ' ' .. ids[1] .. ' ' .. ids[2])

    board:SetWidgetActive(7, false, Z6NameBoard.WidgetActiveMask.Dead)
    Record('dead ' .. tostring(board:GetWidgetsActive(7)) .. ' ' .. bubble.transform.localScale.x)
    board:SetWidgetActive(7, true, Z6NameBoard.WidgetActiveMask.Dead)
    board:RemoveWidgetByType(7, Z6NameBoard.WidgetType.HP)
    board:RemoveWidgetByType(7, 0)
    Record('removed ' .. hp.transform.localScale.x .. ' ' .. name.transform.localScale.x .. ' ' ..
      bubble.transform.localScale.x)
    board:RemoveWidgetContainer(7)
    board:RemoveWidgetContainer(99)
    Record('left ' .. #board.widgetsIdList .. ' ' .. tostring(board:GetWidgetsActive(7)) .. ' ' ..
      board.scaleFactor)
    Record(Z6NameBoard.WidgetType.NAME .. Z6NameBoard.WidgetType.HP .. Z6NameBoard.WidgetType.BUBBLE ..
      Z6NameBoard.WidgetActiveMask.Default .. Z6NameBoard.WidgetActiveMask.Distance .. Z6NameBoard.WidgetActiveMask.Dead)

    local receiver = GameObject.New('Receiver')
    receiver.transform:SetParent(canvas.transform, false)
    local responder = receiver:AddComponent('Z6NameBoardResponder')
    responder:SetOnClick(function(...) Record('clicked ' .. select('#', ...)) end)
    responder:OnPointerDown(PointerEventData.New())  -- no event system: nothing
    GameObject.New('EventSystem'):AddComponent('EventSystem')
    responder:OnPointerDown(PointerEventData.New())  -- nothing under the pointer
  )");
  ASSERT_EQ(Records().size(), 11u) << testing::PrintToString(Records());
  EXPECT_EQ(Records()[0], "size 1440 810 factor 1.3333");
  EXPECT_EQ(Records()[1], "ids nil");
  EXPECT_EQ(Records()[2], "camera before nil");
  EXPECT_EQ(Records()[3], "shown true false at 720 405 10 scale 1.25");
  EXPECT_EQ(Records()[4], "camera Camera pose (0.00, 0.00, 0.00) (0.00, 0.00, 1.00) scale (1.25, 1.25, 1.25)");
  EXPECT_EQ(Records()[5], "ids 2 7 8");
  EXPECT_EQ(Records()[6], "dead false 0.0");
  EXPECT_EQ(Records()[7], "removed 0.0 0.0 1.25");
  EXPECT_EQ(Records()[8], "left 1 false 2.5");
  EXPECT_EQ(Records()[9], "123012");
  EXPECT_EQ(Records()[10], "clicked 0");
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(NameBoardLuaTest, FloatingTextFieldsAndRunFromAScript) {
  StartLua();
  MakeRig({0, 0, 0});
  engine::Instantiate(engine::ObjectTemplate::FromText(R"({"object": {"name": "FloatRoot", "rect": true,
    "children": [{"name": "Float", "rect": true, "components": [{"type": "Text"},
      {"type": "Z6HeadFloatAnimation", "fields": {"moveDuration": 1, "moveDelay": 0, "scaleDuration": 0.5,
       "scaleDelay": 0.2, "scaleUpdate": true, "moveTo": [1, 2, 3], "scaleFrom": [0.5, 0.5, 0.5],
       "scaleCurve": [[0, 0], [1, 1]]}}]}]}})",
                                                       "float"));
  Run(R"(
    local go = GameObject.Find('FloatRoot/Float')
    local a = go:GetComponent('Z6HeadFloatAnimation')
    Record(string.format('%.2f %s %s %s %.1f %.1f %.1f %.1f', a:GetDuration(), tostring(a.moveUpdate),
      tostring(a.scaleUpdate), tostring(a.colorUpdate), a.moveDuration, a.moveDelay, a.scaleDuration, a.scaleDelay))
    Record(a.moveTo:ToString() .. ' ' .. a.scaleFrom:ToString() .. ' ' .. a.scaleCurve.length .. ' ' ..
      a.moveCurve.length)
    a.moveUpdate = true
    a.colorUpdate = true
    a.moveDuration = 4
    a.moveCurve = AnimationCurve.Linear(0, 0, 1, 1)
    a.moveCurve = nil
    a.moveTo = Vector3.New(0, 50, 0)
    Record(string.format('%s %.1f %d %.2f', tostring(a.moveUpdate), a.moveDuration, a.moveCurve.length, a:GetDuration()))
    a:RunAnimation(Vector3.New(0, 0, 10), 'crit!', Vector2.New(1920, 1080))
    Record(go:GetComponent('Text').text .. ' ' .. go.transform.localScale:ToString())
  )");
  ASSERT_EQ(Records().size(), 4u) << testing::PrintToString(Records());
  EXPECT_EQ(Records()[0], "0.70 false true false 1.0 0.0 0.5 0.2");
  EXPECT_EQ(Records()[1], "(1.00, 2.00, 3.00) (0.50, 0.50, 0.50) 2 0");
  // The length is the one captured at creation.
  EXPECT_EQ(Records()[2], "true 4.0 0 0.70");
  EXPECT_EQ(Records()[3], "crit! (1.00, 1.00, 1.00)");
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

}  // namespace
}  // namespace worldtest
