// The cutscene relays: every item of a scene reaching its script handler with its
// arguments in order, the list texts, the cutscene control by name, the current shot
// camera and the actors of multi-actor groups.

#include "media/CutsceneItems.h"
#include "media/Z5CutsceneDirector.h"
#include "platform/cutscene/Cutscene.h"
#include "tests/fixtures/Images.h"
#include "test_media_fixture.h"

namespace mediatest {
namespace {

using media::Z5CutsceneDirector;
using Lines = std::vector<std::string>;

// Lua: Show(...) gives the values as text; H(name) a handler recording name(values).
const char* kShow = R"(
function Show(...)
  local out = {}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    local t = type(v)
    if t == 'userdata' then
      local kind = getmetatable(v).__name
      if kind == 'Color' then
        v = string.format('RGBA(%.3f, %.3f, %.3f, %.3f)', v.r, v.g, v.b, v.a)
      elseif kind == 'Vector2' then
        v = '(' .. tostring(v.x) .. ', ' .. tostring(v.y) .. ')'
      else
        v = kind .. ':' .. v.name
      end
    elseif t == 'table' then
      v = '[' .. Show(table.unpack(v)) .. ']'
    end
    out[#out + 1] = tostring(v)
  end
  return table.concat(out, ', ')
end
function H(name) return function(...) Record(name .. '(' .. Show(...) .. ')') end end
)";

const char* kSetters = R"(
local D = Z5CutsceneDirector
D.SetEnableSceneObjectHandle(H('EnableSceneObject'))
D.SetDisableSceneObjectHandle(H('DisableSceneObject'))
D.SetShowEffectHandle(H('ShowEffectWindow'))
D.SetActorAnimatorHandle(H('PlayActorAnimator'))
D.SetCameraEffectHandle(H('ShowCameraEffect'))
D.SetTimeScaleHandleFunc(H('SetTimeScale'))
D.SetMsgHandleFunc(H('ShowAction'))
D.SetObjectMsgHandleFunc(H('ShowActionBySceneObject'))
D.SetPlayAnimationHandleFunc(H('PlayAnimation'))
D.SetPlayAction(H('PlayAction'))
D.SetFinishedHandleFunc(H('CutSceneFinished'))
D.SetBeginHandleFunc(H('CutSceneBegin'))
D.SetPauseHandleFunc(H('CutScenePause'))
D.SetTalkHandleFunc(H('ShowTextByTalk'))
D.SetTalkBubbleHandleFunc(H('TalkBubbleByText'))
D.SetTalkBubbleExHandleFunc(H('TalkBubbleExByText'))
D.SetStoryHandleFunc(H('ShowTextByStory'))
D.SetCommonTalkHandleFunc(H('ShowCommonTalkWindow'))
D.SetGlobalTalkHandleFunc(H('ShowGlobalTalkWindow'))
D.SetSingleImageHandleFunc(H('ShowSingleImageWindow'))
D.SetCommonSceneHandleFunc(H('ShowCommonSceneWindow'))
D.SetBarrageTextHandleFunc(H('ShowBarrageText'))
D.SetEffectHandleFunc(H('ShowEffect'))
D.SetBlurEffectHandleFunc(H('TriggerBlurEffect'))
D.SetFogEffectHandleFunc(H('TriggerFogEffect'))
)";

struct Relay {
  bool actor;  // an actor event (else a global item)
  const char* type;
  const char* fields;
  const char* record;
};

// In the order they fire (one item a frame).
const Relay kRelays[] = {
    {true, "EnableSceneObjectEx", R"("mountpath": "Hand/Sword")", "EnableSceneObject(Hand/Sword)"},
    {true, "DisableSceneObjectEx", R"("mountpath": "Hand/Sword")", "DisableSceneObject(Hand/Sword)"},
    {false, "ShowEffectWindow",
     R"("duration": 1.5, "offsetX": 1, "offsetY": 2, "width": 300, "height": 200, "effectObj": "FX", "effectId": 7)",
     "ShowEffectWindow(1.5, 1.0, 2.0, 300.0, 200.0, GameObject:FX, 7)"},
    {true, "ActorAnimator", R"("configId": 12)", "PlayActorAnimator(HeroGroup, Transform:Hero, 12)"},
    {false, "CameraEffect", R"("duration": 2, "needDynamicBlur": true, "effect": "FX2")",
     "ShowCameraEffect(2.0, true, GameObject:FX2)"},
    {false, "TimeScaleSetting", R"("duration": 0.5, "timeScale": 0.25)", "SetTimeScale(0.25, 0.5)"},
    {true, "SendMessageSceneObjectEx", R"("Parameter": "wave")", "ShowAction(Story, wave)"},
    {true, "SendMessageWithSceneObject", R"("Target": "Target", "Parameter": "look")",
     "ShowActionBySceneObject(Story, Transform:Target, look)"},
    {true, "PlayAnimation", R"("Parameter": "Run", "Value": true)", "PlayAnimation(Story, Transform:Hero, Run, true)"},
    {true, "PlayAction",
     R"("actionName": "Cast", "actionEnabled": true, "effectInfo": [
          {"template": "FX", "frames": 10, "existTimes": 1.5, "mountName": "Efx_head"},
          {"template": "FX2", "frames": 0, "existTimes": 2, "mountName": 0}])",
     "PlayAction(Story, Transform:Hero, Cast, true, 10;1.5;Efx_head|0;2;Root, [GameObject:FX, GameObject:FX2])"},
    {true, "CutSceneFinished", R"("AdditionInfo": "done")", "CutSceneFinished(Story, done)"},
    {true, "CutSceneBegin", R"("AdditionInfo": "go")", "CutSceneBegin(Story, go)"},
    {true, "CutScenePause", R"("AdditionInfo": "wait")", "CutScenePause(Story, wait)"},
    {false, "ShowTextByTalk",
     R"("isCanSkip": true, "info": [{"isAvater": true, "name": "Ann", "msg": "Hi", "interval": 2,
          "nameHasColor": true, "nameColor": [1, 0, 0], "nameFontSize": 20, "msgHasColor": false,
          "msgColor": [0, 0, 1, 0.5], "msgFontSize": 18}])",
     "ShowTextByTalk(True;Ann;Hi;2;True;RGBA(1.000, 0.000, 0.000, 1.000);20;False;RGBA(0.000, 0.000, 1.000, "
     "0.500);18, true)"},
    {true, "ShowBubble", R"("talkText": "Hey", "isOn": true)", "TalkBubbleByText(Story, Transform:Hero, Hey, true)"},
    {false, "ShowBubbleEx", R"("talkText": "Psst", "actor": "Target", "duration": 1.25)",
     "TalkBubbleExByText(Transform:Target, Psst, 1.25)"},
    {false, "ShowTextByStory",
     R"("isCanSkip": false, "info": [{"msg": "Long ago", "interval": 1, "hasColor": true,
          "color": [0.5, 0.25, 0.125], "fontSize": 24}, {"msg": "a|b"}])",
     "ShowTextByStory(Long ago;1;True;RGBA(0.500, 0.250, 0.125, 1.000);24|a|b;0;False;RGBA(0.000, 0.000, 0.000, "
     "0.000);0, false)"},
    {false, "UICommonTalkWindow",
     R"("sortOder": 5, "info": [{"isLeft": true, "headImagePath": "ui/head/a", "headName": "Ann",
          "talkText": "Hi", "durationTime": 3}])",
     "ShowCommonTalkWindow(True;ui/head/a;Ann;Hi;3, 5)"},
    {false, "UIGlobalTalkWindow",
     R"("sortOder": 6, "info": [{"isLeft": false, "headImagePath": "ui/head/b", "headName": "Bob",
          "talkText": "Yo", "beginTime": "0.5", "durationTime": 2.5}, {}])",
     "ShowGlobalTalkWindow(False;ui/head/b;Bob;Yo;0.5;2.5|False;;;;;0, 6)"},
    {false, "UISingleImageWindow", R"("imageSprite": "images/face", "color": [1, 1, 1, 0.5], "sortOrder": 9,
          "duration": 2)",
     "ShowSingleImageWindow(Sprite:face, RGBA(1.000, 1.000, 1.000, 0.500), 2.0, 9)"},
    {false, "UICommonShowSceneWindow", R"("sortOder": 4, "duration": 0.75)", "ShowCommonSceneWindow(0.75, 4)"},
    {false, "ShowBarrageText",
     R"("text": "wow", "fontSize": 30, "textColor": [0, 1, 0], "direction": "FromRightToLeft", "isRandom": true,
          "initPos": [1, 2], "endPos": [3, 4], "fadeInTime": 0.25, "fadeOutTime": 0.5, "duration": 4)",
     "ShowBarrageText(wow, 30, RGBA(0.000, 1.000, 0.000, 1.000), 4.0, 1, true, (1.0, 2.0), (3.0, 4.0), 0.25, 0.5)"},
    {false, "PlayEffect", R"("effectName": "sparks", "duration": 1)", "ShowEffect(sparks, 1.0)"},
    {false, "BlurToggle", R"("enable": true, "boundGO": "Blur")", "TriggerBlurEffect(true, GameObject:Blur)"},
    {false, "FogToggle",
     R"("enbale": true, "fogColor": [0.5, 0.5, 0.5], "start": 10, "end": 80.5, "fogMode": "ExponentialSquared")",
     "TriggerFogEffect(true, RGBA(0.500, 0.500, 0.500, 1.000), 10.0, 80.5, 3)"},
};

