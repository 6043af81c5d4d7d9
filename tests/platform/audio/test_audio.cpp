// The audio middleware stand-in: banks from the patch data, instances on the frame
// clock, emitters, volume controls, one-shots and the journal.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/Studio.h"
#include "platform/audio/StudioEventEmitter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"

namespace {

namespace fs = std::filesystem;
using audio::EventInstance;
using audio::PlaybackState;
using audio::StopMode;
using audio::StudioEventEmitter;
namespace Studio = audio::Studio;

constexpr float kDt = 0.1f;

const char* kMaster = R"({
  "events": [
    {"path": "event:/UI/Click", "length": 0.25},
    {"path": "event:/Music/Theme", "length": 2, "loop": true, "fadeOut": 0.3, "parameters": {"Intensity": 0.5}}
  ],
  "vcas": ["vca:/Music", "vca:/SFX"]
})";

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("z5_audio_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "patch" / "data");
    engine::Paths::SetPersistentData(dir.string());
    Studio::Reset();
  }
  void TearDown() override {
    engine::Engine::Reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void WriteBank(const std::string& name, const std::string& text) {
    std::ofstream(dir / "patch" / "data" / (name + ".bank"), std::ios::binary) << text;
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(kDt);
  }
  bool Journaled(const std::string& line) const {
    for (const auto& l : Studio::Journal())
      if (l == line) return true;
    return false;
  }

  engine::EngineScope scope;
  engine::LogCapture log;
  fs::path dir;
};

TEST_F(AudioTest, BanksComeFromThePatchDataWhenNamed) {
  EXPECT_EQ(Studio::BankPath("Music"), dir.string() + "/patch/data/Music.bank");
  WriteBank("Master", kMaster);
  ASSERT_NE(Studio::GetEvent("event:/UI/Click"), nullptr);
  EXPECT_TRUE(Journaled("bank Master loaded"));
  const audio::EventDescription* theme = Studio::GetEvent("event:/Music/Theme");
  ASSERT_NE(theme, nullptr);
  EXPECT_TRUE(theme->loop);
  EXPECT_FLOAT_EQ(theme->fadeOut, 0.3f);
  EXPECT_EQ(theme->bank, "Master");
  EXPECT_EQ(Studio::GetEvent("event:/Nope"), nullptr);
  EXPECT_NE(Studio::GetVCA("vca:/SFX"), nullptr);

  // A bank named by a loader is read at the next use; a missing one is logged once
  // and read again when named again.
  auto* go = engine::GameObject::Create("audio");
  auto* loader = go->AddComponent<audio::BankLoader>();
  loader->banks = {"Music"};
  Step();
  EXPECT_FALSE(Studio::HasBankLoaded("Music"));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "audio: bank 'Music' not found: " + Studio::BankPath("Music")));
  EXPECT_FALSE(Studio::HasBankLoaded("Music"));
  EXPECT_EQ(log.Count("bank 'Music'"), 1);
  WriteBank("Music", R"({"events": [{"path": "event:/Music/Boss", "length": 1}]})");
  engine::Object::DestroyImmediate(go);
  auto* again = engine::GameObject::Create("audio2")->AddComponent<audio::BankLoader>();
  again->banks = {"Music"};
  Step();
  EXPECT_NE(Studio::GetEvent("event:/Music/Boss"), nullptr);
  engine::Object::DestroyImmediate(again->gameObject());
  EXPECT_FALSE(Studio::HasBankLoaded("Music"));
  EXPECT_EQ(Studio::GetEvent("event:/Music/Boss"), nullptr);
  EXPECT_TRUE(Journaled("bank Music unloaded"));
}

TEST_F(AudioTest, BadBanksAreRefusedWhole) {
  struct Case {
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {"[1]", "not a JSON object"},
      {R"({"events": {}})", "\"events\" is not a list"},
      {R"({"events": [{"length": 1}]})", "an event without a path"},
      {R"({"events": [{"path": "event:/a", "length": -1}]})", "event event:/a: bad length"},
      {R"({"events": [{"path": "event:/a", "loop": 1}]})", "event event:/a: bad loop flag"},
      {R"({"events": [{"path": "event:/a", "parameters": {"p": "x"}}]})", "event event:/a: bad parameter p"},
      {R"({"events": [{"path": "event:/a"}], "vcas": [""]})", "a VCA without a path"},
  };
  for (const Case& c : cases) {
    log.Clear();
    WriteBank("Bad", c.text);
    EXPECT_FALSE(Studio::LoadBank("Bad")) << c.text;
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.why)) << c.text;
    EXPECT_FALSE(Studio::HasBankLoaded("Bad"));
    EXPECT_EQ(Studio::GetEvent("event:/a"), nullptr);
  }
  // A folder, a FIFO and a file too long are not read; a name leaving the folder is refused.
  fs::create_directories(dir / "patch" / "data" / "Dir.bank");
  EXPECT_FALSE(Studio::LoadBank("Dir"));
  ASSERT_EQ(::mkfifo((dir / "patch" / "data" / "Fifo.bank").c_str(), 0600), 0);
  EXPECT_FALSE(Studio::LoadBank("Fifo"));
  WriteBank("Huge", std::string(audio::kMaxBankBytes + 1, ' '));
  EXPECT_FALSE(Studio::LoadBank("Huge"));
  EXPECT_TRUE(log.Contains("cannot be read"));
  EXPECT_FALSE(Studio::LoadBank("../Master"));
  EXPECT_TRUE(log.Contains("audio: bank '../Master' is not a file name"));
}

