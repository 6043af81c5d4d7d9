// The scene-hierarchy routines: align and parent, find or make a child, descendant
// searches in depth-first order, and filtering by component.

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Camera.h"
#include "tests/world/world_fixture.h"
#include "world/TransformUtils.h"

namespace worldtest {
namespace {

using engine::GameObject;
using engine::Quaternion;
using world::TransformUtils;

GameObject* Child(GameObject* parent, const char* name) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  return go;
}

TEST_F(WorldTest, AlignAndParentTakesThePose) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->set_position({1, 2, 3});
  parent->transform()->set_rotation(world::ToGlm(Quaternion::Euler(0, 90, 0)));
  parent->transform()->set_localScale({2, 2, 2});
  GameObject* child = GameObject::Create("child");
  child->transform()->set_position({-5, 0, 9});
  TransformUtils::AlignAndParent(child->transform(), parent->transform());
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  ExpectNear(world::ToVec(child->transform()->position()), {1, 2, 3});
  ExpectNear(world::ToVec(child->transform()->localPosition()), {0, 0, 0});
  EXPECT_NEAR(Quaternion::Angle(world::ToQuat(child->transform()->rotation()), Quaternion::Euler(0, 90, 0)), 0, 1e-3f);

  // A missing side changes nothing.
  TransformUtils::AlignAndParent(nullptr, parent->transform());
  GameObject* loose = GameObject::Create("loose");
  TransformUtils::AlignAndParent(loose->transform(), nullptr);
  EXPECT_EQ(loose->transform()->parent(), nullptr);
}

TEST_F(WorldTest, FindOrCreateChild) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->set_position({4, 0, 0});
  GameObject* existing = Child(parent, "slot");
  const size_t before = GameObject::AllObjects().size();
  EXPECT_EQ(TransformUtils::FindOrCreateChild(parent->transform(), "slot", true), existing->transform());
  EXPECT_EQ(GameObject::AllObjects().size(), before);

  engine::Transform* aligned = TransformUtils::FindOrCreateChild(parent->transform(), "made", true);
  ASSERT_NE(aligned, nullptr);
  EXPECT_EQ(aligned->gameObject()->name(), "made");
  EXPECT_EQ(aligned->parent(), parent->transform());
  ExpectNear(world::ToVec(aligned->position()), {4, 0, 0});
  EXPECT_EQ(TransformUtils::FindOrCreateChild(parent->transform(), "made", false), aligned);

  // Without isAlign the new object is neither aligned nor parented.
  engine::Transform* root = TransformUtils::FindOrCreateChild(parent->transform(), "free", false);
  EXPECT_EQ(root->gameObject()->name(), "free");
  EXPECT_EQ(root->parent(), nullptr);
  ExpectNear(world::ToVec(root->position()), {0, 0, 0});

  engine::Transform* orphan = TransformUtils::FindOrCreateChild(nullptr, "orphan", true);
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->parent(), nullptr);
}

TEST_F(WorldTest, DescendantSearchesAreDepthFirst) {
  // root { a { x#1 { deep } }, x#2 }
  GameObject* root = GameObject::Create("root");
  GameObject* a = Child(root, "a");
  GameObject* x1 = Child(a, "x");
  GameObject* deep = Child(x1, "deep");
  GameObject* x2 = Child(root, "x");
  GameObject* other = GameObject::Create("other");
  x2->SetActive(false);

  struct Case {
    GameObject* parent;
    GameObject* target;
    bool found;
  } cases[] = {{root, deep, true}, {root, x2, true},   {a, deep, true},         {x1, a, false},
               {root, root, false}, {root, other, false}, {nullptr, deep, false}, {root, nullptr, false}};
  for (const Case& c : cases) EXPECT_EQ(TransformUtils::FindSceneObjectRecursive(c.parent, c.target), c.found);

  EXPECT_EQ(TransformUtils::FindSceneObjectRecursiveByName(root, "x"), x1);  // a's subtree before x#2
  EXPECT_EQ(TransformUtils::FindSceneObjectRecursiveByName(root, "root"), root);
  EXPECT_EQ(TransformUtils::FindSceneObjectRecursiveByName(x1, "x"), x1);
  EXPECT_EQ(TransformUtils::FindSceneObjectRecursiveByName(a, "deep"), deep);
  EXPECT_EQ(TransformUtils::FindSceneObjectRecursiveByName(a, "other"), nullptr);
  EXPECT_EQ(TransformUtils::FindSceneObjectRecursiveByName(nullptr, "x"), nullptr);
}

TEST_F(WorldTest, FilterByComponentKeepsOrder) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<engine::Camera>();
  GameObject* b = GameObject::Create("b");
  GameObject* c = GameObject::Create("c");
  c->AddComponent<engine::Camera>();
  EXPECT_EQ(TransformUtils::FilterByComponent<engine::Camera>({c, nullptr, b, a}), (std::vector<GameObject*>{c, a}));
  EXPECT_EQ(TransformUtils::FilterByComponent<engine::Transform>({b, a}), (std::vector<GameObject*>{b, a}));
  EXPECT_TRUE(TransformUtils::FilterByComponent<engine::Camera>({}).empty());
}

}  // namespace
}  // namespace worldtest
