// The tweening library: timelines advanced by frames, the callbacks in their order,
// loops, delays, eases, sequences, paths and waypoints, and the engine shortcuts.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"

namespace {

using tween::Ease;
using tween::LoopType;
using tween::Manager::To;

// Runs a function in its next Update.
class Maker : public engine::MonoBehaviour {
  Z5_COMPONENT(Maker, engine::MonoBehaviour)
 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
    onUpdate = nullptr;
  }
};

class TweenTest : public ::testing::Test {
 protected:
  engine::EngineScope scope;
  std::vector<std::string> events;
  float value = 0.0f;

  TweenTest() { tween::Manager::Clear(); }
  ~TweenTest() override { tween::Manager::Clear(); }

  // A frame of a quarter second: exact in binary, so positions land on loop ends.
  static void Frame(float dt = 0.25f) { engine::Engine::Step(dt); }

  std::shared_ptr<tween::Tweener> Value(float end, float duration) {
    return To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  // Records every callback of the tween under `name`.
  void Watch(tween::Tween& t, const std::string& name) {
    auto rec = [this, name](const char* what) { return [this, name, what] { events.push_back(name + ":" + what); }; };
    t.OnStart(rec("start"))
        .OnPlay(rec("play"))
        .OnUpdate(rec("update"))
        .OnStepComplete(rec("step"))
        .OnComplete(rec("complete"))
        .OnKill(rec("kill"))
        .OnRewind(rec("rewind"))
        .OnWaypointChange([this, name](int i) { events.push_back(name + ":waypoint " + std::to_string(i)); });
  }
  std::string Events() {
    std::string out;
    for (auto& e : events) out += (out.empty() ? "" : " ") + e;
    events.clear();
    return out;
  }
};

TEST_F(TweenTest, ATweenPlaysFromTheNextFrameAndCallsBackInOrder) {
  auto t = Value(10.0f, 0.5f);
  t->SetEase(Ease::Linear);
  Watch(*t, "t");
  Frame();  // the frame it was made in is over before the first advance
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_EQ(Events(), "t:start t:play t:update");
  Frame();
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(Events(), "t:update t:step t:complete t:kill");
  EXPECT_FALSE(t->IsActive());
  Frame();
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(tween::Manager::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameWaitsForTheNextOne) {
  engine::GameObject* go = engine::GameObject::Create("maker");
  auto* maker = go->AddComponent<Maker>();
  std::shared_ptr<tween::Tweener> t;
  Frame();  // the maker starts
  maker->onUpdate = [&] { t = Value(1.0f, 1.0f); };
  Frame();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Elapsed(), 0.0f);
  Frame();
  EXPECT_FLOAT_EQ(t->Elapsed(), 0.25f);
}

TEST_F(TweenTest, DelaysEasesAndTimeScale) {
  auto t = Value(1.0f, 1.0f);
  t->SetDelay(0.5f).SetEase(Ease::InQuad);
  Watch(*t, "t");
  Frame();
  EXPECT_EQ(Events(), "");  // still waiting
  EXPECT_FLOAT_EQ(t->ElapsedDelay(), 0.25f);
  Frame();
  EXPECT_EQ(Events(), "t:start t:play t:update");  // the delay is over: it starts at 0
  EXPECT_FLOAT_EQ(value, 0.0f);
  Frame();
  EXPECT_FLOAT_EQ(value, 0.0625f);  // (1/4)^2
  engine::Time::set_timeScale(2.0f);
  Frame();
  EXPECT_FLOAT_EQ(value, 0.5625f);  // (3/4)^2
  engine::Time::set_timeScale(0.0f);
  auto u = Value(1.0f, 1.0f);
  u->SetUpdate(true);  // unscaled time
  Frame();
  EXPECT_FLOAT_EQ(u->Elapsed(), 0.25f);
  EXPECT_FLOAT_EQ(t->Elapsed(), 0.75f);
  engine::Time::set_timeScale(1.0f);
}

TEST_F(TweenTest, EasesReachTheirEnds) {
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const Ease ease = static_cast<Ease>(e);
    EXPECT_NEAR(tween::Evaluate(ease, 0.0f), 0.0f, 1e-5f) << e;
    EXPECT_NEAR(tween::Evaluate(ease, 1.0f), 1.0f, 1e-5f) << e;
  }
  EXPECT_FLOAT_EQ(tween::Evaluate(Ease::Linear, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(tween::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(tween::Evaluate(Ease::Unset, 0.5f), 0.75f);
  EXPECT_LT(tween::Evaluate(Ease::InBack, 0.2f), 0.0f);  // backs off first
  float peak = 0.0f;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, tween::Evaluate(Ease::OutElastic, i / 100.0f));
  EXPECT_GT(peak, 1.0f);  // overshoots
  EXPECT_FLOAT_EQ(tween::Evaluate(static_cast<Ease>(99), 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(tween::Evaluate(Ease::Linear, 7.0f), 1.0f);
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    std::vector<float> values;  // at each quarter second
  };
  const Case cases[] = {
      {LoopType::Restart, {2.5f, 5.0f, 7.5f, 10.0f, 2.5f, 5.0f, 7.5f, 10.0f}},
      {LoopType::Yoyo, {2.5f, 5.0f, 7.5f, 10.0f, 7.5f, 5.0f, 2.5f, 0.0f}},
      {LoopType::Incremental, {2.5f, 5.0f, 7.5f, 10.0f, 12.5f, 15.0f, 17.5f, 20.0f}},
  };
  for (const Case& c : cases) {
    value = 0.0f;
    auto t = Value(10.0f, 1.0f);
    t->SetEase(Ease::Linear).SetLoops(2, c.type);
    Watch(*t, "t");
    for (size_t i = 0; i < c.values.size(); ++i) {
      Frame();
      EXPECT_FLOAT_EQ(value, c.values[i]) << static_cast<int>(c.type) << " at " << i;
    }
    EXPECT_EQ(Events(),
              "t:start t:play t:update t:update t:update t:update t:step t:update t:update t:update t:update t:step "
              "t:complete t:kill");
  }
}

TEST_F(TweenTest, ForeverLoopsNeverCompleteAndCompleteDoesNothing) {
  auto t = Value(1.0f, 0.25f);
  t->SetLoops(-1);
  Watch(*t, "t");
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(t->CompletedLoops(), 5);
  t->Complete();
  EXPECT_TRUE(t->IsActive());
  t->Kill();
  EXPECT_EQ(Events().find("t:complete"), std::string::npos);
}

TEST_F(TweenTest, ControlPauseRewindBackwardsAndKill) {
  auto t = Value(8.0f, 1.0f);
  t->SetEase(Ease::Linear).SetAutoKill(false);
  Watch(*t, "t");
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(value, 4.0f);
  t->Pause();
  Frame();
  EXPECT_FLOAT_EQ(value, 4.0f);
  EXPECT_EQ(Events(), "t:start t:play t:update t:update");
  t->Play();
  Frame();
  EXPECT_EQ(Events(), "t:play t:update");
  t->PlayBackwards();
  Frame();
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_EQ(Events(), "t:update t:update t:update t:rewind");
  EXPECT_FALSE(t->IsPlaying());
  t->Complete();  // no auto-kill: paused at the end
  EXPECT_FLOAT_EQ(value, 8.0f);
  EXPECT_EQ(Events(), "t:update t:step t:complete");
  EXPECT_TRUE(t->IsActive());
  t->Rewind();
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_EQ(Events(), "t:rewind");
  t->Restart();
  Frame();
  EXPECT_FLOAT_EQ(value, 2.0f);
  EXPECT_EQ(Events(), "t:play t:update");
  t->Kill(true);
  EXPECT_FLOAT_EQ(value, 8.0f);
  EXPECT_EQ(Events(), "t:update t:step t:complete t:kill");
  t->Play();
  Frame();
  EXPECT_EQ(Events(), "");
}

TEST_F(TweenTest, CallbacksMayKillControlAndMakeTweens) {
  std::shared_ptr<tween::Tweener> t = Value(1.0f, 1.0f);
  std::shared_ptr<tween::Tweener> made;
  int updates = 0;
  t->OnUpdate([&] {
    ++updates;
    if (updates == 1) made = Value(5.0f, 1.0f);
    if (updates == 2) t->Complete();
  });
  t->OnComplete([&] { t->Kill(); });
  t->OnKill([&] { t.reset(); });  // even the last reference
  Frame();
  Frame();
  EXPECT_FALSE(t);
  EXPECT_EQ(updates, 3);
  ASSERT_TRUE(made);
  EXPECT_FLOAT_EQ(made->Elapsed(), 0.25f);
}

TEST_F(TweenTest, ParamsApplyEveryCallbackAndSetting) {
  tween::TweenParams p;
  int completes = 0;
  p.SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear).SetDelay(0.25f).SetId("fade").OnComplete([&] { ++completes; });
  auto t = Value(4.0f, 0.5f);
  t->OnKill([&] { completes += 100; });  // replaced: the set has no kill callback
  t->SetAs(p);
  EXPECT_EQ(t->Loops(), 2);
  EXPECT_EQ(t->id(), "fade");
  EXPECT_TRUE(tween::Manager::IsTweening("fade"));
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_EQ(completes, 1);
  // A set without an ease keeps the tween's own.
  auto u = Value(4.0f, 1.0f);
  u->SetEase(Ease::InQuad).SetAs(tween::TweenParams{});
  EXPECT_EQ(u->settings().ease, Ease::InQuad);
  EXPECT_EQ(tween::Manager::Kill("nothing"), 0);
  EXPECT_EQ(tween::Manager::KillAll(), 1);
}

TEST_F(TweenTest, SequencesPlaceTweensIntervalsAndCallbacks) {
  float a = 0, b = 0;
  auto ta = To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.5f);
  auto tb = To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.5f);
  ta->SetEase(Ease::Linear);
  tb->SetEase(Ease::Linear);
  Watch(*ta, "a");
  Watch(*tb, "b");
  auto s = tween::Manager::NewSequence();
  Watch(*s, "s");
  s->AppendCallback([&] { events.push_back("cb0"); })
      .Append(ta)
      .AppendInterval(0.25f)
      .Append(tb)
      .InsertCallback(0.5f, [&] { events.push_back("cb.5"); });
  EXPECT_EQ(s->Duration(), 1.25f);
  EXPECT_EQ(tween::Manager::TotalActiveTweens(), 1);  // the tweens inside belong to the sequence
  ta->Kill();                                         // and only the sequence controls them
  EXPECT_TRUE(ta->IsActive());
  Frame();
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(Events(), "s:start s:play cb0 a:start a:update s:update");
  Frame();
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_EQ(Events(), "a:update a:step a:complete cb.5 s:update");
  Frame();
  EXPECT_EQ(Events(), "s:update");  // the interval
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_EQ(Events(),
            "b:start b:update s:update b:update b:step b:complete s:update s:step s:complete a:kill b:kill s:kill");
  EXPECT_FALSE(ta->IsActive());
  // Building a started or finished sequence does nothing.
  auto late = Value(1.0f, 1.0f);
  s->Append(late);
  EXPECT_FALSE(late->IsNested());
}

