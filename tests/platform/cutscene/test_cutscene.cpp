// The cutscene sequencer: items fired as the timeline reaches or enters them, actor
// groups, shots and the current shot camera, pause, skip, stop and scrubbing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cutscene/Cutscene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace {

using cutscene::Cutscene;
using cutscene::CutsceneState;
using engine::GameObject;

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
std::string Name(GameObject* go) { return go ? go->name() : "null"; }

class Mark : public cutscene::GlobalEvent {
  Z5_COMPONENT(Mark, cutscene::GlobalEvent)
 public:
  std::string what;  // "pause", "stop", "skip" or "throw": done to the cutscene when fired
  void Trigger() override {
    Calls().push_back("event " + name());
    if (what == "pause") cutscene()->Pause();
    if (what == "stop") cutscene()->Stop();
    if (what == "skip") cutscene()->Skip();
    if (what == "throw") throw std::runtime_error("item failed");
  }
  void Reverse() override { Calls().push_back("reverse " + name()); }
};

class Wave : public cutscene::ActorEvent {
  Z5_COMPONENT(Wave, cutscene::ActorEvent)
 public:
  void Trigger(GameObject* actor) override {
    Calls().push_back("actor " + name() + " " + Name(actor) + " in " + cutsceneName());
  }
};

class Span : public cutscene::GlobalAction {
  Z5_COMPONENT(Span, cutscene::GlobalAction)
 public:
  void Trigger() override { Calls().push_back("enter " + name()); }
  void End() override { Calls().push_back("end " + name()); }
  void Stop() override { Calls().push_back("stop " + name()); }
  void ReverseTrigger() override { Calls().push_back("unenter " + name()); }
  void ReverseEnd() override { Calls().push_back("unend " + name()); }
};

const char* kScene = R"({"objects": [
  {"name": "Hero"}, {"name": "Ann"}, {"name": "Bob"},
  {"name": "Cam1", "components": [{"type": "Camera", "fields": {"enabled": false}}]},
  {"name": "Intro", "components": [{"type": "Cutscene", "fields": {"Duration": 1.0}}], "children": [
    {"name": "Director", "components": [{"type": "DirectorGroup"}], "children": [
      {"name": "Shots", "components": [{"type": "TimelineTrack"}], "children": [
        {"name": "Shot1", "components": [{"type": "Shot", "fields": {"firetime": 0, "duration": 0.55, "camera": "Cam1"}}]}]},
      {"name": "Global", "components": [{"type": "TimelineTrack"}], "children": [
        {"name": "late", "components": [{"type": "Mark", "fields": {"firetime": 0.62}}]},
        {"name": "start", "components": [{"type": "Mark", "fields": {"firetime": 0}}]},
        {"name": "talk", "components": [{"type": "Span", "fields": {"firetime": 0.25, "duration": 0.5}}]},
        {"name": "mid", "components": [{"type": "Mark", "fields": {"firetime": 0.45}}]},
        {"name": "off", "active": false, "components": [{"type": "Mark", "fields": {"firetime": 0.1}}]}]}]},
    {"name": "HeroGroup", "components": [{"type": "ActorTrackGroup", "fields": {"Actor": "Hero"}}], "children": [
      {"name": "Events", "components": [{"type": "TimelineTrack"}], "children": [
        {"name": "wave", "components": [{"type": "Wave", "fields": {"firetime": 0.35}}]}]}]},
    {"name": "Crowd", "components": [{"type": "MultiActorTrackGroup", "fields": {"Actors": ["Ann", "Nobody", "Bob"]}}],
     "children": [
      {"name": "Events", "children": [{"name": "cheer", "components": [{"type": "Wave", "fields": {"firetime": 0.85}}]}]}]}
  ]}
]})";

class CutsceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls().clear();
    cutscene::RegisterComponents();
    using R = engine::ComponentRegistry;
    auto mark = R::Register<Mark>("Mark");
    cutscene::ItemFields(mark);
    mark.Field("what", &Mark::what);
    auto wave = R::Register<Wave>("Wave");
    cutscene::ItemFields(wave);
    auto span = R::Register<Span>("Span");
    cutscene::ItemFields(span);
    engine::SceneManager::LoadSceneFromText(kScene, "test", "test");
    intro = GameObject::Find("Intro")->GetComponent<Cutscene>();
  }
  void TearDown() override { cutscene::SetCurrentShotCamera(nullptr); }

  // Frames of 0.1 s; the calls made meanwhile.
  std::vector<std::string> Run(int frames) {
    Calls().clear();
    for (int i = 0; i < frames; ++i) engine::Engine::Step(0.1f);
    return Calls();
  }
  GameObject* Find(const char* path) { return cutscene::FindAnyObject(path); }

  engine::EngineScope scope;
  engine::LogCapture log;
  Cutscene* intro = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(CutsceneTest, PlayFiresItemsInTimeOrder) {
  engine::Camera* cam = Find("Cam1")->GetComponent<engine::Camera>();
  intro->Play();
  EXPECT_EQ(intro->state(), CutsceneState::Playing);
  EXPECT_EQ(cutscene::CurrentShotCamera(), nullptr);
  EXPECT_EQ(Run(1), (Lines{"event start"}));
  EXPECT_EQ(cutscene::CurrentShotCamera(), cam);
  EXPECT_TRUE(cam->enabled());
  EXPECT_EQ(Run(3), (Lines{"enter talk", "actor wave Hero in Intro"}));
  EXPECT_EQ(Run(2), (Lines{"event mid"}));
  EXPECT_EQ(cutscene::CurrentShotCamera(), nullptr) << "the shot ended at 0.55";
  EXPECT_FALSE(cam->enabled());
  EXPECT_EQ(Run(3), (Lines{"event late", "end talk", "actor cheer Ann in Intro", "actor cheer null in Intro",
                           "actor cheer Bob in Intro"}));
  EXPECT_EQ(intro->state(), CutsceneState::Playing);
  EXPECT_EQ(Run(2), (Lines{}));
  EXPECT_EQ(intro->state(), CutsceneState::Inactive);
  EXPECT_EQ(intro->RunningTime(), 0.0f);

  // Played again from the start; a cutscene started inside a frame begins in the next.
  intro->Play();
  EXPECT_EQ(Run(1), (Lines{"event start"}));
  intro->Stop();
  struct Starter : engine::MonoBehaviour {
    Cutscene* c = nullptr;
    void Update() override {
      if (c) c->Play();
      c = nullptr;
    }
  };
  GameObject::Create("starter")->AddComponent<Starter>()->c = intro;
  EXPECT_EQ(Run(1), (Lines{}));
  EXPECT_EQ(Run(1), (Lines{"event start"}));
}

TEST_F(CutsceneTest, PauseHoldsAndPlayGoesOn) {
  intro->Play();
  Run(3);
  intro->Pause();
  EXPECT_EQ(intro->state(), CutsceneState::Paused);
  EXPECT_EQ(Run(5), (Lines{}));
  intro->Pause();
  intro->Resume();
  EXPECT_EQ(intro->state(), CutsceneState::Playing);
  intro->Pause();
  intro->Play();  // goes on where it was
  EXPECT_EQ(Run(1), (Lines{"actor wave Hero in Intro"}));

  // A handler that pauses stops the step at its item; the rest follows on resume.
  Find("Intro/Director/Global/mid")->GetComponent<Mark>()->what = "pause";
  EXPECT_EQ(Run(3), (Lines{"event mid"}));
  EXPECT_EQ(intro->state(), CutsceneState::Paused);
  EXPECT_FLOAT_EQ(intro->RunningTime(), 0.45f);
  intro->Resume();
  EXPECT_EQ(Run(2), (Lines{"event late"}));
}

