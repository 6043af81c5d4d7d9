// Sound modules, channels and the mixer on the middleware stand-in: the emitter pool's
// growth and reuse, stops by path, mode and instance, parameters, the end callback,
// the buses and one-shots.

#include "media/SoundEventChannel.h"
#include "media/SoundEventModule.h"
#include "media/SoundParamList.h"
#include "media/Z5SoundMixer.h"
#include "platform/audio/StudioEventEmitter.h"
#include "platform/engine/physics/CharacterController.h"
#include "test_media_fixture.h"

namespace mediatest {
namespace {

using audio::PlaybackState;
using audio::StopMode;
using audio::StudioEventEmitter;
using engine::GameObject;
using media::SoundEventChannel;
using media::SoundEventModule;
using media::Z5SoundMixer;

class SoundTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    WriteBank("Master", kMasterBank);
    go = GameObject::Create("hero");
    module = go->AddComponent<SoundEventModule>();
  }
  GameObject* go = nullptr;
  SoundEventModule* module = nullptr;
};

TEST_F(SoundTest, ThePoolGrowsToWhatPlaysAtOnceAndReusesIdleEmitters) {
  StudioEventEmitter* a = module->Play("event:/UI/Click", false, false);
  StudioEventEmitter* b = module->Play("event:/UI/Click", true, true);
  StudioEventEmitter* c = module->Play("event:/SFX/Wind", false, true);
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  ASSERT_EQ(module->eventEmitter.size(), 3u);
  EXPECT_EQ(go->GetComponents<StudioEventEmitter>().size(), 3u);
  Step(4);  // the clicks end, the wind plays on
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_TRUE(c->IsPlaying());
  EXPECT_EQ(module->Play("event:/Music/Theme", false, false), a) << "the first idle emitter";
  EXPECT_EQ(module->Play("", false, false), b) << "an empty path replays the emitter's last";
  EXPECT_EQ(b->instance()->path(), "event:/UI/Click");
  EXPECT_EQ(module->eventEmitter.size(), 3u);

  // An emitter already on the object but not in the pool is never used; an empty path
  // on a new emitter plays nothing; a destroyed emitter is skipped.
  auto* stray = go->AddComponent<StudioEventEmitter>();
  StudioEventEmitter* d = module->Play("", false, false);
  EXPECT_NE(d, stray);
  EXPECT_FALSE(d->IsPlaying());
  EXPECT_EQ(module->eventEmitter.size(), 4u);
  engine::Object::DestroyImmediate(d);
  StudioEventEmitter* e = module->Play("event:/UI/Click", false, false);
  ASSERT_EQ(module->eventEmitter.size(), 5u) << "the pool only grows";
  EXPECT_EQ(e, module->eventEmitter[4].get());
  module->StopByEvent("");
  module->SetParameter("Velocity", 1, nullptr);
  module->StopByInstance(nullptr);
  EXPECT_TRUE(log.Messages(engine::LogType::Exception).empty());
}

TEST_F(SoundTest, StopsByPathModeAndInstance) {
  StudioEventEmitter* theme = module->Play("event:/Music/Theme", false, false);
  StudioEventEmitter* wind = module->Play("event:/SFX/Wind", false, false);
  StudioEventEmitter* wind2 = module->Play("event:/SFX/Wind", false, false);
  engine::Ref<audio::EventInstance> themeInstance(theme->instance());
  module->StopByEvent("event:/sfx/wind");  // ordinal: another case is another path
  EXPECT_TRUE(wind->IsPlaying());
  module->StopByEvent("event:/SFX/Wind");
  EXPECT_FALSE(wind->IsPlaying());
  EXPECT_FALSE(wind2->IsPlaying());
  EXPECT_TRUE(theme->IsPlaying());

  module->StopByEventAndMode("event:/Music/Theme", StopMode::AllowFadeout);
  EXPECT_FALSE(theme->IsPlaying());
  EXPECT_EQ(themeInstance->playbackState(), PlaybackState::Stopping);
  theme = module->Play("event:/Music/Theme", false, false);
  themeInstance = theme->instance();
  module->StopByEventAndMode("", StopMode::Immediate);
  EXPECT_FALSE(themeInstance) << "stopped at once and released";

  wind = module->Play("event:/SFX/Wind", false, false);
  wind2 = module->Play("event:/SFX/Wind", false, false);
  module->StopByInstance(wind2->instance());
  EXPECT_TRUE(wind->IsPlaying());
  EXPECT_FALSE(wind2->IsPlaying());

  // The module's destruction stops the whole pool.
  engine::Ref<audio::EventInstance> windInstance(wind->instance());
  engine::Object::DestroyImmediate(module);
  EXPECT_FALSE(windInstance) << "stopped (no fade-out) and released";
}

