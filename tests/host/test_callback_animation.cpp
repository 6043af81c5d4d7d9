// The animation forms: animator state changes relayed to a script table, and clip
// events relayed to a script function.

#include <gmock/gmock.h>

#include <string>

#include "host/AnimationEventHandler.h"
#include "host/AnimatorStateReceiver.h"
#include "host/AnimatorStateSender.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "tests/host/test_callback_fixture.h"

namespace hcbtest {
namespace {

class AnimatorStateTest : public CallbackFormsTest {
 protected:
  void SetUp() override {
    CallbackFormsTest::SetUp();
    go = engine::GameObject::Create("hero");
    animator = go->AddComponent<engine::Animator>();
    animator->AddState("Idle");
    animator->AddState("Run");
    animator->AddLayer("Upper");
    animator->AddState("Wave", 1);
    for (auto [state, layer] : {std::pair{"Idle", 0}, {"Run", 0}, {"Wave", 1}})
      ASSERT_NE(animator->AddStateBehaviour<host::AnimatorStateSender>(state, layer), nullptr);
    rt->Globals().Set("hero", go);
    rt->Globals().Set("animator", animator);
  }
  engine::GameObject* go = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(AnimatorStateTest, ReceiverGetsTheTableAnimatorStateInfoAndLayer) {
  Run(R"(
    owner = {}
    local function relay(kind)
      return function(self, anim, info, layer, ...)
        calls[#calls + 1] = table.concat({kind, tostring(self == owner), tostring(anim == animator),
          tostring(info:IsName('Idle') and 'Idle' or info:IsName('Run') and 'Run' or info:IsName('Wave') and 'Wave'),
          math.type(layer) .. layer, tostring(select('#', ...))}, ':')
      end
    end
    hero:AddComponent('AnimatorStateReceiver'):SetLuaObject(owner, relay('enter'), relay('exit'))
  )");
  engine::Engine::Step(0.02f);  // the first frame enters each layer's default state
  EXPECT_EQ(Journal(), "enter:true:true:Idle:integer0:0 enter:true:true:Wave:integer1:0");
  animator->Play("Run");
  EXPECT_EQ(Journal(), "exit:true:true:Idle:integer0:0 enter:true:true:Run:integer0:0");
  EXPECT_TRUE(log.messages().empty()) << log.Lines().front();
}

TEST_F(AnimatorStateTest, NoReceiverOrNilFunctionsDoNothing) {
  engine::Engine::Step(0.02f);  // senders without a receiver
  Run(R"(
    hero:AddComponent('AnimatorStateReceiver'):SetLuaObject({}, nil,
      function(self, anim, info, layer) calls[#calls + 1] = 'exit' .. layer end)
  )");
  animator->Play("Run");
  EXPECT_EQ(Journal(), "exit0");
  EXPECT_TRUE(log.messages().empty()) << log.Lines().front();
}

class AnimationEventTest : public CallbackFormsTest {
 protected:
  void SetUp() override {
    CallbackFormsTest::SetUp();
    go = engine::GameObject::Create("hero");
    animator = go->AddComponent<engine::Animator>();
    clip = engine::AnimationClip::Create("Attack", 1.0f);
    engine::AnimationEvent hit;
    hit.functionName = "Enter";
    hit.time = 0.25f;
    clip->AddEvent(hit);
    animator->AddState("Attack", 0, clip);
    rt->Globals().Set("hero", go);
    Run("handler = hero:AddComponent('AnimationEventHandler')");
    handler = go->GetComponent<host::AnimationEventHandler>();
    ASSERT_NE(handler, nullptr);
  }
  // Plays the clip from the start past its event.
  void PlayClip() {
    animator->Play("Attack");
    for (int i = 0; i < 20; ++i) engine::Engine::Step(0.02f);
  }
  engine::GameObject* go = nullptr;
  engine::Animator* animator = nullptr;
  engine::AnimationClip* clip = nullptr;
  host::AnimationEventHandler* handler = nullptr;
};

TEST_F(AnimationEventTest, ClipEventReachesTheFunctionWithTheClipName) {
  Run("handler:Register(rec('f'))");
  PlayClip();
  EXPECT_EQ(Journal(), "f:Attack");
  // Scripts call Enter themselves too; an event without clip information gives "".
  Run("local e = AnimationEvent.New() e.functionName = 'Enter' handler:Enter(e)");
  EXPECT_EQ(Journal(), "f:");
  EXPECT_TRUE(log.messages().empty()) << log.Lines().front();
}

TEST_F(AnimationEventTest, TheFunctionHeldAtTheMomentIsCalled) {
  Run("handler:Register(rec('f')) handler.luaFunc = rec('g')");
  PlayClip();
  EXPECT_EQ(Journal(), "g:Attack");
  Run("handler.luaFunc = nil");
  PlayClip();
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(handler->AnimationEnterSubscriberCount(), 1u);
}

TEST_F(AnimationEventTest, RegisterNilAfterAFunctionKeepsTheEventAndCallsNothing) {
  Run("handler:Register(rec('f')) handler:Register(nil)");
  EXPECT_EQ(handler->AnimationEnterSubscriberCount(), 1u);
  EXPECT_TRUE(handler->luaFunc.IsNil());
  PlayClip();
  EXPECT_EQ(Journal(), "");
  EXPECT_TRUE(log.messages().empty()) << log.Lines().front();
}

TEST_F(AnimationEventTest, RemoveEventReleasesTheFunctionAndDropsTheSubscribers) {
  Run("handler:Register(rec('f'))");
  lua::Function kept = handler->luaFunc;
  int nativeCalls = 0;
  handler->AddAnimationEnterEvent([&](engine::Object* sender, const engine::AnimationEvent&) {
    EXPECT_EQ(sender, handler);
    ++nativeCalls;
  });
  PlayClip();
  EXPECT_EQ(nativeCalls, 1);
  EXPECT_EQ(Journal(), "f:Attack");

  Run("handler:RemoveEvent()");
  EXPECT_TRUE(kept.IsReleased());
  EXPECT_TRUE(handler->luaFunc.IsReleased());  // the field keeps the released handle
  EXPECT_EQ(handler->AnimationEnterSubscriberCount(), 0u);
  EXPECT_EQ(RunText("return tostring(handler.luaFunc)"), "nil");
  PlayClip();
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(nativeCalls, 1);

  // Registering again replaces every subscriber with the one native handler.
  handler->AddAnimationEnterEvent([&](engine::Object*, const engine::AnimationEvent&) { ++nativeCalls; });
  Run("handler:Register(rec('again'))");
  EXPECT_EQ(handler->AnimationEnterSubscriberCount(), 1u);
  PlayClip();
  EXPECT_EQ(Journal(), "again:Attack");
  EXPECT_EQ(nativeCalls, 1);
}

TEST_F(AnimationEventTest, NativeSubscribeAndUnsubscribe) {
  int calls = 0;
  int id = handler->AddAnimationEnterEvent([&](engine::Object*, const engine::AnimationEvent&) { ++calls; });
  PlayClip();
  handler->RemoveAnimationEnterEvent(id);
  PlayClip();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(handler->AddAnimationEnterEvent({}), 0);
}

}  // namespace
}  // namespace hcbtest
