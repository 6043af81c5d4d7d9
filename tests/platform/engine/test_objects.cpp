// Game objects: components, lookup, hierarchy and transforms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

using namespace engine;

namespace {

class Speaker : public MonoBehaviour {
  Z5_COMPONENT(Speaker, MonoBehaviour)
};
class LoudSpeaker : public Speaker {
  Z5_COMPONENT(LoudSpeaker, Speaker)
};
class Marker : public Component {
  Z5_COMPONENT(Marker, Component)
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class ObjectsTest : public ::testing::Test {
 protected:
  EngineScope scope;
};

TEST_F(ObjectsTest, ComponentsInOrderByTypeAndByName) {
  GameObject* go = GameObject::Create("a");
  auto* s = go->AddComponent<Speaker>();
  auto* l = go->AddComponent<LoudSpeaker>();
  auto* m = go->AddComponent<Marker>();
  ASSERT_EQ(go->components().size(), 4u);
  EXPECT_EQ(go->components()[0].get(), go->transform());
  EXPECT_EQ(go->GetComponent<Speaker>(), s);
  EXPECT_EQ(go->GetComponents<Speaker>(), (std::vector<Speaker*>{s, l}));
  EXPECT_EQ(go->GetComponent("LoudSpeaker"), l);
  EXPECT_EQ(go->GetComponent("Speaker"), s);
  EXPECT_EQ(go->GetComponent("MonoBehaviour"), s) << "a base class name matches too";
  EXPECT_EQ(go->GetComponent("Marker"), m);
  EXPECT_EQ(go->GetComponent("Transform"), go->transform());
  EXPECT_EQ(go->GetComponent("Nothing"), nullptr);
  EXPECT_STREQ(l->TypeName(), "LoudSpeaker");
  EXPECT_EQ(m->gameObject(), go);
  EXPECT_EQ(m->transform(), go->transform());
  m->set_name("renamed");
  EXPECT_EQ(go->name(), "renamed");
  EXPECT_EQ(s->name(), "renamed");
}

TEST_F(ObjectsTest, RectTransformReplacesTheTransformKeepingPoseAndHierarchy) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* go = GameObject::Create("ui");
  GameObject* child = GameObject::Create("child");
  go->transform()->SetParent(parent->transform());
  child->transform()->SetParent(go->transform());
  go->transform()->set_localPosition({1, 2, 3});
  Ref<Transform> old(go->transform());
  RectTransform* rt = go->AddComponent<RectTransform>();
  ASSERT_NE(rt, nullptr);
  EXPECT_FALSE(old) << "the replaced transform reads as destroyed";
  EXPECT_EQ(go->transform(), rt);
  EXPECT_EQ(go->components().size(), 1u);
  ExpectNear(rt->localPosition(), {1, 2, 3});
  EXPECT_EQ(rt->parent(), parent->transform());
  EXPECT_EQ(rt->GetChild(0), child->transform());
  EXPECT_EQ(child->transform()->parent(), rt);
  EXPECT_EQ(go->AddComponent<RectTransform>(), rt) << "adding it again gives the same one";
  GameObject* direct = GameObject::Create("direct", true);
  EXPECT_NE(dynamic_cast<RectTransform*>(direct->transform()), nullptr);
}

TEST_F(ObjectsTest, RectSizeFollowsAnchorsInsideTheParent) {
  auto* canvas = GameObject::Create("canvas", true)->AddComponent<RectTransform>();
  canvas->sizeDelta = {800, 600};
  auto* panel = GameObject::Create("panel", true)->AddComponent<RectTransform>();
  panel->SetParent(canvas);
  panel->anchorMin = {0, 0};
  panel->anchorMax = {1, 0.5f};
  panel->sizeDelta = {-20, 10};
  EXPECT_EQ(panel->rectSize(), glm::vec2(780, 310));
}

TEST_F(ObjectsTest, FindByNameAndPathOverActiveObjectsOnly) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* hidden = GameObject::Create("hidden");
  GameObject* deep = GameObject::Create("b");  // a second "b", under a
  b->transform()->SetParent(nullptr);
  deep->transform()->SetParent(a->transform());
  hidden->transform()->SetParent(a->transform());
  GameObject* underHidden = GameObject::Create("c");
  underHidden->transform()->SetParent(hidden->transform());
  hidden->SetActive(false);

