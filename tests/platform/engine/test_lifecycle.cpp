// Lifecycle order, re-entrancy of callbacks, destruction and the frame's phases.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// Records every callback as "<object>:<event>", and runs an optional hook per event.
class Recorder : public MonoBehaviour {
  Z5_COMPONENT(Recorder, MonoBehaviour)
 public:
  std::function<void(Recorder*)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

  void Awake() override { Hit("Awake", onAwake); }
  void OnEnable() override { Hit("OnEnable", onEnable); }
  void Start() override { Hit("Start", onStart); }
  void FixedUpdate() override { Hit("FixedUpdate", {}); }
  void Update() override { Hit("Update", onUpdate); }
  void LateUpdate() override { Hit("LateUpdate", onLateUpdate); }
  void OnGUI() override { Hit("OnGUI", {}); }
  void OnDisable() override { Hit("OnDisable", onDisable); }
  void OnDestroy() override { Hit("OnDestroy", onDestroy); }
  void OnApplicationPause(bool paused) override { Hit(paused ? "Pause(true)" : "Pause(false)", {}); }
  void OnApplicationQuit() override { Hit("Quit", {}); }
  void CalledFromAndroid(const std::string& text) { Hit("Message(" + text + ")", {}); }

 private:
  void Hit(const std::string& event, const std::function<void(Recorder*)>& hook) {
    g_log.push_back(gameObject()->name() + ":" + event);
    if (hook) hook(this);
  }
};

// Has no frame callback: only the application's pause and quit.
class AppListener : public MonoBehaviour {
  Z5_COMPONENT(AppListener, MonoBehaviour)
 public:
  void OnApplicationPause(bool paused) override { g_log.push_back(paused ? "listener:Pause(true)" : "listener:Pause(false)"); }
  void OnApplicationQuit() override { g_log.push_back("listener:Quit"); }
};

// Adds a Recorder to an inactive object, so hooks can be set before Awake.
Recorder* MakeRecorder(const std::string& name, const std::function<void(Recorder*)>& setup = {}, bool activate = true) {
  GameObject* go = GameObject::Create(name);
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  if (setup) setup(r);
  if (activate) go->SetActive(true);
  return r;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    RegisterMessage<Recorder>("CalledFromAndroid", &Recorder::CalledFromAndroid);
  }
  void TearDown() override { g_log.clear(); }
  std::vector<std::string> Take() {
    auto out = g_log;
    g_log.clear();
    return out;
  }
  EngineScope scope;
};

using Lines = std::vector<std::string>;

struct OrderCase {
  const char* name;
  std::function<void()> run;
  Lines expected;
};

