#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "JavaTest.h"

using java::Class;
using java::Object;
using java::Proxy;
using java::Value;

namespace {

constexpr const char* kPlugin = "com.example.sdk.Plugin";
constexpr const char* kListener = "com.example.sdk.Plugin$Listener";

struct PluginState {
  Object activity;
  Object listener;
};

// A plugin made with the activity and a listener proxy, which it calls back from a
// worker thread, as an SDK does.
void DefinePlugin() {
  java::Registry::Define(kPlugin)
      .Constructor([](const Object& self, const Object& activity, const Object& listener) {
        self.Emplace<PluginState>(PluginState{activity, listener});
      })
      .Method("clickFromThread", [](const Object& self, std::string button) {
        Object listener = self.Data<PluginState>()->listener;
        std::thread t([listener, button] { listener.Call("onButtonClicked", button); });
        t.join();
      })
      .Method("ask", [](const Object& self, int n) {
        return self.Data<PluginState>()->listener.Call<int>("twice", n);
      })
      .Method("activity", [](const Object& self) { return self.Data<PluginState>()->activity; });
}

class ProxyTest : public JavaTest {
 protected:
  void SetUp() override {
    JavaTest::SetUp();
    DefinePlugin();
  }
};

TEST_F(ProxyTest, ProxyInvokedFromAnotherThreadReachesTheHandler) {
  std::mutex m;
  std::vector<std::string> calls;
  std::thread::id handlerThread;
  Proxy listener(kListener, [&](const std::string& method, const std::vector<Value>& args) {
    std::lock_guard lock(m);
    handlerThread = std::this_thread::get_id();
    calls.push_back(method + ":" + args.at(0).AsString());
    return Value();
  });
  EXPECT_TRUE(listener.IsProxy());
  EXPECT_EQ(listener.interfaceName(), kListener);

  Object plugin = Object::New(kPlugin, java::Activity(), listener);
  plugin.Call("clickFromThread", "menu");
  ASSERT_EQ(calls, std::vector<std::string>{"onButtonClicked:menu"});
  EXPECT_NE(handlerThread, std::this_thread::get_id());
  EXPECT_EQ(plugin.Call<Object>("activity"), java::Activity());
}

TEST_F(ProxyTest, ManyThreadsInvokeOneProxy) {
  std::atomic<int> sum{0};
  Proxy p(kListener, [&](const std::string&, const std::vector<Value>& args) {
    sum += args.at(0).AsInt();
    // The handler may call into Java while other threads do the same.
    Class::Find(java::kPlayerClass).GetStatic<Object>("currentActivity");
    return Value();
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&p] {
      for (int i = 1; i <= 100; ++i) p.Invoke("onTick", {i});
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(sum.load(), 8 * 5050);
}

TEST_F(ProxyTest, ResultsAndExceptionsOfTheHandlerReachTheJavaCaller) {
  Proxy p(kListener, [](const std::string& method, const std::vector<Value>& args) -> Value {
    if (method == "twice") return args.at(0).AsInt() * 2;
    throw java::Exception("java.lang.IllegalStateException", "no " + method);
  });
  Object plugin = Object::New(kPlugin, Object(), p);
  EXPECT_EQ(plugin.Call<int>("ask", 21), 42);
  EXPECT_EQ(Proxy::InvokeOn(p, "twice", {4}).AsInt(), 8);
  EXPECT_EQ(JavaError([&] { p.Invoke("other"); }), "java.lang.IllegalStateException: no other");
  EXPECT_EQ(JavaError([] { Proxy::InvokeOn(java::Activity(), "x"); }),
            "java.lang.ClassCastException: com.z5engine.player.EngineActivity is not an interface proxy");
  // A proxy without a handler answers null.
  EXPECT_TRUE(Proxy(kListener, nullptr).Invoke("x").IsNull());
}

TEST_F(ProxyTest, HostCallsMadeInsideAProxyHandlerAreJournaled) {
  // The handler is host code even though Java called it.
  Proxy p(kListener, [](const std::string&, const std::vector<Value>&) {
    Class::Find(java::kPlayerClass);
    return Value();
  });
  java::Registry::Define("test.Caller").Static("run", [](const Object& l) {
    Class::Find(java::kActivityClass);  // the Java side's own lookup: not journaled
    l.Call("cb");
  });
  java::Journal::Clear();
  Class::Find("test.Caller").CallStatic("run", p);
  auto calls = java::Journal::Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].ToString(), "find test.Caller");
  EXPECT_EQ(calls[1].kind, java::CallKind::Static);
  EXPECT_EQ(calls[2].ToString(), "find com.z5engine.player.EnginePlayer");
}

class HostTest : public JavaTest {};

TEST_F(HostTest, SendToHostGoesToTheEngineByDefault) {
  java::SendToHost("TolvaObject", "MsgReceiver", "0|1|ok");
  std::thread t([] { java::SendToHost("Receiver", "CalledFromAndroid", "from thread"); });
  t.join();
  auto pending = engine::MainThread::TakePending();
  ASSERT_EQ(pending.messages.size(), 2u);
  EXPECT_EQ(pending.messages[0].objectName, "TolvaObject");
  EXPECT_EQ(pending.messages[0].method, "MsgReceiver");
  EXPECT_EQ(pending.messages[0].text, "0|1|ok");
  EXPECT_EQ(pending.messages[1].objectName, "Receiver");
  EXPECT_EQ(pending.messages[1].text, "from thread");
}

TEST_F(HostTest, AnInjectedSinkTakesTheMessagesUntilReset) {
  std::vector<std::string> got;
  java::SetHostSink([&](const std::string& o, const std::string& m, const std::string& t) {
    got.push_back(o + "." + m + "(" + t + ")");
  });
  java::SendToHost("Obj", "Method", "");
  EXPECT_EQ(got, std::vector<std::string>{"Obj.Method()"});
  EXPECT_TRUE(engine::MainThread::TakePending().messages.empty());

  java::SetHostSink(nullptr);
  java::SendToHost("Obj", "Method", "back");
  EXPECT_EQ(engine::MainThread::TakePending().messages.size(), 1u);

  java::SetHostSink([&](const std::string&, const std::string&, const std::string&) { got.push_back("x"); });
  java::Registry::Reset();
  java::SendToHost("Obj", "Method", "after reset");
  EXPECT_EQ(got.size(), 1u);
  EXPECT_EQ(engine::MainThread::TakePending().messages.size(), 1u);
}

TEST_F(HostTest, WithoutAndroidFindAndNewFail) {
  java::Registry::Define("test.Thing").Static("f", [] { return 1; });
  Class before = Class::Find("test.Thing");
  java::Platform::SetAndroid(false);
  EXPECT_FALSE(java::Platform::IsAndroid());
  const char* kNoVm = "java.lang.UnsatisfiedLinkError: no Java VM: not running on Android";
  EXPECT_EQ(JavaError([] { Class::Find("test.Thing"); }), kNoVm);
  EXPECT_EQ(JavaError([] { Object::New("test.Thing"); }), kNoVm);
  EXPECT_EQ(JavaError([] { java::Activity(); }), kNoVm);
  // A handle opened earlier cannot reach Java either.
  EXPECT_EQ(JavaError([&] { before.CallStatic("f"); }), kNoVm);
  // The attempts are journaled as failures.
  auto last = java::Journal::Last("test.Thing", "");
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->failed);
  EXPECT_EQ(last->error, kNoVm);

