// Scenes and object templates from JSON, the component registry, scene loads.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_log;

class Spinner : public MonoBehaviour {
  Z5_COMPONENT(Spinner, MonoBehaviour)
 public:
  float speed = 0.0f;
  int count = 0;
  std::string label;
  bool on = false;
  std::vector<float> weights;
  int colorSum = 0;
  float speedSeenInAwake = -1.0f;
  std::function<void()> onUpdate;

  void Awake() override {
    speedSeenInAwake = speed;
    g_log.push_back(gameObject()->name() + ":Awake");
  }
  void OnEnable() override { g_log.push_back(gameObject()->name() + ":OnEnable"); }
  void Start() override { g_log.push_back(gameObject()->name() + ":Start"); }
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void OnDestroy() override { g_log.push_back(gameObject()->name() + ":OnDestroy"); }
};

class ScenesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    dir = fs::temp_directory_path() / ("z5_scenes_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    SceneManager::SetSceneFolder(dir.string());
    ComponentRegistry::Register<Spinner>("Spinner")
        .Field("speed", &Spinner::speed)
        .Field("count", &Spinner::count)
        .Field("label", &Spinner::label)
        .Field("on", &Spinner::on)
        .Field("weights", &Spinner::weights)
        .Field("color", [](Spinner& s, const nlohmann::json& v) {
          if (!v.is_array()) throw FieldError("field 'color' expects an array");
          for (auto& e : v) s.colorSum += e.get<int>();
        });
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
    g_log.clear();
  }
  std::string Write(const std::string& file, const std::string& text) {
    fs::path p = dir / file;
    std::ofstream(p) << text;
    return p.string();
  }
  static std::string What(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const SceneError& e) {
      return e.what();
    }
    return "<no error>";
  }

  EngineScope scope;
  fs::path dir;
};

const char* kFirst = R"({"objects": [
  {"name": "host", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "Spinner", "fields": {"speed": 1.5, "count": 3, "label": "hi", "on": true,
                                                 "weights": [0.5, 1], "color": [1, 2, 3]}}],
   "children": [
     {"name": "child", "tag": "Player", "layer": 5, "transform": {"position": [0, 0, 1]},
      "components": [{"type": "Spinner"}]},
     {"name": "sleeper", "active": false, "components": [{"type": "Spinner"}]}
   ]},
  {"name": "ui", "rect": true,
   "transform": {"anchoredPosition": [10, 20], "sizeDelta": [300, 40], "pivot": [0, 1],
                 "anchorMin": [0, 0], "anchorMax": [1, 1]}}
]})";

TEST_F(ScenesTest, BuildsTheTreeThenWakesActiveObjectsInTreeOrder) {
  Write("first.scene.json", kFirst);
  SceneManager::LoadSceneImmediate("first");
  EXPECT_EQ(SceneManager::activeSceneName(), "first");
  EXPECT_EQ(g_log, (std::vector<std::string>{"host:Awake", "host:OnEnable", "child:Awake", "child:OnEnable"}));

  GameObject* host = GameObject::Find("host");
  ASSERT_NE(host, nullptr);
  auto* s = host->GetComponent<Spinner>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->speed, 1.5f);
  EXPECT_FLOAT_EQ(s->speedSeenInAwake, 1.5f) << "fields are set before Awake";
  EXPECT_EQ(s->count, 3);
  EXPECT_EQ(s->label, "hi");
  EXPECT_TRUE(s->on);
  EXPECT_EQ(s->weights, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(s->colorSum, 6);

  GameObject* child = GameObject::Find("host/child");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->tag(), "Player");
  EXPECT_EQ(child->layer(), 5);
  glm::vec3 p = child->transform()->position();  // (1,2,3) + rotated, scaled (0,0,1)
  EXPECT_NEAR(p.x, 3.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  EXPECT_NEAR(p.z, 3.0f, 1e-4f);

  Transform* sleeper = host->transform()->Find("sleeper");
  ASSERT_NE(sleeper, nullptr);
  EXPECT_FALSE(sleeper->GetComponent<Spinner>()->awoken());

  auto* rt = dynamic_cast<RectTransform*>(GameObject::Find("ui")->transform());
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->anchoredPosition, glm::vec2(10, 20));
  EXPECT_EQ(rt->sizeDelta, glm::vec2(300, 40));
  EXPECT_EQ(rt->pivot, glm::vec2(0, 1));
  EXPECT_EQ(rt->anchorMax, glm::vec2(1, 1));

  g_log.clear();
  Engine::Step(0.0f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"host:Start", "child:Start"}));
}

