// The receiver object and the plugin's start, the permission bridge, the Java tools,
// the stand-in's scenarios, and the road outside Android.

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/engine/Scene.h"
#include "sdk/PermissionManager.h"
#include "sdk/TolvaTools.h"
#include "test_sdk_fixture.h"

namespace sdk::test {
namespace {

using ::testing::ElementsAre;
namespace plugin = java::StandInKilnPlugin;
using Strings = std::vector<std::string>;

int CountNamed(const std::string& name) {
  int n = 0;
  for (engine::GameObject* go : engine::GameObject::AllObjects())
    if (go->name() == name) ++n;
  return n;
}

// --- Start-up ---

TEST_F(SdkTest, TouchMakesTheReceiverObjectAndStartsThePluginOnce) {
  Touch();
  engine::GameObject* go = engine::GameObject::Find("TolvaObject");
  ASSERT_NE(go, nullptr);
  EXPECT_NE(go->GetComponent<QVTSDKMessageListener>(), nullptr);
  EXPECT_NE(go->GetComponent<Tolva>(), nullptr);
  EXPECT_TRUE(go->dontDestroyOnLoad());
  EXPECT_TRUE(QVTSDKMessageListener::IsTouched());
  EXPECT_EQ(Tolva::Instance(), go->GetComponent<Tolva>());
  EXPECT_EQ(log_.Count("QVTolvaMgr Start."), 1);

  Touch();  // the second finds the first
  EXPECT_EQ(QVTSDKMessageListener::Instance(), go->GetComponent<QVTSDKMessageListener>());
  EXPECT_EQ(CountNamed("TolvaObject"), 1);
  EXPECT_EQ(CountNamed("QVTSDKMessageListener"), 0);
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<Tolva>().size(), 1u);
  EXPECT_EQ(plugin::PluginCount(), 1);
  EXPECT_EQ(java::Journal::Count(plugin::kKilnPlugin, ""), 1);
  EXPECT_EQ(log_.Count("QVTolvaMgr Start."), 1);
}

TEST_F(SdkTest, PluginIsMadeWithTheActivityAndAListenerProxy) {
  Touch();
  Tolva::GetKilnActivety();  // read once and kept
  EXPECT_EQ(java::Journal::Count(java::kPlayerClass, "currentActivity"), 1);
  auto entry = java::Journal::Last(plugin::kKilnPlugin, "");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->kind, java::CallKind::New);
  ASSERT_EQ(entry->args.size(), 2u);
  java::Object activity = entry->Arg(0).AsObject();
  java::Object listener = entry->Arg(1).AsObject();
  EXPECT_EQ(activity, java::Activity());
  EXPECT_EQ(activity.className(), java::kActivityClass);
  EXPECT_TRUE(listener.IsProxy());
  EXPECT_EQ(listener.className(), "com.quvane.tolva.kiln.KilnPlugin$Listner");
  EXPECT_EQ(plugin::LastActivity(), activity);
  EXPECT_EQ(plugin::LastListener(), listener);
  EXPECT_EQ(Tolva::plugin().className(), plugin::kKilnPlugin);
  EXPECT_EQ(Tolva::GetKilnActivety(), activity);

  // The floating button comes on a Java thread and does nothing.
  std::atomic<bool> pressed{false};
  std::thread java([&] { pressed = plugin::PressButton(); });
  java.join();
  EXPECT_TRUE(pressed);
  log_.Clear();
  Steps(1);
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(SdkTest, SceneListenerIsUsedByTouch) {
  engine::SceneManager::LoadSceneFromText(
      R"({"objects": [{"name": "Sdk", "components": [{"type": "QVTSDKMessageListener"}]}]})", "<test>", "test");
  engine::GameObject* go = engine::GameObject::Find("TolvaObject");
  ASSERT_NE(go, nullptr);  // renamed when it woke
  ASSERT_EQ(plugin::PluginCount(), 1);
  Touch();
  EXPECT_EQ(QVTSDKMessageListener::Instance(), go->GetComponent<QVTSDKMessageListener>());
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<QVTSDKMessageListener>().size(), 1u);
  EXPECT_TRUE(go->dontDestroyOnLoad());
  EXPECT_EQ(plugin::PluginCount(), 1);
}

