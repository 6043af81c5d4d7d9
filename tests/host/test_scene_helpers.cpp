// The scripts' scene helpers: the camera-mount orbit and offset angles, the bounded
// breadth-first search, the teleport point and position tests, component switches, the
// texture read from a file, the rectangle offsets, and the grass and instancing switches
// through the host's hooks (stand-in managers record what reaches them). Then the
// script surface: overloads, several results, statics and errors for missing objects.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/Hooks.h"
#include "host/Host.h"
#include "host/Z5Util.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ImageEncode.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/ScriptTest.h"

namespace {

using engine::GameObject;
using engine::Transform;
using host::Z5Util;

// Stand-ins for the world's managers: the host finds them by these type names.
class GrassGroupManager : public engine::MonoBehaviour {
  Z5_COMPONENT(GrassGroupManager, engine::MonoBehaviour)
};
class InstanceGroupManager : public engine::MonoBehaviour {
  Z5_COMPONENT(InstanceGroupManager, engine::MonoBehaviour)
};
class Marker : public engine::MonoBehaviour {
  Z5_COMPONENT(Marker, engine::MonoBehaviour)
};

class SceneHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    host::ResetStatics();
    engine::MainThread::Clear();
    lua::Bindings::Clear();
  }
  void TearDown() override {
    host::ResetStatics();
    if (rt) rt->Close();
    rt.reset();
    engine::Engine::Reset();
    lua::Bindings::Clear();
    engine::MainThread::Clear();
  }
  void StartScripts() {
    host::Register();
    rt = testfx::StartRuntime();
  }

  // A mount 10 units in front of the origin's -z side, at the pitch, looking at +z.
  static GameObject* Mount(float pitch, float yaw = 0.0f) {
    GameObject* go = GameObject::Create("mount");
    go->transform()->set_position({0, 0, -10});
    go->transform()->set_eulerAngles({pitch, yaw, 0});
    return go;
  }
  static float SignedPitch(GameObject* go) {
    float p = go->transform()->eulerAngles().x;
    return p >= 180.0f ? p - 360.0f : p;
  }

  std::unique_ptr<lua::Runtime> rt;
};

