#pragma once
// A started runtime with the callback-form bindings, driven through scripts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/CallLuaFunc.h"
#include "host/Host.h"
#include "host/Z5ListenerAdapter.h"
#include "host/bind_host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/ScriptTest.h"

namespace hcbtest {

// Scripts record calls as "name:arg:arg" in `calls` (tables as "table"); journal()
// returns them joined by spaces and starts a new record.
inline constexpr const char* kRecorder = R"(
calls = {}
function rec(name)
  return function(...)
    local parts = {name}
    for i = 1, select('#', ...) do
      local v = select(i, ...)
      parts[#parts + 1] = type(v) == 'table' and 'table' or tostring(v)
    end
    calls[#calls + 1] = table.concat(parts, ':')
  end
end
function journal()
  local s = table.concat(calls, ' ')
  calls = {}
  return s
end
)";

class CallbackFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainThread::Clear();
    lua::Bindings::Clear();
    lua::Bindings::Add("engine", &host::BindEngine);
    lua::Bindings::Add("callback_forms", &host::BindCallbackForms);
    host::RegisterCallbackFormComponents();
    host::CallLuaFunc::RemoveAllLuaFunc();
    host::Z5ListenerAdapter::ResetStatics();
    rt = StartRuntime();
    Run(kRecorder);
  }
  void TearDown() override {
    if (rt) rt->Close();
    host::CallLuaFunc::RemoveAllLuaFunc();
    engine::Engine::Reset();  // components' OnDestroy while the runtime is closed
    host::Z5ListenerAdapter::ResetStatics();
    rt.reset();
    lua::Bindings::Clear();
    engine::MainThread::Clear();
  }

  static std::unique_ptr<lua::Runtime> StartRuntime() { return testfx::StartRuntime(); }

  // Runs code; fails the test on an error.
  std::vector<lua::Value> Run(const std::string& code) { return testfx::Run(*rt, code); }
  static std::vector<lua::Value> RunIn(lua::Runtime& runtime, const std::string& code) {
    return testfx::Run(runtime, code);
  }
  std::string RunText(const std::string& code) { return testfx::RunText(*rt, code); }
  // The calls recorded since the last look.
  std::string Journal() { return RunText("return journal()"); }
  // Runs code inside pcall; the error message, or "" when it succeeded.
  std::string ErrorOf(const std::string& code) {
    return testfx::ErrorOf(*rt, code);
  }

  engine::EngineScope engineScope;
  engine::LogCapture log;
  std::unique_ptr<lua::Runtime> rt;
};

}  // namespace hcbtest