// A scene with the actors and objects the items name and the cutscene "Story" holding
// the items, item i at 0.05 + 0.1 i seconds; `heroActor` is the actor group's actor.
std::string StoryScene(const std::string& heroActor = "Hero") {
  std::string globals, actors;
  int i = 0;
  for (const Relay& r : kRelays) {
    std::string item = R"({"name": "item)" + std::to_string(i) + R"(", "components": [{"type": ")" + r.type +
                       R"(", "fields": {"firetime": )" + std::to_string(0.05 + 0.1 * i) + ", " + r.fields + "}}]}";
    std::string& list = r.actor ? actors : globals;
    list += (list.empty() ? "" : ",\n") + item;
    ++i;
  }
  return R"({"objects": [
    {"name": "Hero", "children": [{"name": "Hand", "children": [{"name": "Sword"}]}]},
    {"name": "Target"}, {"name": "FX", "active": false}, {"name": "FX2", "active": false}, {"name": "Blur"},
    {"name": "A1"}, {"name": "A2"}, {"name": "B1"}, {"name": "B3"},
    {"name": "ShotCam", "components": [{"type": "Camera", "fields": {"enabled": false}}]},
    {"name": "Story", "components": [{"type": "Cutscene"}], "children": [
      {"name": "Director", "components": [{"type": "DirectorGroup"}], "children": [
        {"name": "Shots", "components": [{"type": "TimelineTrack"}], "children": [
          {"name": "Shot", "components": [{"type": "Shot", "fields": {"duration": 1, "camera": "ShotCam"}}]}]},
        {"name": "Global", "components": [{"type": "TimelineTrack"}], "children": [)" +
         globals + R"(]}]},
      {"name": "HeroGroup", "components": [{"type": "ActorTrackGroup", "fields": {"Actor": ")" + heroActor +
         R"("}}], "children": [
        {"name": "Events", "components": [{"type": "TimelineTrack"}], "children": [)" +
         actors + R"(]}]},
      {"name": "Crowd", "components": [{"type": "MultiActorTrackGroup", "fields": {"Actors": ["A1", "A2"]}}]}
    ]}
  ]})";
}

class RelayTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    testfx::WriteFile(dir / "res" / "images" / "face.png", testfx::EncodePng(testfx::RedTopLeft(4, 4)));
    engine::Paths::SetBuiltinResources((dir / "res").string());
    StartLua();
    Run(kShow);
  }
  void Load(const std::string& heroActor = "Hero") {
    engine::SceneManager::LoadSceneFromText(StoryScene(heroActor), "story", "story");
  }
  std::vector<std::string> Frames(int n) {
    Records().clear();
    Step(n);
    return TakeRecords();
  }
};