TEST_F(SceneHelpersTest, OrbitDropsTheVerticalTurnOutsideThePitchLimits) {
  struct Case {
    float pitch, deltaY;
    bool vertical;
  } cases[] = {
      {15, 10, false},  // 25 is above 20
      {15, 5, true},    // 20 is allowed
      {350, -2, true},  // -10 - 2 = -12 is allowed
      {350, -3, false},
      {0, -12, true},
      {0, 20, true},
      {0, 20.01f, false},
      {0, -12.01f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pitch) + " by " + std::to_string(c.deltaY));
    GameObject* go = Mount(c.pitch);
    const float before = SignedPitch(go);
    Z5Util::SetCameraMountRotateRound(go, 0, 0, 0, 30, c.deltaY);
    EXPECT_NEAR(SignedPitch(go), before + (c.vertical ? c.deltaY : 0.0f), 1e-3f);
    // The horizontal turn stays either way, and the mount keeps its distance.
    EXPECT_NEAR(go->transform()->eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_NEAR(glm::length(go->transform()->position()), 10.0f, 1e-4f);
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(SceneHelpersTest, OrbitTurnsAboutTheTargetPoint) {
  GameObject* go = GameObject::Create("mount");
  go->transform()->set_position({5, 1, 0});  // 5 east of the target (0, 1, 0)
  Z5Util::SetCameraMountRotateRound(go, 0, 1, 0, 90, 0);
  const glm::vec3 p = go->transform()->position();
  // A positive turn about up moves east to south in the left-handed, y-up world.
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.y, 1.0f, 1e-4f);
  EXPECT_NEAR(p.z, -5.0f, 1e-4f);
}

TEST_F(SceneHelpersTest, OffsetAngleIsTheSignedTurnFromTheReferencePose) {
  struct Case {
    glm::vec3 mount;  // Euler angles of the mount
    glm::vec3 reference;
    float x, y;
  } cases[] = {
      {{10, 40, 0}, {10, 40, 0}, 0, 0},  // in its reference pose
      {{0, 30, 0}, {0, 0, 0}, -30, 0},   // yawed right of the reference
      {{0, -30, 0}, {0, 0, 0}, 30, 0},
      {{10, 0, 0}, {0, 0, 0}, 0, -10},  // pitched down from a level reference
      {{0, 0, 0}, {15, 0, 0}, 0, 15},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("mount");
    GameObject* ref = GameObject::Create("reference");
    go->transform()->set_eulerAngles(c.mount);
    ref->transform()->set_eulerAngles(c.reference);
    const glm::vec3 f = ref->transform()->forward();
    const glm::vec3 r = ref->transform()->right();
    const engine::Vector2 v = Z5Util::CalOffsetAngle(go, f.x, f.y, f.z, r.x, r.y, r.z);
    EXPECT_NEAR(v.x, c.x, 1e-2f) << c.mount.x << "," << c.mount.y;
    EXPECT_NEAR(v.y, c.y, 1e-2f) << c.mount.x << "," << c.mount.y;
    engine::Object::DestroyImmediate(go);
    engine::Object::DestroyImmediate(ref);
  }
}

TEST_F(SceneHelpersTest, TeleportPointLiesAlongTheYawAtTheSameHeight) {
  struct Case {
    float yaw, distance;
    glm::vec3 from, to;
  } cases[] = {
      {90, 2, {1, 5, 1}, {3, 5, 1}},
      {0, 2, {1, 5, 1}, {1, 5, 3}},
      {180, 1, {0, -2, 0}, {0, -2, -1}},
      {-90, 0, {4, 4, 4}, {4, 4, 4}},
  };
  for (const Case& c : cases) {
    auto [x, y, z] = Z5Util::GetTeleportPosition(c.yaw, c.distance, c.from.x, c.from.y, c.from.z);
    EXPECT_NEAR(x, c.to.x, 1e-5f) << c.yaw;
    EXPECT_EQ(y, c.to.y) << c.yaw;
    EXPECT_NEAR(z, c.to.z, 1e-5f) << c.yaw;
  }
}

TEST_F(SceneHelpersTest, FindChildByNameSearchesBreadthFirstFromTheTransformItself) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a");
  GameObject* deep = GameObject::Create("target");
  GameObject* b = GameObject::Create("b");
  GameObject* shallow = GameObject::Create("target");
  a->transform()->SetParent(root->transform());
  deep->transform()->SetParent(a->transform());
  b->transform()->SetParent(root->transform());
  shallow->transform()->SetParent(root->transform());

  EXPECT_EQ(Z5Util::FindChildByName(root->transform(), "root"), root->transform());
  // The child one level down wins over the deeper one met first depth first.
  EXPECT_EQ(Z5Util::FindChildByName(root->transform(), "target"), shallow->transform());
  EXPECT_EQ(Z5Util::FindChildByName(a->transform(), "target"), deep->transform());
  EXPECT_EQ(Z5Util::FindChildByName(root->transform(), "Target"), nullptr);  // ordinal
  EXPECT_EQ(Z5Util::FindChildByName(root->transform(), "missing"), nullptr);
}

TEST_F(SceneHelpersTest, FindChildByNameMissesWhatTheFullRingOverwrote) {
  // 150 children wait at once: the last 50 overwrite the slots of the first ones, and
  // the search stops when it catches up with the write position.
  GameObject* root = GameObject::Create("root");
  for (int i = 0; i < 150; ++i)
    GameObject::Create("c" + std::to_string(i))->transform()->SetParent(root->transform());
  EXPECT_EQ(Z5Util::FindChildByName(root->transform(), "c120"), root->transform()->GetChild(120));
  EXPECT_EQ(Z5Util::FindChildByName(root->transform(), "c149"), root->transform()->GetChild(149));
  EXPECT_EQ(Z5Util::FindChildByName(root->transform(), "c10"), nullptr);
  EXPECT_EQ(Z5Util::FindChildByName(root->transform(), "c60"), nullptr);
}

TEST_F(SceneHelpersTest, SamePositionTestsIncludeTheirBounds) {
  GameObject* go = GameObject::Create("at");
  go->transform()->set_position({10, 20, 30});
  struct Case {
    float dx, dy, dz;
    bool same4, same3;
  } cases[] = {
      {0.5f, 3.0f, 0.5f, true, true},       {-0.5f, -3.0f, -0.5f, true, true},
      {0.0f, 3.01f, 0.0f, false, true},     {0.51f, 0.0f, 0.0f, false, false},
      {0.0f, 0.0f, -0.51f, false, false},   {0.0f, 100.0f, 0.0f, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + "," + std::to_string(c.dz));
    EXPECT_EQ(Z5Util::JudgeSamePos4(go->transform(), 10 + c.dx, 20 + c.dy, 30 + c.dz), c.same4);
    EXPECT_EQ(Z5Util::JudgeSamePos3(go->transform(), 10 + c.dx, 20 + c.dy, 30 + c.dz), c.same3);
  }
}

