// CameraShaker and CameraHelper.

#include <cmath>

#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "tests/world/world_fixture.h"
#include "world/CameraHelper.h"
#include "world/CameraShaker.h"

namespace worldtest {
namespace {

using world::CameraHelper;
using world::CameraShaker;

class ShakerTest : public WorldTest {
 protected:
  CameraShaker* AddShaker(const std::string& type, float duration, float peak) {
    engine::GameObject* go = engine::GameObject::Create("Shaker");
    go->SetActive(false);
    auto* s = go->AddComponent<CameraShaker>();
    s->Type = type;
    s->Duration = duration;
    s->Peak = peak;
    *s->Curve = engine::AnimationCurve::Constant(0, 1, 1);
    go->SetActive(true);
    return s;
  }
  Vector3 CameraLocal() const { return world::ToVec(camera->transform()->localPosition()); }
};

TEST_F(ShakerTest, EachTypeMovesTheMainCameraByTheCurveTimesThePeakUntilTheDurationEnds) {
  MakeRig();
  struct Case {
    const char* type;
    // How far the offset must be from the origin (x, y, z parts that may be non-zero).
    bool x, y, z;
    bool exactRadius;
  };
  const Case cases[] = {
      {"xy", true, true, false, true},
      {"y", false, true, false, false},
      {"z", false, false, true, false},
      {"xyz", true, true, true, true},
  };
  for (const Case& c : cases) {
    camera->transform()->set_localPosition({0, 0, 0});
    CameraShaker* s = AddShaker(c.type, 0.05f, 0.3f);
    for (int frame = 0; frame < 3; ++frame) {
      Step(1, 0.01f);
      const Vector3 p = CameraLocal();
      if (!c.x) {
        EXPECT_EQ(p.x, 0.0f) << c.type;
      }
      if (!c.y) {
        EXPECT_EQ(p.y, 0.0f) << c.type;
      }
      if (!c.z) {
        EXPECT_EQ(p.z, 0.0f) << c.type;
      }
      if (c.exactRadius) {
        EXPECT_NEAR(p.magnitude(), 0.3f, 1e-5f) << c.type;
      } else {
        EXPECT_LE(p.magnitude(), 0.3f + 1e-6f) << c.type;
      }
      EXPECT_GT(p.magnitude(), 0.0f) << c.type;
    }
    Step(3, 0.01f);
    ExpectNear(CameraLocal(), {0, 0, 0}, 0);
    EXPECT_FALSE(s->enabled()) << c.type;
    engine::Object::DestroyImmediate(s->gameObject());
  }
}

TEST_F(ShakerTest, ZeroDurationResetsAtOnceUnknownTypesAndNoMainCameraDoNothing) {
  MakeRig();
  camera->transform()->set_localPosition({1, 2, 3});
  CameraShaker* s = AddShaker("xy", 0, 1);
  Step();
  ExpectNear(CameraLocal(), {0, 0, 0}, 0);
  EXPECT_FALSE(s->enabled());

  camera->transform()->set_localPosition({1, 2, 3});
  CameraShaker* odd = AddShaker("spin", 0.5f, 1);
  Step(2);
  ExpectNear(CameraLocal(), {1, 2, 3}, 0);
  EXPECT_TRUE(odd->enabled());
  engine::Object::DestroyImmediate(odd->gameObject());

  // Reset restarts a finished shake.
  s->Duration = 0.1f;
  s->Reset();
  EXPECT_TRUE(s->enabled());
  EXPECT_EQ(s->sampleTime(), 0.0f);
  Step();
  EXPECT_NEAR(CameraLocal().magnitude(), 1.0f, 1e-5f);

  // Without a main camera the shaker switches itself off.
  camera->set_tag("Untagged");
  s->set_enabled(false);
  s->Reset();
  EXPECT_FALSE(s->enabled());
}

TEST_F(ShakerTest, TheShakeIsTheSameOnEveryRunFromTheEngineSeed) {
  MakeRig();
  auto run = [&] {
    engine::Random::InitState(engine::Random::kDefaultSeed);
    camera->transform()->set_localPosition({0, 0, 0});
    CameraShaker* s = AddShaker("xyz", 1, 0.5f);
    Step();
    Vector3 p = CameraLocal();
    engine::Object::DestroyImmediate(s->gameObject());
    return p;
  };
  const Vector3 a = run();
  ExpectNear(run(), a, 0);
}

TEST_F(ShakerTest, ScriptsSetTheCurveAndFieldsAndSceneDataConfiguresBoth) {
  StartLua();
  MakeRig();
  Run(R"(
    local go = GameObject.New('ScriptShaker')
    local s = go:AddComponent('CameraShaker')
    Record(s.Type .. ' ' .. s.Duration .. ' ' .. s.Peak .. ' ' .. s.Curve.length)
    s.Type = 'y'
    s.Duration = 0.5
    s.Peak = 2
    s.Curve = AnimationCurve.Linear(0, 1, 1, 0)
    s.Curve:AddKey(0.5, 3)
    Record(string.format('%.2f %.2f', s.Curve:Evaluate(0.5), s.Curve:Evaluate(0.75)))
    s:Reset()
  )");
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[0], "xy 1.0 1.0 0");
  EXPECT_EQ(Records()[1], "3.00 1.50");
  Step();
  EXPECT_NE(CameraLocal().y, 0.0f);