TEST_F(TweenTest, SequenceLoopsRestartTheirTweens) {
  float a = 0;
  auto ta = To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.5f);
  ta->SetEase(Ease::Linear);
  Watch(*ta, "a");
  auto s = tween::Manager::NewSequence();
  s->Append(ta).AppendCallback([&] { events.push_back("cb"); }).SetLoops(2);
  Frame();
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(Events(), "a:start a:update a:update a:step a:complete cb a:update");
  Frame();
  EXPECT_EQ(Events(), "a:update a:step a:complete cb a:kill");
  EXPECT_FALSE(s->IsActive());
}

TEST_F(TweenTest, PathsPassTheirWaypoints) {
  engine::GameObject* go = engine::GameObject::Create("mover");
  auto t = tween::DOPath(*go->transform(), {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1.5f);
  t->SetEase(Ease::Linear);
  Watch(*t, "p");
  Frame();
  EXPECT_NEAR(go->transform()->position().x, 0.5f, 1e-5f);
  Frame();
  Frame();
  EXPECT_NEAR(go->transform()->position().y, 0.5f, 1e-5f);
  Frame();
  Frame();
  Frame();
  EXPECT_NEAR(go->transform()->position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(go->transform()->position().y, 1.0f, 1e-5f);
  EXPECT_EQ(Events(),
            "p:start p:play p:waypoint 0 p:update p:waypoint 1 p:update p:update p:waypoint 2 p:update p:update "
            "p:waypoint 3 p:update p:step p:complete p:kill");
}

TEST_F(TweenTest, ShortcutsTweenEngineValuesAndADestroyedTargetKillsItsTween) {
  engine::GameObject* canvas = engine::GameObject::Create("canvas", true);
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* go = engine::GameObject::Create("image", true);
  go->transform()->SetParent(canvas->transform(), false);
  auto* image = go->AddComponent<engine::Image>();
  image->set_color(engine::Color(1, 1, 1, 0));
  auto fade = tween::DOFade(*image, 1.0f, 0.5f);
  fade->SetEase(Ease::Linear);
  auto move = tween::DOLocalMove(*go->transform(), {4, 0, 0}, 1.0f);
  move->SetEase(Ease::Linear).SetRelative();
  go->transform()->set_localPosition({1, 0, 0});
  auto scale = tween::DOScale(*go->transform(), {2, 2, 2}, 0.25f);
  Frame();
  EXPECT_FLOAT_EQ(image->color().a, 0.5f);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(go->transform()->localScale().y, 2.0f);
  bool killed = false;
  move->OnKill([&] { killed = true; });
  engine::Object::Destroy(go);
  Frame();
  Frame();
  EXPECT_TRUE(killed);
  EXPECT_FALSE(move->IsActive());
}

TEST_F(TweenTest, AnEngineResetForgetsEveryTweenWithoutCallingIt) {
  bool called = false;
  auto t = Value(1.0f, 1.0f);
  t->OnKill([&] { called = true; }).OnUpdate([&] { called = true; });
  ASSERT_NE(engine::GameObject::Find("[DOTween]"), nullptr);
  engine::Engine::Reset();
  EXPECT_EQ(tween::Manager::TotalActiveTweens(), 0);
  Frame();
  EXPECT_FALSE(called);
}

}  // namespace
