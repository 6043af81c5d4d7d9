// Tween parameters with script callbacks, applied to tweens and sequences by scripts.

#include <memory>
#include <string>
#include <thread>

#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Messages.h"
#include "platform/lua/Lua.h"
#include "platform/tween/Tween.h"
#include "tests/fixtures/ScriptTest.h"
#include "tests/ui/ui_fixture.h"
#include "ui/Z5TweenParams.h"

namespace uitest {
namespace {

class TweenParamsTest : public UiTest {
 protected:
  void SetUp() override {
    engine::MainThread::Clear();
    lua::Bindings::Clear();
    lua::Bindings::Add("engine", &host::BindEngine);
    ui::Register();
    rt = testfx::StartRuntime();
    // A value tween scripts can watch: `value` goes to 1 in a second, linearly.
    Run(R"(
      value = 0
      calls = {}
      function note(name) return function(...) calls[#calls + 1] = name .. table.concat({...}, ",") end end
      function valueTween(duration)
        return DOTween.To(function() return value end, function(v) value = v end, 1, duration or 1)
          :SetEase(Ease.Linear)
      end
    )");
  }
  void TearDown() override {
    if (rt) rt->Close();
    lua::Bindings::Clear();
  }
  std::vector<lua::Value> Run(const std::string& code) { return testfx::Run(*rt, code); }
  std::string Text(const std::string& code) { return testfx::RunText(*rt, code); }
  std::string Calls() { return Text("local s = table.concat(calls, ' ') calls = {} return s"); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(0.25f);
  }
  std::unique_ptr<lua::Runtime> rt;
};

TEST_F(TweenParamsTest, EverySetterReturnsTheSameSet) {
  EXPECT_EQ(Text(R"(
    local p = Z5TweenParams()
    local f = function() end
    local same = rawequal(p:OnComplete(f), p) and rawequal(p:OnKill(f), p) and rawequal(p:OnPlay(f), p) and
      rawequal(p:OnRewind(f), p) and rawequal(p:OnStart(f), p) and rawequal(p:OnStepComplete(f), p) and
      rawequal(p:OnUpdate(f), p) and rawequal(p:OnWaypointChange(f), p) and
      rawequal(p:SetLoops(2, LoopType.Yoyo):SetEase(Ease.OutBack):SetDelay(0.5):SetAutoKill(false), p) and
      rawequal(Z5TweenParams.New():OnComplete(nil), Z5TweenParams.New()) == false
    return tostring(same) .. " " .. #p.cs_closures
  )"),
            "true 8");
}

TEST_F(TweenParamsTest, TheEightCallbacksCallTheirScriptFunctions) {
  Run(R"(
    params = Z5TweenParams()
      :OnStart(note("start")):OnPlay(note("play")):OnUpdate(note("update")):OnStepComplete(note("step"))
      :OnComplete(note("complete")):OnKill(note("kill")):OnRewind(note("rewind"))
      :OnWaypointChange(function(i) calls[#calls + 1] = "waypoint" .. math.type(i) .. i end)
      :SetLoops(2)
    t = valueTween(0.5)
    TweenParamsApplier.SetAs(t, params)
  )");
  Frames(1);
  EXPECT_EQ(Calls(), "start play update");
  Frames(3);
  EXPECT_EQ(Calls(), "update step update update step complete kill");
  Run(R"(
    local go = GameObject("mover")
    path = go.transform:DOPath({ Vector3(1, 0, 0), Vector3(2, 0, 0) }, 0.5):SetEase(Ease.Linear)
    TweenParamsApplier.SetAs(path, Z5TweenParams():OnWaypointChange(function(i)
      calls[#calls + 1] = "waypoint " .. math.type(i) .. " " .. i end):OnRewind(note("rewind")):SetAutoKill(false))
  )");
  Frames(2);
  EXPECT_EQ(Calls(), "waypoint integer 0 waypoint integer 1 waypoint integer 2");
  Run("path:Rewind()");
  EXPECT_EQ(Calls(), "rewind");
}

TEST_F(TweenParamsTest, ClosuresStayHeldUntilRemoveAllCallbacks) {
  Run(R"(
    first = note("first")
    second = note("second")
    params = Z5TweenParams():OnComplete(first):OnComplete(second)
  )");
  EXPECT_EQ(Text(R"(
    local c = params.cs_closures
    return #c .. " " .. tostring(rawequal(c[1].lua_func, first)) .. " " .. tostring(rawequal(c[2].lua_func, second))
  )"),
            "2 true true");
  Run("t = valueTween(0.25)\nTweenParamsApplier.SetAs(t, params)");
  Frames(1);
  EXPECT_EQ(Calls(), "second");  // the base's setter keeps the last callback
  Run(R"(
    kept = params.cs_closures[1]
    params:RemoveAllCallbacks()
    u = valueTween(0.25)
    TweenParamsApplier.SetAs(u, params)
    s = DOTween.Sequence():Append(valueTween(0.25))
    TweenParamsApplier.SetAs(s, params)
  )");
  EXPECT_EQ(Text("return #params.cs_closures .. ' ' .. tostring(kept.lua_func)"), "0 nil");
  log.Clear();
  Frames(2);
  EXPECT_EQ(Calls(), "");
  EXPECT_EQ(Text("return tostring(u:IsActive()) .. ' ' .. tostring(s:IsActive())"), "false false");
  EXPECT_TRUE(log.Messages(engine::LogType::Exception).empty());
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(TweenParamsTest, SetAsAppliesToSequencesAndKeepsTheSetWhileTheTweenLives) {
  Run(R"(
    weak = setmetatable({}, { __mode = "v" })
    do
      local f = note("done")
      weak[1] = f
      seq = DOTween.Sequence():Append(valueTween(0.25)):AppendInterval(0.25)
      TweenParamsApplier.SetAs(seq, Z5TweenParams():OnComplete(f):SetLoops(2))
    end
    collectgarbage()
    collectgarbage()
  )");
  EXPECT_EQ(Text("return tostring(weak[1] ~= nil) .. ' ' .. seq:Loops()"), "true 2");
  Frames(4);
  EXPECT_EQ(Calls(), "done");
  // Killed, the sequence lets go of the set, whose release lets go of the function.
  Run("collectgarbage() collectgarbage()");
  EXPECT_EQ(Text("return tostring(weak[1])"), "nil");
  EXPECT_NE(testfx::ErrorOf(*rt, "TweenParamsApplier.SetAs(valueTween(), nil)"), "");
  EXPECT_NE(testfx::ErrorOf(*rt, "TweenParamsApplier.SetAs(nil, Z5TweenParams())"), "");
  EXPECT_EQ(Text("return tostring(GameObject('applier'):AddComponent('TweenParamsApplier') ~= nil)"), "true");
}

TEST_F(TweenParamsTest, CallbacksAfterTheRuntimeClosedDoNothing) {
  Run("t = valueTween(1)\nTweenParamsApplier.SetAs(t, Z5TweenParams():OnUpdate(note('u')):OnKill(note('k')))");
  Frames(1);
  rt->Close();
  Frames(4);  // the tween completes and is killed, its set released: nothing reaches the closed runtime
  EXPECT_EQ(tween::Manager::TotalActiveTweens(), 0);
  EXPECT_TRUE(log.Messages(engine::LogType::Exception).empty());
}

TEST_F(TweenParamsTest, ASetReleasedOnAnotherThreadReleasesItsFunctionsOnTheMainThread) {
  lua::Function f = Run("return note('x')")[0].AsFunction();
  auto params = std::make_shared<ui::Z5TweenParams>();
  params->OnComplete(f).OnKill(f);
  std::thread other([p = std::move(params)]() mutable { p.reset(); });
  other.join();
  EXPECT_FALSE(f.IsReleased());
  for (auto& fn : engine::MainThread::TakePending().callbacks) fn();
  EXPECT_TRUE(f.IsReleased());
}

TEST_F(TweenParamsTest, TheLibrarySurface) {
  EXPECT_EQ(Text(R"(
    local parts = {}
    local t = valueTween(1):SetId("v"):SetLoops(3, LoopType.Incremental):SetDelay(0.5)
    parts[#parts + 1] = t:Loops() .. " " .. t:Delay() .. " " .. t:Duration() .. " " .. t.id
    parts[#parts + 1] = tostring(DOTween.IsTweening("v")) .. " " .. DOTween.TotalPlayingTweens()
    DOTween.Pause("v")
    parts[#parts + 1] = tostring(t:IsPlaying())
    parts[#parts + 1] = DOTween.Kill("v")
    parts[#parts + 1] = tostring(t:IsActive())
    local forever = valueTween(1):SetLoops(-1)
    parts[#parts + 1] = tostring(forever:Duration() == math.huge)
    parts[#parts + 1] = DOTween.KillAll()
    return table.concat(parts, " | ")
  )"),
            "3 0.5 3.0 v | true 1 | false | 1 | false | true | 1");
}

}  // namespace
}  // namespace uitest
