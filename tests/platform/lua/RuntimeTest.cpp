// The runtime's start, scripts, require and close, and the Function / Table / Value
// handles that native code holds.

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/platform/lua/TestBindings.h"

namespace luatest {
namespace {

using ::testing::HasSubstr;

// Runs what the main thread has queued until `pred` holds (bounded).
template <class Pred>
void PumpUntil(Pred pred) {
  for (int i = 0; i < 500 && !pred(); ++i) {
    for (auto& fn : engine::MainThread::TakePending().callbacks) fn();
    if (!pred()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class StartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainThread::Clear();
    lua::Bindings::Clear();
  }
  void TearDown() override {
    lua::Bindings::Clear();
    engine::MainThread::Clear();
  }
};

TEST_F(StartTest, DoneRunsOnTheMainThreadQueueAfterEveryBinder) {
  std::atomic<int> bound{0};
  std::thread::id binderThread;
  lua::Bindings::Add("first", [&](lua::Registrar& r) {
    binderThread = std::this_thread::get_id();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    r.Global("first", 1);
    ++bound;
  });
  lua::Bindings::Add("second", [&](lua::Registrar& r) {
    r.StaticClass("Second").StaticMethod("One", [] { return 1; });
    ++bound;
  });
  lua::Runtime rt;
  int doneCalls = 0;
  int boundWhenDone = -1;
  rt.Start([&] {
    ++doneCalls;
    boundWhenDone = bound.load();
  });
  EXPECT_EQ(doneCalls, 0);  // never inside Start
  PumpUntil([&] { return doneCalls > 0; });
  EXPECT_EQ(doneCalls, 1);
  EXPECT_EQ(boundWhenDone, 2);
  EXPECT_NE(binderThread, std::this_thread::get_id());
  auto r = rt.DoString("return first, Second.One()");
  EXPECT_EQ(r[0].AsInteger(), 1);
  EXPECT_EQ(r[1].AsInteger(), 1);
}

TEST_F(StartTest, BindersAreReplacedByNameAndRemovable) {
  lua::Bindings::Add("a", [](lua::Registrar& r) { r.Global("v", 1); });
  lua::Bindings::Add("b", [](lua::Registrar& r) { r.Global("w", 1); });
  lua::Bindings::Add("a", [](lua::Registrar& r) { r.Global("v", 2); });
  lua::Bindings::Remove("b");
  EXPECT_EQ(lua::Bindings::Names(), std::vector<std::string>{"a"});
  lua::Runtime rt;
  rt.Start(nullptr);
  auto r = rt.DoString("return v, w");
  EXPECT_EQ(r[0].AsInteger(), 2);
  EXPECT_TRUE(r[1].IsNil());
}

TEST_F(StartTest, AFailingBinderIsLoggedAndTheRestStillRun) {
  engine::LogCapture log;
  lua::Bindings::Add("bad", [](lua::Registrar&) { throw std::runtime_error("cannot bind"); });
  lua::Bindings::Add("good", [](lua::Registrar& r) { r.Global("ok", true); });
  lua::Runtime rt;
  rt.Start(nullptr);
  EXPECT_TRUE(rt.DoString("return ok")[0].AsBool());
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "binder 'bad' failed: cannot bind"));
}

TEST_F(StartTest, CloseWhileRegistrationRunsIsSafe) {
  std::atomic<bool> inSlow{false}, secondRan{false};
  lua::Bindings::Add("slow", [&](lua::Registrar& r) {
    inSlow = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    r.Global("slow", 1);
  });
  lua::Bindings::Add("after", [&](lua::Registrar&) { secondRan = true; });
  bool done = false;
  {
    lua::Runtime rt;
    rt.Start([&] { done = true; });
    while (!inSlow) std::this_thread::yield();
    rt.Close();
    EXPECT_TRUE(rt.IsClosed());
    rt.Close();  // twice
    EXPECT_THROW(rt.DoString("return 1"), lua::Error);
  }
  EXPECT_FALSE(secondRan);
  for (auto& fn : engine::MainThread::TakePending().callbacks) fn();
  EXPECT_FALSE(done);  // the runtime closed before `done` came
}

TEST_F(StartTest, NothingRunsBeforeStart) {
  engine::LogCapture log;
  lua::Runtime rt;
  EXPECT_THROW(rt.DoString("return 1"), lua::Error);
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "not been started"));
}

