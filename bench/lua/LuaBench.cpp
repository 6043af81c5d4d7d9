// The binding layer against the raw Lua C API doing the same work in the same
// program: native -> Lua calls through a stored Function, and Lua -> native calls of
// bound static and instance methods.

#include <benchmark/benchmark.h>

#include "lauxlib.h"
#include "lua.h"
#include "platform/engine/Messages.h"
#include "platform/lua/Lua.h"

namespace {

struct Counter {
  double Add(double a, double b) { return total += a + b; }
  double total = 0;
};

// A class like Counter, with a property too (objects then index through a function).
struct Gauge {
  double Add(double a, double b) { return total += a + b; }
  double total = 0;
};

double StaticAdd(double a, double b) { return a + b; }

// ---- hand-written equivalents ----

int RawStaticAdd(lua_State* L) {
  double a = luaL_checknumber(L, 1);
  double b = luaL_checknumber(L, 2);
  lua_pushnumber(L, a + b);
  return 1;
}

const char* const kRawCounter = "RawCounter";

int RawCounterAdd(lua_State* L) {
  auto* c = static_cast<Counter*>(luaL_checkudata(L, 1, kRawCounter));
  double a = luaL_checknumber(L, 2);
  double b = luaL_checknumber(L, 3);
  lua_pushnumber(L, c->total += a + b);
  return 1;
}

void BindRaw(lua_State* L) {
  lua_newtable(L);
  lua_pushcfunction(L, &RawStaticAdd);
  lua_setfield(L, -2, "Add");
  lua_setglobal(L, "RawStatic");

  luaL_newmetatable(L, kRawCounter);
  lua_newtable(L);
  lua_pushcfunction(L, &RawCounterAdd);
  lua_setfield(L, -2, "Add");
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  new (lua_newuserdatauv(L, sizeof(Counter), 0)) Counter;
  luaL_setmetatable(L, kRawCounter);
  lua_setglobal(L, "rawCounter");
}

struct Fixture {
  Fixture() {
    lua::Bindings::Clear();
    lua::Bindings::Add("bench", [](lua::Registrar& r) {
      r.StaticClass("Static").StaticMethod<&StaticAdd>("Add");
      r.StaticClass("StaticPointer").StaticMethod("Add", &StaticAdd);
      r.Class<Counter>("Counter").Constructor<>().Method<&Counter::Add>("Add");
      r.Class<Gauge>("Gauge").Constructor<>().Method("Add", &Gauge::Add).Field("total", &Gauge::total);
    });
    rt.Start(nullptr);
    rt.WaitReady();
    engine::MainThread::Clear();
    BindRaw(rt.state());
    rt.DoString(R"(
      counter = Counter.New()
      gauge = Gauge.New()
      function noargs() end
      function three(a, b, c) end
      function loop_raw_static(n) local s, t = 0, RawStatic for i = 1, n do s = t.Add(s, 1.5) end return s end
      function loop_static(n) local s, t = 0, Static for i = 1, n do s = t.Add(s, 1.5) end return s end
      function loop_static_pointer(n) local s, t = 0, StaticPointer for i = 1, n do s = t.Add(s, 1.5) end return s end
      function loop_raw_method(n) local o = rawCounter for i = 1, n do o:Add(i, 1.5) end end
      function loop_method(n) local o = counter for i = 1, n do o:Add(i, 1.5) end end
      function loop_method_props(n) local o = gauge for i = 1, n do o:Add(i, 1.5) end end
    )");
    L = rt.state();
  }
  int Ref(const char* global) {
    lua_getglobal(L, global);
    return luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua::Runtime rt;
  lua_State* L = nullptr;
};

Fixture& F() {
  static Fixture f;
  return f;
}

// ---- native -> Lua ----

void BM_RawCall_NoArgs(benchmark::State& state) {
  lua_State* L = F().L;
  int ref = F().Ref("noargs");
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) lua_pop(L, 1);
  }
}
BENCHMARK(BM_RawCall_NoArgs);

void BM_FunctionCall_NoArgs(benchmark::State& state) {
  lua::Function f = F().rt.Global("noargs").AsFunction();
  for (auto _ : state) benchmark::DoNotOptimize(f.Call());
}
BENCHMARK(BM_FunctionCall_NoArgs);

void BM_RawCall_ThreeNumbers(benchmark::State& state) {
  lua_State* L = F().L;
  int ref = F().Ref("three");
  double x = 1;
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushnumber(L, x);
    lua_pushnumber(L, 2.5);
    lua_pushnumber(L, 3.5);
    if (lua_pcall(L, 3, 0, 0) != LUA_OK) lua_pop(L, 1);
    x += 1;
  }
}
BENCHMARK(BM_RawCall_ThreeNumbers);

void BM_FunctionCall_ThreeNumbers(benchmark::State& state) {
  lua::Function f = F().rt.Global("three").AsFunction();
  double x = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.Call(x, 2.5, 3.5));
    x += 1;
  }
}
BENCHMARK(BM_FunctionCall_ThreeNumbers);

// ---- Lua -> native (a script loop of 1000 calls per iteration) ----
// Each loop reads its class table from a local: a global's lookup cost depends on
// where the state's randomly seeded string hashes place its name, and would differ
// between the two sides of a comparison from run to run.

void RunLoop(benchmark::State& state, const char* fn) {
  lua_State* L = F().L;
  int ref = F().Ref(fn);
  constexpr int kCalls = 1000;
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushinteger(L, kCalls);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      lua_pop(L, 1);
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_RawStaticFromScript(benchmark::State& state) { RunLoop(state, "loop_raw_static"); }
BENCHMARK(BM_RawStaticFromScript);
void BM_BoundStaticFromScript(benchmark::State& state) { RunLoop(state, "loop_static"); }
BENCHMARK(BM_BoundStaticFromScript);
// The function pointer given at run time, read from the closure on every call.
void BM_BoundStaticPointerFromScript(benchmark::State& state) { RunLoop(state, "loop_static_pointer"); }
BENCHMARK(BM_BoundStaticPointerFromScript);
void BM_RawMethodFromScript(benchmark::State& state) { RunLoop(state, "loop_raw_method"); }
BENCHMARK(BM_RawMethodFromScript);
void BM_BoundMethodFromScript(benchmark::State& state) { RunLoop(state, "loop_method"); }
BENCHMARK(BM_BoundMethodFromScript);
void BM_BoundMethodWithPropertiesFromScript(benchmark::State& state) { RunLoop(state, "loop_method_props"); }
BENCHMARK(BM_BoundMethodWithPropertiesFromScript);

}  // namespace

BENCHMARK_MAIN();
