// Video player, audio clips and sources, and the animator stand-in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Video.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each test gets its own engine scope, log capture and temporary folder, which serves as the
// streaming assets root. Members are destroyed after the destructor body, in reverse order, so the
// clean-up there still runs with the engine scope and the log alive.
struct MediaTest : ::testing::Test {
  EngineScope scope;
  LogCapture log;
  fs::path dir;

  MediaTest() {
    Assets::Reset();
    // The process id and the test name keep folders apart when several test processes run at once,
    // since each test deletes its whole folder at the end.
    dir = fs::temp_directory_path() / ("z5_media_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    Paths::SetStreamingAssets(dir.string());
  }
  ~MediaTest() override {
    Assets::Reset();
    Paths::SetStreamingAssets("");
    // The error_code overload of remove_all reports a failure instead of throwing; an exception
    // leaving a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is returned. An existing file is truncated, which lets the
    // looping tests reuse one name.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  VideoPlayer* NewPlayer(const std::string& url) {
    auto* p = GameObject::Create("movie")->AddComponent<VideoPlayer>();
    // Cleared before any frame runs, so a player made here starts only when the test calls Prepare
    // or Play.
    p->playOnAwake = false;
    p->url = url;
    return p;
  }
};

// ---- video ----

TEST_F(MediaTest, PrepareCompletesOnTheNextFrameWithTheFileLength) {
  VideoPlayer* p = NewPlayer(Write("intro.mp4", R"({"length": 3.5})"));
  int prepared = 0;
  p->prepareCompleted.Add([&](VideoPlayer* v) {
    ++prepared;
    EXPECT_EQ(v, p);
  });
  Engine::Step(0.25f);
  p->Prepare();
  EXPECT_FALSE(p->isPrepared());
  p->Prepare();  // a second request changes nothing
  Engine::Step(0.25f);
  EXPECT_TRUE(p->isPrepared());
  // Still one after two Prepare calls: the repeated request neither restarts the work nor raises a
  // second event.
  EXPECT_EQ(prepared, 1);
  EXPECT_DOUBLE_EQ(p->length(), 3.5);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(MediaTest, ContentThatIsNotTheMovieJsonLastsOneSecond) {
  // In order: text that does not parse, an object without "length", a "length" of the wrong type,
  // and a root that is not an object.
  const char* contents[] = {"not json at all", R"({"duration": 2})", R"({"length": "long"})", "[1, 2]"};
  for (const char* c : contents) {
    SCOPED_TRACE(c);
    VideoPlayer* p = NewPlayer(Write("odd.mp4", c));
    p->Prepare();
    Engine::Step(0.1f);
    ASSERT_TRUE(p->isPrepared());
    EXPECT_DOUBLE_EQ(p->length(), 1.0);
    Object::DestroyImmediate(p->gameObject());
  }
}

TEST_F(MediaTest, RelativeUrlIsReadUnderStreamingAssets) {
  // The returned absolute path is ignored on purpose: the player gets the bare name, which
  // resolves only because the fixture pointed streaming assets at its folder.
  Write("rel.mp4", R"({"length": 2})");
  VideoPlayer* p = NewPlayer("rel.mp4");
  p->Prepare();
  Engine::Step(0.1f);
  EXPECT_TRUE(p->isPrepared());
  EXPECT_DOUBLE_EQ(p->length(), 2.0);
}

TEST_F(MediaTest, LoopPointIsReachedAtTheLength) {
  struct Case {
    bool looping;
    int frames;          // frames of 0.25 s after playback starts
    int loopPoints;
    bool playing;
    double time;
  };
  // The movie lasts 1 s, so four frames of 0.25 s land exactly on its end. Without looping, time
  // stays at 1.0 and the event comes once, even after eight frames. With looping, nine frames make
  // 2.25 s: two loop points and a time of 0.25. Quarters are exact in binary, so no rounding
  // shifts the end to another frame.
  const Case cases[] = {
      {false, 3, 0, true, 0.75},  {false, 4, 1, false, 1.0}, {false, 8, 1, false, 1.0},
      {true, 4, 1, true, 0.0},    {true, 5, 1, true, 0.25},  {true, 9, 2, true, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "looping " << c.looping << " frames " << c.frames);
    VideoPlayer* p = NewPlayer(Write("one.mp4", R"({"length": 1})"));
    p->isLooping = c.looping;
    int loops = 0;
    p->loopPointReached.Add([&](VideoPlayer*) { ++loops; });
    p->prepareCompleted.Add([](VideoPlayer* v) { v->Play(); });
    p->Prepare();
    Engine::Step(0.25f);  // prepared and started: time does not move in this frame
    ASSERT_TRUE(p->isPlaying());
    EXPECT_DOUBLE_EQ(p->time(), 0.0);
    for (int i = 0; i < c.frames; ++i) Engine::Step(0.25f);
    EXPECT_EQ(loops, c.loopPoints);
    EXPECT_EQ(p->isPlaying(), c.playing);
    EXPECT_DOUBLE_EQ(p->time(), c.time);
    // Removes the player before the next case, so that it does not keep running in that case's
    // frames.
    Object::DestroyImmediate(p->gameObject());
  }
}

TEST_F(MediaTest, PlayingWritesFramesToTheTargetTexture) {
  VideoPlayer* p = NewPlayer(Write("m.mp4", R"({"length": 10})"));
  RenderTexture* rt = RenderTexture::GetTemporary(1920, 1080, 0);
  p->renderMode = VideoRenderMode::RenderTexture;
  p->targetTexture = rt;
  p->Play();  // not prepared: prepares, then plays
  Engine::Step(0.1f);
  EXPECT_TRUE(p->isPlaying());
  Engine::Step(0.1f);
  Engine::Step(0.1f);
  // Two, not three: the first step only prepares and starts playback, and each later step writes
  // one frame. The count is read before the texture is released.
  EXPECT_EQ(rt->framesWritten, 2);
  RenderTexture::ReleaseTemporary(rt);
  Engine::Step(0.1f);  // a released target is not written
  EXPECT_TRUE(p->isPlaying());
}

TEST_F(MediaTest, MissingFileRaisesErrorReceived) {
  VideoPlayer* p = NewPlayer((dir / "nope.mp4").string());
  std::vector<std::string> errors;
  int prepared = 0;
  p->errorReceived.Add([&](VideoPlayer*, const std::string& m) { errors.push_back(m); });
  p->prepareCompleted.Add([&](VideoPlayer*) { ++prepared; });
  p->Play();
  Engine::Step(0.1f);
  // A second frame after the failure shows that the error is raised once and not repeated every
  // frame.
  Engine::Step(0.1f);
  // An assertion rather than an expectation, because the next check indexes errors[0] and must not
  // run on an empty vector.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("nope.mp4"), std::string::npos);
  EXPECT_TRUE(log.Contains(LogType::Error, "nope.mp4"));
  EXPECT_EQ(prepared, 0);
  EXPECT_FALSE(p->isPrepared());
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(MediaTest, StopResetsAndAHandlerMayStopOrDestroyThePlayer) {
  VideoPlayer* p = NewPlayer(Write("m.mp4", R"({"length": 0.5})"));
  p->Play();
  Engine::Step(0.25f);
  // Moves playback to 0.25 s of 0.5 s, so the time that Stop resets is not already zero.
  Engine::Step(0.25f);
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->isPrepared());
  EXPECT_DOUBLE_EQ(p->time(), 0.0);
  EXPECT_DOUBLE_EQ(p->length(), 0.0);

  // The end handler of a looping movie stops the player and destroys its object.
  p->isLooping = true;
  // After the handler destroys the object, p must not be used; the reference tests false then and
  // can still be checked.
  Ref<VideoPlayer> ref(p);
  int removedCalls = 0, ends = 0;
  // Captured by reference, because the id is known only once the second handler is added, after
  // the first lambda exists. The first handler reads it when it fires.
  int removed = 0;
  p->loopPointReached.Add([&](VideoPlayer* v) {
    ++ends;
    // Removes a handler that is still waiting in the same dispatch. It must not be called
    // afterwards, which removedCalls staying at zero confirms.
    v->loopPointReached.Remove(removed);
    v->Stop();
    Object::DestroyImmediate(v->gameObject());
  });
  removed = p->loopPointReached.Add([&](VideoPlayer*) { ++removedCalls; });
  EXPECT_EQ(p->loopPointReached.count(), 2);
  p->Play();
  // Step one prepares and starts, step two reaches 0.25 s, step three reaches 0.5 s and raises the
  // event, and step four runs with the player gone.
  for (int i = 0; i < 4; ++i) Engine::Step(0.25f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(removedCalls, 0);
  EXPECT_FALSE(ref);
}

TEST_F(MediaTest, PlayOnAwakeStartsInTheFirstFrameAfterEnabling) {
  std::string url = Write("auto.mp4", R"({"length": 5})");
  auto* p = GameObject::Create("auto")->AddComponent<VideoPlayer>();
  p->url = url;  // set after adding, as callers do
  Engine::Step(0.1f);  // preparing
  Engine::Step(0.1f);
  EXPECT_TRUE(p->isPlaying());

  auto* quiet = GameObject::Create("quiet")->AddComponent<VideoPlayer>();
  quiet->url = url;
  // The url is the same valid file as above, so only this flag keeps the player unprepared.
  quiet->playOnAwake = false;
  Engine::Step(0.1f);
  Engine::Step(0.1f);
  EXPECT_FALSE(quiet->isPrepared());
}

TEST_F(MediaTest, AudioTracksAndTargetSources) {
  // The url names no real file, which does not matter here: no frame is stepped and nothing is
  // prepared.
  VideoPlayer* p = NewPlayer("x");
  auto* src = p->gameObject()->AddComponent<AudioSource>();
  p->audioOutputMode = VideoAudioOutputMode::AudioSource;
  p->set_controlledAudioTrackCount(1);
  p->EnableAudioTrack(0, true);
  p->SetTargetAudioSource(0, src);
  EXPECT_EQ(p->GetTargetAudioSource(0), src);
  EXPECT_TRUE(p->IsAudioTrackEnabled(0));
  // With a track count of one, only index 0 is valid. Index 3 is refused with a warning and the
  // later lookup gives null.
  p->SetTargetAudioSource(3, src);
  EXPECT_TRUE(log.Contains(LogType::Warning, "no track 3"));
  EXPECT_EQ(p->GetTargetAudioSource(3), nullptr);
}

// ---- audio ----

TEST_F(MediaTest, AudioClipDataRoundTripsAndWraps) {
  AudioClip* clip = AudioClip::Create("mic", 4, 2, 8000);
  ASSERT_NE(clip, nullptr);
  // Length counts frames, not samples: 4 frames at 8000 Hz last 0.0005 s, though two channels make
  // 8 samples.
  EXPECT_FLOAT_EQ(clip->length(), 4.0f / 8000.0f);
  // The offset is in frames as well. Frame 3 starts at sample 6, so 1 and 2 fill samples 6 and 7,
  // and 3 and 4 continue at samples 0 and 1.
  EXPECT_TRUE(clip->SetData({1, 2, 3, 4}, 3));  // frame 3, then wraps to frame 0
  std::vector<float> all(8);
  EXPECT_TRUE(clip->GetData(all, 0));
  EXPECT_EQ(all, (std::vector<float>{3, 4, 0, 0, 0, 0, 1, 2}));
  // One sample more than the clip's eight, so the read is refused rather than wrapped.
  std::vector<float> big(9);
  EXPECT_FALSE(clip->GetData(big, 0));
  EXPECT_FALSE(clip->SetData({1}, -1));
  EXPECT_EQ(AudioClip::Create("bad", 0, 1, 8000), nullptr);
}

TEST_F(MediaTest, AudioSourcePlaysOnTheFrameClock) {
  auto* src = GameObject::Create("a")->AddComponent<AudioSource>();
  src->clip = AudioClip::Create("c", 100, 1, 100);  // 1 s
  Engine::Step(0.5f);  // playOnAwake with a clip: starts
  EXPECT_TRUE(src->isPlaying());
  Engine::Step(0.5f);
  Engine::Step(0.5f);
  EXPECT_FALSE(src->isPlaying());  // past the end, not looping
  src->loop = true;
  src->Play();
  Engine::Step(0.75f);
  Engine::Step(0.75f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->time(), 0.5f);  // 1.5 s wrapped
  // Volume is clamped to an upper limit of 1.
  src->set_volume(3.0f);
  EXPECT_FLOAT_EQ(src->volume(), 1.0f);
}

// ---- animator ----

struct Journal : StateMachineBehaviour {
  // Not owned. All the journals in a test write to the same vector, so the order of calls across
  // states and layers can be compared.
  std::vector<std::string>* out;
  explicit Journal(std::vector<std::string>* o) : out(o) {}
  void OnStateEnter(Animator* a, const AnimatorStateInfo& info, int layer) override {
    // The name is found by asking the info about each known state; any other state is recorded as
    // "?".
    out->push_back("enter " + std::string(info.IsName("Idle") ? "Idle" : info.IsName("Run") ? "Run" : "?") +
                   " layer " + std::to_string(layer));
  }
  void OnStateExit(Animator* a, const AnimatorStateInfo& info, int layer) override {
    out->push_back("exit " + std::string(info.IsName("Idle") ? "Idle" : info.IsName("Run") ? "Run" : "?") +
                   " layer " + std::to_string(layer));
  }
};

TEST_F(MediaTest, StateBehavioursHearEnterAndExitWithTheLayer) {
  auto* anim = GameObject::Create("hero")->AddComponent<Animator>();
  int upper = anim->AddLayer("Upper");
  std::vector<std::string> calls;
  for (int layer : {0, upper}) {
    anim->AddState("Idle", layer);
    anim->AddState("Run", layer);
    // The trailing argument is passed on to the Journal constructor.
    anim->AddStateBehaviour<Journal>("Idle", layer, &calls);
    anim->AddStateBehaviour<Journal>("Run", layer, &calls);
  }
  // Only the upper layer gets this transition, so the trigger must leave layer 0 alone.
  anim->AddTransition("Idle", "Run", "go", upper);

  Engine::Step(0.1f);  // default states entered
  EXPECT_EQ(calls, (std::vector<std::string>{"enter Idle layer 0", "enter Idle layer 1"}));

  calls.clear();
  // Play switches state within the call, exit before enter, with no frame needed. The trigger
  // below takes effect only in the next step.
  anim->Play("Run", 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"exit Idle layer 0", "enter Run layer 0"}));

  calls.clear();
  anim->SetTrigger("go");
  Engine::Step(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"exit Idle layer 1", "enter Run layer 1"}));
  EXPECT_FALSE(anim->GetTrigger("go"));  // consumed

  AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(upper);
  EXPECT_TRUE(info.IsName("Run"));
  // A state answers to its bare name and to the name prefixed with its own layer, but not with
  // another layer's prefix.
  EXPECT_TRUE(info.IsName("Upper.Run"));
  EXPECT_FALSE(info.IsName("Base Layer.Run"));
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Run"));

  calls.clear();
  // An unknown state is logged as a warning and the current state is kept, so no exit or enter is
  // heard.
  anim->Play("Walk");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log.Contains(LogType::Warning, "Walk"));
  anim->GetCurrentAnimatorStateInfo(7);
  EXPECT_TRUE(log.Contains(LogType::Error, "Invalid Layer Index"));
}