TEST_F(LifecycleTest, CallbackOrderTable) {
  const OrderCase cases[] = {
      {"added to an active object, then two frames",
       [] {
         GameObject::Create("a")->AddComponent<Recorder>();
         Engine::Step(0.02f);
         Engine::Step(0.02f);
       },
       {"a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnGUI", "a:FixedUpdate",
        "a:Update", "a:LateUpdate", "a:OnGUI"}},
      {"added to an inactive object: nothing until activated",
       [] {
         auto* r = MakeRecorder("a", {}, false);
         Engine::Step(0.02f);
         g_log.push_back("--");
         r->gameObject()->SetActive(true);
       },
       {"--", "a:Awake", "a:OnEnable"}},
      {"disabled before activation: Awake without OnEnable or Start",
       [] {
         auto* r = MakeRecorder("a", [](Recorder* r) { r->set_enabled(false); });
         Engine::Step(0.02f);
         g_log.push_back("--");
         r->set_enabled(true);
         Engine::Step(0.0f);
       },
       {"a:Awake", "--", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:OnGUI"}},
      {"parent deactivated and reactivated: no second Awake or Start",
       [] {
         GameObject* parent = GameObject::Create("p");
         auto* r = MakeRecorder("c");
         r->transform()->SetParent(parent->transform());
         Engine::Step(0.0f);
         parent->SetActive(false);
         Engine::Step(0.0f);
         parent->SetActive(true);
       },
       {"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate", "c:OnGUI", "c:OnDisable", "c:OnEnable"}},
      {"Destroy: the frame finishes, then OnDisable and OnDestroy",
       [] {
         auto* r = MakeRecorder("a");
         Engine::Step(0.0f);
         Object::Destroy(r->gameObject());
         g_log.push_back("--");
         Engine::Step(0.0f);
         Engine::Step(0.0f);
       },
       {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:OnGUI", "--", "a:Update", "a:LateUpdate",
        "a:OnGUI", "a:OnDisable", "a:OnDestroy"}},
      {"DestroyImmediate of a component: callbacks at once, the object lives on",
       [] {
         auto* r = MakeRecorder("a");
         GameObject* go = r->gameObject();
         Object::DestroyImmediate(r);
         g_log.push_back(go->GetComponent<Recorder>() ? "still there" : "gone");
         Engine::Step(0.0f);
       },
       {"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy", "gone"}},
      {"never awoken: destroyed without callbacks",
       [] {
         auto* r = MakeRecorder("a", {}, false);
         Object::DestroyImmediate(r->gameObject());
       },
       {}},
      {"disabled component destroyed: OnDestroy without OnDisable",
       [] {
         auto* r = MakeRecorder("a", [](Recorder* r) { r->set_enabled(false); });
         Object::DestroyImmediate(r->gameObject());
       },
       {"a:Awake", "a:OnDestroy"}},
      {"a subtree is destroyed children first",
       [] {
         auto* p = MakeRecorder("p");
         auto* c = MakeRecorder("c");
         c->transform()->SetParent(p->transform());
         g_log.clear();
         Object::DestroyImmediate(p->gameObject());
       },
       {"c:OnDisable", "c:OnDestroy", "p:OnDisable", "p:OnDestroy"}},
      {"pause and quit reach live enabled behaviours only",
       [] {
         MakeRecorder("a");
         MakeRecorder("off", [](Recorder* r) { r->set_enabled(false); });
         MakeRecorder("inactive", {}, false);
         g_log.clear();
         Engine::SetPaused(true);
         Engine::SetPaused(false);
         Engine::SendApplicationQuit();
       },
       {"a:Pause(true)", "a:Pause(false)", "a:Quit"}},
      {"pause and quit reach behaviours without frame callbacks",
       [] {
         GameObject::Create("l")->AddComponent<AppListener>();
         Engine::SetPaused(true);
         Engine::SetPaused(false);
         Engine::SendApplicationQuit();
       },
       {"listener:Pause(true)", "listener:Pause(false)", "listener:Quit"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    g_log.clear();
    c.run();
    EXPECT_EQ(g_log, c.expected);
  }
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeWithACap) {
  struct Case {
    const char* name;
    float timeScale;
    std::vector<float> dts;
    int expectedSteps;
  };
  const Case cases[] = {
      {"one step per 0.02 frame", 1.0f, {0.02f, 0.02f, 0.02f}, 3},
      {"remainders accumulate", 1.0f, {0.03f, 0.03f}, 3},
      {"no step before a full one", 1.0f, {0.01f}, 0},
      {"half speed halves the steps", 0.5f, {0.04f, 0.04f, 0.04f, 0.04f}, 4},
      {"time scale zero stops them", 0.0f, {0.1f, 0.1f}, 0},
      {"a long frame catches up at most 1/3 s", 1.0f, {5.0f}, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    g_log.clear();
    Time::set_timeScale(c.timeScale);
    MakeRecorder("a");
    for (float dt : c.dts) Engine::Step(dt);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a:FixedUpdate"), c.expectedSteps);
  }
}

TEST_F(LifecycleTest, TimeInsideFixedUpdateIsTheFixedClock) {
  struct Probe : MonoBehaviour {
    std::vector<float> fixedDeltas, updateDeltas;
    void FixedUpdate() override { fixedDeltas.push_back(Time::deltaTime()); }
    void Update() override { updateDeltas.push_back(Time::deltaTime()); }
  };
  Time::set_fixedDeltaTime(0.01f);
  auto* p = GameObject::Create("p")->AddComponent<Probe>();
  Engine::Step(0.025f);
  EXPECT_EQ(p->fixedDeltas, (std::vector<float>{0.01f, 0.01f}));
  EXPECT_EQ(p->updateDeltas, (std::vector<float>{0.025f}));
  EXPECT_FLOAT_EQ(Time::fixedTime(), 0.02f);
  EXPECT_EQ(Time::frameCount(), 1);
}

TEST_F(LifecycleTest, DestroySelfInUpdate) {
  Ref<GameObject> ref;
  auto* r = MakeRecorder("a", [](Recorder* r) { r->onUpdate = [](Recorder* self) { Object::Destroy(self->gameObject()); }; });
  ref = r->gameObject();
  Take();
  Engine::Step(0.0f);
  // The deferred destroy lets the frame finish for the object.
  EXPECT_EQ(Take(), (Lines{"a:Start", "a:Update", "a:LateUpdate", "a:OnGUI", "a:OnDisable", "a:OnDestroy"}));
  EXPECT_TRUE(ref == nullptr);
  Engine::Step(0.0f);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyImmediateSelfInUpdateKeepsThisValidDuringTheCallback) {
  std::string nameAfter;
  bool refNullInside = false;
  Ref<Recorder> ref;
  auto* r = MakeRecorder("a", [&](Recorder* r) {
    r->onUpdate = [&](Recorder* self) {
      Object::DestroyImmediate(self->gameObject());
      refNullInside = ref == nullptr;
      nameAfter = self->gameObject()->name();  // memory is still there (ASan checks)
    };
  });
  ref = r;
  Take();
  Engine::Step(0.0f);
  EXPECT_TRUE(refNullInside);
  EXPECT_EQ(nameAfter, "a");
  EXPECT_EQ(Take(), (Lines{"a:Start", "a:Update", "a:OnDisable", "a:OnDestroy"}));
  EXPECT_EQ(detail::PendingFreeCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedObjectsReadNullAtOnceAndAreFreedAtTheSafePoint) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  Ref<GameObject> goRef(go);
  Ref<Component> compRef(r);
  Ref<Transform> trRef(go->transform());
  Object::Destroy(go);
  EXPECT_TRUE(goRef) << "Destroy waits for the end of the frame";
  Object::DestroyImmediate(go);
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(compRef);
  EXPECT_FALSE(trRef);
  EXPECT_THROW((void)goRef->name(), MissingReference);
  EXPECT_GT(detail::PendingFreeCount(), 0u);
  EXPECT_EQ(go->name(), "a") << "not freed before the safe point";
  EXPECT_TRUE(GameObject::AllObjects().empty());
  Engine::Step(0.0f);  // the deferred Destroy of a dead object is harmless
  EXPECT_EQ(detail::PendingFreeCount(), 0u);
}

TEST_F(LifecycleTest, AddComponentInAwakeWakesTheNewComponentAtOnce) {
  MakeRecorder("a", [](Recorder* r) {
    r->onAwake = [](Recorder* self) {
      g_log.push_back("adding");
      self->gameObject()->AddComponent<Recorder>();
      g_log.push_back("added");
    };
  });
  EXPECT_EQ(Take(), (Lines{"a:Awake", "adding", "a:Awake", "a:OnEnable", "added", "a:OnEnable"}));
  Engine::Step(0.0f);
  Lines frame = Take();
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "a:Start"), 2);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "a:Update"), 2);
}

TEST_F(LifecycleTest, ObjectMadeInUpdateStartsNextFrame) {
  MakeRecorder("a", [](Recorder* r) {
    r->onUpdate = [](Recorder* self) {
      if (Time::frameCount() == 1) GameObject::Create("b")->AddComponent<Recorder>();
    };
  });
  Take();
  Engine::Step(0.0f);
  EXPECT_EQ(Take(), (Lines{"a:Start", "a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate", "a:OnGUI"}));
  Engine::Step(0.0f);
  EXPECT_EQ(Take(), (Lines{"b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:OnGUI", "b:OnGUI"}));
}

TEST_F(LifecycleTest, DisablingALaterObjectMidPassSkipsItsUpdate) {
  Recorder* b = nullptr;
  MakeRecorder("a", [&](Recorder* r) { r->onUpdate = [&](Recorder*) { b->gameObject()->SetActive(false); }; });
  b = MakeRecorder("b");
  Take();
  Engine::Step(0.0f);
  EXPECT_EQ(Take(), (Lines{"a:Start", "b:Start", "a:Update", "b:OnDisable", "a:LateUpdate", "a:OnGUI"}));
}

TEST_F(LifecycleTest, DestroyingALaterObjectMidPassSkipsIt) {
  Recorder* b = nullptr;
  MakeRecorder("a", [&](Recorder* r) {
    r->onUpdate = [&](Recorder*) { Object::DestroyImmediate(b->gameObject()); };
  });
  b = MakeRecorder("b");
  Engine::Step(0.0f);
  Lines frame = Take();
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "b:Update"), 0);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "b:OnDestroy"), 1);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "a:LateUpdate"), 1);
}

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  MakeRecorder("a", [](Recorder* r) { r->onUpdate = [](Recorder*) { throw std::runtime_error("boom"); }; });
  MakeRecorder("b");
  Take();
  Engine::Step(0.0f);
  EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
  Lines frame = Take();
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "b:Update"), 1);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "a:LateUpdate"), 1);
}