TEST_F(StartTest, TheBindingIsPendingWorkUntilDoneIsPosted) {
  lua::Bindings::Add("slow", [](lua::Registrar& r) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    r.Global("slow", 1);
  });
  lua::Runtime rt;
  bool done = false;
  rt.Start([&] { done = true; });
  EXPECT_EQ(engine::PendingWork::Count(), 1);
  ASSERT_TRUE(engine::PendingWork::WaitIdle(std::chrono::seconds(10)));
  // Once nothing is pending, the completion is queued already.
  for (auto& fn : engine::MainThread::TakePending().callbacks) fn();
  EXPECT_TRUE(done);
}

TEST_F(StartTest, PersistentObjectName) { EXPECT_STREQ(lua::Runtime::PersistentObjectName(), "LuaRuntime"); }

// ---- scripts from resources ----

class ScriptTest : public LuaTest {};

TEST_F(ScriptTest, DoFileReturnsTheResults) {
  auto r = rt->DoFile("lua/main");
  ASSERT_EQ(r.size(), 3u);
  ASSERT_TRUE(r[0].IsTable());
  lua::Table main = r[0].AsTable();
  EXPECT_EQ(main.Get<std::string>("name"), "main");
  EXPECT_EQ(main.Get<lua::Function>("Update").CallResult<double>(1.5), std::optional<double>(3.0));
  EXPECT_EQ(r[1].AsInteger(), 42);
  EXPECT_EQ(r[2].AsString(), "two");
}

TEST_F(ScriptTest, DoFileFailuresAreLoggedAndThrown) {
  struct Case {
    const char* resource;
    const char* error;
  } cases[] = {
      {"lua/absent", "no built-in text resource 'lua/absent'"},
      {"lua/bad_syntax", "lua/bad_syntax:1:"},
      {"lua/runtime_error", "lua/runtime_error:1: failure inside the script"},
      {"lua/needs_missing", "module 'mod.absent' not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resource);
    engine::LogCapture log;
    std::string thrown;
    try {
      rt->DoFile(c.resource);
    } catch (const lua::Error& e) {
      thrown = e.what();
    }
    EXPECT_THAT(thrown, HasSubstr(c.error));
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, c.error));
    EXPECT_EQ(lua_gettop(rt->state()), 0);
  }
}

TEST_F(ScriptTest, RuntimeErrorsAreLoggedWithTheTraceback) {
  engine::LogCapture log;
  EXPECT_THROW(rt->DoFile("lua/runtime_error"), lua::Error);
  auto messages = log.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().type, engine::LogType::Exception);
  EXPECT_THAT(messages.back().stackTrace, HasSubstr("stack traceback"));
  EXPECT_THAT(messages.back().stackTrace, HasSubstr("inner"));
}

TEST_F(ScriptTest, RequireFindsModulesAmongTheResources) {
  auto r = Run("local u = require('lua.mod.util') return u.Twice(4), u.loaded_as, rawequal(u, require('lua.mod.util'))");
  EXPECT_EQ(r[0].AsInteger(), 8);
  EXPECT_EQ(r[1].AsString(), "lua.mod.util");
  EXPECT_TRUE(r[2].AsBool());
  EXPECT_THAT(ErrorOf("require('lua.mod.absent')"), HasSubstr("no built-in resource 'lua/mod/absent'"));
}

// ---- Function handles ----

class FunctionTest : public LuaTest {};

TEST_F(FunctionTest, AbsentForNilAndEqualByReferencedValue) {
  auto r = Run("local f = function() end return f, f, function() end, nil");
  lua::Function a = r[0].AsFunction(), b = r[1].AsFunction(), c = r[2].AsFunction(), none = r[3].AsFunction();
  EXPECT_TRUE(none.IsNil());
  EXPECT_FALSE(a.IsNil());
  EXPECT_EQ(a, b);  // two references to one function
  EXPECT_FALSE(a == c);
  EXPECT_EQ(none, lua::Function());
  EXPECT_FALSE(a == none);
  // A function handed over twice through a bound function.
  Run("g = function() end Util.Store(g)");
  lua::Function first = N().stored;
  Run("Util.Store(g)");
  EXPECT_EQ(first, N().stored);
}