TEST_F(SdkTest, UntouchDestroysTheReceiverAndTouchMakesANewOne) {
  Touch();
  QVTSDKMessageListener::Untouch();
  EXPECT_FALSE(QVTSDKMessageListener::IsTouched());
  Steps(1);
  EXPECT_EQ(engine::GameObject::Find("TolvaObject"), nullptr);
  QVTSDKMessageListener::Untouch();  // nothing left to forget
  Touch();
  EXPECT_EQ(CountNamed("TolvaObject"), 1);
  EXPECT_EQ(plugin::PluginCount(), 2);  // one plugin object per receiver
}

// --- Permissions (agent "0") ---

struct PermissionAnswers {
  Strings confirmed, cancelled, denied;
  std::shared_ptr<PermissionCallback> Callback() {
    return std::make_shared<PermissionCallback>([this](const Strings& p) { confirmed = p; },
                                                [this](const Strings& p) { cancelled = p; },
                                                [this](const Strings& p) { denied = p; });
  }
};

class Permissions : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    plugin::SetScenario({});  // the answers come from the tests
    Touch();
    Steps(1);
    log_.Clear();
  }
};

TEST_F(Permissions, CodesReachTheMatchingOutcome) {
  struct Case {
    const char* message;
    Strings PermissionAnswers::*slot;
  };
  const Case cases[] = {
      {"0@@@0@@@android.permission.CAMERA", &PermissionAnswers::cancelled},
      {"0@@@1@@@android.permission.CAMERA", &PermissionAnswers::confirmed},
      {"0@@@2@@@android.permission.CAMERA", &PermissionAnswers::denied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    PermissionAnswers answers;
    PermissionManager::Instance().RequestPermission("android.permission.CAMERA", answers.Callback());
    Send(c.message);
    EXPECT_THAT(answers.*c.slot, ElementsAre("android.permission.CAMERA"));
    int filled = !answers.confirmed.empty() + !answers.cancelled.empty() + !answers.denied.empty();
    EXPECT_EQ(filled, 1);
  }
  EXPECT_EQ(java::Journal::Count(PermissionManager::kJavaClass, "RequestPermission"), 3);
  EXPECT_EQ(log_.Count("RequestPermission call java api"), 3);
  EXPECT_EQ(log_.messages().size(), 3u);
}

TEST_F(Permissions, AnswerWithoutRequestIsDropped) {
  Send("0@@@1@@@android.permission.WRITE_EXTERNAL_STORAGE");
  Send("0@@@7@@@x");
  EXPECT_TRUE(log_.messages().empty());
  EXPECT_TRUE(PermissionManager::initialized());
  EXPECT_EQ(PermissionManager::callback(), nullptr);
}

TEST_F(Permissions, OutcomeWithoutHandlerLogsTheError) {
  PermissionAnswers answers;
  auto cb = std::make_shared<PermissionCallback>(nullptr, [&](const Strings& p) { answers.cancelled = p; }, nullptr);
  PermissionManager::Instance().RequestPermission("android.permission.WRITE_EXTERNAL_STORAGE", cb);
  log_.Clear();
  Send("0@@@1@@@android.permission.WRITE_EXTERNAL_STORAGE");
  Send("0@@@2");
  EXPECT_THAT(log_.Lines(), ElementsAre("[Error] [Kiln PermissionCallback] OnConfirm , but no instance here",
                                        "[Error] [Kiln PermissionCallback] OnDenied , but no instance here"));
  // The stored callback stays and hears a later answer too.
  Send("0@@@0@@@a###b");
  EXPECT_THAT(answers.cancelled, ElementsAre("a", "b"));
}

TEST_F(Permissions, NullCallbackAndArrayRequest) {
  PermissionManager::Instance().RequestPermissions({"a", "b"}, nullptr);
  ASSERT_NE(PermissionManager::callback(), nullptr);
  auto entry = java::Journal::Last(PermissionManager::kJavaClass, "RequestPermissions");
  ASSERT_TRUE(entry);
  ASSERT_EQ(entry->args.size(), 1u);
  EXPECT_THAT(entry->Arg(0).AsStrings(), ElementsAre("a", "b"));
  EXPECT_EQ(log_.Count("RequestPermission call java api"), 0);
  Send("0@@@1@@@a###b");
  EXPECT_TRUE(log_.Contains("OnConfirm , but no instance here"));
}

TEST_F(Permissions, CheckAndSettingsReachTheJavaObject) {
  java::StandInDevice::SetStorageGranted(true, false);
  EXPECT_TRUE(PermissionManager::Instance().CheckPermission("android.permission.WRITE_EXTERNAL_STORAGE"));
  EXPECT_FALSE(PermissionManager::Instance().CheckPermission("android.permission.READ_EXTERNAL_STORAGE"));
  PermissionManager::Instance().OpenPermissionSetting();
  EXPECT_EQ(java::Journal::Count(PermissionManager::kJavaClass, "OpenPermissionSetting"), 1);
  EXPECT_EQ(java::Journal::Count(PermissionManager::kJavaClass, "Instance"), 1);
}

TEST(PermissionEvents, AddAndRemoveFromManyThreads) {
  PermissionCallback cb;
  std::atomic<int> calls{0};
  const int keeper = cb.eventConfirm.Add([&](const Strings&) { ++calls; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        int id = cb.eventConfirm.Add([](const Strings&) {});
        EXPECT_TRUE(cb.eventConfirm.Remove(id));
      }
    });
  }
  for (int i = 0; i < 200; ++i) cb.OnConfirm({"p"});
  for (auto& t : threads) t.join();
  EXPECT_EQ(calls.load(), 200);
  EXPECT_EQ(cb.eventConfirm.size(), 1u);
  EXPECT_TRUE(cb.eventConfirm.Remove(keeper));
  EXPECT_FALSE(cb.eventConfirm.Remove(keeper));
  EXPECT_EQ(cb.eventConfirm.Add(nullptr), 0);
}