  java::Platform::SetAndroid(true);
  EXPECT_EQ(before.CallStatic<int>("f"), 1);
  java::Platform::SetAndroid(false);
  java::Registry::Reset();
  EXPECT_TRUE(java::Platform::IsAndroid());
}

TEST_F(HostTest, TheActivityIsReadThroughThePlayerClass) {
  java::Journal::Clear();
  Object activity = java::Activity();
  ASSERT_FALSE(activity.IsNull());
  EXPECT_EQ(activity.className(), java::kActivityClass);
  EXPECT_EQ(java::Activity(), activity);  // the same object every time
  auto calls = java::Journal::Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].ToString(), "find com.z5engine.player.EnginePlayer");
  EXPECT_EQ(calls[1].ToString(), "get com.z5engine.player.EnginePlayer.currentActivity");
  EXPECT_EQ(calls[1].result.AsObject(), activity);

  // Later work adds methods to the activity class; tests may swap the activity.
  java::Registry::Define(java::kActivityClass)
      .Method("checkSelfPermission", [](const Object&, const std::string& p) { return p == "granted" ? 0 : -1; })
      .Static("GetChannelInfo", [] { return std::string("store"); });
  EXPECT_EQ(activity.Call<int>("checkSelfPermission", "granted"), 0);
  EXPECT_EQ(activity.CallStatic<std::string>("GetChannelInfo"), "store");
  Object other = Object::Make(java::kActivityClass);
  Class::Find(java::kPlayerClass).SetStatic("currentActivity", other);
  EXPECT_EQ(java::Activity(), other);

  // A reset brings a fresh activity without the added methods.
  java::Registry::Reset();
  Object fresh = java::Activity();
  EXPECT_NE(fresh, activity);
  EXPECT_NE(JavaError([&] { fresh.Call("checkSelfPermission", "granted"); }), "");
}

TEST_F(HostTest, HandlesKeptAcrossAResetFindTheOldClassEmptied) {
  java::Registry::Define("test.Old").Static("f", [] { return 1; }).Method("g", [](const Object&) { return 2; });
  Class c = Class::Find("test.Old");
  Object o = Object::New("test.Old");
  java::Registry::Reset();
  EXPECT_FALSE(java::Registry::Has("test.Old"));
  EXPECT_EQ(JavaError([&] { c.CallStatic("f"); }),
            "java.lang.NoSuchMethodError: no static method 'f' with arguments () in class test.Old");
  EXPECT_EQ(JavaError([&] { o.Call("g"); }),
            "java.lang.NoSuchMethodError: no method 'g' with arguments () in class test.Old");
  // A new definition under the name is a new class.
  java::Registry::Define("test.Old").Static("f", [] { return 3; });
  EXPECT_EQ(Class::Find("test.Old").CallStatic<int>("f"), 3);
  EXPECT_NE(JavaError([&] { c.CallStatic("f"); }), "");
}

TEST_F(HostTest, DefinersRunNowAndAfterEveryReset) {
  int runs = 0;
  int id = java::Registry::AddDefiner([&runs] {
    ++runs;
    java::Registry::Define("test.Defined").Static("n", [] { return 5; });
  });
  EXPECT_EQ(runs, 1);
  java::Registry::Remove("test.Defined");
  EXPECT_FALSE(java::Registry::Has("test.Defined"));
  java::Registry::Reset();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Class::Find("test.Defined").CallStatic<int>("n"), 5);
  java::Registry::RemoveDefiner(id);
  java::Registry::Reset();
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(java::Registry::Has("test.Defined"));
  EXPECT_TRUE(java::Registry::Has(java::kPlayerClass));
}

}  // namespace