TEST_F(SceneHelpersTest, ComponentsEnabledReachesActiveChildrenOnly) {
  GameObject* root = GameObject::Create("root");
  GameObject* on = GameObject::Create("on");
  GameObject* off = GameObject::Create("off");
  on->transform()->SetParent(root->transform());
  off->transform()->SetParent(root->transform());
  auto* m0 = root->AddComponent<Marker>();
  auto* m1 = on->AddComponent<Marker>();
  auto* m2 = off->AddComponent<Marker>();
  auto* capsule = on->AddComponent<engine::CapsuleCollider>();
  off->SetActive(false);

  Z5Util::SetComponentsEnabled(root, "Marker", false);
  EXPECT_FALSE(m0->enabled());
  EXPECT_FALSE(m1->enabled());
  EXPECT_TRUE(m2->enabled());
  EXPECT_TRUE(capsule->enabled());
  // A base class's name takes the components of every class built on it.
  Z5Util::SetComponentsEnabled(root, "Collider", false);
  EXPECT_FALSE(capsule->enabled());
  // A type that is not found, and components that cannot be switched, are skipped.
  Z5Util::SetComponentsEnabled(root, "NoSuchType", true);
  Z5Util::SetComponentsEnabled(root, "Transform", false);
  EXPECT_FALSE(m0->enabled());

  Z5Util::SetCapsuleColliderSize(capsule, 0.9f, 1.8f, 0.3f);
  EXPECT_EQ(capsule->center().y, 0.9f);
  EXPECT_EQ(capsule->height(), 1.8f);
  EXPECT_EQ(capsule->radius(), 0.3f);
}

TEST_F(SceneHelpersTest, TextureFromPathDecodesRegularFilesAndElseStaysBlank) {
  const auto dir = testfx::ScratchDir("z5util");
  engine::Texture2D* source = engine::Texture2D::Create(3, 2, engine::TextureFormat::RGBA32);
  source->SetPixel(0, 0, engine::Color32(255, 0, 0, 255));
  const auto png = engine::ImageConversion::EncodeToPNG(*source);
  testfx::WriteFile(dir / "pic.png", std::string(png.begin(), png.end()));
  testfx::WriteFile(dir / "junk.png", "not an image");

  engine::Texture2D* t = Z5Util::GetTextureFromPath(lua::Path{(dir / "pic.png").string()}, 8, 8);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  EXPECT_EQ(t->GetPixel32(0, 0).r, 255);

  struct Case {
    std::string path;
  } blanks[] = {{(dir / "missing.png").string()},
                {dir.string()},  // a folder
                {(dir / "junk.png").string()},
                {(dir / "pic.png").string() + std::string(1, '\0') + "x"}};
  for (const Case& c : blanks) {
    engine::Texture2D* b = Z5Util::GetTextureFromPath(lua::Path{c.path}, 4, 5);
    EXPECT_EQ(b->width(), 4) << c.path;
    EXPECT_EQ(b->height(), 5) << c.path;
    EXPECT_EQ(b->format(), engine::TextureFormat::RGB24) << c.path;
  }
}

