// The UI event adapter: the six value forms, removal and release, and destruction.

#include <gmock/gmock.h>

#include <string>

#include "host/Z5ListenerAdapter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/UIEvents.h"
#include "tests/host/test_callback_fixture.h"

namespace hcbtest {
namespace {

using ::testing::HasSubstr;
using host::Z5ListenerAdapter;

class AdapterTest : public CallbackFormsTest {
 protected:
  void SetUp() override {
    CallbackFormsTest::SetUp();
    auto g = rt->Globals();
    g.Set("boolEvent", static_cast<engine::UIEventBase*>(&boolEvent));
    g.Set("floatEvent", static_cast<engine::UIEventBase*>(&floatEvent));
    g.Set("intEvent", static_cast<engine::UIEventBase*>(&intEvent));
    g.Set("textEvent", static_cast<engine::UIEventBase*>(&textEvent));
    g.Set("dataEvent", static_cast<engine::UIEventBase*>(&dataEvent));
    g.Set("vectorEvent", static_cast<engine::UIEventBase*>(&vectorEvent));
    g.Set("plainEvent", static_cast<engine::UIEventBase*>(&plainEvent));
    g.Set("data", static_cast<engine::BaseEventData*>(&pointerData));
    Run("ad = Z5ListenerAdapter.GetInstance()");
    adapter = Z5ListenerAdapter::GetInstanceWithoutCreation();
    ASSERT_NE(adapter, nullptr);
  }

  Z5ListenerAdapter::PairList& Pairs() { return *adapter->func_pairs(); }

