// The Java bridge, the log overlay, delays and the loading panel, driven from scripts.

#include "host/Z5AndroidSender.h"
#include "host/Z5UILuaScriptLoadingProgress.h"
#include "platform/engine/ui/UIWidgets.h"
#include "tests/host/test_host_fixture.h"

namespace host::test {
namespace {

using ::testing::ElementsAre;

class BridgeTest : public HostTest {
 protected:
  void Run(const char* fn) {
    lua::Value f = Host()->runtime()->Global(fn);
    ASSERT_TRUE(f.IsFunction()) << fn;
    f.AsFunction().Call();
  }
};

TEST_F(BridgeTest, SixValuesReachJavaAndSevenRaiseTheFixedError) {
  java::DeviceProfile p;
  p.accept = {"Take"};
  java::StandInDevice::SetProfile(p);
  StartGame("java");
  ASSERT_TRUE(StepUntilScripts());
  Run("SixAndSeven");
  auto calls = java::Journal::Find(kReceiverClass, "Take");
  ASSERT_EQ(calls.size(), 3u);  // the two seven-value calls sent nothing
  ASSERT_EQ(calls[0].args.size(), 6u);
  EXPECT_EQ(calls[0].Arg(0), java::Value(1));
  EXPECT_EQ(calls[0].Arg(1), java::Value(2.5));
  EXPECT_EQ(calls[0].Arg(2), java::Value("three"));
  EXPECT_EQ(calls[0].Arg(3), java::Value(true));
  EXPECT_TRUE(calls[0].Arg(4).IsNull());
  EXPECT_EQ(calls[1].args.size(), 2u);
  EXPECT_EQ(calls[2].args.size(), 0u);
  const std::string text = "Error : if more than 6 params, plese put then into a structure";
  EXPECT_THAT(Records(), ElementsAre("seven: false " + text, "sender seven: false " + text));
}

TEST_F(BridgeTest, UnknownMethodIsLoggedWithItsNameAndCountAndTheCallerGoesOn) {
  Z5AndroidSender::GetInstance().CallJavaFunction("NoSuchThing", std::vector<java::Value>{java::Value(1)});
  EXPECT_TRUE(log_.Contains(engine::LogType::Error, "function name : NoSuchThingarg length : 1\n"));
  EXPECT_TRUE(log_.Contains(engine::LogType::Exception, "NoSuchMethodError"));
  // The sender stays usable, and disposal reopens the class on the next call.
  Z5AndroidSender::DisposeStatic();
  EXPECT_FALSE(Z5AndroidSender::HasInstance());
  Z5AndroidSender::GetInstance().CallJavaFunction("HideSplash", std::nullopt);
  EXPECT_EQ(java::StandInReceiver::HideSplashCount(), 1);
}

TEST_F(BridgeTest, AValueJavaCannotTakeFailsTheCallWithItsNameAndCountAndTheScriptGoesOn) {
  java::DeviceProfile p;
  p.accept = {"Take"};
  java::StandInDevice::SetProfile(p);
  StartGame("java");
  ASSERT_TRUE(StepUntilScripts());
  log_.Clear();
  Run("ValuesJavaCannotTake");
  EXPECT_THAT(Records(), ElementsAre("after numbers", "after object", "after sender"));
  EXPECT_EQ(java::Journal::Count(kReceiverClass, "Take"), 0);
  auto errors = log_.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].rfind("function name : Takearg length : 1\n", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind("function name : Takearg length : 2\n", 0), 0u) << errors[1];
  EXPECT_EQ(errors[2].rfind("function name : Takearg length : 2\n", 0), 0u) << errors[2];
  EXPECT_EQ(log_.Messages(engine::LogType::Exception).size(), 3u);
}

TEST_F(BridgeTest, ClassOpensBeforeTheCountCheckAndAMissingClassIsLoggedNotRaised) {
  const std::vector<java::Value> seven(7, java::Value(1));
  Z5AndroidSender::DisposeStatic();
  Z5AndroidSender& sender = Z5AndroidSender::GetInstance();
  ASSERT_FALSE(sender.IsOpen());
  EXPECT_THROW(sender.CallJavaFunction("Take", seven), lua::Error);
  EXPECT_TRUE(sender.IsOpen());
  EXPECT_EQ(java::Journal::Count(kReceiverClass, "Take"), 0);

  // Without the Java class the opening fails first: logged, and the caller goes on.
  Z5AndroidSender::DisposeStatic();
  java::Registry::Remove(kReceiverClass);
  EXPECT_NO_THROW(Z5AndroidSender::GetInstance().CallJavaFunction("Take", seven));
  EXPECT_TRUE(log_.Contains(engine::LogType::Error, "function name : Takearg length : 7\n"));
  EXPECT_TRUE(log_.Contains(engine::LogType::Exception, "ClassNotFoundException"));
}

TEST_F(BridgeTest, OneShotCallbackRunsOnceAndASecondRegistrationIsRefused) {
  int first = 0, second = 0;
  Z5AndroidReceiver::AddAndroidCallback("done", [&] { ++first; });
  Z5AndroidReceiver::AddAndroidCallback("done", [&] { ++second; });
  EXPECT_TRUE(log_.Contains("cannot AddAndroidCallback, have same namedone"));
  StartGame("java");
  engine::SendMessage("AndroidReceiver", "CalledFromAndroidTwo", "done");
  engine::SendMessage("AndroidReceiver", "CalledFromAndroidTwo", "done");
  engine::SendMessage("AndroidReceiver", "CalledFromAndroidTwo", "unknown");
  Step();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // A callback may register its name again.
  Z5AndroidReceiver::AddAndroidCallback("again", [&] { Z5AndroidReceiver::AddAndroidCallback("again", [&] { ++second; }); });
  Z5AndroidReceiver* r = Z5AndroidReceiver::GetInstance();
  r->CalledFromAndroidTwo("again");
  r->CalledFromAndroidTwo("again");
  EXPECT_EQ(second, 1);
}

TEST_F(BridgeTest, ListenersByKeyRemovalAndEmptyMessages) {
  StartGame("java");
  ASSERT_TRUE(StepUntilScripts());
  Run("SameKey");
  EXPECT_EQ(Records().back(), "keys true true");
  Records().clear();
  Z5AndroidReceiver* r = Z5AndroidReceiver::GetInstance();
  r->CalledFromAndroid("");
  EXPECT_TRUE(Records().empty());
  r->CalledFromAndroid("m");
  EXPECT_THAT(Records(), ElementsAre("first m", "second m"));
  Run("RemoveFirst");
  Records().clear();
  r->CalledFromAndroid("n");
  EXPECT_THAT(Records(), ElementsAre("second n"));
  // Messages from the stand-in Java side arrive the same way.
  Records().clear();
  Z5AndroidSender::GetInstance().CallJavaFunction("Echo", std::vector<java::Value>{java::Value("back")});
  Step();
  EXPECT_THAT(Records(), ElementsAre("second back"));
}

TEST_F(BridgeTest, SecondReceiverTakesOverWithOneWarningAndEmptiesTheFirst) {
  StartGame("java");
  ASSERT_TRUE(StepUntilScripts());
  Run("SameKey");
  Z5AndroidReceiver* first = Z5AndroidReceiver::GetInstance();
  std::shared_ptr<Z5CommonEvent> table = first->onAndroidCall();
  engine::GameObject* go = engine::GameObject::Create("Receiver2");
  auto* second = go->AddComponent<Z5AndroidReceiver>();
  EXPECT_EQ(log_.Count("mutiple Z5AndroidReceiver finded, replace old instance"), 1);
  EXPECT_EQ(Z5AndroidReceiver::GetInstance(), second);
  EXPECT_EQ(first->onAndroidCall(), nullptr);
  EXPECT_TRUE(table->callbacks.empty());
  Records().clear();
  second->CalledFromAndroid("x");
  first->CalledFromAndroid("y");  // takes over again, with the warning, and nobody listens
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(log_.Count("mutiple Z5AndroidReceiver finded, replace old instance"), 2);
}

TEST_F(BridgeTest, DelaysHideSplashAndStatics) {
  StartGame("delay");
  ASSERT_TRUE(StepUntilScripts());
  EXPECT_THAT(Records(), ElementsAre("hidden", "gc true", "obb true", "stage 2 5"));
  EXPECT_EQ(Z5GameMain::MovieAndSplashStage(), 5);
  EXPECT_EQ(java::Journal::Count(kReceiverClass, "HideSplash"), 3);  // with a function, nil, nothing
  Records().clear();
  Step(40);
  EXPECT_THAT(Records(), ElementsAre("delay 0", "delayx"));
  // Nil pause and resume functions are never called.
  engine::Engine::SetPaused(true);
  engine::Engine::SetPaused(false);
  EXPECT_FALSE(log_.Contains(engine::LogType::Exception, ""));
  EXPECT_FALSE(log_.Contains(engine::LogType::Error, ""));
}

TEST_F(BridgeTest, OverlayJoinsValuesKeepsTwentyOneLinesAndAnErrorAddsTwo) {
  StartGame("outlog");
  ASSERT_TRUE(StepUntilScripts());
  auto lines = OutLog::Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "a, 1, True, 2.5, False");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "only");
  OutLog::Clear();
  for (int i = 1; i <= 22; ++i) OutLog::Log("line " + std::to_string(i));
  lines = OutLog::Lines();
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines.front(), "line 2");
  EXPECT_EQ(lines.back(), "line 22");
  // Subscribed while enabled: an error brings its message and its stack trace.
  engine::GameObject* go = engine::GameObject::Create("overlay");
  auto* overlay = go->AddComponent<OutLog>();
  OutLog::Clear();
  engine::Debug::Log("plain");
  engine::Debug::Write(engine::LogType::Error, "broken", "at here");
  EXPECT_THAT(OutLog::Lines(), ElementsAre("plain", "broken", "at here"));
  overlay->set_enabled(false);
  engine::Debug::Log("unseen");
  EXPECT_EQ(OutLog::Lines().size(), 3u);
}