  struct Case {
    const char* query;
    GameObject* expected;
  };
  const Case cases[] = {
      // Tree order is depth first: a's child "b" comes before the root "b".
      {"a", a},          {"b", deep},       {"a/b", deep},      {"/a/b", deep},
      {"hidden", nullptr}, {"a/hidden", nullptr}, {"c", nullptr}, {"a/hidden/c", nullptr},
      {"b/b", nullptr},  {"missing", nullptr}, {"a/missing", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(GameObject::Find(c.query), c.expected);
  }
  deep->SetActive(false);
  EXPECT_EQ(GameObject::Find("b"), b);
  // Transform::Find sees inactive children.
  EXPECT_EQ(a->transform()->Find("hidden/c"), underHidden->transform());
  EXPECT_EQ(a->transform()->Find("b"), deep->transform());
  EXPECT_EQ(a->transform()->Find("nope"), nullptr);
  EXPECT_EQ(a->transform()->Find(""), nullptr);
}

TEST_F(ObjectsTest, TagsAndFindObjectsOfType) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* c = GameObject::Create("c");
  a->set_tag("Player");
  c->set_tag("Player");
  auto* sa = a->AddComponent<Speaker>();
  auto* sb = b->AddComponent<LoudSpeaker>();
  auto* sc = c->AddComponent<Speaker>();
  c->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Player"), a);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{a}));
  EXPECT_TRUE(b->CompareTag("Untagged"));
  EXPECT_EQ(GameObject::FindObjectsOfType<Speaker>(), (std::vector<Speaker*>{sa, sb}));
  EXPECT_EQ(GameObject::FindObjectsOfType<Speaker>(true), (std::vector<Speaker*>{sa, sb, sc}));
  EXPECT_EQ(GameObject::FindObjectOfType<LoudSpeaker>(), sb);
}

TEST_F(ObjectsTest, GetComponentInChildrenSkipsInactiveUnlessAsked) {
  GameObject* root = GameObject::Create("root");
  GameObject* off = GameObject::Create("off");
  GameObject* on = GameObject::Create("on");
  off->transform()->SetParent(root->transform());
  on->transform()->SetParent(root->transform());
  auto* inOff = off->AddComponent<Marker>();
  auto* inOn = on->AddComponent<Marker>();
  off->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), inOn);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), inOff);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{inOff, inOn}));
  EXPECT_EQ(on->GetComponentInParent<Transform>(), on->transform());
}