TEST_F(AudioTest, InstancesPlayOnTheFrameClock) {
  WriteBank("Master", kMaster);
  EventInstance* click = Studio::CreateInstance("event:/UI/Click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->playbackState(), PlaybackState::Stopped);
  click->start();
  EXPECT_TRUE(click->isPlaying());
  engine::Ref<EventInstance> theme(Studio::CreateInstance("event:/Music/Theme"));
  theme->start();
  EXPECT_EQ(theme->getParameter("Intensity"), 0.5f);
  theme->setParameter("Intensity", 0.75f);
  Step(2);
  EXPECT_TRUE(click->isPlaying());
  EXPECT_FLOAT_EQ(click->timelinePosition(), 0.2f);
  Step(2);
  EXPECT_FALSE(click->isPlaying());
  EXPECT_TRUE(Journaled("end event:/UI/Click #" + std::to_string(click->GetInstanceID())));
  Step(20);
  ASSERT_TRUE(theme);
  EXPECT_TRUE(theme->isPlaying());  // looping
  theme->stop(StopMode::AllowFadeout);
  EXPECT_EQ(theme->playbackState(), PlaybackState::Stopping);
  theme->release();
  Step(2);
  ASSERT_TRUE(theme);
  EXPECT_TRUE(theme->isPlaying());
  Step(2);
  EXPECT_FALSE(theme) << "released and faded out";
  EXPECT_EQ(Studio::Instances().size(), 1u);  // the click, stopped but not released

  // Unknown paths are logged and play nothing; one-shots release themselves.
  EXPECT_EQ(Studio::CreateInstance("event:/Nope"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "audio: event not found: 'event:/Nope'"));
  Studio::PlayOneShot("event:/UI/Click", {1, 2, 3});
  ASSERT_EQ(Studio::Instances().size(), 2u);
  engine::Ref<EventInstance> shot(Studio::Instances().back());
  EXPECT_EQ(shot->position3D.y, 2.0f);
  Step(4);
  EXPECT_FALSE(shot);
}

TEST_F(AudioTest, EmittersHoldOneInstanceAtATime) {
  WriteBank("Master", kMaster);
  auto* go = engine::GameObject::Create("speaker");
  auto* e = go->AddComponent<StudioEventEmitter>();
  e->Play();  // no path: nothing
  EXPECT_FALSE(e->IsPlaying());
  e->SetParameter("Intensity", 1);  // no instance: nothing
  e->Event = "event:/Music/Theme";
  e->Play();
  ASSERT_TRUE(e->IsPlaying());
  engine::Ref<EventInstance> first(e->instance());
  e->SetParameter("Intensity", 1);
  EXPECT_EQ(first->getParameter("Intensity"), 1.0f);

  // Without a clean-up a changed path is not looked up again.
  e->Event = "event:/UI/Click";
  e->Play();
  EXPECT_EQ(e->instance(), first.get());
  EXPECT_EQ(e->instance()->path(), "event:/Music/Theme");
  EXPECT_EQ(first->getParameter("Intensity"), 1.0f) << "started again, it keeps its parameters";
  e->Cleanup();
  EXPECT_FALSE(e->IsPlaying());
  EXPECT_TRUE(first->isPlaying()) << "a cleaned-up instance plays on, released";
  e->Play();
  EXPECT_EQ(e->instance()->path(), "event:/UI/Click");

  // Stop leaves the emitter idle at once, even while the instance fades out.
  e->Event = "event:/Music/Theme";
  e->Cleanup();
  e->Play();
  engine::Ref<EventInstance> second(e->instance());
  e->Stop();
  EXPECT_FALSE(e->IsPlaying());
  EXPECT_EQ(second->playbackState(), PlaybackState::Stopping);
  e->Play();
  engine::Ref<EventInstance> third(e->instance());
  e->Stop(StopMode::Immediate);
  EXPECT_FALSE(third) << "stopped at once and released";
  e->Stop(static_cast<StopMode>(7));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "audio: invalid stop mode 7"));

  e->Play();
  engine::Ref<EventInstance> last(e->instance());
  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(last->playbackState(), PlaybackState::Stopping) << "the emitter's own stop when destroyed";
}

TEST_F(AudioTest, VolumeControlsAndTheResetWithTheEngine) {
  EXPECT_EQ(Studio::GetVCA("vca:/Music"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "audio: bank 'Master' not found"));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "audio: VCA not found: 'vca:/Music'"));
  WriteBank("Master", kMaster);
  ASSERT_TRUE(Studio::LoadBank("Master"));
  audio::VCA* music = Studio::GetVCA("vca:/Music");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->getVolume(), 1.0f);
  music->setVolume(0.25f);
  EXPECT_TRUE(Journaled("volume vca:/Music 0.25"));
  ASSERT_TRUE(Studio::LoadBank("Master"));  // loaded again: the volume stays
  EXPECT_EQ(Studio::GetVCA("vca:/Music"), music);
  EXPECT_EQ(music->getVolume(), 0.25f);

  engine::Ref<audio::VCA> kept(music);
  engine::Engine::Reset();
  EXPECT_FALSE(kept);
  EXPECT_TRUE(Studio::Journal().empty());
  ASSERT_NE(Studio::GetVCA("vca:/Music"), nullptr);  // read again, at full volume
  EXPECT_EQ(Studio::GetVCA("vca:/Music")->getVolume(), 1.0f);
}

}  // namespace