TEST_F(ScenesTest, LoadFromUpdateWaitsForTheFrameEndAndKeepsDontDestroyOnLoad) {
  Write("first.scene.json", kFirst);
  Write("second.scene.json", R"({"objects": [{"name": "second", "components": [{"type": "Spinner"}]}]})");
  SceneManager::LoadSceneImmediate("first");
  GameObject* keeper = GameObject::Create("keeper");
  auto* keptSpinner = keeper->AddComponent<Spinner>();
  Object::DontDestroyOnLoad(keeper);
  std::vector<std::string> loaded;
  int sub = SceneManager::SubscribeSceneLoaded([&](const std::string& name) {
    loaded.push_back(name);
    g_log.push_back("sceneLoaded");
  });
  bool hostStillThereInUpdate = false;
  keptSpinner->onUpdate = [&] {
    if (Time::frameCount() != 1) return;
    SceneManager::LoadScene("second");
    hostStillThereInUpdate = GameObject::Find("host") != nullptr;
  };
  Ref<GameObject> host(GameObject::Find("host"));
  Engine::Step(0.0f);
  EXPECT_TRUE(hostStillThereInUpdate);
  EXPECT_FALSE(host);
  EXPECT_TRUE(Ref<GameObject>(keeper));
  EXPECT_NE(GameObject::Find("second"), nullptr);
  EXPECT_EQ(GameObject::Find("ui"), nullptr);
  EXPECT_EQ(SceneManager::activeSceneName(), "second");
  EXPECT_EQ(loaded, (std::vector<std::string>{"second"}));
  // The old scene is destroyed before the new one wakes; the event follows.
  auto at = [&](const std::string& s) { return std::find(g_log.begin(), g_log.end(), s) - g_log.begin(); };
  EXPECT_LT(at("host:OnDestroy"), at("second:Awake"));
  EXPECT_LT(at("second:OnEnable"), at("sceneLoaded"));

  // Index 0 is "first".
  SceneManager::UnsubscribeSceneLoaded(sub);
  SceneManager::LoadScene(0);
  Engine::Step(0.0f);
  EXPECT_NE(GameObject::Find("host"), nullptr);
  EXPECT_EQ(GameObject::Find("second"), nullptr);
  EXPECT_EQ(loaded.size(), 1u);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
}

TEST_F(ScenesTest, ErrorsNameTheFileAndWhatIsWrong) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"not JSON", R"({"objects": [ {"name": "a",, }]})", {"bad.scene.json", "parse error at byte 28"}},
      {"unknown type", R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
       {"bad.scene.json", "object 'a'", "unknown component type 'Nope'"}},
      {"unknown field",
       R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Spinner", "fields": {"sped": 1}}]}]}]})",
       {"bad.scene.json", "object 'a/b'", "component 'Spinner' has no field 'sped'"}},
      {"wrong value kind", R"({"objects": [{"name": "a", "components": [{"type": "Spinner", "fields": {"count": 1.5}}]}]})",
       {"bad.scene.json", "Spinner", "field 'count' expects an integer"}},
      {"custom setter refuses", R"({"objects": [{"name": "a", "components": [{"type": "Spinner", "fields": {"color": 3}}]}]})",
       {"bad.scene.json", "field 'color' expects an array"}},
      {"unknown object key", R"({"objects": [{"name": "a", "enabled": true}]})", {"bad.scene.json", "unknown key 'enabled'"}},
      {"rect keys without rect", R"({"objects": [{"name": "a", "transform": {"pivot": [0, 0]}}]})",
       {"bad.scene.json", "needs \"rect\": true"}},
      {"short vector", R"({"objects": [{"name": "a", "transform": {"position": [0, 0]}}]})",
       {"bad.scene.json", "'position' expects an array of 3 numbers"}},
      {"no objects", R"({"things": []})", {"bad.scene.json", "unknown scene key 'things'"}},
  };
  Write("first.scene.json", kFirst);
  SceneManager::LoadSceneImmediate("first");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("bad.scene.json", c.text);
    std::string what = What([] { SceneManager::LoadSceneImmediate("bad"); });
    for (const auto& m : c.mentions) EXPECT_NE(what.find(m), std::string::npos) << what;
    EXPECT_NE(GameObject::Find("host"), nullptr) << "the current scene stays";
    EXPECT_EQ(GameObject::Find("a"), nullptr) << "nothing half-built is left";
    EXPECT_EQ(SceneManager::activeSceneName(), "first");
  }
  std::string missing = What([] { SceneManager::LoadSceneImmediate("absent"); });
  EXPECT_NE(missing.find("absent.scene.json"), std::string::npos) << missing;
}

