// The sound events as scripts see them: every member of the module, the channel, the
// mixer and the parameter list through the binding, and animation events reaching the
// module.

#include "media/SoundEventModule.h"
#include "platform/engine/Animator.h"
#include "test_media_fixture.h"

namespace mediatest {
namespace {

class SoundLuaTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    WriteBank("Master", kMasterBank);
    StartLua();
    Run("hero = GameObject.New('hero')\n"
        "m = hero:AddComponent('SoundEventModule')\n"
        "trigger = hero:AddComponent('EventTrigger')");
  }
};

TEST_F(SoundLuaTest, TheModuleForScripts) {
  EXPECT_EQ(RunText("local e1 = m:Play('event:/SFX/Wind', false, false)\n"
                    "local e2 = m:Play('event:/SFX/Wind', true, false)\n"
                    "m:SetParameter('Velocity', 0.5, nil)\n"
                    "m:SetParameter('Velocity', 0.75, e2.EventInstance)\n"
                    "return table.concat({e1.Event, tostring(e1:IsPlaying()), #m.eventEmitter,\n"
                    "  tostring(m.eventEmitter[2] == e2), e1.EventInstance:getParameterByName('Velocity'),\n"
                    "  e2.EventInstance:getParameterByName('Velocity'), e1.EventInstance:getPlaybackState(),\n"
                    "  tostring(e1.EventInstance:isValid())}, ' ')"),
            "event:/SFX/Wind true 2 true 0.5 0.75 0 true");
  EXPECT_EQ(RunText("local e = m.eventEmitter\n"
                    "m:StopByInstance(e[2].EventInstance)\n"
                    "local a = tostring(e[1]:IsPlaying()) .. tostring(e[2]:IsPlaying())\n"
                    "m:StopByEventAndMode('event:/SFX/Wind', 1)\n"
                    "local b = tostring(e[1]:IsPlaying())\n"
                    "m:PlayOneShot('event:/Music/Theme', false, false)\n"
                    "m:StopByEvent('event:/Music/Theme')\n"
                    "return a .. ' ' .. b .. ' ' .. tostring(e[1]:IsPlaying())"),
            "truefalse false false");

  // A destroyed instance matches no emitter, where nil matches every one.
  Run("wind = m:Play('event:/SFX/Wind', false, false)\n"
      "click = m:Play('event:/UI/Click', false, false)\n"
      "old = click.EventInstance\n"
      "click:Stop()");
  EXPECT_EQ(RunText("m:SetParameter('Velocity', 1, old)\n"
                    "m:StopByInstance(old)\n"
                    "return tostring(old:isValid()) .. ' ' .. wind.EventInstance:getParameterByName('Velocity') .. ' ' ..\n"
                    "  tostring(wind:IsPlaying())"),
            "false 0.0 true");

  EXPECT_EQ(RunText("local ev = AnimationEvent.New()\n"
                    "ev.stringParameter = 'event:/UI/Click'\n"
                    "m:PlayOneShotAnim(ev)\n"
                    "m.SoundEventpath = 'event:/a'\n"
                    "m.param = {ParamRef.New('Speed', 2), ParamRef.New()}\n"
                    "m.paramvalue = {ParamRef.New('Load', 0.5)}\n"
                    "local p = m.param\n"
                    "return table.concat({m.SoundEventpath, #p, p[1].Name, p[1].Value, p[2].Name, p[2].Value,\n"
                    "  m.paramvalue[1].Name, tostring(m.eventEmitter[2]:IsPlaying())}, ' ')"),
            "event:/a 2 Speed 2.0 " + std::string("") + " 0.0 Load true");
  EXPECT_EQ(RunText("m.eventEmitter = {} return #m.eventEmitter .. ' ' .. tostring(SoundEventModule.New)"), "0 nil");
}