TEST_F(FunctionTest, CallPassesArgumentsAndReturnsResults) {
  auto f = Run("return function(a, b, c) return a + b + c, math.type(a), c end")[0].AsFunction();
  auto vals = f.CallValues(1, 2.5, 3);
  ASSERT_TRUE(vals);
  ASSERT_EQ(vals->size(), 3u);
  EXPECT_DOUBLE_EQ((*vals)[0].AsNumber(), 6.5);
  EXPECT_EQ((*vals)[1].AsString(), "integer");
  auto typed = f.CallResults<double, std::string>(1, 2, 3);
  ASSERT_TRUE(typed);
  EXPECT_EQ(std::get<1>(*typed), "integer");
  EXPECT_TRUE(f.Call(1, 2, 3));
  EXPECT_TRUE(f(1, 2, 3));
  lua::Function none;
  EXPECT_FALSE(none.Call());
}

TEST_F(FunctionTest, ReleaseIsSeenByEveryCopy) {
  auto r = Run("calls = 0 return function() calls = calls + 1 end");
  lua::Function a = r[0].AsFunction();
  lua::Function b = a;
  lua::Value v = a;
  EXPECT_TRUE(b.Call());
  a.Release();
  EXPECT_TRUE(b.IsReleased());
  EXPECT_FALSE(b.Call());
  EXPECT_FALSE(v.AsFunction().Call());
  b.Release();  // again: nothing
  EXPECT_EQ(Run("return calls")[0].AsInteger(), 1);
  // A released handle passed to a script is nil.
  Run("function isnil(x) return x == nil end");
  EXPECT_EQ(rt->Global("isnil").AsFunction().CallResult<bool>(b), std::optional<bool>(true));
}

TEST_F(FunctionTest, CallsAfterCloseDoNothing) {
  auto f = Run("return function() end")[0].AsFunction();
  auto t = Run("return {x = 1}")[0].AsTable();
  lua::Function copy = f;
  rt->Close();
  EXPECT_FALSE(f.Call());
  EXPECT_FALSE(f.CallValues());
  EXPECT_FALSE(f.IsCallable());
  f.Release();
  EXPECT_TRUE(copy == f);  // copies share one reference
  EXPECT_EQ(t.Get<lua::Value>("x"), lua::Value());
  t.Set("x", 2);
  EXPECT_EQ(t.Length(), 0);
  rt.reset();  // handles outlive the runtime
  EXPECT_FALSE(copy.Call());
  std::function<void()> cb = copy.AsCallback<>();
  cb();
}

TEST_F(FunctionTest, ErrorsInCallbacksAreLoggedAndDoNotEscape) {
  engine::LogCapture log;
  auto f = Run("local function deep() error('callback failed') end return function() deep() end")[0].AsFunction();
  EXPECT_FALSE(f.Call());
  auto messages = log.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, engine::LogType::Exception);
  EXPECT_THAT(messages[0].message, HasSubstr("callback failed"));
  EXPECT_THAT(messages[0].stackTrace, HasSubstr("stack traceback"));
  EXPECT_THAT(messages[0].stackTrace, HasSubstr("deep"));
  EXPECT_EQ(lua_gettop(rt->state()), 0);
  // Non-string error objects are described, not lost.
  auto g = Run("return function() error({}) end")[0].AsFunction();
  EXPECT_FALSE(g.Call());
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "error object is a table value"));
}

TEST_F(FunctionTest, ABadResultIsLoggedAndGivesNothing) {
  engine::LogCapture log;
  auto f = Run("return function() return 'text' end")[0].AsFunction();
  EXPECT_FALSE(f.CallResult<int>());
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "result is a string, expected integer"));
}