TEST_F(ObjectsTest, ActiveInHierarchyFollowsTheParents) {
  GameObject* p = GameObject::Create("p");
  GameObject* c = GameObject::Create("c");
  c->transform()->SetParent(p->transform());
  p->SetActive(false);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  c->transform()->SetParent(nullptr);
  EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(ObjectsTest, SiblingOrderAndReparenting) {
  GameObject* p = GameObject::Create("p");
  std::vector<GameObject*> kids;
  for (const char* n : {"x", "y", "z"}) {
    kids.push_back(GameObject::Create(n));
    kids.back()->transform()->SetParent(p->transform());
  }
  auto names = [&] {
    std::string s;
    for (int i = 0; i < p->transform()->childCount(); ++i) s += p->transform()->GetChild(i)->gameObject()->name();
    return s;
  };
  EXPECT_EQ(names(), "xyz");
  kids[2]->transform()->SetAsFirstSibling();
  EXPECT_EQ(names(), "zxy");
  kids[2]->transform()->SetSiblingIndex(1);
  EXPECT_EQ(names(), "xzy");
  EXPECT_EQ(kids[1]->transform()->GetSiblingIndex(), 2);
  kids[0]->transform()->SetAsLastSibling();
  EXPECT_EQ(names(), "zyx");
  EXPECT_EQ(p->transform()->GetChild(7), nullptr);

  LogCapture log;
  p->transform()->SetParent(kids[0]->transform());
  EXPECT_TRUE(log.Contains(LogType::Error, "itself or one of its children"));
  EXPECT_EQ(p->transform()->parent(), nullptr);
  EXPECT_EQ(GameObject::RootObjects(), (std::vector<GameObject*>{p}));

  Object::DestroyImmediate(kids[1]);
  EXPECT_EQ(names(), "zx");
  p->transform()->DetachChildren();
  EXPECT_EQ(p->transform()->childCount(), 0);
  EXPECT_EQ(GameObject::RootObjects(), (std::vector<GameObject*>{p, kids[2], kids[0]}));
}

TEST_F(ObjectsTest, DestroyedSiblingsLeaveOrderAndIndicesWhole) {
  GameObject* p = GameObject::Create("p");
  std::vector<GameObject*> kids;
  for (const char* n : {"a", "b", "c", "d", "e", "f"}) {
    kids.push_back(GameObject::Create(n));
    kids.back()->transform()->SetParent(p->transform());
  }
  std::vector<GameObject*> roots;
  for (int i = 0; i < 4; ++i) roots.push_back(GameObject::Create("r" + std::to_string(i)));
  auto names = [&] {
    std::string s;
    for (GameObject* c : p->children()) s += c->name();
    return s;
  };
  Object::DestroyImmediate(kids[1]);
  Object::DestroyImmediate(kids[3]);
  Object::DestroyImmediate(kids[5]);  // the last one
  EXPECT_EQ(names(), "ace");
  EXPECT_EQ(p->transform()->childCount(), 3);
  EXPECT_EQ(p->transform()->GetChild(2)->gameObject(), kids[4]);
  EXPECT_EQ(kids[4]->transform()->GetSiblingIndex(), 2);
  Object::DestroyImmediate(kids[0]);
  kids[4]->transform()->SetAsFirstSibling();
  EXPECT_EQ(names(), "ec");
  EXPECT_EQ(kids[2]->transform()->GetSiblingIndex(), 1);
  // Reparenting out of a list with holes, and back in.
  Object::DestroyImmediate(roots[1]);
  kids[2]->transform()->SetParent(nullptr);
  EXPECT_EQ(GameObject::RootObjects(), (std::vector<GameObject*>{p, roots[0], roots[2], roots[3], kids[2]}));
  EXPECT_EQ(kids[2]->transform()->GetSiblingIndex(), 4);
  roots[0]->transform()->SetParent(p->transform());
  EXPECT_EQ(names(), "er0");
  EXPECT_EQ(GameObject::Find("p/r0"), roots[0]);
  // The world's list keeps creation order past the frame's clean-up.
  Engine::Step(0.01f);
  std::string all;
  for (GameObject* go : GameObject::AllObjects()) all += go->name() + " ";
  EXPECT_EQ(all, "p c e r0 r2 r3 ");
  Object::DestroyImmediate(p);
  EXPECT_EQ(GameObject::RootObjects(), (std::vector<GameObject*>{roots[2], roots[3], kids[2]}));
  EXPECT_TRUE(roots[0]->IsDestroyed());
}

TEST_F(ObjectsTest, WorldAndLocalTransforms) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  child->transform()->set_localPosition({0, 0, 1});
  parent->transform()->set_localEulerAngles({0, 90, 0});
  ExpectNear(child->transform()->position(), {1, 0, 0});
  ExpectNear(child->transform()->forward(), {1, 0, 0});

  parent->transform()->set_position({10, 0, 0});
  parent->transform()->set_localScale({2, 2, 2});
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(child->transform()->lossyScale(), {2, 2, 2});

  // Reparenting keeps the world pose by default, or the local one when asked.
  child->transform()->SetParent(nullptr);
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(child->transform()->localScale(), {2, 2, 2});
  ExpectNear(child->transform()->eulerAngles(), {0, 90, 0});
  child->transform()->SetParent(parent->transform(), false);
  ExpectNear(child->transform()->localPosition(), {12, 0, 0});

  child->transform()->set_position({10, 0, 2});
  // The parent's local +x points along world -z; its scale halves local distances.
  ExpectNear(child->transform()->localPosition(), {-1, 0, 0});
  ExpectNear(parent->transform()->InverseTransformPoint({10, 0, 2}), {-1, 0, 0});
  ExpectNear(parent->transform()->TransformDirection({1, 0, 0}), {0, 0, -1});
}