TEST_F(BridgeTest, LoadingPanelWithoutATemplateLogsTheFixedError) {
  StartGame("relay");
  EXPECT_EQ(Z5UILuaScriptLoadingProgress::GetInstance(), nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogType::Error, "Error : prefab load failed -> ui/programmer_test/lua_script_loader"));
  auto templ = std::make_shared<engine::ObjectTemplate>(engine::ObjectTemplate::FromText(
      R"({"object": {"name": "panel", "components": [{"type": "Z5UILuaScriptLoadingProgress"}]}})", "panel"));
  hooks::SetLoadTemplate([templ](const std::string& path) {
    return path == Z5UILuaScriptLoadingProgress::kTemplatePath ? templ : nullptr;
  });
  Z5UILuaScriptLoadingProgress* panel = Z5UILuaScriptLoadingProgress::GetInstance();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject()->name(), "lua_script_loader");
  EXPECT_FALSE(panel->gameObject()->dontDestroyOnLoad());
  EXPECT_EQ(Z5UILuaScriptLoadingProgress::GetInstance(), panel);
  Z5UILuaScriptLoadingProgress::DestroyInstance();
  Step();
  EXPECT_EQ(engine::GameObject::Find("lua_script_loader"), nullptr);
}

TEST_F(BridgeTest, LoadingPanelSetsItsWidgetsWhenPresent) {
  StartGame("relay");
  std::shared_ptr<engine::ObjectTemplate> templ;
  hooks::SetLoadTemplate([&templ](const std::string&) { return templ; });
  templ = std::make_shared<engine::ObjectTemplate>(engine::ObjectTemplate::FromText(
      R"({"object": {"name": "panel", "components": [{"type": "Z5UILuaScriptLoadingProgress"}],
          "children": [{"name": "bar", "components": [{"type": "Slider"}]},
                       {"name": "label", "components": [{"type": "Text"}]}]}})",
      "panel"));
  Z5UILuaScriptLoadingProgress* panel = Z5UILuaScriptLoadingProgress::GetInstance();
  ASSERT_NE(panel, nullptr);
  panel->SetText("loading 3/7");
  panel->SetProgress(0.5f);
  engine::GameObject* go = panel->gameObject();
  EXPECT_EQ(go->GetComponentInChildren<engine::Text>(true)->text(), "loading 3/7");
  EXPECT_FLOAT_EQ(go->GetComponentInChildren<engine::Slider>(true)->value(), 0.5f);

  // Without the widgets both setters do nothing.
  Z5UILuaScriptLoadingProgress::DestroyInstance();
  Step();
  templ = std::make_shared<engine::ObjectTemplate>(engine::ObjectTemplate::FromText(
      R"({"object": {"name": "bare", "components": [{"type": "Z5UILuaScriptLoadingProgress"}]}})", "bare"));
  panel = Z5UILuaScriptLoadingProgress::GetInstance();
  ASSERT_NE(panel, nullptr);
  panel->SetText("x");
  panel->SetProgress(1.0f);
  EXPECT_EQ(Z5UILuaScriptLoadingProgress::GetInstance(), panel);
}

}  // namespace
}  // namespace host::test
