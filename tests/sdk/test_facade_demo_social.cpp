// The demo game's social and phone page (game/resources/lua/demo_sdk_social.lua) with
// the SDK page, against the plugin stand-in's default scenario: the first start binds
// through Facebook, reads the game request and binds the phone with its code; after a
// restart of the scripts both are bound already.

#include "platform/engine/Paths.h"
#include "sdk/FacebookPlatform.h"
#include "sdk/TelephoneVerifyPlatform.h"
#include "tests/sdk/test_facade_fixture.h"

namespace sdk::test {
namespace {

class SocialDemoTest : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    // The facade fixture starts without the platforms' requests.
    FacebookPlatform::RegisterLinks();
    TelephoneVerifyPlatform::RegisterLinks();
    engine::Paths::SetBuiltinResources(Z5_SOURCE_DIR "/game/resources");
  }
  // Both pages in a fresh runtime, as main.lua runs them; the page's delays wait for
  // the test (RunDelays).
  void RunDemo() {
    runtime_.reset();
    runtime_ = testfx::StartRuntime();
    Run(kRecorder);
    Run("pending = {} "
        "demo = require('lua.demo_sdk') social = require('lua.demo_sdk_social') "
        "ok = demo.run() and social.run(function(s, f) pending[#pending + 1] = f end)");
    ASSERT_EQ(Lua("return tostring(ok)"), "true");
  }
  void RunDelays() {
    Run("local due = pending pending = {} for _, f in ipairs(due) do f() end");
  }
  std::string SocialEvents() { return Lua("return table.concat(social.events, ' ')"); }
};

TEST_F(SocialDemoTest, BindsThroughFacebookThenThePhoneWithItsCode) {
  RunDemo();
  Steps(40);
  EXPECT_EQ(SocialEvents(),
            "onTolvaSDKLoginSuccess onTolvaSDKFaceBookOnSuccess onTolvaSDKFaceBookOnSuccess onTolvaSDKBindSuccess "
            "onTolvaSDKFaceBookOnSuccess");
  EXPECT_TRUE(log_.Contains("[sdk social] game request from Demo Friend"));
  EXPECT_TRUE(log_.Contains("=== TolvaSdk: func_name: StartBindPhone ,mess: 091*****78"));
  RunDelays();
  Steps(10);
  RunDelays();
  EXPECT_TRUE(log_.Contains("[sdk social] phone bound by status: true"));
  EXPECT_EQ(Lua("return tostring(TolvaSDKControl.CheckPhoneIsBind())"), "true");
  for (const auto& m : log_.messages()) {
    EXPECT_EQ(m.message.find("246810"), std::string::npos) << m.message;
    EXPECT_EQ(m.message.find("0912345678"), std::string::npos) << m.message;
  }

  // The scripts start again: Facebook and the phone are bound already.
  RunDemo();
  Steps(40);
  EXPECT_EQ(SocialEvents(), "onTolvaSDKLoginSuccess phoneHasBinded");
  EXPECT_TRUE(log_.Contains("[sdk social] Facebook is bound already"));
}

}  // namespace
}  // namespace sdk::test