TEST_F(ObjectsTest, EulerAnglesApplyZThenXThenY) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 forwardOf;  // where (0,0,1) goes
    glm::vec3 upOf;       // where (0,1,0) goes
  };
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
      // z first, then x, then y: up goes to -x, stays, then to +z; forward goes to -y under x.
      {{90, 90, 90}, {0, -1, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    glm::quat q = Transform::EulerToRotation(c.euler);
    ExpectNear(q * glm::vec3(0, 0, 1), c.forwardOf);
    ExpectNear(q * glm::vec3(0, 1, 0), c.upOf);
  }
}

TEST_F(ObjectsTest, EulerAnglesReadBackInZeroTo360) {
  const glm::vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 200, 350}, {0, 0, 0}, {45, 0, 180}};
  for (const auto& e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    glm::vec3 back = Transform::RotationToEuler(Transform::EulerToRotation(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // The angles may differ (equivalent triples), the rotation may not.
    glm::quat a = Transform::EulerToRotation(e), b = Transform::EulerToRotation(back);
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4f);
  }
  ExpectNear(Transform::RotationToEuler(Transform::EulerToRotation({-10, -20, -30})), {350, 340, 330}, 1e-3f);
  // Gimbal lock: x at 90 still reads back to the same rotation.
  glm::quat g = Transform::EulerToRotation({90, 30, 40});
  EXPECT_NEAR(std::fabs(glm::dot(g, Transform::EulerToRotation(Transform::RotationToEuler(g)))), 1.0f, 1e-4f);
}

TEST_F(ObjectsTest, DontDestroyOnLoadOnlyForRoots) {
  LogCapture log;
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(root->transform());
  Object::DontDestroyOnLoad(child);
  EXPECT_FALSE(child->dontDestroyOnLoad());
  EXPECT_TRUE(log.Contains(LogType::Warning, "only works for root GameObjects"));
  Object::DontDestroyOnLoad(root->transform());  // a component names its object
  EXPECT_TRUE(root->dontDestroyOnLoad());
}

TEST_F(ObjectsTest, TheTransformCannotBeDestroyedAlone) {
  LogCapture log;
  GameObject* go = GameObject::Create("a");
  Object::DestroyImmediate(go->transform());
  EXPECT_TRUE(log.Contains(LogType::Error, "Can't destroy Transform component of 'a'"));
  EXPECT_NE(go->transform(), nullptr);
  EXPECT_FALSE(go->IsDestroyed());
}

TEST_F(ObjectsTest, AddingToADestroyedObjectFails) {
  LogCapture log;
  GameObject* go = GameObject::Create("a");
  Object::DestroyImmediate(go);
  EXPECT_EQ(go->AddComponent<Marker>(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "destroyed GameObject"));
}

}  // namespace

namespace {

TEST_F(ObjectsTest, TreesOfAnyDepthAreWalkedAndDestroyedWithoutRecursion) {
  // Far deeper than any stack would take one frame per level.
  constexpr int kDepth = 100000;
  GameObject* root = GameObject::Create("root");
  root->AddComponent<Speaker>();
  GameObject* cur = root;
  detail::BeginBuild();  // built asleep, as a scene is
  for (int i = 0; i < kDepth; ++i) {
    GameObject* next = GameObject::Create("n");
    detail::Reparent(next, cur);
    cur = next;
  }
  detail::EndBuild();
  Ref<GameObject> leaf(cur);
  Object::DestroyImmediate(root);
  EXPECT_FALSE(leaf);
  EXPECT_TRUE(GameObject::AllObjects().empty());
}

}  // namespace