TEST_F(LifecycleTest, MessagesFromAnotherThreadArriveAtTheNextFrameStart) {
  LogCapture log;
  MakeRecorder("host");
  MakeRecorder("hidden", {}, false);
  Engine::Step(0.0f);
  Take();
  std::thread t([] {
    SendMessage("host", "CalledFromAndroid", "granted");
    SendMessage("nobody", "CalledFromAndroid", "x");
    SendMessage("host", "NoSuchMethod", "x");
    SendMessage("hidden", "CalledFromAndroid", "x");
    MainThread::Post([] { g_log.push_back("posted"); });
  });
  t.join();
  EXPECT_TRUE(g_log.empty()) << "nothing is delivered before the frame";
  Engine::Step(0.0f);
  Lines frame = Take();
  ASSERT_GE(frame.size(), 3u);
  EXPECT_EQ(frame[0], "posted");
  EXPECT_EQ(frame[1], "host:Message(granted)");
  EXPECT_EQ(frame[2], "host:Update");
  EXPECT_TRUE(log.Contains(LogType::Warning, "nobody"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "hidden")) << "inactive objects are not found";
  EXPECT_TRUE(log.Contains(LogType::Warning, "SendMessage NoSuchMethod has no receiver!"));
}

TEST_F(LifecycleTest, RenderHooksRunOncePerFrameBetweenLateUpdateAndOnGUI) {
  MakeRecorder("a");
  int id = Engine::AddRenderHook([] { g_log.push_back("render"); });
  Take();
  Engine::Step(0.0f);
  EXPECT_EQ(Take(), (Lines{"a:Start", "a:Update", "a:LateUpdate", "render", "a:OnGUI"}));
  Engine::RemoveRenderHook(id);
  Engine::Step(0.0f);
  EXPECT_EQ(Take(), (Lines{"a:Update", "a:LateUpdate", "a:OnGUI"}));
}