TEST_F(RelayTest, EveryItemReachesItsHandlerWithItsArgumentsInOrder) {
  Run(kSetters);
  Load();
  Run("Z5CutsceneDirector.PlayCutSceneByName('Story')");
  std::vector<std::string> expected;
  for (const Relay& r : kRelays) expected.push_back(r.record);
  EXPECT_EQ(Frames(40), expected);
  EXPECT_TRUE(log.Messages(engine::LogType::Exception).empty()) << log.Lines().back();

  // Scripts call the relays themselves, with the same forms.
  Run("local D = Z5CutsceneDirector\n"
      "D.ShowEffect('boom', 2)\n"
      "D.TriggerFogEffect(false, Color.New(1, 0.5, 0, 1), 1, 2, 1)\n"
      "D.PlayAction('S', GameObject.Find('Hero').transform, 'a', false, '', nil)\n"
      "D.ShowSingleImageWindow(nil, Color.New(0, 0, 0, 0), 1, 2)\n"
      "D.ShowBarrageText('t', 1, Color.New(1, 1, 1, 1), 2, 3, false, Vector2.New(0, 0), Vector2.New(1, 1), 0, 0)");
  EXPECT_EQ(TakeRecords(), (Lines{"ShowEffect(boom, 2.0)", "TriggerFogEffect(false, RGBA(1.000, 0.500, 0.000, 1.000), 1.0, 2.0, 1)",
                                  "PlayAction(S, Transform:Hero, a, false, , nil)",
                                  "ShowSingleImageWindow(nil, RGBA(0.000, 0.000, 0.000, 0.000), 1.0, 2)",
                                  "ShowBarrageText(t, 1, RGBA(1.000, 1.000, 1.000, 1.000), 2.0, 3, false, (0.0, 0.0), "
                                  "(1.0, 1.0), 0.0, 0.0)"}));
  EXPECT_EQ(RunText("return type(Z5CutsceneDirector.effectHandle) .. ' ' .. tostring(Z5CutsceneDirector.New)"),
            "function nil");
}

