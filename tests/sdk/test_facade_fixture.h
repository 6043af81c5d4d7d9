#pragma once
// A facade test: the SDK test's clean state and message road, plus a started script
// runtime whose global dispatcher records every event, and a facade component.
// Events() reads the record back as text and clears it: each event as
// name(value,...), texts quoted, tables as {...}, nil as nil.

#include <memory>
#include <string>

#include "host/CallLuaFunc.h"
#include "host/Host.h"
#include "platform/engine/GameObject.h"
#include "platform/java/StandInCallMethod.h"
#include "platform/lua/Lua.h"
#include "sdk/PhoneDelegates.h"
#include "sdk/SocialDelegates.h"
#include "sdk/TolvaSDKControl.h"
#include "tests/fixtures/ScriptTest.h"
#include "tests/sdk/test_sdk_fixture.h"

namespace sdk::test {

inline constexpr const char* kRecorder = R"lua(
events = {}
local function show(v)
  if v == nil then return "nil" end
  if type(v) == "table" then
    local parts = {}
    for i = 1, #v do parts[i] = show(v[i]) end
    return "{" .. table.concat(parts, ",") .. "}"
  end
  if type(v) == "string" then return string.format("%q", v) end
  return tostring(v)
end
CallLuaFunc.RegAllLuaFunc(function(name, ...)
  local n = select("#", ...)
  local shown = {}
  for i = 1, n do shown[i] = show((select(i, ...))) end
  events[#events + 1] = name .. "(" .. table.concat(shown, ",") .. ")"
end)
function Events()
  local text = table.concat(events, " ")
  events = {}
  return text
end
)lua";

class FacadeTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    java::StandInCallMethod::Install();  // the device bridge of the permission checks
    lua::Bindings::Clear();
    host::ResetStatics();
    host::Register();
    sdk::Register();
    facebookRequests() = {};
    telephoneVerifyRequests() = {};
    runtime_ = testfx::StartRuntime();
    testfx::Run(*runtime_, kRecorder);
  }

  void TearDown() override {
    facebookRequests() = {};
    telephoneVerifyRequests() = {};
    host::CallLuaFunc::RemoveAllLuaFunc();
    runtime_.reset();
    lua::Bindings::Clear();
    host::ResetStatics();
    SdkTest::TearDown();
  }

  // A facade in the scene, started by the next frame.
  TolvaSDKControl* StartFacade(const std::string& name = "SDKControl") {
    auto* go = engine::GameObject::Create(name);
    auto* facade = go->AddComponent<TolvaSDKControl>();
    Steps(1);
    return facade;
  }

  std::string Events() { return testfx::RunText(*runtime_, "return Events()"); }
  std::string Lua(const std::string& code) { return testfx::RunText(*runtime_, code); }
  void Run(const std::string& code) { testfx::Run(*runtime_, code); }

  // The facade's debug lines logged so far.
  std::vector<std::string> DebugLines() const {
    std::vector<std::string> out;
    for (const auto& m : log_.messages())
      if (m.message.rfind("=== TolvaSdk: ", 0) == 0) out.push_back(m.message);
    return out;
  }

  std::unique_ptr<lua::Runtime> runtime_;
};

}  // namespace sdk::test