TEST_F(LifecycleTest, ResetRunsTeardownAndStartsClean) {
  MakeRecorder("a");
  Object::DontDestroyOnLoad(GameObject::Find("a"));
  Time::set_timeScale(0.5f);
  Screen::width = 640;
  Application::Quit();
  Engine::Step(0.1f);
  Take();
  Engine::Reset();
  EXPECT_EQ(Take(), (Lines{"a:OnDisable", "a:OnDestroy"}));
  EXPECT_TRUE(GameObject::AllObjects().empty());
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::time(), 0.0f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Screen::width, 1920);
  EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(LifecycleTest, TimeFollowsScaleAndTheRealClockWhenSet) {
  Time::set_timeScale(2.0f);
  Engine::Step(0.5f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.5f);
  double now = 100.0;
  Time::SetRealClock([&] { return now; });
  now = 103.0;
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 3.5f) << "real time carries on from where it was";
  Engine::Step(0.5f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 3.5f) << "Step does not move a real clock";
  Time::set_timeScale(-1.0f);
  EXPECT_EQ(Time::timeScale(), 2.0f) << "negative scales are refused";
}

TEST_F(LifecycleTest, GlClearIsRecorded) {
  EXPECT_FALSE(GL::LastClear());
  Engine::Step(0.0f);
  GL::Clear(true, false, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  auto last = GL::LastClear();
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->clearDepth);
  EXPECT_FALSE(last->clearColor);
  EXPECT_FLOAT_EQ(last->color.b, 0.3f);
  EXPECT_EQ(last->frame, 1);
  EXPECT_EQ(GL::ClearCount(), 1);
}

}  // namespace

namespace {

// Only Update, through an intermediate class; the leaf class adds nothing.
class UpdatesOnly : public MonoBehaviour {
  Z5_COMPONENT(UpdatesOnly, MonoBehaviour)
 public:
  void Update() override { g_log.push_back("UpdatesOnly:Update"); }
};
class InheritsUpdate : public UpdatesOnly {
  Z5_COMPONENT(InheritsUpdate, UpdatesOnly)
};
// Overrides LateUpdate below a class that overrides Update.
class AddsLateUpdate : public UpdatesOnly {
  Z5_COMPONENT(AddsLateUpdate, UpdatesOnly)
 public:
  void LateUpdate() override { g_log.push_back("AddsLateUpdate:LateUpdate"); }
};

}  // namespace

TEST_F(LifecycleTest, FrameCallbacksInheritedThroughAnIntermediateClassStillRun) {
  GameObject::Create("a")->AddComponent<InheritsUpdate>();
  GameObject::Create("b")->AddComponent<AddsLateUpdate>();
  Engine::Step(0.01f);
  EXPECT_EQ(Take(), (Lines{"UpdatesOnly:Update", "UpdatesOnly:Update", "AddsLateUpdate:LateUpdate"}));
  EXPECT_TRUE(GameObject::Find("a")->GetComponent<InheritsUpdate>()->HasFrameCallback(kUpdateCallback));
  EXPECT_FALSE(GameObject::Find("a")->GetComponent<InheritsUpdate>()->HasFrameCallback(kLateUpdateCallback));
}

TEST_F(LifecycleTest, StartWaitsForActivationAndKeepsTheOrderAdded) {
  MakeRecorder("first", {}, false);
  MakeRecorder("second");
  Engine::Step(0.01f);
  EXPECT_EQ(Take(), (Lines{"second:Awake", "second:OnEnable", "second:Start", "second:Update", "second:LateUpdate",
                           "second:OnGUI"}));
  for (GameObject* go : GameObject::AllObjects())
    if (go->name() == "first") go->SetActive(true);
  MakeRecorder("third");
  Take();
  Engine::Step(0.01f);
  Lines lines = Take();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "first:Start");
  EXPECT_EQ(lines[1], "third:Start");
}