// --- The stand-in's scenarios ---

TEST_F(SdkTest, DefaultScenarioAnswersAPermissionRequestThroughTheResultRoad) {
  Touch();
  Steps(1);
  PermissionAnswers answers;
  PermissionManager::Instance().RequestPermission("android.permission.RECORD_AUDIO", answers.Callback());
  Steps(2);
  EXPECT_TRUE(answers.confirmed.empty());  // two frames before the answer is sent
  Steps(1);
  EXPECT_THAT(answers.confirmed, ElementsAre("android.permission.RECORD_AUDIO"));
  EXPECT_THAT(plugin::SentMessages(), ElementsAre("0@@@1@@@android.permission.RECORD_AUDIO"));
}

TEST_F(SdkTest, TestScenarioRepliesAfterItsFrames) {
  plugin::SetScenario({{plugin::kQvTools, "SafeToast", {{3, "77@@@1@@@{0}###{1}"}, {0, "77@@@2"}}}});
  Touch();
  Steps(1);
  auto whole = Record(TestPlatform::doWhole);
  int none = 0;
  TestPlatform::doNone.Add([&] { ++none; });
  TolvaTools::SafeToast("hello");
  EXPECT_EQ(java::Journal::Last(TolvaTools::kQvToolsClass, "SafeToast")->Arg(0), java::Value("hello"));
  Steps(1);
  EXPECT_EQ(none, 1);
  Steps(2);
  EXPECT_TRUE(whole->empty());
  Steps(1);
  ASSERT_EQ(whole->size(), 1u);
  EXPECT_EQ((*whole)[0], (MessageArgs{"hello"}));  // a missing argument expands to nothing
}

TEST_F(SdkTest, LaterCallsJoinTheStandInsTable) {
  plugin::Accept({plugin::kGooglePlatform, "InitGoogleIAB", {java::Kind::String}, {}, {}});
  Touch();
  Steps(1);
  auto whole = Record(TestPlatform::doWhole);
  plugin::SetScenario({{plugin::kGooglePlatform, "InitGoogleIAB", {{0, "77@@@1@@@ready"}}}});
  JavaStatics google(plugin::kGooglePlatform);
  google.Call("InitGoogleIAB", std::string("key"));
  Steps(1);
  ASSERT_EQ(whole->size(), 1u);
  // Kept across a registry reset.
  java::Registry::Reset();
  JavaStatics again(plugin::kGooglePlatform);
  log_.Clear();
  again.Call("InitGoogleIAB", std::string("key"));
  EXPECT_TRUE(log_.messages().empty());
}