TEST_F(SceneHelpersTest, RectangleOffsetsMoveOneCornerAndKeepTheOther) {
  GameObject* go = GameObject::Create("panel", true);
  auto* r = static_cast<engine::RectTransform*>(go->transform());
  r->pivot = {0.25f, 0.5f};
  r->sizeDelta = {100, 40};
  r->anchoredPosition = {10, 0};
  // Corners relative to the anchors: min = (-15, -20), max = (85, 20).
  Z5Util::SetOffsetMin(go, -25, -30);
  EXPECT_NEAR(r->sizeDelta.x, 110, 1e-4f);
  EXPECT_NEAR(r->sizeDelta.y, 50, 1e-4f);
  EXPECT_NEAR(r->anchoredPosition.x + r->sizeDelta.x * 0.75f, 85, 1e-4f);
  EXPECT_NEAR(r->anchoredPosition.y + r->sizeDelta.y * 0.5f, 20, 1e-4f);
  Z5Util::SetOffsetMax(go, 95, 30);
  EXPECT_NEAR(r->sizeDelta.x, 120, 1e-4f);
  EXPECT_NEAR(r->sizeDelta.y, 60, 1e-4f);
  EXPECT_NEAR(r->anchoredPosition.x - r->sizeDelta.x * 0.25f, -25, 1e-4f);
  EXPECT_NEAR(r->anchoredPosition.y - r->sizeDelta.y * 0.5f, -30, 1e-4f);

  r->anchorMin = {0.1f, 0.2f};
  r->anchorMax = {0.6f, 1.0f};
  auto [w, h, ax, ay] = Z5Util::GetWidgetSizeAnchorDelta(go);
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 60);
  EXPECT_NEAR(ax, 0.5f, 1e-6f);
  EXPECT_NEAR(ay, 0.8f, 1e-6f);
}

TEST_F(SceneHelpersTest, GrassAndInstancingSwitchesReachTheManagersUnderTheSceneObject) {
  std::vector<std::string> calls;
  host::hooks::SetCullingManagerHooks(
      [&](engine::Component* m, engine::Camera* c) {
        calls.push_back(std::string(m->TypeName()) + " camera " + (c ? c->gameObject()->name() : "none"));
      },
      [&](engine::Component* m, float d, float p, float lo, float hi) {
        calls.push_back(std::string(m->TypeName()) + " distance " + std::to_string(int(d)) + " " +
                        std::to_string(int(p)) + " " + std::to_string(int(lo)) + " " + std::to_string(int(hi)));
      });
  // Without the object "scene" nothing is called.
  Z5Util::SetCurrentCamera(static_cast<engine::Camera*>(nullptr));
  Z5Util::SetInstacedGroupsCullingDistance(1, 2, 3, 4);
  EXPECT_TRUE(calls.empty());

  GameObject* scene = GameObject::Create("scene");
  GameObject* grassGo = GameObject::Create("grass");
  GameObject* groupsGo = GameObject::Create("groups");
  grassGo->transform()->SetParent(scene->transform());
  groupsGo->transform()->SetParent(scene->transform());
  grassGo->AddComponent<GrassGroupManager>();
  groupsGo->AddComponent<InstanceGroupManager>();
  GameObject* mainCam = GameObject::Create("Main Camera");
  mainCam->set_tag("MainCamera");
  mainCam->AddComponent<engine::Camera>();
  GameObject* rig = GameObject::Create("rig");
  GameObject* lens = GameObject::Create("lens");
  lens->transform()->SetParent(rig->transform());
  lens->AddComponent<engine::Camera>();

  Z5Util::SetCurrentCamera(static_cast<engine::Camera*>(nullptr));
  Z5Util::SetCurrentCamera(rig);  // the first camera below the object
  Z5Util::SetCurrentCamera(GameObject::Create("no camera"));
  Z5Util::SetInstacedGroupsCullingDistance(80, 50, 20, 120);
  const std::vector<std::string> expected = {
      "GrassGroupManager camera Main Camera",   "InstanceGroupManager camera Main Camera",
      "GrassGroupManager camera lens",          "InstanceGroupManager camera lens",
      "GrassGroupManager camera Main Camera",   "InstanceGroupManager camera Main Camera",
      "GrassGroupManager distance 80 50 20 120", "InstanceGroupManager distance 80 50 20 120",
  };
  EXPECT_EQ(calls, expected);

  // Switching off reaches both; a switched-off manager is no longer found.
  Z5Util::SetInstacedGroupsActive(false);
  EXPECT_FALSE(grassGo->activeSelf());
  EXPECT_FALSE(groupsGo->activeSelf());
  calls.clear();
  Z5Util::SetInstacedGroupsActive(true);
  Z5Util::SetInstacedGroupsCullingDistance(1, 2, 3, 4);
  EXPECT_FALSE(grassGo->activeSelf());
  EXPECT_TRUE(calls.empty());
}

// ---- through the scripts ----