TEST_F(RelayTest, EmptySlotsFailingHandlersAndMissingActors) {
  // Only three slots set: the rest do nothing; a failing handler is logged and the
  // cutscene goes on.
  Run("Z5CutsceneDirector.SetEnableSceneObjectHandle(function() error('handler failed') end)\n"
      "Z5CutsceneDirector.SetEffectHandleFunc(H('ShowEffect'))\n"
      "Z5CutsceneDirector.SetTalkBubbleExHandleFunc(H('TalkBubbleExByText'))\n"
      "Z5CutsceneDirector.SetMsgHandleFunc(H('ShowAction'))");
  Load("Nobody");  // the actor group's actor does not exist: actor events do nothing
  Run("GameObject.Find('Target'):SetActive(false)\n"
      "Z5CutsceneDirector.PlayCutSceneByName('Story')");
  EXPECT_EQ(Frames(40), (Lines{"TalkBubbleExByText(Transform:Target, Psst, 1.25)", "ShowEffect(sparks, 1.0)"}));
  EXPECT_TRUE(log.Messages(engine::LogType::Exception).empty());

  Load();
  engine::Object::DestroyImmediate(engine::GameObject::Find("Target"));
  Run("Z5CutsceneDirector.PlayCutSceneByName('Story')");
  EXPECT_EQ(Frames(40), (Lines{"ShowAction(Story, wave)", "ShowEffect(sparks, 1.0)"}))
      << "ShowBubbleEx does nothing without its actor";
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "handler failed"));
}

TEST_F(RelayTest, ControlByNameAndTheCurrentShot) {
  Run(kSetters);
  Load();
  Run("D = Z5CutsceneDirector\n"
      "D.PlayCutSceneByName('Nobody') D.PlayCutSceneByName('Target') D.PauseCutSceneByName('Nobody')\n"
      "D.SkipCutSceneByName('') D.StopCutSceneByName('Hero')");
  EXPECT_EQ(RunText("return tostring(D.GetCurrentSceneObject())"), "nil");
  EXPECT_EQ(Frames(3), (Lines{}));
  Run("D.PlayCutSceneByName('Story')");
  EXPECT_EQ(Frames(2), (Lines{"EnableSceneObject(Hand/Sword)", "DisableSceneObject(Hand/Sword)"}));
  EXPECT_EQ(RunText("return D.GetCurrentSceneObject().gameObject.name"), "ShotCam");
  Run("D.PauseCutSceneByName('Story')");
  EXPECT_EQ(Frames(5), (Lines{}));
  Run("D.PlayCutSceneByName('Story')");
  EXPECT_EQ(Frames(1), (Lines{"ShowEffectWindow(1.5, 1.0, 2.0, 300.0, 200.0, GameObject:FX, 7)"}));
  Run("D.SkipCutSceneByName('Story')");
  EXPECT_EQ(Frames(40), (Lines{})) << "nothing after a skip";
  EXPECT_EQ(RunText("return tostring(D.GetCurrentSceneObject())"), "nil");

  Run("D.PlayCutSceneByName('Story')");
  EXPECT_EQ(Frames(1).size(), 1u);
  engine::Object::DestroyImmediate(engine::GameObject::Find("ShotCam"));
  EXPECT_EQ(RunText("return tostring(D.GetCurrentSceneObject())"), "nil") << "the shot's camera destroyed";
  Run("D.StopCutSceneByName('Story')");
  EXPECT_EQ(Frames(40), (Lines{}));
}

