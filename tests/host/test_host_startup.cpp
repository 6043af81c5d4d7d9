// Start-up: splash, storage-permission gate, runtime start and the main table.

#include <thread>

#include "tests/host/test_host_fixture.h"

namespace host::test {
namespace {

using ::testing::ElementsAre;

class StartupTest : public HostTest {};

TEST_F(StartupTest, GrantedStorageStartsTheRuntimeBeforeTheFirstFrameWithoutAsking) {
  StartGame("relay");
  ASSERT_NE(Host(), nullptr);
  EXPECT_EQ(Host()->runtime(), nullptr);  // nothing before the first frame's Start
  Step();
  ASSERT_NE(Host()->runtime(), nullptr);
  EXPECT_EQ(JavaCalls("CheckPermissionByString"), 0);
  EXPECT_TRUE(log_.Contains("do not have this key in android callback map"));
  ASSERT_TRUE(StepUntilScripts());
  EXPECT_EQ(Records().front(), "main");
  // The start stage: black clear, landscape only, never sleeping, the two managers.
  auto clear = engine::GL::LastClear();
  ASSERT_TRUE(clear.has_value());
  EXPECT_TRUE(clear->clearColor);
  EXPECT_FALSE(clear->clearDepth);
  EXPECT_EQ(clear->color, glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(engine::Screen::orientation, engine::ScreenOrientation::AutoRotation);
  EXPECT_TRUE(engine::Screen::autorotateToLandscapeLeft && engine::Screen::autorotateToLandscapeRight);
  EXPECT_FALSE(engine::Screen::autorotateToPortrait || engine::Screen::autorotateToPortraitUpsideDown);
  EXPECT_EQ(engine::Screen::sleepTimeout, engine::Screen::NeverSleep);
  engine::GameObject* go = Host()->gameObject();
  ASSERT_NE(go->GetComponent("Z5SpriteManager"), nullptr);
  ASSERT_NE(go->GetComponent("Z5QuadTreeObjMgr"), nullptr);
  EXPECT_NE(engine::GameObject::Find(lua::Runtime::PersistentObjectName()), nullptr);
}

TEST_F(StartupTest, StorageNotGrantedAsksJavaAndWaitsForTheAnswerWhateverItSays) {
  java::DeviceProfile p;
  p.writeGranted = true;  // one of two is not enough
  p.readGranted = false;
  p.permissionAnswerFrames = 40;
  p.grantOnAnswer = false;
  java::StandInDevice::SetProfile(p);
  StartGame("relay");
  Step();
  EXPECT_TRUE(Host()->waitingForPermission());
  EXPECT_TRUE(log_.Contains("Z5GameMain: storage permission not granted"));
  auto ask = java::Journal::Last(kReceiverClass, "CheckPermissionByString");
  ASSERT_TRUE(ask.has_value());
  ASSERT_EQ(ask->args.size(), 2u);
  EXPECT_EQ(ask->Arg(0).AsString(), "android.permission.WRITE_EXTERNAL_STORAGE");
  EXPECT_EQ(ask->Arg(1).AsString(), "android.permission.READ_EXTERNAL_STORAGE");
  Step(30);
  EXPECT_EQ(Host()->runtime(), nullptr);  // no time-out: still waiting
  EXPECT_FALSE(log_.Contains("do not have this key"));
  ASSERT_TRUE(StepUntilScripts());
  EXPECT_FALSE(Host()->waitingForPermission());
  // The answer removed the one-shot entry before the host's own removal ran.
  EXPECT_TRUE(log_.Contains("do not have this key in android callback map"));
  EXPECT_EQ(JavaCalls("CheckPermissionByString"), 1);
}

TEST_F(StartupTest, PermissionAnswerWithNothingRegisteredDoesNothing) {
  StartGame("relay");
  ASSERT_TRUE(StepUntilScripts());
  engine::SendMessage("AndroidReceiver", "CalledFromAndroidTwo", "onRequestPermissionsResult");
  const size_t before = Records().size();
  Step();
  EXPECT_FALSE(log_.Contains(engine::LogType::Error, "onRequestPermissionsResult"));
  EXPECT_TRUE(Host()->scriptsStarted());
  EXPECT_GE(Records().size(), before);
}

TEST_F(StartupTest, SplashRoutineHidesTheSplashAfterHalfASecondOnceAndHidesTheNotice) {
  StartGame("relay");
  EXPECT_EQ(Z5GameMain::MovieAndSplashStage(), 2);
  engine::GameObject* notice = engine::GameObject::Find("bg_cavas")->transform()->Find("Panel/bg_notice")->gameObject();
  EXPECT_FALSE(notice->activeSelf());  // stage 0: hidden
  EXPECT_EQ(java::StandInReceiver::HideSplashCount(), 0);
  Step(20);  // 0.33 s
  EXPECT_EQ(java::StandInReceiver::HideSplashCount(), 0);
  Step(20);
  EXPECT_EQ(java::StandInReceiver::HideSplashCount(), 1);
  Step(60);
  EXPECT_EQ(java::StandInReceiver::HideSplashCount(), 1);
  EXPECT_TRUE(engine::GameObject::Find("bg_cavas")->dontDestroyOnLoad());
  EXPECT_TRUE(Host()->gameObject()->dontDestroyOnLoad());
}

TEST_F(StartupTest, StageTwoKeepsTheNoticeAsTheSceneHasItAndStageThreeShowsIt) {
  struct Case {
    int stage;
    bool sceneActive;
    bool shown;
  };
  for (Case c : {Case{2, true, true}, Case{2, false, false}, Case{3, false, true}, Case{7, false, true}}) {
    engine::Engine::Reset();
    Z5GameMain::ResetStatics();
    Z5GameMain::SetMovieAndSplashStage(c.stage);
    CaseName() = "relay";
    engine::SceneManager::LoadSceneFromText(
        std::string(R"({"objects": [
          {"name": "bg_cavas", "children": [{"name": "Panel", "children": [{"name": "bg_notice", "active": )") +
            (c.sceneActive ? "true" : "false") + R"(}]}]},
          {"name": "GameMain", "components": [{"type": "Z5GameMain"}]}]})",
        "notice", "first");
    auto* notice = engine::GameObject::Find("bg_cavas")->transform()->Find("Panel/bg_notice")->gameObject();
    EXPECT_EQ(notice->activeSelf(), c.shown) << "stage " << c.stage;
    EXPECT_EQ(Z5GameMain::MovieAndSplashStage(), c.stage);  // no splash routine
  }
}

TEST_F(StartupTest, MainTableWithoutLateUpdateSkipsOnlyThatRelay) {
  StartGame("no_late");
  ASSERT_TRUE(StepUntilScripts());
  EXPECT_FALSE(Host()->hasLateUpdate());
  Records().clear();
  Step(3, 0.02f);
  EXPECT_THAT(Records(), ElementsAre("FixedUpdate", "Update", "FixedUpdate", "Update", "FixedUpdate", "Update"));
}

TEST_F(StartupTest, WrongTypedFieldRaisesAndKeepsTheHandlesReadBefore) {
  StartGame("wrong_type");
  ASSERT_TRUE(StepUntilScripts());
  EXPECT_TRUE(log_.Contains(engine::LogType::Exception, "LateUpdate"));
  EXPECT_TRUE(Host()->hasOnDestroy());
  EXPECT_TRUE(Host()->hasUpdate());
  EXPECT_FALSE(Host()->hasLateUpdate());
  EXPECT_FALSE(Host()->hasFixedUpdate());  // read after the failing field
  Records().clear();
  Step(2, 0.02f);
  EXPECT_THAT(Records(), ElementsAre("Update", "Update"));
  engine::Object::DestroyImmediate(Host()->gameObject());
  EXPECT_EQ(Records().back(), "OnDestroy");
}

TEST_F(StartupTest, MainReturningNoTableRaisesAndFramesGoOn) {
  StartGame("no_table");
  EXPECT_FALSE(StepUntilScripts(30));
  EXPECT_TRUE(log_.Contains(engine::LogType::Exception, "main returned no table"));
  EXPECT_FALSE(Host()->hasUpdate());
  Step(3);
}

TEST_F(StartupTest, ClosingWhileRegistrationRunsIsSafeAndTheCompletionNeverComes) {
  lua::Bindings::Add("slow", [](lua::Registrar&) { std::this_thread::sleep_for(std::chrono::milliseconds(150)); });
  StartGame("relay");
  Step();  // permission granted: the runtime starts binding on its worker
  ASSERT_NE(Host()->runtime(), nullptr);
  lua::Runtime* rt = Host()->runtime();
  EXPECT_FALSE(rt->IsReady());
  engine::Object::DestroyImmediate(Host()->gameObject());
  EXPECT_TRUE(rt->IsClosed());
  Step(5);
  EXPECT_TRUE(Records().empty());  // "main" never ran
}

}  // namespace
}  // namespace host::test