TEST_F(SoundTest, ParametersReachEveryEmitterOrOneInstance) {
  module->SetParameter("Velocity", 0.5f, nullptr);  // no emitters: nothing, none added
  EXPECT_TRUE(module->eventEmitter.empty());
  StudioEventEmitter* a = module->Play("event:/SFX/Wind", false, false);
  StudioEventEmitter* b = module->Play("event:/SFX/Wind", false, false);
  StudioEventEmitter* idle = module->Play("event:/UI/Click", false, false);
  idle->Stop();
  EXPECT_EQ(a->instance()->getParameter("Velocity"), 0.0f) << "the event's initial value";
  module->SetParameter("Velocity", 0.5f, nullptr);
  EXPECT_EQ(a->instance()->getParameter("Velocity"), 0.5f);
  EXPECT_EQ(b->instance()->getParameter("Velocity"), 0.5f);
  module->SetParameter("Velocity", 0.9f, b->instance());
  EXPECT_EQ(a->instance()->getParameter("Velocity"), 0.5f);
  EXPECT_EQ(b->instance()->getParameter("Velocity"), 0.9f);
  EXPECT_TRUE(Journaled("parameter event:/SFX/Wind #" + std::to_string(b->instance()->GetInstanceID()) +
                        " Velocity=0.9"));
}

TEST_F(SoundTest, StartRetagsCharactersAndFindsTheParameterList) {
  auto* list = go->AddComponent<media::SoundParamList>();
  GameObject* character = GameObject::Create("npc");
  character->set_tag("Enemy");
  character->AddComponent<engine::CharacterController>();
  character->AddComponent<SoundEventModule>();
  GameObject* prop = GameObject::Create("prop");
  prop->set_tag("Enemy");
  prop->AddComponent<SoundEventModule>();
  Step();
  EXPECT_EQ(module->paramcontainer.get(), list);
  EXPECT_EQ(go->tag(), "Untagged");
  EXPECT_EQ(character->tag(), "Player");
  EXPECT_EQ(prop->tag(), "Enemy");
}

