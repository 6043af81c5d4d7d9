// The soft restart: the scripts load the first scene again.

#include "host/CallLuaFunc.h"
#include "platform/pool/ObjectPool.h"
#include "tests/host/test_host_fixture.h"

namespace host::test {
namespace {

using ::testing::ElementsAre;

// Records its own destruction into the shared record.
class DestroyRecorder : public engine::MonoBehaviour {
  Z5_COMPONENT(DestroyRecorder, engine::MonoBehaviour)
 public:
  std::string label;
  void OnDestroy() override { Records().push_back("destroyed " + label); }
};

class RestartTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    hooks::SetCleanupObserver([](const std::string& step) { Records().push_back("step " + step); });
    hooks::SetLoaderReset([] { Records().push_back("loader reset"); });
  }
  static void Mark(const char* objectName, const char* label) {
    engine::GameObject* go = engine::GameObject::Find(objectName);
    ASSERT_NE(go, nullptr) << objectName;
    go->AddComponent<DestroyRecorder>()->label = label;
  }
};

TEST_F(RestartTest, CleanUpRunsInOrderBeforeTheNewHostFindsTheCanvas) {
  StartGame("restart");
  ASSERT_TRUE(StepUntilScripts());
  Z5GameMain* first = Host();
  Mark("bg_cavas", "canvas");
  Mark(lua::Runtime::PersistentObjectName(), "persistent object");
  engine::GameObject* es = engine::GameObject::Create("EventSystem");
  engine::Object::DontDestroyOnLoad(es);
  es->AddComponent<DestroyRecorder>()->label = "event system";
  engine::GameObject* pools = engine::GameObject::Create("pools");
  engine::Object::DontDestroyOnLoad(pools);
  engine::Ref<pool::ObjectPool> pool(pools->AddComponent<pool::ObjectPool>());
  const int gcBefore = engine::GC::CollectCount();
  const int unloadBefore = engine::Resources::UnloadUnusedAssetsCount();
  const size_t from = Records().size();
  Step(4);  // frame 3 of the scripts asks for the load; it happens at the frame's end
  ASSERT_NE(Host(), first);
  EXPECT_THAT(RecordsSince(from),
              ElementsAre("restart", "destroyed canvas", "step canvas", "OnDestroy stage 2", "step host",
                          "destroyed persistent object", "step persistent object", "destroyed event system",
                          "step event system", "step forget host", "step gc", "step unload unused assets",
                          "step object pools", "loader reset", "step loader reset"));
  EXPECT_EQ(pool.get(), nullptr);  // every active pool component destroyed
  EXPECT_NE(engine::GameObject::Find("pools"), nullptr);
  EXPECT_EQ(engine::GC::CollectCount(), gcBefore + 1);
  EXPECT_EQ(engine::Resources::UnloadUnusedAssetsCount(), unloadBefore + 1);
  // The new host found the new canvas, and shows the notice: the scripts set stage 3.
  engine::GameObject* canvas = engine::GameObject::Find("bg_cavas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(Host()->bgCanvas(), canvas);
  EXPECT_TRUE(canvas->transform()->Find("Panel/bg_notice")->gameObject()->activeSelf());
  ASSERT_TRUE(StepUntilScripts());
  EXPECT_EQ(Records().back(), "main stage 3");
}

TEST_F(RestartTest, SplashRunsOncePerProcessAndTheGateRunsAgain) {
  StartGame("relay");
  ASSERT_TRUE(StepUntilScripts());
  Step(40);
  EXPECT_EQ(java::StandInReceiver::HideSplashCount(), 1);
  engine::SceneManager::LoadScene("first");
  Step();
  ASSERT_TRUE(StepUntilScripts());
  Step(60);
  EXPECT_EQ(java::StandInReceiver::HideSplashCount(), 1);
  EXPECT_EQ(Z5GameMain::MovieAndSplashStage(), 2);
  EXPECT_EQ(log_.Count("do not have this key in android callback map"), 2);  // each host's gate
  // Stage 2 and a scene whose notice is active: the new host leaves it as it is.
  EXPECT_TRUE(engine::GameObject::Find("bg_cavas")->transform()->Find("Panel/bg_notice")->gameObject()->activeSelf());
}

TEST_F(RestartTest, OldHostsSplashRoutineEndsWithIt) {
  StartGame("restart");  // restarts on its third frame, before the half second is up
  ASSERT_TRUE(StepUntilScripts());
  Step(4);
  ASSERT_TRUE(StepUntilScripts());
  Step(60);
  EXPECT_EQ(java::StandInReceiver::HideSplashCount(), 0);
  EXPECT_EQ(Records().back(), "main stage 3");
}

TEST_F(RestartTest, HandlesFromTheOldRuntimeNeverCallIntoIt) {
  StartGame("restart");
  ASSERT_TRUE(StepUntilScripts());
  Step(4);
  ASSERT_TRUE(StepUntilScripts());
  const size_t from = Records().size();
  // The old scripts' dispatcher stays in its static slot, but its runtime is closed.
  CallLuaFunc::Call({lua::Value("anEvent")});
  // The old receiver's listener table was taken over; only the new listener hears.
  engine::SendMessage("AndroidReceiver", "CalledFromAndroid", "hello");
  Step();
  EXPECT_THAT(RecordsSince(from), ElementsAre("new java hello"));
}

TEST_F(RestartTest, HostDestroyedWhileWaitingForPermissionLetsTheNextHostAsk) {
  java::DeviceProfile p;
  p.writeGranted = p.readGranted = false;
  p.permissionAnswerFrames = 1000;
  java::StandInDevice::SetProfile(p);
  StartGame("restart");
  Step();
  ASSERT_TRUE(Host()->waitingForPermission());
  engine::SceneManager::LoadScene("first");
  Step(2);
  ASSERT_TRUE(Host()->waitingForPermission());
  EXPECT_FALSE(log_.Contains("cannot AddAndroidCallback, have same name"));
  engine::SendMessage("AndroidReceiver", "CalledFromAndroidTwo", "onRequestPermissionsResult");
  ASSERT_TRUE(StepUntilScripts());
  EXPECT_EQ(JavaCalls("CheckPermissionByString"), 2);
}

TEST_F(RestartTest, RelayOrderPauseResumeAndDestruction) {
  StartGame("relay");
  ASSERT_TRUE(StepUntilScripts());
  Records().clear();
  Step(1, 0.045f);  // two fixed steps, then the frame
  engine::Engine::SetPaused(true);
  engine::Engine::SetPaused(false);
  engine::Object::DestroyImmediate(Host()->gameObject());
  EXPECT_THAT(Records(), ElementsAre("FixedUpdate 0", "FixedUpdate 0", "Update 0", "LateUpdate 0", "pause", "resume",
                                     "OnDestroy 0"));
}

}  // namespace
}  // namespace host::test