TEST_F(CutsceneTest, SkipAndStopFireNothingFurther) {
  intro->Play();
  Run(4);  // up to 0.4
  Calls().clear();
  intro->Skip();
  EXPECT_EQ(Calls(), (Lines{})) << "skipping fires none of the items left";
  EXPECT_EQ(intro->state(), CutsceneState::Inactive);
  EXPECT_EQ(cutscene::CurrentShotCamera(), nullptr);
  EXPECT_EQ(Run(10), (Lines{}));
  intro->Skip();  // inactive: nothing

  intro->Play();
  Run(5);  // up to 0.5: inside the talk and the shot
  Calls().clear();
  intro->Stop();
  EXPECT_EQ(Calls(), (Lines{"stop talk"}));
  EXPECT_EQ(cutscene::CurrentShotCamera(), nullptr);
  EXPECT_EQ(Run(10), (Lines{}));

  // A handler that stops or skips ends the step there.
  Find("Intro/Director/Global/start")->GetComponent<Mark>()->what = "skip";
  intro->Play();
  EXPECT_EQ(Run(12), (Lines{"event start"}));
  Find("Intro/Director/Global/start")->GetComponent<Mark>()->what = "throw";
  intro->Play();
  EXPECT_EQ(Run(3), (Lines{"event start", "enter talk"})) << "a failing item is logged and the cutscene goes on";
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "item failed"));
}

TEST_F(CutsceneTest, ScrubbingAndReversingFireNothing) {
  intro->Play();
  Run(2);
  Calls().clear();
  intro->SetRunningTime(0.7f);
  EXPECT_EQ(Calls(), (Lines{})) << "jumping forward reaches items without firing them";
  EXPECT_EQ(Run(2), (Lines{"end talk", "actor cheer Ann in Intro", "actor cheer null in Intro", "actor cheer Bob in Intro"}));
  Calls().clear();
  intro->SetRunningTime(0.3f);
  EXPECT_EQ(Calls(), (Lines{"reverse late", "reverse mid", "unend talk"}));
  EXPECT_NE(cutscene::CurrentShotCamera(), nullptr) << "back inside the shot";
  EXPECT_EQ(Run(2), (Lines{"actor wave Hero in Intro", "event mid"})) << "items gone back past fire again";
  Calls().clear();
  intro->SetRunningTime(0.0f);
  EXPECT_EQ(Calls(), (Lines{"reverse mid", "unenter talk"}));
}

TEST_F(CutsceneTest, ActorGroupsAndSceneReferences) {
  auto* crowd = Find("Intro/Crowd")->GetComponent<cutscene::MultiActorTrackGroup>();
  ASSERT_EQ(crowd->ActorCount(), 3);
  EXPECT_EQ(crowd->GetActor(1), nullptr);
  crowd->SetActor(1, Find("Hero")->transform());
  crowd->SetActor(7, Find("Hero")->transform());
  EXPECT_EQ(crowd->GetActor(1), Find("Hero")->transform());
  engine::Object::DestroyImmediate(Find("Ann"));
  EXPECT_EQ(crowd->GetActor(0), nullptr) << "a destroyed actor is gone";

  // Names find inactive objects too; paths start at a root.
  EXPECT_EQ(Name(Find("off")), "off");
  EXPECT_EQ(Name(Find("/Intro/Director/Shots/Shot1")), "Shot1");
  EXPECT_EQ(Find("Director/Shots"), nullptr);
  EXPECT_EQ(Find(""), nullptr);

  // A shot's camera destroyed: no current shot camera.
  intro->Play();
  Run(2);
  ASSERT_NE(cutscene::CurrentShotCamera(), nullptr);
  engine::Object::DestroyImmediate(Find("Cam1"));
  EXPECT_EQ(cutscene::CurrentShotCamera(), nullptr);
  Run(10);
  EXPECT_TRUE(log.Messages(engine::LogType::Exception).empty());
}

}  // namespace