TEST_F(FunctionTest, NativeCallbacksFromFunctions) {
  auto r = Run("got = {} return function(a, b) got[#got + 1] = a .. b end");
  lua::Function f = r[0].AsFunction();
  std::function<void(std::string, int)> cb = f.AsCallback<std::string, int>();
  std::function<void(std::string, int)> direct = f;  // a Function is callable itself
  cb("a", 1);
  direct("b", 2);
  auto got = rt->Global("got").AsTable();
  EXPECT_EQ(got.Length(), 2);
  EXPECT_EQ(got.Get<std::string>(1), "a1");
  EXPECT_EQ(got.Get<std::string>(2), "b2");
}

TEST_F(FunctionTest, CloseFromInsideACallbackClosesWhenTheCallReturns) {
  lua::Runtime* runtime = rt.get();
  auto f = Run("return function(close) close() return 1 end")[0].AsFunction();
  std::function<void()> closer = [runtime] { runtime->Close(); };
  // A native function that closes the runtime, handed to the script as `close`.
  lua_State* L = rt->state();
  lua_pushlightuserdata(L, &closer);
  lua_pushcclosure(
      L,
      [](lua_State* s) -> int {
        (*static_cast<std::function<void()>*>(lua_touserdata(s, lua_upvalueindex(1))))();
        return 0;
      },
      1);
  lua::Value closeFn = lua::Value::FromStack(L, -1);
  lua_pop(L, 1);
  EXPECT_TRUE(f.Call(closeFn));
  EXPECT_TRUE(rt->IsClosed());
  EXPECT_FALSE(f.Call(closeFn));
}

TEST_F(FunctionTest, DroppedHandlesGiveTheirReferencesBack) {
  auto f = Run("return function(x) return x end")[0].AsFunction();
  Run("for i = 1, 10 do Util.Store(function() end) end");
  rt->CollectGarbage();
  const size_t before = rt->MemoryInUse();
  for (int i = 0; i < 2000; ++i) Run("Util.Store(function() end)");
  N().stored = {};
  rt->CollectGarbage();
  // 2000 leaked closures would hold well over 100 KiB.
  EXPECT_LT(rt->MemoryInUse(), before + 64 * 1024);
  EXPECT_EQ(f.CallResult<int>(3), std::optional<int>(3));
}

TEST_F(FunctionTest, HandlesDroppedOnAnotherThreadAreGivenBackByTheNextCall) {
  auto f = Run("return function() end")[0].AsFunction();
  std::vector<lua::Function> held;
  {
    lua::Table t = Run("local t = {} for i = 1, 2000 do t[i] = function() end end return t")[0].AsTable();
    for (int i = 1; i <= 2000; ++i) held.push_back(t.Get<lua::Function>(i));
  }
  // Lua's own collector and counter: the runtime's would give the references back itself.
  lua_State* L = rt->state();
  auto kib = [L] {
    lua_gc(L, LUA_GCCOLLECT);
    return lua_gc(L, LUA_GCCOUNT);
  };
  const int withHandles = kib();
  std::thread([dropped = std::move(held)]() mutable { dropped.clear(); }).join();
  EXPECT_GT(kib(), withHandles - 16);  // still referenced until the main thread gives them back
  EXPECT_TRUE(f.Call());               // the plain call road, nothing else in between
  EXPECT_LT(kib(), withHandles - 32);  // 2000 closures are well over 32 KiB
  EXPECT_TRUE(f.Call());
}

// ---- Table handles ----

class TableTest : public LuaTest {};

