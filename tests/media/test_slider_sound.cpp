// The ui subsystem's drag sound on real sound-event channels: the sounds a drag starts,
// the "Velocity" they get while the turntable turns and rests, the end of a sound, the
// component's disabling, and its channels and module as scripts see them.

#include "test_media_fixture.h"

namespace mediatest {
namespace {

class SliderSoundTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    WriteBank("Master", kMasterBank);
    StartLua();
    Run("obj = GameObject.New('table')\n"
        "twirl = obj:AddComponent('TwirlModule')\n"
        "ssc = obj:AddComponent('SliderSoundController')\n"
        "function moved(x, y) local d = PointerEventData.New(); d.delta = Vector2.New(x, y); return d end\n"
        "function velocity(c) local i = c.EventEmitter.EventInstance\n"
        "  return i and string.format('%.4f', i:getParameterByName('Velocity')) or 'none' end");
    Step();
  }
};

TEST_F(SliderSoundTest, ADragPlaysTheSoundAndRestStopsTheFirstChannel) {
  EXPECT_EQ(RunText("local m = obj:GetComponent('SoundEventModule')\n"
                    "return tostring(m ~= nil and ssc.SoundEventModule == m) .. ' ' .. tostring(ssc.SoundEventPath) .. ' ' ..\n"
                    "  #ssc.m_listChannel"),
            "true nil 0");
  // Nothing without a path; with one, each start plays it, whatever beginClickPlay is given.
  Run("ssc:beginDrag(nil)\nssc.SoundEventPath = ''\nssc:beginClickPlay('event:/UI/Click')");
  EXPECT_EQ(RunText("return #ssc.m_listChannel .. ''"), "0");
  Run("ssc.SoundEventPath = 'event:/SFX/Wind'\nssc:beginDrag(nil)\nssc:beginClickPlay('event:/UI/Click')");
  EXPECT_EQ(RunText("local l = ssc.m_listChannel\n"
                    "return #l .. ' ' .. l[1].EventEmitter.Event .. ' ' .. l[2].EventEmitter.Event .. ' ' ..\n"
                    "  tostring(l[1].IsPlaying) .. ' ' .. #obj:GetComponent('SoundEventModule').eventEmitter"),
            "2 event:/SFX/Wind event:/SFX/Wind true 2");

  // A drag of 100 px: the turntable's speed 900 gives (log10(900) + 4) / 6.
  Run("twirl:beginDrag(nil)\ntwirl:OnPointerDownDelegate(moved(100, 0))");
  Step(2);
  EXPECT_EQ(RunText("local l = ssc.m_listChannel\n"
                    "return velocity(l[1]) .. ' ' .. velocity(l[2]) .. ' ' .. string.format('%.4f', ssc.speed)"),
            "1.1590 1.1590 1.1590");
  // Still dragging, no movement: the value falls by damp × step time each physics step.
  Step();
  EXPECT_EQ(RunText("return velocity(ssc.m_listChannel[1])"), "1.0477");

  // Released at rest: Velocity 0, and only the first channel's emitter is stopped.
  Run("first = ssc.m_listChannel[1]\nsecond = ssc.m_listChannel[2]\ntwirl:endDrag(moved(0, 0))");
  Step();
  EXPECT_EQ(RunText("return #ssc.m_listChannel .. ' ' .. tostring(ssc.m_listChannel[1] == second) .. ' ' ..\n"
                    "  tostring(first.IsPlaying) .. ' ' .. tostring(second.IsPlaying) .. ' ' .. velocity(second)"),
            "1 true false true 0.0000");
  Step(3);
  EXPECT_EQ(RunText("return #ssc.m_listChannel .. ' ' .. tostring(second.IsPlaying)"), "1 true");

  // Disabling stops and drops every followed sound.
  Run("ssc.enabled = false");
  EXPECT_EQ(RunText("return #ssc.m_listChannel .. ' ' .. tostring(second.IsPlaying)"), "0 false");
}

TEST_F(SliderSoundTest, AnEndedSoundIsCleanedUpAndDropped) {
  // A channel of the scripts' own, with an entry of the trigger that Cleanup removes.
  Run("trigger = obj:AddComponent('EventTrigger')\n"
      "ssc.m_trigger = trigger\n"
      "ssc.SoundEventPath = 'event:/UI/Click'\n"
      "ssc:beginDrag(nil)\n"
      "own = SoundEventChannel.New()\n"
      "own:Init(obj:GetComponent('SoundEventModule'), 'event:/UI/Click', trigger)\n"
      "own.m_entry = trigger:AddEntry(EventTriggerType.PointerUp)\n"
      "own:Play()\n"
      "local l = ssc.m_listChannel\n"
      "l[#l + 1] = own\n"
      "ssc.m_listChannel = l");
  EXPECT_EQ(RunText("return #ssc.m_listChannel .. ' ' .. tostring(ssc.m_listChannel[1].m_trigger == trigger) .. ' ' ..\n"
                    "  #trigger.triggers"),
            "2 true 1");
  Step(3);  // the 0.25 s click ends with the third frame, after its physics steps
  EXPECT_EQ(RunText("return #ssc.m_listChannel .. ' ' .. tostring(own.IsPlaying)"), "2 false");
  Step();
  EXPECT_EQ(RunText("return #ssc.m_listChannel .. ' ' .. #trigger.triggers"), "0 0");

  Run("ssc.m_listChannel = nil");
  EXPECT_EQ(RunText("return #ssc.m_listChannel .. ''"), "0");
}

TEST_F(SliderSoundTest, TheScriptSurface) {
  EXPECT_EQ(RunText("ssc.factor = 3; ssc.offset = 2; ssc.damp = 0.5; ssc.speed = 0.25\n"
                    "ssc.overrideLuaControl = true\n"
                    "local label = GameObject.New('label'):AddComponent('Text')\n"
                    "ssc.text = label\n"
                    "return table.concat({ssc.factor, ssc.offset, ssc.damp, ssc.speed, tostring(ssc.overrideLuaControl),\n"
                    "  tostring(ssc.text == label), tostring(ssc.m_trigger)}, ' ')"),
            "3.0 2.0 0.5 0.25 true true nil");
  EXPECT_NE(ErrorOf("ssc.SoundEventModule = obj:GetComponent('TwirlModule')")
                .find("SliderSoundController.SoundEventModule: expected a SoundEventModule, got a TwirlModule"),
            std::string::npos);
  EXPECT_EQ(RunText("ssc.SoundEventModule = nil\nssc.SoundEventPath = 'event:/SFX/Wind'\nssc:beginDrag(nil)\n"
                    "local c = ssc.m_listChannel[1]\n"
                    "return #ssc.m_listChannel .. ' ' .. tostring(c.IsPlaying) .. ' ' .. tostring(c.EventEmitter)"),
            "1 false nil");
  // A started component wires its pointer-down to a start of its sound.
  Run("other = GameObject.New('other')\n"
      "s2 = other:AddComponent('SliderSoundController')\n"
      "s2.overrideLuaControl = true\n"
      "s2.SoundEventPath = 'event:/SFX/Wind'");
  Step();
  EXPECT_EQ(RunText("local t = other:GetComponent('EventTrigger')\n"
                    "local e = t.triggers[1]\n"
                    "e.callback:Invoke(nil)\n"
                    "return #t.triggers .. ' ' .. e.eventID .. ' ' .. #s2.m_listChannel .. ' ' .. tostring(s2.m_listChannel[1].IsPlaying)"),
            "1 2 1 true");
}

}  // namespace
}  // namespace mediatest
