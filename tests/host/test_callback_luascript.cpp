// LuaScript: a script table bound to a scene object, its lifecycle and pointer relays.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/LuaScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "tests/host/test_callback_fixture.h"

namespace hcbtest {
namespace {

using ::testing::HasSubstr;
using Kind = engine::ExecuteEvents::Kind;

// A panel module as game scripts write one: a table with methods, bound to the
// object's LuaScript. Every relay records its name and whether it got the table.
constexpr const char* kPanelModule = R"(
local Panel = {}
Panel.__index = Panel

local function relay(name)
  return function(self, data)
    local parts = {name, tostring(self == panel)}
    if data ~= nil then parts[#parts + 1] = tostring(data == pointer) end
    calls[#calls + 1] = table.concat(parts, ':')
  end
end

local names = {'start', 'destroy', 'update', 'late', 'fixed', 'enter', 'exit', 'down', 'up',
               'begin', 'end', 'drag', 'drop'}
for _, n in ipairs(names) do Panel[n] = relay(n) end

function Panel.new(go)
  local self = setmetatable({}, Panel)
  self.script = go:AddComponent('LuaScript')
  self.script:SetLuaObject(self, Panel.start, Panel.destroy, Panel.update, Panel.late, Panel.fixed,
    Panel.enter, Panel.exit, Panel.down, Panel.up, Panel.begin, Panel['end'], Panel.drag, Panel.drop)
  return self
end

return Panel
)";

class LuaScriptTest : public CallbackFormsTest {
 protected:
  void SetUp() override {
    CallbackFormsTest::SetUp();
    folder = std::filesystem::temp_directory_path() /
             ("hcb_luascript_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder / "lua");
    std::ofstream(folder / "lua" / "panel.lua") << kPanelModule;
    engine::Paths::SetBuiltinResources(folder.string());
    rt->Globals().Set("pointer", static_cast<engine::BaseEventData*>(&pointerData));
  }
  void TearDown() override {
    CallbackFormsTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // Builds the panel through the module; returns its object.
  engine::GameObject* MakePanel() {
    Run("Panel = require('lua/panel') panel = Panel.new(GameObject.New('panel'))");
    engine::GameObject* go = engine::GameObject::Find("panel");
    EXPECT_NE(go, nullptr);
    return go;
  }

  std::filesystem::path folder;
  engine::PointerEventData pointerData;
};

TEST_F(LuaScriptTest, LifecycleRelaysPassTheTableFirst) {
  auto r = rt->DoFile("lua/panel");
  ASSERT_EQ(r.size(), 1u);
  ASSERT_TRUE(r[0].IsTable());
  engine::GameObject* go = MakePanel();
  engine::Time::set_fixedDeltaTime(0.02f);
  engine::Engine::Step(0.02f);
  EXPECT_EQ(Journal(), "start:true fixed:true update:true late:true");
  engine::Engine::Step(0.02f);
  EXPECT_EQ(Journal(), "fixed:true update:true late:true");

  Run("panel.script:DeleteUpdate()");
  engine::Engine::Step(0.02f);
  EXPECT_EQ(Journal(), "fixed:true late:true");
  Run("panel.script:DeleteLateUpdate()");
  engine::Engine::Step(0.02f);
  EXPECT_EQ(Journal(), "fixed:true");

  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(Journal(), "destroy:true");
  EXPECT_TRUE(log.messages().empty()) << log.Lines().front();
}

TEST_F(LuaScriptTest, PointerRelaysPassTheTableThenTheEventData) {
  engine::GameObject* go = MakePanel();
  const struct {
    Kind kind;
    const char* journal;
  } cases[] = {
      {Kind::PointerEnter, "enter:true:true"}, {Kind::PointerExit, "exit:true:true"},
      {Kind::PointerDown, "down:true:true"},   {Kind::PointerUp, "up:true:true"},
      {Kind::BeginDrag, "begin:true:true"},    {Kind::EndDrag, "end:true:true"},
      {Kind::Drag, "drag:true:true"},          {Kind::Drop, "drop:true:true"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(engine::ExecuteEvents::Execute(go, pointerData, c.kind)) << c.journal;
    EXPECT_EQ(Journal(), c.journal);
  }
  EXPECT_FALSE(engine::ExecuteEvents::Execute(go, pointerData, Kind::PointerClick));
  EXPECT_EQ(Journal(), "");
}

TEST_F(LuaScriptTest, AbsentFunctionsAreSkipped) {
  Run("bare = {} GameObject.New('bare'):AddComponent('LuaScript'):SetLuaObject(bare, nil, nil, rec('update'))");
  engine::GameObject* go = engine::GameObject::Find("bare");
  ASSERT_NE(go, nullptr);
  engine::Engine::Step(0.02f);
  for (Kind k : {Kind::PointerEnter, Kind::PointerDown, Kind::Drop}) engine::ExecuteEvents::Execute(go, pointerData, k);
  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(Journal(), "update:table");
  EXPECT_TRUE(log.messages().empty()) << log.Lines().front();
}

TEST_F(LuaScriptTest, SetLuaObjectChecksItsArguments) {
  Run("s = GameObject.New('x'):AddComponent('LuaScript')");
  EXPECT_THAT(ErrorOf("s:SetLuaObject({}, print, 5)"),
              HasSubstr("LuaScript.SetLuaObject: argument 3: expected function, got number"));
  std::string fifteen = "s:SetLuaObject({}";
  for (int i = 0; i < 14; ++i) fifteen += ", nil";
  EXPECT_THAT(ErrorOf(fifteen + ")"), HasSubstr("expected 1 to 14 arguments, got 15"));
}

TEST_F(LuaScriptTest, HandlesOfAClosedRuntimeAreNeverCalled) {
  engine::GameObject* go = MakePanel();
  engine::Engine::Step(0.02f);
  Journal();
  auto* script = go->GetComponent<host::LuaScript>();
  ASSERT_NE(script, nullptr);
  lua::Function update = script->update;
  rt->Close();
  engine::Engine::Step(0.02f);
  engine::ExecuteEvents::Execute(go, pointerData, Kind::PointerDown);
  engine::Object::DestroyImmediate(go);
  EXPECT_FALSE(update.IsCallable());
  EXPECT_TRUE(log.messages().empty()) << log.Lines().front();
}

}  // namespace
}  // namespace hcbtest
