// The listener table, the global dispatcher and the small script-made classes, driven
// through scripts run by a started runtime.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "host/CallBackAction.h"
#include "host/CallLuaFunc.h"
#include "host/Z5CommonEvent.h"
#include "tests/host/test_callback_fixture.h"

namespace hcbtest {
namespace {

using ::testing::HasSubstr;

class ListenerTableTest : public CallbackFormsTest {};

// ---- generated keys ----

TEST_F(ListenerTableTest, GeneratedKeysCountFromZeroPerTypeNameAndRestartAfterRemoveAll) {
  EXPECT_EQ(RunText(R"(
    local ui = Z5CommonEvent.New('ui')
    local out = {}
    ui:AddListener(rec('a'))
    ui:AddListener(rec('b'))
    out[#out + 1] = tostring(ui:HasListener('ui_func_0')) .. tostring(ui:HasListener('ui_func_1'))
    ui:RemoveAllListeners()
    out[#out + 1] = tostring(ui:HasListener('ui_func_0'))
    ui:AddListener(rec('c'))
    out[#out + 1] = tostring(ui:HasListener('ui_func_0')) .. tostring(ui:HasListener('ui_func_1'))
    local plain = Z5CommonEvent()
    plain:AddListener(rec('d'))
    out[#out + 1] = tostring(plain:HasListener('default_func_0'))
    return table.concat(out, ' ')
  )"),
            "truetrue false truefalse true");
}

TEST_F(ListenerTableTest, GeneratedKeyThatScriptsTookRaisesAndStillAdvancesTheCounter) {
  Run("ev = Z5CommonEvent.New() ev:AddListener(rec('mine'), 'default_func_0')");
  EXPECT_THAT(ErrorOf("ev:AddListener(rec('gen'))"),
              HasSubstr("An item with the same key has already been added. Key: default_func_0"));
  Run("ev:AddListener(rec('next'))");
  EXPECT_EQ(RunText("return tostring(ev:HasListener('default_func_1'))"), "true");
  Run("ev:Invoke('x')");
  EXPECT_EQ(Journal(), "mine:x next:x");
}

// ---- keys taken ----

TEST_F(ListenerTableTest, TakenKeyRaisesForAddListenerAndIsKeptByAddUniqueListener) {
  Run("ev = Z5CommonEvent.New() first = rec('first') ev:AddListener(first, 'k')");
  EXPECT_EQ(ErrorOf("ev:AddUniqueListener(rec('second'), 'k')"), "");
  EXPECT_THAT(ErrorOf("ev:AddListener(rec('third'), 'k')"),
              HasSubstr("An item with the same key has already been added. Key: k"));
  EXPECT_EQ(RunText("return tostring(ev:GetListener('k') == first) .. #ev.callbacks"), "true1");
  Run("ev:AddUniqueListener(rec('other'), 'k2') ev:Invoke(1)");
  EXPECT_EQ(Journal(), "first:1 other:1");
}

// ---- lookups ----

TEST_F(ListenerTableTest, LookupsByKeyAndByFunction) {
  EXPECT_EQ(RunText(R"(
    local ev = Z5CommonEvent.New()
    local f, g = rec('f'), rec('g')
    ev:AddListener(f, 'a')
    ev:AddListener(g, 'b')
    ev:AddListener(f, 'c')
    ev:AddListener(nil, 'n')
    return table.concat({
      tostring(ev:GetRegistedFuncKey(f)), tostring(ev:GetRegistedFuncKey(g)),
      tostring(ev:GetRegistedFuncKey(rec('never'))),
      tostring(ev:GetListener('missing')), tostring(ev:GetListener('n')),
      tostring(ev:HasListener('n')), tostring(ev:HasListener('missing')),
      tostring(ev:GetListener('b') == g)}, ' ')
  )"),
            "a b nil nil nil true false true");
}

// ---- removal and release ----

class RemovalTest : public ListenerTableTest {
 protected:
  void SetUp() override {
    ListenerTableTest::SetUp();
    ev = std::make_shared<host::Z5CommonEvent>();
    rt->Globals().Set("ev", ev);
    Run("f, g = rec('f'), rec('g') ev:AddListener(f, 'a') ev:AddListener(g, 'b') ev:AddListener(f, 'c')");
    a = ev->GetListener("a");
    b = ev->GetListener("b");
    c = ev->GetListener("c");
  }
  std::shared_ptr<host::Z5CommonEvent> ev;
  lua::Function a, b, c;
};

TEST_F(RemovalTest, RemoveByKeyReleasesTheHandle) {
  Run("ev:RemoveListener('a')");
  EXPECT_TRUE(a.IsReleased());
  EXPECT_FALSE(ev->HasListener("a"));
  EXPECT_FALSE(b.IsReleased());
  Run("ev:RemoveListener('missing')");
  EXPECT_EQ(ev->callbacks.size(), 2u);
}

TEST_F(RemovalTest, RemoveByFunctionTakesTheFirstEqualEntryOnly) {
  Run("ev:RemoveListener(f)");
  EXPECT_TRUE(a.IsReleased());
  EXPECT_FALSE(c.IsReleased());
  EXPECT_EQ(ev->callbacks.Keys(), (std::vector<std::string>{"b", "c"}));
  Run("ev:Invoke('x')");
  EXPECT_EQ(Journal(), "g:x f:x");
}

TEST_F(RemovalTest, RemovingAFunctionNeverAddedChangesNothing) {
  Run("ev:RemoveListener(rec('f'))");  // same code, another closure: not equal
  EXPECT_EQ(ev->callbacks.size(), 3u);
  EXPECT_FALSE(a.IsReleased() || b.IsReleased() || c.IsReleased());
}

TEST_F(RemovalTest, RemoveAllListenersDropsWithoutRelease) {
  Run("ev:RemoveAllListeners()");
  EXPECT_TRUE(ev->callbacks.empty());
  EXPECT_EQ(ev->unnamedFuncCount(), 0);
  EXPECT_TRUE(a.IsCallable() && b.IsCallable() && c.IsCallable());
}

// ---- Invoke ----

TEST_F(ListenerTableTest, InvokeSpreadsAnArrayAndPassesOtherValuesAsOne) {
  Run(R"(
    ev = Z5CommonEvent.New()
    ev:AddListener(function(...) calls[#calls + 1] = 'n=' .. select('#', ...) end, 'count')
    ev:AddListener(rec('l'), 'args')
  )");
  struct Case {
    const char* call;
    const char* journal;
  } cases[] = {
      {"ev:Invoke({1, 'two', true})", "n=3 l:1:two:true"},
      {"ev:Invoke('text')", "n=1 l:text"},
      {"ev:Invoke(2.5)", "n=1 l:2.5"},
      {"ev:Invoke({})", "n=0 l"},
      {"ev:Invoke({{5}})", "n=1 l:table"},  // a table wrapped in an array is one value
      {"ev:Invoke()", "n=1 l:nil"},
  };
  for (const Case& c : cases) {
    Run(c.call);
    EXPECT_EQ(Journal(), c.journal) << c.call;
  }
}

TEST_F(ListenerTableTest, InvokeCallsInInsertionOrderAndSkipsNilEntries) {
  Run(R"(
    ev = Z5CommonEvent.New()
    ev:Invoke('nobody')
    ev:AddListener(rec('z'), 'z')
    ev:AddListener(nil, 'hole')
    ev:AddListener(rec('a'), 'a')
    ev:AddListener(rec('m'), 'm')
    ev:Invoke('go')
  )");
  EXPECT_EQ(Journal(), "z:go a:go m:go");
  EXPECT_TRUE(log.messages().empty()) << log.Lines().front();
}

TEST_F(ListenerTableTest, InvokeWorksOnASnapshot) {
  // The first listener removes the second (released: skipped), removes itself, and
  // adds a new one (not called in this pass).
  Run(R"(
    ev = Z5CommonEvent.New()
    ev:AddListener(function(v)
      rec('first')(v)
      ev:RemoveListener('second')
      ev:RemoveListener('first')
      ev:AddListener(rec('late'), 'late')
    end, 'first')
    ev:AddListener(rec('second'), 'second')
    ev:AddListener(rec('third'), 'third')
    ev:Invoke(1)
  )");
  EXPECT_EQ(Journal(), "first:1 third:1");
  Run("ev:Invoke(2)");
  EXPECT_EQ(Journal(), "third:2 late:2");
}

TEST_F(ListenerTableTest, ListenerThatRaisesIsLoggedAndTheOthersStillRun) {
  Run(R"(
    ev = Z5CommonEvent.New()
    ev:AddListener(function() error('listener broke') end)
    ev:AddListener(rec('after'))
    ev:Invoke(1)
  )");
  EXPECT_EQ(Journal(), "after:1");
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "listener broke"));
}

TEST_F(ListenerTableTest, NativeInvokeWithOneTextOrAnArray) {
  auto ev = std::make_shared<host::Z5CommonEvent>();
  rt->Globals().Set("ev", ev);
  Run("ev:AddListener(rec('l'))");
  ev->Invoke(lua::Value("from java"));
  ev->Invoke(std::vector<lua::Value>{lua::Value("name"), lua::Value(7), lua::Value(false)});
  EXPECT_EQ(Journal(), "l:from java l:name:7:false");
}

// ---- the callbacks property ----

TEST_F(ListenerTableTest, CallbacksIsReadAndReplacedThroughByScripts) {
  auto ev = std::make_shared<host::Z5CommonEvent>("ui");
  rt->Globals().Set("ev", ev);
  EXPECT_EQ(RunText(R"(
    ev:AddListener(rec('gen'))
    ev.callbacks.own = rec('own')
    local keys = {}
    for k in pairs(ev.callbacks) do keys[#keys + 1] = k end
    return table.concat(keys, ',')
  )"),
            "ui_func_0,own");
  Run("ev:Invoke(1)");
  EXPECT_EQ(Journal(), "gen:1 own:1");

  Run("ev.callbacks = { x = rec('x') }");
  EXPECT_EQ(ev->callbacks.Keys(), std::vector<std::string>{"x"});
  Run("ev.callbacks.x = nil ev:Invoke(2)");
  EXPECT_TRUE(ev->callbacks.empty());
  EXPECT_EQ(Journal(), "");
  // The counter is the table's own: replacing the table does not reset it.
  Run("ev:AddListener(rec('again'))");
  EXPECT_TRUE(ev->HasListener("ui_func_1"));
}

// ---- the global dispatcher ----

class DispatcherTest : public ListenerTableTest {};

TEST_F(DispatcherTest, CallSpreadsTheArrayWhenItStartsWithAName) {
  Run("CallLuaFunc.RegAllLuaFunc(rec('d'))");
  struct Case {
    const char* args;
    const char* journal;
  } cases[] = {
      {"{'onEvent', 1, 'a', true}", "d:onEvent:1:a:true"},
      {"{'solo'}", "d:solo"},
      {"{}", ""},
      {"{''}", ""},
      {"{'', 'x'}", ""},
      {"{1, 'x'}", ""},
      {"{true}", ""},
      {"{{}, 'x'}", ""},
      {"nil", ""},
  };
  for (const Case& c : cases) {
    Run(std::string("CallLuaFunc.Call(") + c.args + ")");
    EXPECT_EQ(Journal(), c.journal) << c.args;
  }
  // Native senders.
  host::CallLuaFunc::Call({lua::Value("onTolvaSDKLoginSuccess"), lua::Value("{\"uid\":1}")});
  host::CallLuaFunc::Call({});
  host::CallLuaFunc::Call({lua::Value(3)});
  EXPECT_EQ(Journal(), "d:onTolvaSDKLoginSuccess:{\"uid\":1}");
  EXPECT_TRUE(log.messages().empty());
}

TEST_F(DispatcherTest, RegisterReplacesAndRemoveClears) {
  Run(R"(
    CallLuaFunc.RegAllLuaFunc(rec('one'))
    CallLuaFunc.Call({'e1'})
    CallLuaFunc.RegAllLuaFunc(rec('two'))
    CallLuaFunc.Call({'e2'})
    CallLuaFunc.RemoveAllLuaFunc()
    CallLuaFunc.Call({'e3'})
  )");
  EXPECT_EQ(Journal(), "one:e1 two:e2");
  EXPECT_EQ(RunText("local c = CallLuaFunc.New() return type(c) .. tostring(CallLuaFunc.onCommonCallBack)"),
            "userdatanil");
}

TEST_F(DispatcherTest, StoredFunctionOfAClosedRuntimeIsNeverCalled) {
  Run("CallLuaFunc.RegAllLuaFunc(rec('old'))");
  lua::Function stored = host::CallLuaFunc::onCommonCallBack();
  rt->Close();
  host::CallLuaFunc::Call({lua::Value("afterClose"), lua::Value(1)});
  EXPECT_FALSE(stored.IsCallable());

  // A soft restart's new runtime: the old handle stays inert until scripts register.
  auto next = StartRuntime();
  RunIn(*next, "got = {} CallLuaFunc.Call({'beforeRegister'})");
  host::CallLuaFunc::Call({lua::Value("beforeRegister")});
  RunIn(*next, "CallLuaFunc.RegAllLuaFunc(function(name) got[#got + 1] = name end)");
  host::CallLuaFunc::Call({lua::Value("afterRegister")});
  auto r = RunIn(*next, "return table.concat(got, ',')");
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r[0].AsString(), "afterRegister");
  next->Close();
}

TEST_F(ListenerTableTest, ListenersOfAClosedRuntimeAreInert) {
  auto ev = std::make_shared<host::Z5CommonEvent>();
  rt->Globals().Set("ev", ev);
  Run("ev:AddListener(rec('l'), 'k')");
  lua::Function kept = ev->GetListener("k");
  rt->Close();
  ev->Invoke(lua::Value("late"));
  ev->RemoveListener("k");  // a release on a closed runtime does nothing
  EXPECT_FALSE(kept.IsCallable());
  EXPECT_TRUE(ev->callbacks.empty());
}

// ---- small classes ----

TEST_F(CallbackFormsTest, DynamicObjectCarriesTextAndTheEmptySdkClassConstructs) {
  EXPECT_EQ(RunText(R"(
    local o = Z5DynamicObject.New()
    local before = o.bytes
    o.bytes = 'payload \u{4e2d}'
    local k = C2QVKrSdk.New()
    return '[' .. before .. '][' .. o.bytes .. ']' .. type(k)
  )"),
            "[][payload \u4e2d]userdata");
}

TEST_F(CallbackFormsTest, CallBackActionCallsItsOwnKind) {
  std::vector<std::string> got;
  host::CallBackAction native("ignored", [&](const std::string& s) { got.push_back("cs:" + s); });
  native.Invoke("a");
  EXPECT_EQ(native.callbackType, host::CallBackAction::CallbackType::e_CS);
  EXPECT_EQ(native.callbackName, "");

  host::CallBackAction emptyNative("n", std::function<void(const std::string&)>{});
  emptyNative.Invoke("dropped");

  auto r = Run("return function(s) last = 'lua:' .. s end");
  ASSERT_EQ(r.size(), 1u);
  host::CallBackAction script("ignored", r[0].AsFunction());
  EXPECT_EQ(script.callbackType, host::CallBackAction::CallbackType::e_LUA);
  script.Invoke("b");
  host::CallBackAction nilScript("n", lua::Function{});
  nilScript.Invoke("dropped");

  EXPECT_EQ(got, std::vector<std::string>{"cs:a"});
  EXPECT_EQ(RunText("return last"), "lua:b");
  EXPECT_EQ(static_cast<int>(host::CallBackAction::CallbackType::e_LUA), 1);
}

}  // namespace
}  // namespace hcbtest
