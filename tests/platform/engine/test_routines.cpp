// Routines (coroutines owned by a behaviour) and delayed calls by method name.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// Counts its own destruction: proves a routine's locals are destroyed with its frame.
struct Local {
  int* destroyed;
  ~Local() { ++*destroyed; }
};

class Host : public MonoBehaviour {
  Z5_COMPONENT(Host, MonoBehaviour)
 public:
  int ticks = 0;
  void Tick() {
    ++ticks;
    g_log.push_back("Tick@" + std::to_string(Time::frameCount()));
  }
  void Update() override { g_log.push_back("Update"); }
  void LateUpdate() override { g_log.push_back("LateUpdate"); }
  void OnGUI() override { g_log.push_back("OnGUI"); }
};

// A routine that logs each resumption with the frame number.
template <class Wait>
Routine Waiter(std::string label, Wait wait, int* localsDestroyed = nullptr) {
  int dummy = 0;
  Local guard{localsDestroyed ? localsDestroyed : &dummy};
  g_log.push_back(label + " start@" + std::to_string(Time::frameCount()));
  co_await wait;
  g_log.push_back(label + " resumed@" + std::to_string(Time::frameCount()));
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    host = GameObject::Create("host")->AddComponent<Host>();
    Engine::Step(0.0f);  // frame 1: Start
    g_log.clear();
  }
  void TearDown() override { g_log.clear(); }
  bool Logged(const std::string& line) const { return std::find(g_log.begin(), g_log.end(), line) != g_log.end(); }
  EngineScope scope;
  Host* host = nullptr;
};

TEST_F(RoutineTest, RunsSynchronouslyUpToTheFirstWait) {
  host->StartCoroutine(Waiter("r", NextFrame{}));
  EXPECT_EQ(g_log, (std::vector<std::string>{"r start@1"}));
}