TEST_F(TableTest, TypedReadsByNameAndIndex) {
  lua::Table t = Run("return {x = 3, f = 1.5, s = 'str', Update = 5, list = {1, 2}, 'first', fn = print}")[0].AsTable();
  EXPECT_EQ(t.Get<int>("x"), 3);
  EXPECT_DOUBLE_EQ(t.Get<double>("f"), 1.5);
  EXPECT_EQ(t.Get<std::string>(1), "first");
  EXPECT_FALSE(t.Get<lua::Function>("fn").IsNil());
  EXPECT_TRUE(t.Get<lua::Function>("missing").IsNil());
  EXPECT_EQ(t.Get<std::vector<int>>("list"), (std::vector<int>{1, 2}));
  EXPECT_EQ(t.Get<std::optional<int>>("missing"), std::nullopt);
  struct Bad {
    std::function<void()> read;
    const char* error;
  } bad[] = {
      {[&] { t.Get<lua::Function>("Update"); }, "field 'Update' is a number, expected function"},
      {[&] { t.Get<int>("f"); }, "field 'f': number has no integer representation"},
      {[&] { t.Get<int>("missing"); }, "field 'missing' is nil, expected integer"},
      {[&] { t.Get<bool>("s"); }, "field 's' is a string, expected boolean"},
      {[&] { t.Get<lua::Table>(1); }, "index 1 is a string, expected table"},
      {[&] { t.Get<Thing*>("x"); }, "field 'x' is a number, expected Thing"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.error);
    try {
      b.read();
      ADD_FAILURE() << "no error";
    } catch (const lua::Error& e) {
      EXPECT_STREQ(e.what(), b.error);
    }
  }
  EXPECT_EQ(lua_gettop(rt->state()), 0);
}

TEST_F(TableTest, WritesLengthAndPairs) {
  lua::Table t = rt->NewTable();
  t.Set(1, "a");
  t.Set(2, "b");
  t.Set("k", 7);
  t.Set("bin", std::string("x\0y", 3));
  EXPECT_EQ(t.Length(), 2);
  EXPECT_EQ(t.Pairs().size(), 4u);
  rt->Globals().Set("t", t);
  auto r = Run("return t[2], t.k, math.type(t.k), #t.bin");
  EXPECT_EQ(r[0].AsString(), "b");
  EXPECT_EQ(r[1].AsInteger(), 7);
  EXPECT_EQ(r[2].AsString(), "integer");
  EXPECT_EQ(r[3].AsInteger(), 3);
  int seen = 0;
  t.ForEach([&](const lua::Value& k, const lua::Value&) { seen += k.IsString() ? 10 : 1; });
  EXPECT_EQ(seen, 22);
}

TEST_F(TableTest, MetatablesAreConsulted) {
  lua::Table t = Run(R"(
    local Base = { Greet = function() return 'hi' end }
    log = {}
    return setmetatable({}, { __index = Base, __newindex = function(t, k, v) log[#log + 1] = k rawset(t, k, v) end })
  )")[0].AsTable();
  EXPECT_EQ(t.Get<lua::Function>("Greet").CallResult<std::string>(), std::optional<std::string>("hi"));
  t.Set("added", 1);
  EXPECT_EQ(rt->Global("log").AsTable().Get<std::string>(1), "added");
  lua::Table failing = Run("return setmetatable({}, { __index = function() error('no reads') end })")[0].AsTable();
  EXPECT_THROW(failing.Get<lua::Value>("x"), lua::Error);
  EXPECT_EQ(lua_gettop(rt->state()), 0);
}

TEST_F(TableTest, EqualityAndRelease) {
  auto r = Run("local t = {} return t, t, {}");
  lua::Table a = r[0].AsTable(), b = r[1].AsTable(), c = r[2].AsTable();
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == c);
  lua::Table copy = a;
  a.Release();
  EXPECT_TRUE(copy.IsReleased());
  EXPECT_TRUE(copy.Get<lua::Value>("x").IsNil());
}

TEST_F(TableTest, ValuesConvertWithClearErrors) {
  auto r = Run("return 1, 2.5, 'x', true, {}");
  EXPECT_EQ(r[0].As<int>(), 1);
  EXPECT_DOUBLE_EQ(r[1].As<double>(), 2.5);
  EXPECT_EQ(r[2].As<std::string>(), "x");
  EXPECT_TRUE(r[3].As<bool>());
  EXPECT_TRUE(r[4].As<lua::Table>());
  EXPECT_THROW(r[1].As<int>(), lua::Error);
  EXPECT_THROW(r[2].As<lua::Function>(), lua::Error);
  EXPECT_EQ(r[0], lua::Value(1.0));  // numbers compare by value
  EXPECT_FALSE(r[0] == lua::Value("1"));
}

}  // namespace
}  // namespace luatest