// An object `depth` levels deep through "children", the deepest named "leaf".
std::string Chain(std::size_t depth) {
  std::string open, close;
  for (std::size_t i = 1; i < depth; ++i) {
    open += R"({"name": "n", "children": [)";
    close += "]}";
  }
  return open + R"({"name": "leaf"})" + close;
}

TEST_F(ScenesTest, MalformedScenesAreRefusedNeverCrashOrHang) {
  struct Case {
    const char* name;
    std::string text;  // empty: a FIFO stands where the file should be
    const char* mention;
  };
  const Case cases[] = {
      {"number beyond a double", R"({"objects": [{"name": "a", "components": [{"type": "Spinner", "fields": {"speed": 1e999}}]}]})",
       "number overflow"},
      {"number beyond a double in a pose", R"({"objects": [{"name": "a", "transform": {"position": [0, -1e999, 0]}}]})",
       "number overflow"},
      {"children 10000 deep", R"({"objects": [)" + Chain(10000) + "]}", "nested deeper than"},
      {"children 300 deep", R"({"objects": [)" + Chain(300) + "]}", "objects nested deeper than 256"},
      {"integer field beyond int", R"({"objects": [{"name": "a", "components": [{"type": "Spinner", "fields": {"count": 10000000000}}]}]})",
       "field 'count' expects an integer"},
      {"integral float beyond int", R"({"objects": [{"name": "a", "components": [{"type": "Spinner", "fields": {"count": 1e10}}]}]})",
       "field 'count' expects an integer"},
      {"layer beyond int", R"({"objects": [{"name": "a", "layer": 1000000000000000000}]})", "\"layer\" must be an integer"},
      {"a FIFO", "", "cannot open the file"},
  };
  Write("first.scene.json", kFirst);
  SceneManager::LoadSceneImmediate("first");
  LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "bad.scene.json");
    if (c.text.empty())
      ASSERT_EQ(::mkfifo((dir / "bad.scene.json").c_str(), 0600), 0);
    else
      Write("bad.scene.json", c.text);
    std::string what = What([] { SceneManager::LoadSceneImmediate("bad"); });
    EXPECT_NE(what.find("bad.scene.json"), std::string::npos) << what;
    EXPECT_NE(what.find(c.mention), std::string::npos) << what;
    // The soft restart's road: logged, and the scene stays.
    SceneManager::LoadScene("bad");
    Engine::Step(0.0f);
    EXPECT_TRUE(log.Contains(LogType::Error, c.text.empty() ? "couldn't be loaded" : c.mention));
    EXPECT_NE(GameObject::Find("host"), nullptr) << "the current scene stays";
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_EQ(GameObject::Find("n"), nullptr);
  }
  // Templates read the same way.
  for (const auto& c : cases) {
    if (c.text.empty()) continue;
    SCOPED_TRACE(c.name);
    // {"objects": [X]} as {"object": X}
    std::string text = R"({"object": )" + c.text.substr(13, c.text.size() - 15) + "}";
    std::string what = What([&] { Instantiate(ObjectTemplate::FromText(text, "bad.prefab")); });
    EXPECT_NE(what.find("bad.prefab"), std::string::npos) << what;
    EXPECT_NE(what.find(c.mention), std::string::npos) << what;
  }
  nlohmann::json deep = nlohmann::json::parse(Chain(257));
  EXPECT_NE(What([&] { ObjectTemplate::FromJson(deep, "code"); }).find("objects nested deeper than 256"),
            std::string::npos);
}