TEST_F(RoutineTest, WaitsResumeInTheirPhase) {
  struct Case {
    const char* name;
    std::function<Routine()> make;
    std::vector<float> dts;  // frames stepped after the start
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"next frame resumes after Update", [] { return Waiter("r", NextFrame{}); }, {0.1f},
       {"r start@1", "Update", "r resumed@2", "LateUpdate", "OnGUI"}},
      {"end of frame resumes after OnGUI, this frame", [] { return Waiter("r", EndOfFrame{}); }, {0.1f},
       {"r start@1", "Update", "LateUpdate", "OnGUI", "r resumed@2"}},
      {"seconds follow scaled time", [] { return Waiter("r", WaitForSeconds{0.5f}); }, {0.25f, 0.2f, 0.1f},
       {"r start@1", "Update", "LateUpdate", "OnGUI", "Update", "LateUpdate", "OnGUI", "Update", "r resumed@4",
        "LateUpdate", "OnGUI"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    host = GameObject::Create("host")->AddComponent<Host>();
    Engine::Step(0.0f);
    g_log.clear();
    host->StartCoroutine(c.make());
    for (float dt : c.dts) Engine::Step(dt);
    EXPECT_EQ(g_log, c.expected);
  }
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleAndRealtimeWaitsDoNot) {
  Time::set_timeScale(0.5f);
  host->StartCoroutine(Waiter("scaled", WaitForSeconds{1.0f}));
  host->StartCoroutine(Waiter("real", WaitForSecondsRealtime{1.0f}));
  Engine::Step(1.0f);  // 0.5 s scaled, 1 s real
  EXPECT_TRUE(Logged("real resumed@2"));
  EXPECT_FALSE(Logged("scaled resumed@2"));
  Engine::Step(1.0f);
  EXPECT_TRUE(Logged("scaled resumed@3"));
  g_log.clear();
  Time::set_timeScale(0.0f);
  host->StartCoroutine(Waiter("frozen", WaitForSeconds{0.1f}));
  for (int i = 0; i < 5; ++i) Engine::Step(1.0f);
  EXPECT_FALSE(Logged("frozen resumed@8"));
  EXPECT_EQ(detail::LiveRoutineCount(), 1);
}

TEST_F(RoutineTest, WaitUntilChecksOnceAFrameFromTheNextFrame) {
  int checks = 0;
  bool ready = false;
  host->StartCoroutine(Waiter("r", WaitUntil{[&] {
                                ++checks;
                                return ready;
                              }}));
  EXPECT_EQ(checks, 0);
  Engine::Step(0.0f);
  Engine::Step(0.0f);
  EXPECT_EQ(checks, 2);
  ready = true;
  Engine::Step(0.0f);
  EXPECT_TRUE(Logged("r resumed@4"));
  EXPECT_EQ(checks, 3);
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirCaller) {
  auto inner = [](int n) -> Routine {
    for (int i = 0; i < n; ++i) {
      g_log.push_back("inner " + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
      co_await NextFrame{};
    }
  };
  auto outer = [&]() -> Routine {
    g_log.push_back("outer start");
    co_await inner(2);
    g_log.push_back("outer after@" + std::to_string(Time::frameCount()));
  };
  host->StartCoroutine(outer());
  for (int i = 0; i < 3; ++i) Engine::Step(0.0f);
  std::vector<std::string> routineLines;
  for (auto& l : g_log)
    if (l.rfind("inner", 0) == 0 || l.rfind("outer", 0) == 0) routineLines.push_back(l);
  EXPECT_EQ(routineLines, (std::vector<std::string>{"outer start", "inner 0@1", "inner 1@2", "outer after@3"}));
  EXPECT_EQ(detail::LiveRoutineCount(), 0);
}

TEST_F(RoutineTest, StopEndsTheRoutineAndDestroysItsLocals) {
  int destroyed = 0;
  RoutineHandle h = host->StartCoroutine(Waiter("r", WaitForSeconds{1.0f}, &destroyed));
  EXPECT_TRUE(h.running());
  host->StopCoroutine(h);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(h.running());
  Engine::Step(2.0f);
  EXPECT_FALSE(Logged("r resumed@2"));

  host->StartCoroutine(Waiter("a", NextFrame{}, &destroyed));
  host->StartCoroutine(Waiter("b", EndOfFrame{}, &destroyed));
  host->StopAllCoroutines();
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(detail::LiveRoutineCount(), 0);
}

TEST_F(RoutineTest, OwnerGoneOrDeactivatedEndsRoutinesWithoutResuming) {
  struct Case {
    const char* name;
    std::function<void(Host*)> end;
    bool stops;
  };
  const Case cases[] = {
      {"owner component destroyed", [](Host* h) { Object::DestroyImmediate(h); }, true},
      {"owner object destroyed at frame end", [](Host* h) { Object::Destroy(h->gameObject()); }, true},
      {"owner object deactivated", [](Host* h) { h->gameObject()->SetActive(false); }, true},
      {"parent deactivated",
       [](Host* h) {
         GameObject* p = GameObject::Create("parent");
         h->transform()->SetParent(p->transform());
         p->SetActive(false);
       },
       true},
      {"owner component only disabled", [](Host* h) { h->set_enabled(false); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* owner = GameObject::Create("owner")->AddComponent<Host>();
    int destroyed = 0;
    g_log.clear();
    owner->StartCoroutine(Waiter("r", WaitForSeconds{1.5f}, &destroyed));
    c.end(owner);
    Engine::Step(1.0f);
    Engine::Step(1.0f);
    EXPECT_EQ(Logged("r resumed@" + std::to_string(Time::frameCount())), !c.stops);
    EXPECT_EQ(destroyed, 1) << "the frame is gone either way (ended or finished)";
  }
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnerEndsAtItsNextWait) {
  int destroyed = 0;
  auto selfDestruct = [&](Host* self) -> Routine {
    Local guard{&destroyed};
    co_await NextFrame{};
    Object::DestroyImmediate(self->gameObject());
    g_log.push_back("after destroy");  // this segment finishes
    co_await NextFrame{};
    g_log.push_back("never");
  };
  host->StartCoroutine(selfDestruct(host));
  Engine::Step(0.0f);
  Engine::Step(0.0f);
  EXPECT_TRUE(Logged("after destroy"));
  EXPECT_FALSE(Logged("never"));
  EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFails) {
  LogCapture log;
  int destroyed = 0;
  host->gameObject()->SetActive(false);
  RoutineHandle h = host->StartCoroutine(Waiter("r", NextFrame{}, &destroyed));
  EXPECT_FALSE(h);
  EXPECT_TRUE(g_log.empty()) << "the body never runs (its frame is freed unstarted)";
  EXPECT_EQ(destroyed, 0);
  EXPECT_TRUE(log.Contains(LogType::Error, "Coroutine couldn't be started"));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
  LogCapture log;
  int destroyed = 0;
  auto thrower = [&]() -> Routine {
    Local guard{&destroyed};
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
  };
  host->StartCoroutine(thrower());
  host->StartCoroutine(Waiter("other", NextFrame{}));
  Engine::Step(0.0f);
  EXPECT_TRUE(log.Contains(LogType::Exception, "routine failed"));
  EXPECT_TRUE(Logged("other resumed@2"));
  EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, EndOfFrameAwaitedAtTheEndOfFrameWaitsForTheNextOne) {
  auto twice = []() -> Routine {
    co_await EndOfFrame{};
    g_log.push_back("eof@" + std::to_string(Time::frameCount()));
    co_await EndOfFrame{};
    g_log.push_back("eof@" + std::to_string(Time::frameCount()));
  };
  host->StartCoroutine(twice());
  Engine::Step(0.0f);
  EXPECT_TRUE(Logged("eof@2"));
  EXPECT_FALSE(Logged("eof@3"));
  Engine::Step(0.0f);
  EXPECT_TRUE(Logged("eof@3"));
}

class InvokeTest : public RoutineTest {
 protected:
  void SetUp() override {
    RegisterMethod<Host>("Tick", &Host::Tick);
    RoutineTest::SetUp();
  }
};

TEST_F(InvokeTest, InvokeByNameAfterScaledSeconds) {
  host->Invoke("Tick", 0.5f);
  EXPECT_TRUE(host->IsInvoking("Tick"));
  Engine::Step(0.3f);
  EXPECT_EQ(host->ticks, 0);
  Engine::Step(0.3f);
  EXPECT_EQ(host->ticks, 1);
  EXPECT_FALSE(host->IsInvoking());
  Engine::Step(1.0f);
  EXPECT_EQ(host->ticks, 1);
}

TEST_F(InvokeTest, InvokeRepeatingAndCancel) {
  host->InvokeRepeating("Tick", 0.0f, 1.0f);
  for (int i = 0; i < 3; ++i) Engine::Step(1.0f);
  EXPECT_EQ(host->ticks, 3);
  host->CancelInvoke("Tick");
  EXPECT_FALSE(host->IsInvoking("Tick"));
  Engine::Step(1.0f);
  EXPECT_EQ(host->ticks, 3);
}

TEST_F(InvokeTest, DestroyedOwnerCancelsAndUnknownNamesWarn) {
  LogCapture log;
  host->Invoke("NoSuch", 0.0f);
  EXPECT_TRUE(log.Contains(LogType::Warning, "Host.NoSuch couldn't be called"));
  EXPECT_FALSE(host->IsInvoking());
  host->InvokeRepeating("Tick", 0.0f, 0.0f);
  EXPECT_TRUE(log.Contains(LogType::Error, "repeat rate"));
  host->Invoke("Tick", 0.1f);
  Object::DestroyImmediate(host);
  Engine::Step(1.0f);
  EXPECT_FALSE(Logged("Tick@2"));
}

TEST_F(InvokeTest, MethodsRegisteredOnABaseAreFoundFromTheDerivedClass) {
  class Derived : public Host {
    Z5_COMPONENT(Derived, Host)
  };
  auto* d = GameObject::Create("d")->AddComponent<Derived>();
  EXPECT_TRUE(d->CallMethod("Tick"));
  EXPECT_EQ(d->ticks, 1);
  EXPECT_FALSE(d->CallMethod("Tock"));
}

}  // namespace