TEST(StandInExpand, Placeholders) {
  java::Args args{java::Value("a"), java::Value(java::StringArray{"x", "y"}), java::Value(5), java::Value(true)};
  EXPECT_EQ(plugin::Expand("{0}|{1}|{2}|{3}|{4}|{x}|{", args), "a|x###y|5|true||{x}|{");
}

// --- The Java tools ---

TEST_F(SdkTest, ToolsReachTheJavaSide) {
  TolvaTools::SetSDKLanguage(5);
  EXPECT_EQ(TolvaTools::GetSDKLanguage(), 5);
  EXPECT_TRUE(TolvaTools::initialized());
  EXPECT_TRUE(TolvaTools::CheckNetworkConnection());
  EXPECT_EQ(TolvaTools::GetNetworkType(), "WIFI");
  TolvaTools::CopyToClipboard("text", "copied");
  auto copy = java::Journal::Last(TolvaTools::kQvToolsClass, "CopyToClipboard");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->args, (java::Args{java::Value("Tolva"), java::Value("text"), java::Value("copied")}));
  java::Journal::Clear();
  TolvaTools::ShowProgress("wait");
  TolvaTools::DismissProgress();
  std::vector<std::string> calls;
  for (const auto& e : java::Journal::Calls()) calls.push_back(e.ToString());
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_THAT(calls[0], ::testing::HasSubstr(".SetProgressMessage(\"wait\")"));
  EXPECT_THAT(calls[1], ::testing::HasSubstr(".ShowProgress()"));
  EXPECT_THAT(calls[2], ::testing::HasSubstr(".DismissProgress()"));
  EXPECT_TRUE(log_.messages().empty());
}

TEST(TolvaToolsTime, MillisecondsSince1970CutTowardZero) {
  using namespace std::chrono;
  const auto epoch = TolvaTools::Jan1st1970;
  EXPECT_EQ(TolvaTools::DateTimeToMillis(epoch + microseconds(1500999)), 1500);
  EXPECT_EQ(TolvaTools::DateTimeToMillis(epoch - microseconds(1500)), -1);
  EXPECT_EQ(TolvaTools::DateTimeToMillis(sys_days{year{2020} / 1 / 1}), 1577836800000);
  EXPECT_GT(TolvaTools::CurrentTimeMillis(), 1577836800000);
}

// --- Outside Android ---

TEST_F(SdkTest, NotAndroidRunsTheInitializeFailedRoadsAndChangesNothing) {
  java::Platform::SetAndroid(false);
  Touch();
  ASSERT_NE(engine::GameObject::Find("TolvaObject"), nullptr);
  EXPECT_EQ(plugin::PluginCount(), 0);
  EXPECT_FALSE(Tolva::plugin());
  EXPECT_FALSE(Tolva::GetKilnActivety());
  log_.Clear();

  PermissionManager& pm = PermissionManager::Instance();
  EXPECT_EQ(log_.Count("Initialize Failed!!"), 1);
  EXPECT_FALSE(PermissionManager::initialized());
  PermissionAnswers answers;
  pm.RequestPermission("android.permission.CAMERA", answers.Callback());
  EXPECT_EQ(PermissionManager::callback(), nullptr);
  EXPECT_FALSE(pm.CheckPermission("android.permission.CAMERA"));
  Send("0@@@1@@@android.permission.CAMERA");
  EXPECT_TRUE(answers.confirmed.empty());

  EXPECT_EQ(TolvaTools::GetNetworkType(), "");
  EXPECT_FALSE(TolvaTools::CheckNetworkConnection());
  EXPECT_EQ(TolvaTools::GetSDKLanguage(), 0);
  TolvaTools::ShowProgress("x");
  EXPECT_FALSE(TolvaTools::initialized());
  EXPECT_EQ(log_.Count("Initialize Failed!!"), 2);  // once for each class, no retry
  EXPECT_EQ(log_.messages().size(), 2u);
  for (const auto& e : java::Journal::Calls()) EXPECT_TRUE(e.failed) << e.ToString();
  EXPECT_TRUE(plugin::SentMessages().empty());

  // The receiver still dispatches what arrives.
  auto whole = Record(TestPlatform::doWhole);
  Send("77@@@1@@@a");
  EXPECT_EQ(whole->size(), 1u);
}

}  // namespace
}  // namespace sdk::test