  engine::UIEvent<bool> boolEvent;
  engine::UIEvent<float> floatEvent;
  engine::UIEvent<int> intEvent;
  engine::UIEvent<std::string> textEvent;
  engine::UIEvent<engine::BaseEventData*> dataEvent;
  engine::UIEvent<engine::Vector2> vectorEvent;
  engine::UIEvent<> plainEvent;
  engine::PointerEventData pointerData;
  Z5ListenerAdapter* adapter = nullptr;
};

TEST_F(AdapterTest, EachValueFormPassesTheEventsValue) {
  Run(R"(
    ad:AddListener(boolEvent, rec('bool'))
    ad:AddListener(floatEvent, rec('float'))
    ad:AddListener(intEvent, rec('int'))
    ad:AddListener(textEvent, rec('string'))
    ad:AddListener(dataEvent, function(d) calls[#calls + 1] = 'data:' .. tostring(d == data) end)
    ad:AddListener(vectorEvent, function(v) calls[#calls + 1] = 'vector:' .. v.x .. ',' .. v.y end)
  )");
  boolEvent.Invoke(true);
  floatEvent.Invoke(0.5f);
  intEvent.Invoke(-7);
  textEvent.Invoke("link_\xe4\xb8\xad");
  dataEvent.Invoke(&pointerData);
  vectorEvent.Invoke(engine::Vector2{1.5f, -2.0f});
  EXPECT_EQ(Journal(), "bool:true float:0.5 int:-7 string:link_\xe4\xb8\xad data:true vector:1.5,-2.0");
  ASSERT_EQ(Pairs().size(), 6u);
  const char* types[] = {"bool", "float", "int", "string", "BaseEventData", "Vector2"};
  for (size_t i = 0; i < 6; ++i) {
    ASSERT_TRUE(Pairs()[i].has_value());
    EXPECT_EQ(Pairs()[i]->m_type, types[i]);
    EXPECT_NE(Pairs()[i]->cs_closure, 0);
  }
  EXPECT_TRUE(log.messages().empty()) << log.Lines().front();
}

TEST_F(AdapterTest, BindingTwiceCallsTwiceAndRemovalTakesOneAndReleasesIt) {
  Run("f = rec('f') ad:AddListener(textEvent, f) ad:AddListener(textEvent, f)");
  textEvent.Invoke("a");
  EXPECT_EQ(Journal(), "f:a f:a");
  lua::Function first = Pairs()[0]->lua_func;
  lua::Function second = Pairs()[1]->lua_func;

  Run("ad:RemoveListener(textEvent, f)");
  EXPECT_TRUE(first.IsReleased());
  EXPECT_TRUE(second.IsCallable());
  EXPECT_EQ(textEvent.GetListenerCount(), 1);
  textEvent.Invoke("b");
  EXPECT_EQ(Journal(), "f:b");

  // Another event, another function: nothing happens.
  Run("ad:RemoveListener(intEvent, f) ad:RemoveListener(textEvent, rec('f'))");
  EXPECT_EQ(Pairs().size(), 1u);
  EXPECT_EQ(textEvent.GetListenerCount(), 1);
}

TEST_F(AdapterTest, NilFunctionBindsSilentlyAndIsRemovedWithoutRelease) {
  Run("ad:AddListener(boolEvent, nil)");
  EXPECT_EQ(boolEvent.GetListenerCount(), 1);
  boolEvent.Invoke(true);
  EXPECT_EQ(Journal(), "");
  Run("ad:RemoveListener(boolEvent, nil)");
  EXPECT_EQ(boolEvent.GetListenerCount(), 0);
  EXPECT_TRUE(Pairs().empty());
  EXPECT_TRUE(log.messages().empty()) << log.Lines().front();
}

TEST_F(AdapterTest, BindingRemovedDuringAFiringIsNotCalled) {
  Run(R"(
    second = rec('second')
    ad:AddListener(intEvent, function(v) rec('first')(v) ad:RemoveListener(intEvent, second) end)
    ad:AddListener(intEvent, second)
  )");
  lua::Function kept = Pairs()[1]->lua_func;
  intEvent.Invoke(1);
  EXPECT_EQ(Journal(), "first:1");
  EXPECT_TRUE(kept.IsReleased());
}

TEST_F(AdapterTest, BadArgumentsRaiseAndRecordNothing) {
  EXPECT_THAT(ErrorOf("ad:AddListener(nil, rec('x'))"), HasSubstr("cs_listener is null"));
  EXPECT_THAT(ErrorOf("ad:AddListener(plainEvent, rec('x'))"), HasSubstr("invalid type name"));
  EXPECT_THAT(ErrorOf("ad:AddListener(boolEvent, 5)"), HasSubstr("expected function"));
  EXPECT_EQ(ErrorOf("ad:RemoveListener(nil, nil) ad:ReleaseSelf() ad:ReleaseSelfIfEmpty()"), "");
  EXPECT_TRUE(Pairs().empty());
  EXPECT_EQ(plainEvent.GetListenerCount(), 0);
}

TEST_F(AdapterTest, InstanceIsMadeOnceOnAPersistentObject) {
  EXPECT_EQ(Z5ListenerAdapter::GetInstance(), adapter);
  EXPECT_EQ(adapter->gameObject()->name(), "Z5ListenerAdapter");
  EXPECT_TRUE(adapter->gameObject()->dontDestroyOnLoad());
  EXPECT_EQ(RunText("return tostring(Z5ListenerAdapter.GetInstanceWithoutCreation() == ad)"), "true");

  auto adapterObjects = [] {
    int n = 0;
    for (engine::GameObject* go : engine::GameObject::AllObjects()) n += go->name() == "Z5ListenerAdapter";
    return n;
  };
  Z5ListenerAdapter::ResetStatics();
  EXPECT_EQ(RunText("return tostring(Z5ListenerAdapter.GetInstanceWithoutCreation())"), "nil");
  EXPECT_EQ(Z5ListenerAdapter::GetInstanceWithoutCreation(), nullptr);
  EXPECT_EQ(adapterObjects(), 1);
  Z5ListenerAdapter* second = Z5ListenerAdapter::GetInstance();
  EXPECT_NE(second, adapter);
  EXPECT_EQ(adapterObjects(), 2);
}

TEST_F(AdapterTest, DestroyedAdapterUnsubscribesWithoutReleaseAndIsCleared) {
  Run("f = rec('f') ad:AddListener(boolEvent, f) ad:AddListener(textEvent, f)");
  lua::Function kept = Pairs()[0]->lua_func;
  engine::Object::DestroyImmediate(adapter->gameObject());

  EXPECT_TRUE(adapter->IsCleared());  // memory stays until the frame's safe point
  EXPECT_EQ(boolEvent.GetListenerCount(), 0);
  EXPECT_EQ(textEvent.GetListenerCount(), 0);
  EXPECT_TRUE(kept.IsCallable());
  boolEvent.Invoke(true);
  EXPECT_EQ(Journal(), "");
  EXPECT_THROW(adapter->AddListener(&boolEvent, {}), lua::Error);

  for (const char* call : {"ad:AddListener(boolEvent, f)", "ad:RemoveListener(boolEvent, f)", "ad:ReleaseSelfIfEmpty()"})
    EXPECT_THAT(ErrorOf(call), HasSubstr("func_pairs null")) << call;
  EXPECT_EQ(ErrorOf("ad:ReleaseSelf()"), "");

  engine::Engine::Step(0.02f);  // frees the destroyed object
  EXPECT_EQ(RunText("return tostring(Z5ListenerAdapter.GetInstanceWithoutCreation())"), "nil");
  EXPECT_THAT(ErrorOf("ad:AddListener(boolEvent, f)"), HasSubstr("func_pairs null"));
  Run("ad2 = Z5ListenerAdapter.GetInstance() ad2:AddListener(boolEvent, f)");
  EXPECT_EQ(RunText("return tostring(ad2 ~= nil and ad2 ~= ad)"), "true");
  boolEvent.Invoke(false);
  EXPECT_EQ(Journal(), "f:false");
  EXPECT_TRUE(log.messages().empty()) << log.Lines().front();
}

TEST_F(AdapterTest, MalformedBindingsAreLoggedWhileClearingNeverThrown) {
  Run("ad:AddListener(floatEvent, rec('first'))");
  Pairs().push_back(Z5ListenerAdapter::Z5EventPair{&intEvent, {}, 1, "double"});
  Pairs().push_back(Z5ListenerAdapter::Z5EventPair{{}, {}, 1, "int"});
  Pairs().push_back(Z5ListenerAdapter::Z5EventPair{&intEvent, {}, 0, "int"});
  Run("ad:AddListener(textEvent, rec('last'))");

  EXPECT_NO_THROW(engine::Object::DestroyImmediate(adapter->gameObject()));
  for (const char* text : {"invalid type name", "cs_listener is null", "cs_closure is null"})
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, text)) << text;
  // The pass goes on past a malformed binding: nothing stays subscribed.
  EXPECT_EQ(floatEvent.GetListenerCount(), 0);
  EXPECT_EQ(textEvent.GetListenerCount(), 0);
  EXPECT_TRUE(adapter->IsCleared());
}

TEST_F(AdapterTest, EventDestroyedBeforeTheAdapterIsNoFault) {
  Run("ad:AddListener(intEvent, rec('gone'))");
  intEvent.OwnerDestroyed();
  engine::Object::DestroyImmediate(adapter->gameObject());
  EXPECT_TRUE(log.messages().empty()) << log.Lines().front();
}

TEST_F(AdapterTest, TextFormForNativeUsers) {
  auto r = Run("return rec('link')");
  ASSERT_EQ(r.size(), 1u);
  lua::Function f = r[0].AsFunction();
  Z5ListenerAdapter::GetInstance()->AddListener(&textEvent, f);
  textEvent.Invoke("id=3");
  if (Z5ListenerAdapter* a = Z5ListenerAdapter::GetInstanceWithoutCreation()) a->RemoveListener(&textEvent, f);
  textEvent.Invoke("id=4");
  EXPECT_EQ(Journal(), "link:id=3");
  EXPECT_TRUE(f.IsReleased());
}

}  // namespace
}  // namespace hcbtest