TEST_F(MediaTest, StringToHashIsCrc32) {
  EXPECT_EQ(Animator::StringToHash(""), 0);
  // This is the standard CRC-32 check value for these nine digits. Its top bit is set, so it would
  // be negative as a signed 32-bit int; the cast compares the same bits as unsigned.
  EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("123456789")), 0xCBF43926u);
}

struct EventReceiver : MonoBehaviour {
  Z5_COMPONENT(EventReceiver, MonoBehaviour)
 public:
  std::vector<std::string> got;
  void Enter(const AnimationEvent& e) {
    // An event may carry no clip, so the pointer is tested before its name is read and "-" is
    // recorded instead.
    got.push_back("Enter " + (e.animatorClipInfo.clip ? e.animatorClipInfo.clip->name() : std::string("-")) + " " +
                  e.stringParameter);
  }
  void Step(const std::string& text) { got.push_back("Step " + text); }
  void Beep() { got.push_back("Beep"); }
};

TEST_F(MediaTest, ClipEventsReachMethodsByName) {
  // Each registration covers one handler signature: the whole event, only its string parameter, or
  // no argument. Events find their method through these names.
  AnimationEvents::Register<EventReceiver>("Enter", &EventReceiver::Enter);
  RegisterMessage<EventReceiver>("Step", &EventReceiver::Step);
  RegisterMethod<EventReceiver>("Beep", &EventReceiver::Beep);

  GameObject* go = GameObject::Create("actor");
  auto* anim = go->AddComponent<Animator>();
  auto* rx = go->AddComponent<EventReceiver>();
  AnimationClip* clip = AnimationClip::Create("wave", 1.0f, true);
  AnimationEvent e;
  e.functionName = "Enter";
  e.time = 0.5f;
  e.stringParameter = "mid";
  // Added before the event at time 0, yet that one fires first: the order follows clip time, not
  // insertion. The same variable is then changed and added again, and this entry keeps its own
  // values.
  clip->AddEvent(e);
  e.functionName = "Step";
  e.time = 0.0f;
  e.stringParameter = "start";
  clip->AddEvent(e);
  anim->AddState("Wave", 0, clip);

  Engine::Step(0.1f);  // enters Wave
  Engine::Step(0.4f);  // 0 .. 0.4
  EXPECT_EQ(rx->got, std::vector<std::string>{"Step start"});
  Engine::Step(0.4f);  // 0.4 .. 0.8
  // 1.2 s wraps to 0.2 s in the 1 s clip, passing the event at 0 again but not yet the one at 0.5.
  Engine::Step(0.4f);  // 0.8 .. 1.2: wraps, the start event again
  EXPECT_EQ(rx->got, (std::vector<std::string>{"Step start", "Enter wave mid", "Step start"}));

  rx->got.clear();
  AnimationEvent manual;
  manual.functionName = "Beep";
  // Fires outside clip playback. The result tells whether a receiver was found; an unknown name
  // gives false and logs an error.
  EXPECT_TRUE(anim->FireEvent(manual));
  manual.functionName = "Nobody";
  EXPECT_FALSE(anim->FireEvent(manual));
  EXPECT_EQ(rx->got, std::vector<std::string>{"Beep"});
  EXPECT_TRUE(log.Contains(LogType::Error, "AnimationEvent 'Nobody' has no receiver"));
}

TEST_F(MediaTest, MediaComponentsAreRegistered) {
  for (const char* name : {"VideoPlayer", "AudioSource", "AudioListener", "Animator"})
    EXPECT_TRUE(ComponentRegistry::Has(name)) << name;
  SceneManager::LoadSceneFromText(
      R"({"objects": [{"name": "v", "components": [{"type": "VideoPlayer",
           "fields": {"url": "a.mp4", "isLooping": true, "aspectRatio": 5, "playOnAwake": false}}]}]})",
      "v.scene.json", "v");
  // The object can be found right after loading, with no frame stepped in between. The number 5 in
  // the scene text is read as the enum value Stretch.
  auto* p = GameObject::Find("v")->GetComponent<VideoPlayer>();
  EXPECT_TRUE(p->isLooping);
  EXPECT_EQ(p->aspectRatio, VideoAspectRatio::Stretch);
}

}  // namespace