TEST_F(SoundTest, ChannelsPlayThroughTheirModule) {
  auto channel = std::make_shared<SoundEventChannel>();
  channel->Play();  // no module: nothing
  EXPECT_FALSE(channel->IsPlaying());
  bool called = false;
  channel->CallbackAction = [&] { called = true; };
  auto* trigger = go->AddComponent<engine::EventTrigger>();
  channel->Init(module, "event:/UI/Click", trigger);
  EXPECT_FALSE(channel->CallbackAction) << "Init clears the end callback";
  channel->Play();
  ASSERT_TRUE(channel->EventEmitter);
  EXPECT_TRUE(channel->IsPlaying());
  StudioEventEmitter* first = channel->EventEmitter.get();
  channel->Play();  // moves on to another emitter; the first one plays on
  EXPECT_NE(channel->EventEmitter.get(), first);
  EXPECT_TRUE(first->IsPlaying());
  channel->EventEmitter->SetParameter("Velocity", 0.667f);
  channel->EventEmitter->Stop();
  EXPECT_FALSE(channel->IsPlaying());
  engine::Object::DestroyImmediate(channel->EventEmitter.get());
  EXPECT_FALSE(channel->IsPlaying()) << "a destroyed emitter";

  // A destroyed module: Play keeps the emitter it had.
  channel->EventEmitter = first;
  engine::Object::DestroyImmediate(module);
  channel->Play();
  EXPECT_EQ(channel->EventEmitter.get(), first);

  // Cleanup takes the entry out of the trigger, and the end callback then does nothing.
  channel->Cleanup();  // no entry: nothing
  EXPECT_EQ(trigger->triggers().size(), 0u);
  trigger->AddEntry(engine::EventTriggerType::PointerUp);
  channel->m_entry = trigger->triggers().back();
  channel->AddEndListener();
  int calls = 0;
  channel->CallbackAction = [&] { ++calls; };
  engine::PointerEventData data;
  trigger->OnPointerUp(data);
  trigger->OnPointerUp(data);
  EXPECT_EQ(calls, 1) << "the end callback fires once";
  channel->BaseEventCallback(&data);
  EXPECT_EQ(calls, 2) << "called directly while the entry is in the list";
  channel->Cleanup();
  EXPECT_TRUE(trigger->triggers().empty());
  channel->BaseEventCallback(&data);
  EXPECT_EQ(calls, 2);
  channel->m_trigger = nullptr;
  channel->Cleanup();
  channel->BaseEventCallback(&data);
  EXPECT_FALSE(called);
}

TEST_F(SoundTest, TheMixerSetsTheBusesByPath) {
  Z5SoundMixer::PauseBackgroundMusic();
  EXPECT_EQ(audio::Studio::GetVCA("vca:/Music")->getVolume(), 0.0f);
  Z5SoundMixer::SetBackgroundMusicVolume(0.5f);
  EXPECT_EQ(audio::Studio::GetVCA("vca:/Music")->getVolume(), 0.5f);
  Z5SoundMixer::PauseBackgroundMusic();
  Z5SoundMixer::ResumeBackgroundMusic();
  EXPECT_EQ(audio::Studio::GetVCA("vca:/Music")->getVolume(), 1.0f) << "full volume, not the last set";
  Z5SoundMixer::SetEffectSoundVolume(0.25f);
  EXPECT_EQ(audio::Studio::GetVCA("vca:/SFX")->getVolume(), 0.25f);
  Z5SoundMixer::PauseEffectSound();
  EXPECT_EQ(audio::Studio::GetVCA("vca:/SFX")->getVolume(), 0.0f);
  Z5SoundMixer::ResumeEffectSound();
  EXPECT_EQ(audio::Studio::GetVCA("vca:/SFX")->getVolume(), 1.0f);
  EXPECT_EQ(audio::Studio::GetVCA("vca:/Music")->getVolume(), 1.0f);

  audio::Studio::ClearJournal();
  Z5SoundMixer::PlayOneShot("event:/UI/Click");
  ASSERT_EQ(audio::Studio::Journal().size(), 2u);
  EXPECT_EQ(audio::Studio::Journal()[0].rfind("oneshot event:/UI/Click #", 0), 0u);
  EXPECT_NE(audio::Studio::Journal()[0].find(" at (0, 0, 0)"), std::string::npos);
}

TEST_F(SoundTest, AMissingBankLeavesItsEventsAndBusesUnknown) {
  audio::Studio::Reset();
  std::error_code ec;
  fs::remove(dir / "patch" / "data" / "Master.bank", ec);
  StudioEventEmitter* e = module->Play("event:/UI/Click", false, false);
  ASSERT_NE(e, nullptr) << "the emitter is added; the middleware plays nothing";
  EXPECT_FALSE(e->IsPlaying());
  Z5SoundMixer::SetBackgroundMusicVolume(0.5f);
  Z5SoundMixer::PlayOneShot("event:/UI/Click");
  EXPECT_EQ(log.Count("audio: bank 'Master' not found"), 1);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "audio: event not found: 'event:/UI/Click'"));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "audio: VCA not found: 'vca:/Music'"));
  EXPECT_TRUE(audio::Studio::Instances().empty());
}

}  // namespace
}  // namespace mediatest