TEST_F(RelayTest, MultiActorGroupsTakeActorsByName) {
  Load();
  auto* crowd = engine::GameObject::Find("Story/Crowd")->GetComponent<cutscene::MultiActorTrackGroup>();
  auto names = [&] {
    std::string out;
    for (engine::Transform* t : crowd->Actors()) out += (out.empty() ? "" : " ") + (t ? t->gameObject()->name() : "-");
    return out;
  };
  EXPECT_EQ(names(), "A1 A2");
  Run("Z5CutsceneDirector.GetMutiActorTrackGroup('Story/Crowd', 'B1|B3|Hero')");
  EXPECT_EQ(names(), "B1 B3") << "a third name for two actors is ignored";
  Run("Z5CutsceneDirector.GetMutiActorTrackGroup('Story/Crowd', 'A2')");
  EXPECT_EQ(names(), "A2 B3") << "one name changes only the first";
  Run("Z5CutsceneDirector.GetMutiActorTrackGroup('Story/Crowd', 'Nobody|A1')");
  EXPECT_EQ(names(), "A2 A1") << "an unknown name leaves its actor, later ones still change";
  Run("Z5CutsceneDirector.GetMutiActorTrackGroup('Story/Crowd', '|')");
  EXPECT_EQ(names(), "A2 A1");
  Run("Z5CutsceneDirector.GetMutiActorTrackGroup('Story/Nothing', 'B1')\n"
      "Z5CutsceneDirector.GetMutiActorTrackGroup('Story/HeroGroup', 'B1')");
  EXPECT_EQ(names(), "A2 A1");
  EXPECT_TRUE(log.Messages(engine::LogType::Exception).empty());
}

TEST(CutsceneListText, RecordsJoinAsTheScriptsReadThem) {
  using namespace media::items;
  using Effect = PlayAction::EffectInfo;
  Effect a, b;
  a.frames = 10;
  a.existTimes = 1.5f;
  a.mountName = MountName::Efx_head;
  b.existTimes = 2;
  EXPECT_EQ(PlayAction::ListText({a, b}), "10;1.5;Efx_head|0;2;Root");
  EXPECT_EQ(PlayAction::ListText({}), "");
  UICommonTalkWindow::TalkInfo t{true, "ui/head/a", "Ann", "Hi", 3};
  EXPECT_EQ(UICommonTalkWindow::ListText({t}), "True;ui/head/a;Ann;Hi;3");
  t.talkText = "x;y|z";  // not escaped: the scripts see another field and another entry
  EXPECT_EQ(UICommonTalkWindow::ListText({t}), "True;ui/head/a;Ann;x;y|z;3");
  EXPECT_EQ(FieldText(engine::Color{0.0005f, 0.0015f, 1, 0.12345f}), "RGBA(0.001, 0.002, 1.000, 0.123)");
  EXPECT_EQ(FieldText(0.1f), "0.1");
  EXPECT_EQ(FieldText(1e-5f), "1E-05");
  EXPECT_EQ(FieldText(static_cast<MountName>(42)), "42");
  EXPECT_EQ(FieldText(MountName::Msg), "Msg");
  EXPECT_EQ(FieldText(MountName::Edx_spine), "Edx_spine");
}

TEST_F(RelayTest, BadItemFieldsAreSceneErrors) {
  const char* bad[] = {
      R"({"type": "PlayAction", "fields": {"effectInfo": [{"mountName": "Efx_knee"}]}})",
      R"({"type": "PlayAction", "fields": {"effectInfo": [{"frame": 1}]}})",
      R"({"type": "FogToggle", "fields": {"fogMode": "Fuzzy"}})",
      R"({"type": "ShowBarrageText", "fields": {"initPos": [1]}})",
      R"({"type": "ShowTextByTalk", "fields": {"info": {}}})",
      R"({"type": "ShowBubbleEx", "fields": {"actor": 3}})",
  };
  for (const char* component : bad) {
    const std::string scene = std::string(R"({"objects": [{"name": "x", "components": [)") + component + "]}]}";
    EXPECT_THROW(engine::SceneManager::LoadSceneFromText(scene, "bad", "bad"), engine::SceneError) << component;
  }
}

}  // namespace
}  // namespace mediatest
