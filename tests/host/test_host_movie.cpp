// Start-up movies: the skip button, the stored "clickPass", and once-only teardown.

#include "platform/engine/Texture.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/engine/Video.h"
#include "tests/host/test_host_fixture.h"

namespace host::test {
namespace {

using ::testing::ElementsAre;

class MovieTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    StartGame("movie");
    ASSERT_TRUE(StepUntilScripts());
    Records().clear();
  }
  void Call(const char* fn, std::vector<lua::Value> args = {}) {
    lua::Value f = Host()->runtime()->Global(fn);
    ASSERT_TRUE(f.IsFunction()) << fn;
    lua::Function func = f.AsFunction();
    if (args.empty()) func.Call();
    else if (args.size() == 1) func.Call(args[0]);
    else func.Call(args[0], args[1]);
  }
  static engine::GameObject* Part(const char* path) {
    return engine::GameObject::Find("bg_cavas")->transform()->Find(path)->gameObject();
  }
  static engine::Button* SkipButton() { return Part("Panel/start_movie")->GetComponent<engine::Button>(); }
  static engine::VideoPlayer* Player() { return engine::GameObject::Find("bg_cavas")->GetComponent<engine::VideoPlayer>(); }
};

TEST_F(MovieTest, PlaysToItsEndThenReleasesTheTextureAndCallsTheEndOnce) {
  Call("Play", {false, true});
  engine::VideoPlayer* player = Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(engine::RenderTexture::LiveTemporaryCount(), 1);
  EXPECT_EQ(player->url, engine::Paths::StreamingAssets() + "/movies/intro.json");
  EXPECT_EQ(player->aspectRatio, engine::VideoAspectRatio::FitInside);
  EXPECT_EQ(player->renderMode, engine::VideoRenderMode::RenderTexture);
  EXPECT_FALSE(player->playOnAwake);
  EXPECT_EQ(player->audioOutputMode, engine::VideoAudioOutputMode::AudioSource);
  EXPECT_TRUE(Part("Panel/start_movie")->activeSelf());
  EXPECT_NE(engine::GameObject::Find("tempEventSys"), nullptr);
  auto* image = Part("Panel/start_movie")->GetComponent<engine::RawImage>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->texture.get(), player->targetTexture.get());
  Step(60);
  EXPECT_THAT(Records(), ElementsAre("end 0"));
  EXPECT_EQ(engine::RenderTexture::LiveTemporaryCount(), 0);
  EXPECT_EQ(player->targetTexture.get(), nullptr);
  EXPECT_EQ(image->texture.get(), nullptr);
  // A press after the natural end ends nothing a second time.
  engine::Settings::SetInt("clickPass", 1);
  SkipButton()->Press();
  Step();
  EXPECT_THAT(Records(), ElementsAre("end 0"));
  EXPECT_FALSE(log_.Contains(engine::LogType::Warning, "ReleaseTemporary"));
}

TEST_F(MovieTest, FirstPressOnlyShowsTheHintAndLaterRunsSkipAtOnce) {
  Call("Play", {true, true});  // looping: only a skip ends it before the loop point
  SkipButton()->Press();
  EXPECT_EQ(engine::Settings::GetInt("clickPass", 0), 1);
  EXPECT_TRUE(Part("Panel/LabPass")->activeSelf());
  EXPECT_TRUE(Records().empty());
  SkipButton()->Press();
  EXPECT_THAT(Records(), ElementsAre("end 0"));
  EXPECT_FALSE(Part("Panel/LabPass")->activeSelf());
  EXPECT_FALSE(Part("Panel/start_movie")->activeSelf());
  EXPECT_EQ(engine::RenderTexture::LiveTemporaryCount(), 0);
  Step(60);  // the clip's loop point after the skip calls nothing more
  EXPECT_THAT(Records(), ElementsAre("end 0"));

  // A new process: the stored setting is read back, and the first press skips.
  engine::Settings::Close();
  EXPECT_EQ(engine::Settings::GetInt("clickPass", 0), 1);
  Records().clear();
  Call("Play", {true, true});
  SkipButton()->Press();
  EXPECT_THAT(Records(), ElementsAre("end 0"));
}

TEST_F(MovieTest, WithoutSkippingThePressDoesNothing) {
  Call("Play", {false, false});
  EXPECT_EQ(engine::GameObject::Find("tempEventSys"), nullptr);
  EXPECT_EQ(SkipButton()->onClick.GetListenerCount(), 0);
  SkipButton()->Press();
  EXPECT_EQ(engine::Settings::GetInt("clickPass", 0), 0);
}

TEST_F(MovieTest, SecondMovieOnTheSameCanvasNeverFiresTheFirstOnesHandlers) {
  Call("PlayTwice");
  engine::VideoPlayer* player = Player();
  EXPECT_EQ(player->loopPointReached.count(), 1);
  EXPECT_EQ(player->prepareCompleted.count(), 1);
  EXPECT_EQ(engine::RenderTexture::LiveTemporaryCount(), 1);  // the first one given back
  Step(60);
  EXPECT_THAT(Records(), ElementsAre("second end 0"));
  EXPECT_EQ(engine::RenderTexture::LiveTemporaryCount(), 0);
  EXPECT_FALSE(log_.Contains(engine::LogType::Warning, "ReleaseTemporary"));
}

TEST_F(MovieTest, MovieOnAnObjectKeepsItsTextureAndEndsOnlyWithoutLooping) {
  Call("PlayOnObject", {false});
  engine::GameObject* screen = engine::GameObject::Find("screen");
  auto* player = screen->GetComponent<engine::VideoPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->playOnAwake);
  EXPECT_EQ(player->aspectRatio, engine::VideoAspectRatio::Stretch);
  auto* image = screen->GetComponent<engine::RawImage>();
  ASSERT_NE(image, nullptr);
  Step(60);
  EXPECT_THAT(Records(), ElementsAre("rt end 0"));
  EXPECT_NE(image->texture.get(), nullptr);  // kept
  EXPECT_EQ(engine::RenderTexture::LiveTemporaryCount(), 1);
  // Again on the same object: the held texture is given back, a new one taken.
  Records().clear();
  Host()->PlayMovieRenderTexture(screen, "movies/intro.json", true, lua::Function(), 0);
  EXPECT_EQ(engine::RenderTexture::LiveTemporaryCount(), 1);
  EXPECT_EQ(player->targetTexture->width(), engine::Screen::width);
  Step(90);
  EXPECT_TRUE(Records().empty());  // looping: the end does nothing
}

}  // namespace
}  // namespace host::test
