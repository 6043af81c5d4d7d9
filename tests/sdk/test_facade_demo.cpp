// The demo game's SDK page (game/resources/lua/demo_sdk.lua) against the plugin
// stand-in's default scenario: a new account logs in and buys; after a restart of the
// scripts the stored login returns and buys again.

#include "platform/engine/Paths.h"
#include "tests/sdk/test_facade_fixture.h"

namespace sdk::test {
namespace {

class FacadeDemoTest : public FacadeTest {
 protected:
  // The demo page in a fresh runtime, as main.lua runs it after its own dispatcher.
  void RunDemo() {
    runtime_.reset();
    runtime_ = testfx::StartRuntime();
    Run(kRecorder);
    Run("demo = require('lua.demo_sdk') ok = demo.run()");
    ASSERT_EQ(Lua("return tostring(ok)"), "true");
  }
  std::string DemoEvents() { return Lua("return table.concat(demo.events, ' ')"); }
};

TEST_F(FacadeDemoTest, LogsInAndBuysThroughTheFacade) {
  engine::Paths::SetBuiltinResources(Z5_SOURCE_DIR "/game/resources");
  RunDemo();
  Steps(40);
  EXPECT_EQ(DemoEvents(), "onTolvaSDKLoginSuccess onTolvaRegistSuccess onTolvaSDKPayInitSuccess onTolvaPurchaseSuccess");
  // The dispatcher registered before the page still gets every event.
  EXPECT_EQ(Events().find("onTolvaSDKLoginSuccess(\"100000001\""), 0u);
  EXPECT_TRUE(log_.Contains("[sdk] bought gem_100"));
  EXPECT_TRUE(log_.Contains("=== TolvaSdk: func_name: DoPurchase ,mess: gem_100,s1,c1,DemoHero,demo"));
  EXPECT_TRUE(log_.Contains("[sdk] storage granted: true"));

  // The scripts start again (a soft restart): the facade object is kept, the stored
  // login returns.
  RunDemo();
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<TolvaSDKControl>().size(), 1u);
  Steps(40);
  EXPECT_EQ(DemoEvents(), "onTolvaSDKLoginSuccess onTolvaSDKPayInitSuccess onTolvaPurchaseSuccess");
}

}  // namespace
}  // namespace sdk::test