  engine::SceneManager::LoadSceneFromText(R"({"objects": [
    {"name": "Target", "transform": {"position": [1, 0, 0], "rotation": [0, 90, 0]}},
    {"name": "Follow", "components": [{"type": "CameraHelper", "fields": {
      "target": "Target", "Distance": 3, "TargetHeight": 1, "OffsetAngleX": 0}}]},
    {"name": "Shake", "components": [{"type": "CameraShaker", "fields": {
      "Type": "z", "Duration": 2, "Peak": 0.5, "Curve": [[0, 1, 0, -1], [1, 0, -1, 0]]}}]}
  ]})",
                                          "<test>", "test");
  auto* helper = engine::GameObject::Find("Follow")->GetComponent<CameraHelper>();
  auto* shaker = engine::GameObject::Find("Shake")->GetComponent<CameraShaker>();
  EXPECT_EQ(shaker->Type, "z");
  EXPECT_FLOAT_EQ(shaker->Curve->Evaluate(0.5f), 0.5f);
  Step();
  EXPECT_EQ(helper->target.get(), engine::GameObject::Find("Target")->transform());
}

TEST_F(ShakerTest, TheHelperFollowsItsTargetAtTheOffsetsWithoutATerrainTest) {
  MakeRig();
  engine::GameObject* go = engine::GameObject::Create("Helper");
  auto* h = go->AddComponent<CameraHelper>();
  Step();
  ExpectNear(world::ToVec(go->transform()->position()), {0, 0, 0}, 0);  // no target: nothing
  h->target = player->transform();
  player->transform()->set_position({1, 0, 2});
  player->transform()->set_eulerAngles({0, 90, 0});
  Wall({2.5f, 1, 2}, {0.2f, 4, 4});
  Step();
  // The defaults frame the target's front: 2 along its forward (+x), 1.4 up, facing it.
  ExpectNear(world::ToVec(go->transform()->position()), {3, 1.4f, 2});
  ExpectNear(world::ToVec(go->transform()->forward()), {-1, 0, 0});

  // OffsetPosX moves along the helper's right as it was before the frame's turn.
  h->OffsetPosX = 1;
  const Vector3 right = world::ToVec(go->transform()->right());
  Step();
  ExpectNear(world::ToVec(go->transform()->position()), Vector3(3, 1.4f, 2) + right);
}

}  // namespace
}  // namespace worldtest