TEST_F(SceneHelpersTest, ScriptsMoveObjectsWithPlainNumbers) {
  StartScripts();
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->set_position({1, 0, 0});
  GameObject::Create("child");
  GameObject::Create("panel", true);
  const std::string out = testfx::RunText(*rt, R"(
    local p, c = GameObject.Find("parent"), GameObject.Find("child")
    local u = Z5Util.New()
    Z5Util.SetPosition(c, 1, 2, 3)
    Z5Util.SetParent(c, p, true)
    local lx, ly, lz = Z5Util.GetLocalPosition(c)
    Z5Util.SetLocalScale1(c, 2)
    local sx = Z5Util.GetLossyScale(c)
    Z5Util.SetLocalPosition(c, p)
    local x = Z5Util.GetPosition(c)
    local f = string.format("%.0f,%.0f,%.0f %.0f %.0f", lx, ly, lz, sx, x)
    local tx, ty, tz = Z5Util.GetTeleportPosition(90, 2, 1, 5, 1)
    f = f .. string.format(" %.0f,%.0f,%.0f", tx, ty, tz)
    local t = Z5Util.GetChild(p, 0)
    f = f .. " " .. Z5Util.GetName(p) .. ":" .. Z5Util.GetChildCount(p) .. ":" .. t.gameObject.name
    f = f .. " " .. tostring(Z5Util.FindChildByName(p.transform, "child") == t)
    f = f .. " " .. tostring(Z5Util.TransformFind(p, "nope")) .. " " .. tostring(Z5Util.GetShaderName(p))
    f = f .. " " .. tostring(Z5Util.IsRectTransform(p)) .. tostring(Z5Util.IsRectTransform(GameObject.Find("panel")))
    local panel = GameObject.Find("panel")
    Z5Util.SetSizeDelta(panel, 30, 40)
    local w, h = Z5Util.GetSizeDelta(panel)
    f = f .. string.format(" %.0f,%.0f", w, h)
    f = f .. " " .. tostring(Z5Util.JudgeSamePos4(c.transform, 1.5, 3, 0.5))
    return f
  )");
  EXPECT_EQ(out, "0,2,3 2 2 3,5,1 parent:1:child true nil nil falsetrue 30,40 true");
}

TEST_F(SceneHelpersTest, ScriptStaticsAreReadAndWritten) {
  StartScripts();
  EXPECT_EQ(testfx::RunText(*rt, R"(
    local a = tostring(Z5Util.bProjectorShadowOptimized) .. tostring(Z5Util.bUIResolutionOptimized)
    Z5Util.bUIResolutionOptimized = false
    return a .. tostring(Z5Util.bUIResolutionOptimized)
  )"),
            "truetruefalse");
  EXPECT_FALSE(Z5Util::bUIResolutionOptimized);
}

TEST_F(SceneHelpersTest, ScriptErrorsForMissingObjectsAndBadIndexes) {
  StartScripts();
  GameObject::Create("plain");
  struct Case {
    std::string code, error;
  } cases[] = {
      {"Z5Util.SetPosition(nil, 1, 2, 3)", "Z5Util.SetPosition: object is missing"},
      {"Z5Util.SetPosition(GameObject.Find('plain'), nil)", "Z5Util.SetPosition: source object is missing"},
      {"Z5Util.GetChild(GameObject.Find('plain'), 0)", "Z5Util.GetChild: child index 0 is out of range"},
      {"Z5Util.SetChildLocalPosition(GameObject.Find('plain'), -1, 0, 0, 0)",
       "Z5Util.SetChildLocalPosition: child index -1 is out of range"},
      {"Z5Util.SetPivot(GameObject.Find('plain'), 0, 0)", "Z5Util.SetPivot: object has no RectTransform"},
      {"Z5Util.FindChildByName(nil, 'x')", "Z5Util.FindChildByName: transform is missing"},
      {"Z5Util.SetBehaviourEnabled(nil, true)", "Z5Util.SetBehaviourEnabled: Behaviour is missing"},
      {"Z5Util.GetUITextColor(GameObject.Find('plain').transform)", "Z5Util.GetUITextColor: Text is missing"},
      {"Z5Util.GetTextureFromPath('x.png', -1, 4)",
       "Z5Util.GetTextureFromPath: Texture has out of range width / height (-1 x 4)"},
  };
  for (const Case& c : cases) {
    const std::string error = testfx::ErrorOf(*rt, c.code);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.code << "\n" << error;
  }
  // Nothing was changed by the failed calls.
  EXPECT_EQ(GameObject::Find("plain")->transform()->position(), glm::vec3(0, 0, 0));
}

}  // namespace