TEST_F(ScenesTest, LargeScenesWithinTheBoundsLoad) {
  std::string wide = R"({"objects": [)";
  for (int i = 0; i < 3000; ++i) wide += std::string(i ? "," : "") + R"({"name": "w)" + std::to_string(i) + R"("})";
  Write("wide.scene.json", wide + "]}");
  SceneManager::LoadSceneImmediate("wide");
  EXPECT_EQ(GameObject::RootObjects().size(), 3000u);
  Write("deep.scene.json", R"({"objects": [)" + Chain(kMaxObjectDepth) + "]}");
  SceneManager::LoadSceneImmediate("deep");
  GameObject* leaf = GameObject::Find("leaf");
  ASSERT_NE(leaf, nullptr);
  std::size_t depth = 1;
  for (Transform* t = leaf->transform(); t->parent(); t = t->parent()) ++depth;
  EXPECT_EQ(depth, kMaxObjectDepth);
  GameObject* deepRoot = GameObject::RootObjects().front();
  ASSERT_NE(Instantiate(ObjectTemplate::FromText(
                R"({"object": )" + Chain(kMaxObjectDepth) + "}", "deep.prefab")),
            nullptr);
  Object::DestroyImmediate(deepRoot);
  EXPECT_EQ(GameObject::Find("leaf") != nullptr, true) << "the instantiated copy remains";
}

TEST_F(ScenesTest, DeferredLoadFailuresAreLoggedAndTheSceneStays) {
  LogCapture log;
  Write("first.scene.json", kFirst);
  Write("broken.scene.json", "{");
  SceneManager::LoadSceneImmediate("first");
  SceneManager::LoadScene("broken");
  EXPECT_TRUE(SceneManager::HasPendingLoad());
  Engine::Step(0.0f);
  EXPECT_TRUE(log.Contains(LogType::Error, "broken.scene.json: JSON parse error"));
  EXPECT_NE(GameObject::Find("host"), nullptr);
  SceneManager::LoadScene("nowhere");
  EXPECT_FALSE(SceneManager::HasPendingLoad());
  EXPECT_TRUE(log.Contains(LogType::Error, "Scene 'nowhere' couldn't be loaded"));
  SceneManager::LoadScene(3);
  EXPECT_TRUE(log.Contains(LogType::Error, "build index 3"));
}

TEST_F(ScenesTest, TemplatesInstantiateFreshAwakeCopies) {
  std::string path = Write("enemy.json", R"({"object": {"name": "enemy", "transform": {"position": [0, 0, 5]},
      "components": [{"type": "Spinner", "fields": {"speed": 2}}],
      "children": [{"name": "eye", "components": [{"type": "Spinner"}]}]}})");
  ObjectTemplate t = ObjectTemplate::FromFile(path);
  EXPECT_EQ(t.name(), "enemy");
  GameObject* parent = GameObject::Create("spawner");
  parent->transform()->set_position({1, 0, 0});
  GameObject* a = Instantiate(t, parent->transform());
  GameObject* b = Instantiate(t);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  EXPECT_EQ(a->transform()->position(), glm::vec3(1, 0, 5));
  EXPECT_EQ(b->transform()->parent(), nullptr);
  EXPECT_FLOAT_EQ(a->GetComponent<Spinner>()->speedSeenInAwake, 2.0f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"enemy:Awake", "enemy:OnEnable", "eye:Awake", "eye:OnEnable", "enemy:Awake",
                                             "enemy:OnEnable", "eye:Awake", "eye:OnEnable"}));
  EXPECT_NE(a->transform()->Find("eye"), nullptr);

  std::string bad = What([] { ObjectTemplate::FromText(R"({"object": {"name": "x", "components": [{"type": "Gone"}]}})", "gone.json"); });
  EXPECT_NE(bad.find("gone.json"), std::string::npos);
  EXPECT_NE(bad.find("'Gone'"), std::string::npos);
  std::string shape = What([] { ObjectTemplate::FromText(R"({"objects": []})", "shape.json"); });
  EXPECT_NE(shape.find("only \"object\""), std::string::npos) << shape;
}

TEST_F(ScenesTest, RegistryAddsByName) {
  GameObject* go = GameObject::Create("a");
  Component* c = ComponentRegistry::Add(go, "Spinner");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(go->GetComponent("Spinner"), c);
  EXPECT_EQ(ComponentRegistry::Add(go, "Nope"), nullptr);
  EXPECT_TRUE(ComponentRegistry::Has("Spinner"));
}

}  // namespace