namespace luatest {
namespace {

TEST_F(FunctionTest, NestedCallsFromCallbacks) {
  engine::LogCapture log;
  // native -> outer -> Util.CallStored (native) -> stored (errors) -> back out.
  Run("depth = 0 Util.Store(function(x) depth = depth + 1 error('inner failed') end)");
  auto outer = Run("return function() local ok = Util.CallStored() return ok end")[0].AsFunction();
  EXPECT_EQ(outer.CallResult<bool>(), std::optional<bool>(false));
  EXPECT_TRUE(outer.Call());
  EXPECT_EQ(Run("return depth")[0].AsInteger(), 2);
  EXPECT_EQ(log.Count("inner failed"), 2);
  // And a plain nested success, three levels deep.
  Run("Util.Store(function() depth = depth + 10 end)");
  auto twice = Run("return function() Util.CallStored() Util.CallStored() end")[0].AsFunction();
  EXPECT_TRUE(twice.Call());
  EXPECT_EQ(Run("return depth")[0].AsInteger(), 22);
  EXPECT_EQ(lua_gettop(rt->state()), 0);
}

TEST_F(FunctionTest, NestedCallsPassTheirArguments) {
  Run("Util.Store(function(a, b, c, d) got = string.format('%s|%s|%s|%s', a, b, c, d) end)");
  // From a call on the call thread (the nested call takes the main stack), then from
  // a chunk (the call thread is free).
  auto outer = Run("return function() return Util.CallStoredWith(2.5, 'x') end")[0].AsFunction();
  EXPECT_EQ(outer.CallResult<bool>(), std::optional<bool>(true));
  EXPECT_EQ(Run("return got")[0].AsString(), "2.5|x|7|1");
  EXPECT_EQ(Run("return Util.CallStoredWith(-1, 'y'), got")[1].AsString(), "-1.0|y|7|1");
  EXPECT_EQ(lua_gettop(rt->state()), 0);
}

// ---- interruption by the engine's stop ----

class InterruptTest : public LuaTest {
 protected:
  void TearDown() override {
    engine::Engine::SetStopFlag(nullptr);
    lua::Runtime::AllowScriptsUntil({});
    LuaTest::TearDown();
  }
  // Runs the code with the stop set from another thread after 20 ms; the error text.
  std::string RunStopped(const std::string& code) {
    std::atomic<bool> stop{false};
    engine::Engine::SetStopFlag(&stop);
    std::thread signaller([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      stop = true;
    });
    std::string error;
    try {
      rt->DoString(code);
    } catch (const lua::Error& e) {
      error = e.what();
    }
    signaller.join();
    engine::Engine::SetStopFlag(nullptr);
    return error;
  }
};

TEST_F(InterruptTest, AStopEndsAnEndlessLoopEvenInsideProtectedCalls) {
  for (const char* code : {"while true do end",
                           "while true do pcall(function() while true do end end) end",
                           "local co = coroutine.wrap(function() while true do end end) co()",
                           "while true do xpcall(function() while true do end end, function(m) return m end) end"}) {
    SCOPED_TRACE(code);
    engine::LogCapture log;
    EXPECT_THAT(RunStopped(code), HasSubstr("interrupted"));
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "interrupted"));
  }
  // Without a stop, scripts run as before.
  EXPECT_EQ(Run("local n = 0 for i = 1, 100000 do n = n + i end return n")[0].AsInteger(), 5000050000);
}

TEST_F(InterruptTest, ScriptsRunDuringTheGraceAndNotAfterIt) {
  std::atomic<bool> stop{true};
  engine::Engine::SetStopFlag(&stop);
  EXPECT_THROW(rt->DoString("for i = 1, 100000 do end"), lua::Error);
  lua::Runtime::AllowScriptsUntil(std::chrono::steady_clock::now() + std::chrono::seconds(60));
  EXPECT_EQ(rt->DoString("local n = 0 for i = 1, 100000 do n = n + 1 end return n")[0].AsInteger(), 100000);
  lua::Runtime::AllowScriptsUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
  EXPECT_THROW(rt->DoString("while true do end"), lua::Error);  // interrupted once the grace is over
}

}  // namespace
}  // namespace luatest
