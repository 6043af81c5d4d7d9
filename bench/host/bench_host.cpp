// The host's cost per frame for relaying FixedUpdate, Update and LateUpdate to empty
// script functions, against the same three calls made with the raw Lua C API on the
// same state.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "host/Host.h"
#include "host/Z5GameMain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/java/StandInDevice.h"
#include "platform/lua/Lua.h"

namespace {

struct World {
  World() {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("z5_bench_host_" + std::to_string(::getpid()));
    fs::create_directories(dir / "lua");
    std::ofstream(dir / "lua" / "main.lua")
        << "function main() return { FixedUpdate = function() end, Update = function() end,"
           " LateUpdate = function() end } end\n";
    engine::Engine::Reset();
    engine::Paths::SetBuiltinResources(dir.string());
    engine::Paths::SetPersistentData(dir.string());
    host::ResetStatics();
    host::Register();
    java::StandInDevice::Install();
    engine::GameObject* go = engine::GameObject::Create("GameMain");
    go->AddComponent<host::Z5GameMain>();
    for (int i = 0; i < 100 && !host::Z5GameMain::GetInstance()->scriptsStarted(); ++i) {
      if (auto* rt = host::Z5GameMain::GetInstance()->runtime()) rt->WaitReady();
      engine::Engine::Step(1.0f / 60.0f);
    }
    main = host::Z5GameMain::GetInstance();
  }
  ~World() {
    engine::Engine::Reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  host::Z5GameMain* main = nullptr;
};

World& world() {
  static World w;
  return w;
}

void BM_HostRelay(benchmark::State& state) {
  host::Z5GameMain* h = world().main;
  if (!h || !h->scriptsStarted()) {
    state.SkipWithError("the scripts did not start");
    return;
  }
  for (auto _ : state) {
    h->FixedUpdate();
    h->Update();
    h->LateUpdate();
  }
}
BENCHMARK(BM_HostRelay);

void BM_RawLuaRelay(benchmark::State& state) {
  host::Z5GameMain* h = world().main;
  if (!h || !h->scriptsStarted()) {
    state.SkipWithError("the scripts did not start");
    return;
  }
  lua_State* L = h->runtime()->state();
  h->luaMain().Push(L);
  int refs[3];
  const char* names[3] = {"FixedUpdate", "Update", "LateUpdate"};
  for (int i = 0; i < 3; ++i) {
    lua_getfield(L, -1, names[i]);
    refs[i] = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_pop(L, 1);
  for (auto _ : state) {
    for (int ref : refs) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
      if (lua_pcall(L, 0, 0, 0) != LUA_OK) lua_pop(L, 1);
    }
  }
  for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
}
BENCHMARK(BM_RawLuaRelay);

}  // namespace

BENCHMARK_MAIN();