TEST_F(SoundLuaTest, ChannelsMixerAndParameterList) {
  EXPECT_EQ(RunText("local c = SoundEventChannel.New()\n"
                    "c:Play()\n"
                    "local before = tostring(c.IsPlaying) .. ' ' .. tostring(c.EventEmitter)\n"
                    "c.CallbackAction = function() Record('callback') end\n"
                    "c:Init(m, 'event:/UI/Click', trigger)\n"
                    "c:Play()\n"
                    "local e = c.EventEmitter\n"
                    "e:SetParameter('Velocity', 0.667)\n"
                    "local playing = tostring(c.IsPlaying)\n"
                    "e:Stop()\n"
                    "c.m_entry = trigger:AddEntry(2)\n"
                    "c:BaseEventCallback(nil)\n"
                    "c.CallbackAction = function() Record('after') end\n"
                    "c:BaseEventCallback(nil)\n"
                    "local entries = #trigger.triggers\n"
                    "c:Cleanup()\n"
                    "c:BaseEventCallback(nil)\n"
                    "return table.concat({before, playing, tostring(c.IsPlaying), entries, #trigger.triggers,\n"
                    "  c.m_entry.eventID, tostring(c.m_trigger == trigger), e.Event}, ' ')"),
            "false nil true false 1 0 2 true event:/UI/Click");
  EXPECT_EQ(TakeRecords(), (std::vector<std::string>{"after"})) << "Init cleared the first callback";
  EXPECT_NE(ErrorOf("local c = SoundEventChannel.New() return c.CallbackAction"), "");

  EXPECT_EQ(RunText("local x = Z5SoundMixer.New()\n"
                    "Z5SoundMixer.PauseBackgroundMusic()\n"
                    "local v0 = RuntimeManager.GetVCA(Z5SoundMixer.musicVca):getVolume()\n"
                    "Z5SoundMixer.SetBackgroundMusicVolume(0.5)\n"
                    "local v1 = RuntimeManager.GetVCA('vca:/Music'):getVolume()\n"
                    "Z5SoundMixer.ResumeBackgroundMusic()\n"
                    "Z5SoundMixer.SetEffectSoundVolume(0.25)\n"
                    "local s1 = RuntimeManager.GetVCA(Z5SoundMixer.sfxVca):getVolume()\n"
                    "Z5SoundMixer.PauseEffectSound()\n"
                    "local s2 = RuntimeManager.GetVCA('vca:/SFX'):getVolume()\n"
                    "Z5SoundMixer.ResumeEffectSound()\n"
                    "Z5SoundMixer.PlayOneShot('event:/UI/Click')\n"
                    "return table.concat({type(x), v0, v1, RuntimeManager.GetVCA('vca:/Music'):getVolume(), s1, s2,\n"
                    "  RuntimeManager.GetVCA('vca:/SFX'):getVolume(), tostring(RuntimeManager.HasBankLoaded('Master')),\n"
                    "  Z5SoundMixer.musicVca, Z5SoundMixer.sfxVca}, ' ')"),
            "userdata 0.0 0.5 1.0 0.25 0.0 1.0 true vca:/Music vca:/SFX");

  EXPECT_EQ(RunText("local l = hero:AddComponent('SoundParamList')\n"
                    "l.SoundEventpath = 'event:/x'\n"
                    "l.meshIndex = 3\n"
                    "l.param = {ParamRef.New('a', 1)}\n"
                    "l.paramvalue = {ParamRef.New('b', 2), ParamRef.New('c', 3)}\n"
                    "local before = tostring(l.mesh)\n"
                    "return table.concat({l.SoundEventpath, l.meshIndex, l.param[1].Name, #l.paramvalue, before,\n"
                    "  tostring(l.calcCount)}, ' ')"),
            "event:/x 3 a 2 nil nil");
}

TEST_F(SoundLuaTest, AnimationEventsReachTheModule) {
  auto* hero = engine::GameObject::Find("hero");
  auto* animator = hero->AddComponent<engine::Animator>();
  engine::AnimationEvent e;
  e.functionName = "PlayOneShotAnim";
  e.stringParameter = "event:/UI/Click";
  EXPECT_TRUE(animator->FireEvent(e));
  auto* module = hero->GetComponent<media::SoundEventModule>();
  ASSERT_EQ(module->eventEmitter.size(), 1u);
  EXPECT_EQ(module->eventEmitter[0]->Event, "event:/UI/Click");
  EXPECT_TRUE(module->eventEmitter[0]->IsPlaying());
}

}  // namespace
}  // namespace mediatest
