// The game camera rig: placement with and without terrain in the way, follow, the return
// timer, zoom, rotation, fixed framing and the forms of SetTarget.

#include <cmath>

#include "host/Hooks.h"
#include "platform/engine/physics/Collider.h"
#include "tests/world/world_fixture.h"

namespace worldtest {
namespace {

using engine::Quaternion;
using world::Z6Camera;
using world::Z6CameraMode;

constexpr double kDeg = 3.14159265358979323846 / 180.0;

class GameCameraTest : public WorldTest {
 protected:
  // A 3D camera at yaw 30, pitch 20, 5 from the player, aiming 1.5 above it.
  void Configure() {
    MakeRig({2, 0, 3});
    Z6Camera::SetCamera(script);
    Z6Camera::SetTarget(player, 1.5f, true);
    Z6Camera::defaultX = 30;
    Z6Camera::defaultY3D = 20;
    Z6Camera::defaultDistance3D = 5;
    Z6Camera::minDistance = 2;
    Z6Camera::maxDistance = 10;
    Z6Camera::yMinLimit = -30;
    Z6Camera::yMaxLimit = 60;
    Z6Camera::terrainMask = 1 << 8;
    Z6Camera::DefaultStart();
  }
  // The position the placement formula gives at distance d, computed in doubles.
  static Vector3 Behind(Vector3 target, double yaw, double pitch, double d, double height) {
    const double fx = std::sin(yaw * kDeg) * std::cos(pitch * kDeg), fy = -std::sin(pitch * kDeg),
                 fz = std::cos(yaw * kDeg) * std::cos(pitch * kDeg);
    const double lift = height + 0.06 - 0.05 * d;
    return {static_cast<float>(target.x - fx * d), static_cast<float>(target.y - fy * d + lift),
            static_cast<float>(target.z - fz * d)};
  }
};

TEST_F(GameCameraTest, PlacementWithoutTerrainSitsAtTheDesiredDistanceAboveAndBehind) {
  Configure();
  Step();
  const Vector3 want = Behind({2, 0, 3}, 30, 20, 5, 1.5);
  ExpectNear(RigPosition(), want);
  ExpectNear(Z6Camera::GetCurrentCameraPosition(), want);
  EXPECT_FLOAT_EQ(Z6Camera::GetCurrentCameraDistance(), 5.0f);
  // A positive pitch looks down at the target from above its aim point.
  EXPECT_GT(want.y, 1.5f + 1.0f);
  ExpectNear(Z6Camera::GetCurrentCameraForward(),
             {static_cast<float>(std::sin(30 * kDeg) * std::cos(20 * kDeg)), static_cast<float>(-std::sin(20 * kDeg)),
              static_cast<float>(std::cos(30 * kDeg) * std::cos(20 * kDeg))});
  ExpectNear(Z6Camera::GetCurrentCameraRight(),
             {static_cast<float>(std::cos(30 * kDeg)), 0, static_cast<float>(-std::sin(30 * kDeg))});
  ExpectNear(Z6Camera::GetCurrentCameraRotation(), {20, 30, 0});
  ExpectNear(world::ToVec(rig->transform()->eulerAngles()), {20, 30, 0});
}

TEST_F(GameCameraTest, TerrainInTheWayPullsInToTheHitAndThenTowardTheAim) {
  Configure();
  Z6Camera::defaultX = 0;
  Z6Camera::defaultY3D = 0;
  Z6Camera::DefaultStart();
  // Straight behind (toward -z) the camera would be at z = 3 - 5; a wall face at z = 0.25.
  Wall({2, 1, 0}, {4, 4, 0.5f});
  Step();
  const Vector3 aim{2, 1.5f, 3};
  const Vector3 wanted = Behind({2, 0, 3}, 0, 0, 5, 1.5);
  // Where the segment aim -> wanted crosses z = 0.25.
  const double t = (3.0 - 0.25) / 5.0;
  const double hy = aim.y + (wanted.y - aim.y) * t;
  const double c = std::sqrt((aim.y - hy) * (aim.y - hy) + (3.0 - 0.25) * (3.0 - 0.25));
  EXPECT_NEAR(Z6Camera::GetCurrentCameraDistance(), c, 1e-3);
  EXPECT_NEAR(Z6Camera::correctDistance, c, 1e-3);
  const Vector3 p = Behind({2, 0, 3}, 0, 0, c, 1.5);
  const Vector3 pull = (aim - p).normalized() * static_cast<float>(c / 10.0);
  ExpectNear(RigPosition(), p + pull);
  EXPECT_FLOAT_EQ(Z6Camera::desiredDistance, 5.0f) << "the wanted distance stays";

  // A terrain mask without the wall's layer sees no terrain.
  Z6Camera::terrainMask = 1 << 3;
  Step();
  ExpectNear(RigPosition(), wanted);

  // A zero maximum distance leaves the further pull out rather than dividing by it.
  Z6Camera::terrainMask = 1 << 8;
  Z6Camera::maxDistance = 0;
  Z6Camera::desiredDistance = 5;
  Step();
  ExpectNear(RigPosition(), p);
}

TEST_F(GameCameraTest, NothingMovesWithoutAModeTargetOrRigParentWhileInputStillSwitchesToDefault) {
  MakeRig();
  Z6Camera::SetCamera(script);
  Z6Camera::SetTarget(player);
  Z6Camera::desiredDistance = 4;
  rig->transform()->set_position({7, 7, 7});
  Step(3);
  ExpectNear(RigPosition(), {7, 7, 7});
  EXPECT_EQ(Z6Camera::cameraMode, Z6CameraMode::None);
  Z6Camera::RotateCamera({0, 0, 0});
  EXPECT_EQ(Z6Camera::cameraMode, Z6CameraMode::e_Default);
  Step();
  EXPECT_NE(RigPosition().x, 7.0f);

  // Without a target the step does nothing, and a released camera forgets the rig.
  Z6Camera::SetTarget(nullptr);
  rig->transform()->set_position({7, 7, 7});
  Step();
  ExpectNear(RigPosition(), {7, 7, 7});
  Z6Camera::SetTarget(player);
  Z6Camera::ReleaseCamera();
  Step();
  ExpectNear(RigPosition(), {7, 7, 7});
  EXPECT_FALSE(Z6Camera::parentTran);
  EXPECT_TRUE(Z6Camera::cameraTran) << "the camera object stays recorded";
  // A destroyed target counts as absent.
  Z6Camera::SetCamera(script);
  Z6Camera::SetTarget(player);
  engine::Object::DestroyImmediate(player);
  Step();
  ExpectNear(RigPosition(), {7, 7, 7});
}

TEST_F(GameCameraTest, AutomaticFollowAcrossZeroGoesTheShortWayButStartsOnThePlainDifference) {
  Configure();
  player->transform()->set_eulerAngles({0, 1, 0});
  Z6Camera::SetCameraMode(3);
  Z6Camera::eulerX = 359;
  Z6Camera::resetXRotationSpeed = 1;
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    Step();
    seen.push_back(Z6Camera::GetEulerX());
  }
  EXPECT_NEAR(seen[0], 360.0f, 1e-3f);
  EXPECT_NEAR(seen[1], 361.0f, 1e-3f);
  EXPECT_NEAR(seen[2], 1.0f, 1e-3f);
  EXPECT_NEAR(seen[3], 1.0f, 1e-3f);

  Z6Camera::eulerX = 359;
  Z6Camera::resetXRotationSpeed = 3;
  Step();
  EXPECT_NEAR(Z6Camera::GetEulerX(), 1.0f, 1e-3f);

  // Within 2 degrees nothing turns; a larger gap turns by at most the step.
  Z6Camera::eulerX = 2.5f;
  Step();
  EXPECT_FLOAT_EQ(Z6Camera::GetEulerX(), 2.5f);
  Z6Camera::eulerX = 90;
  Step();
  EXPECT_FLOAT_EQ(Z6Camera::GetEulerX(), 87.0f);
  // Without a role the follow does nothing but the rig is still placed.
  Z6Camera::roleTran.reset();
  Step();
  EXPECT_FLOAT_EQ(Z6Camera::GetEulerX(), 87.0f);
}

TEST_F(GameCameraTest, ZoomBelowThresholdLeavesTheDistanceButArmsTheTimer) {
  Configure();
  Z6Camera::zoomRate = 1;
  Z6Camera::returnInterval = 3;
  Z6Camera::SetCameraMode(3);
  Step();  // sets the frame time to 1/60
  struct Case {
    float zoom;
    float resolution;
    float expected;
  };
  const float d = 5;
  const float dt = 1.0f / 60.0f;
  const Case cases[] = {
      {0.1f, 1, d},                                      // |z| <= 0.1: unchanged
      {-0.1f, 1, d},
      {0.05f, 0.5f, d},                                  // z = 0.1
      {0.2f, 1, d - 0.2f * dt * d},                      // closer
      {-0.2f, 1, d + 0.2f * dt * d},                     // further
      {1000.0f, 1, 2.0f},                                // clamped to the minimum
      {-1000.0f, 1, 10.0f},                              // and to the maximum
  };
  for (const Case& c : cases) {
    Z6Camera::desiredDistance = d;
    Z6Camera::SetCameraMode(3);
    Z6Camera::returnTimer = 0;
    Z6Camera::resolutionFactor = c.resolution;
    Z6Camera::ZoomCamera(c.zoom);
    EXPECT_NEAR(Z6Camera::desiredDistance, c.expected, 1e-4f) << "zoom " << c.zoom;
    EXPECT_EQ(Z6Camera::cameraMode, Z6CameraMode::e_Default) << "zoom " << c.zoom;
    EXPECT_FLOAT_EQ(Z6Camera::returnTimer, 3.0f) << "zoom " << c.zoom;
  }
  // Ignored in the fixed framing and without a rig parent.
  Z6Camera::SetCameraMode(2);
  Z6Camera::desiredDistance = d;
  Z6Camera::ZoomCamera(5);
  EXPECT_FLOAT_EQ(Z6Camera::desiredDistance, d);
  EXPECT_EQ(Z6Camera::cameraMode, Z6CameraMode::e_ForwardToTarget);
}

TEST_F(GameCameraTest, RotationIsAnOffsetFromTheRecordedAnglesAndThe2DViewKeepsThePitch) {
  Configure();
  Z6Camera::xSpeedScale = 0.5f;
  Z6Camera::ySpeedScale = 0.25f;
  Z6Camera::resolutionFactor = 2;
  Z6Camera::eulerX = 10;
  Z6Camera::eulerY = 20;
  Z6Camera::RecordCurrentAngle();
  Z6Camera::RotateCamera({40, 80, 0});
  EXPECT_FLOAT_EQ(Z6Camera::GetEulerX(), 20.0f);  // 10 + 40 / 2 * 0.5
  EXPECT_FLOAT_EQ(Z6Camera::GetEulerY(), 10.0f);  // 20 - 80 / 2 * 0.25
  Z6Camera::RotateCamera({80, 0, 0});             // from the recorded angles again
  EXPECT_FLOAT_EQ(Z6Camera::GetEulerX(), 30.0f);
  Z6Camera::RotateCamera({-3000, 0, 0});  // -740: remainder -20
  EXPECT_FLOAT_EQ(Z6Camera::GetEulerX(), -20.0f);

  Z6Camera::is3DViewMode = false;
  Z6Camera::RotateCamera({0, 400, 0});
  EXPECT_FLOAT_EQ(Z6Camera::GetEulerY(), 20.0f) << "vertical movement leaves the pitch in 2D";
  // The pitch is stored as given and clamped only when placing.
  Z6Camera::is3DViewMode = true;
  Z6Camera::RotateCamera({0, -400, 0});  // pitch 20 + 50, yaw back to the recorded 10
  EXPECT_FLOAT_EQ(Z6Camera::GetEulerY(), 70.0f);
  Step();
  ExpectNear(Z6Camera::GetCurrentCameraRotation(), {60, 10, 0}, 1e-2f);
}

TEST_F(GameCameraTest, ModesFromIntegersAndTheFixedFramingFromTheFront) {
  for (int mode : {0, 4, -1, 1}) {
    Z6Camera::SetCameraMode(mode);
    EXPECT_EQ(Z6Camera::cameraMode, Z6CameraMode::e_Default) << mode;
  }
  Z6Camera::SetCameraMode(2);
  EXPECT_EQ(Z6Camera::cameraMode, Z6CameraMode::e_ForwardToTarget);
  Z6Camera::SetCameraMode(3);
  EXPECT_EQ(Z6Camera::cameraMode, Z6CameraMode::e_AutoRuning);

  Configure();
  player->transform()->set_eulerAngles({0, 90, 0});  // the player faces +x
  Z6Camera::SetFocusOnTarget(player);
  EXPECT_EQ(Z6Camera::cameraMode, Z6CameraMode::e_ForwardToTarget);
  // From its front: 2 along its forward, 1.4 + 0.06 - 0.1 up, looking back at it.
  ExpectNear(RigPosition(), {4, 1.36f, 3});
  ExpectNear(world::ToVec(rig->transform()->forward()), {-1, 0, 0});
  EXPECT_FLOAT_EQ(Z6Camera::targetHeight, 1.5f) << "the framing's height is not stored";
  // The rig stays put: no per-frame step, touches ignored.
  Step(3);
  Z6Camera::RotateCamera({100, 100, 0});
  Z6Camera::CameraInput();
  Step();
  ExpectNear(RigPosition(), {4, 1.36f, 3});

  Z6Camera::SetFocusOnTarget(player, 3, 0, 10, 1, 0.5f);
  const Quaternion rot = Quaternion::Euler(10, 90, 0);
  const Vector3 want = Vector3(2, 0, 3) - (rot * Vector3::forward * 3.0f + Vector3(0, 0.15f - 0.06f - 1, 0)) +
                       (rot * Vector3::right) * 0.5f;
  ExpectNear(RigPosition(), want);
}

TEST_F(GameCameraTest, DefaultsAndTheRoleSetUpThePose) {
  Configure();
  auto* body = camera->AddComponent<engine::Rigidbody>();
  Z6Camera::DefaultStart();
  EXPECT_TRUE(body->freezeRotation());
  EXPECT_FLOAT_EQ(Z6Camera::correctDistance, 4.8f);
  EXPECT_EQ(Z6Camera::returnTimer, 0.0f) << "DefaultStart does not arm the timer";

  player->transform()->set_eulerAngles({0, 45, 0});
  Z6Camera::SetCameraAtDefault();
  EXPECT_FLOAT_EQ(Z6Camera::GetEulerX(), 45.0f);
  EXPECT_FLOAT_EQ(Z6Camera::GetEulerY(), 20.0f) << "a level role gives the default pitch";
  ExpectNear(RigPosition(), Behind({2, 0, 3}, 45, 20, 5, 1.5));

  // SetByCdoT changes the current view's defaults, then starts over.
  Z6Camera::SetByCdoT(10, 6, 12, 1, 2, -10, 40);
  EXPECT_FLOAT_EQ(Z6Camera::defaultY3D, 10.0f);
  EXPECT_FLOAT_EQ(Z6Camera::defaultDistance3D, 6.0f);
  EXPECT_FLOAT_EQ(Z6Camera::GetMaxDistance(), 12.0f);
  EXPECT_FLOAT_EQ(Z6Camera::GetMinDistance(), 1.0f);
  ExpectNear(RigPosition(), Behind({2, 0, 3}, 45, 10, 6, 2));

  Z6Camera::SetCamera2D();
  EXPECT_FALSE(Z6Camera::is3DViewMode);
  EXPECT_FLOAT_EQ(Z6Camera::desiredDistance, 0.0f) << "the 2D defaults are unset";
  Z6Camera::SetCamera3D();
  EXPECT_FLOAT_EQ(Z6Camera::desiredDistance, 6.0f);
  Z6Camera::desiredDistance = 3;
  Z6Camera::eulerY = 33;
  Z6Camera::ResetToDefault();
  EXPECT_FLOAT_EQ(Z6Camera::desiredDistance, 6.0f);
  EXPECT_FLOAT_EQ(Z6Camera::GetEulerY(), 10.0f);

  // Without a rig parent SetByCdoT changes nothing.
  Z6Camera::ReleaseCamera();
  Z6Camera::SetByCdoT(1, 1, 1, 1, 1, 1, 1);
  EXPECT_FLOAT_EQ(Z6Camera::defaultY3D, 10.0f);
  Z6Camera::SetByCdoR(4, 7, 99);
  EXPECT_FLOAT_EQ(Z6Camera::returnInterval, 4.0f);
  EXPECT_FLOAT_EQ(Z6Camera::resetXRotationSpeed, 7.0f);
}

TEST_F(GameCameraTest, TheHostsFrameHookRunsTheRig) {
  StartLua();
  Configure();
  Z6Camera::desiredDistance = 5;
  host::hooks::GameCameraUpdate(1.0f / 60.0f);
  ExpectNear(RigPosition(), Behind({2, 0, 3}, 30, 20, 5, 1.5));
}

TEST_F(GameCameraTest, TheReturnTimerAsksForMode3OnceAndTheDataFunctionSeesEachPlacement) {
  StartLua();
  MakeRig({0, 0, 0});
  Run(R"(
    local cam = GameObject.Find('Camera')
    Z6Camera.SetCameraConfigData(0, 5, 15, 3, 6, 1.6, 12, 2, 90, 0, -20, 70, 0.5, 0.2, 0.2, 1, 0, 256,
      function(mode) Record('mode ' .. mode .. ' while ' .. Z6Camera.cameraMode) end,
      function(forward, right, diff)
        Record(string.format('data %.3f %.3f %.3f / %.3f %.3f %.3f / %.1f',
          forward.x, forward.y, forward.z, right.x, right.y, right.z, diff))
      end)
    Z6Camera.SetCamera(cam:GetComponent('LuaScript'))
    Z6Camera.SetTarget(GameObject.Find('Player'), true)
    Z6Camera.SetCamera3D()
    Z6Camera.SetAutoRunMode()
  )");
  EXPECT_FLOAT_EQ(Z6Camera::targetHeight, 1.6f);
  EXPECT_EQ(Z6Camera::terrainMask, 256);
  EXPECT_FLOAT_EQ(Z6Camera::returnTimer, 0.5f);
  ASSERT_EQ(Records().size(), 1u) << "SetCamera3D placed the rig once";
  EXPECT_EQ(Records()[0], "data 0.000 -0.259 0.966 / 1.000 0.000 0.000 / 0.0");
  Records().clear();
  Step(40, 0.1f);
  int modeCalls = 0;
  for (auto& r : Records()) modeCalls += r.rfind("mode", 0) == 0;
  EXPECT_EQ(modeCalls, 1);
  EXPECT_THAT(Records(), ::testing::Contains("mode 3 while 1"));
  EXPECT_EQ(Z6Camera::cameraMode, Z6CameraMode::e_Default) << "the camera waits for the scripts";
  EXPECT_LE(Z6Camera::returnTimer, 0.0f);

  // Without a role the data function is skipped.
  Records().clear();
  Z6Camera::roleTran.reset();
  Step();
  EXPECT_TRUE(Records().empty());
}

TEST_F(GameCameraTest, SetTargetFormsFromScripts) {
  StartLua();
  MakeRig({1, 2, 3});
  Run("Z6Camera.SetTarget(GameObject.Find('Player'))");
  ASSERT_TRUE(Z6Camera::targetTran);
  EXPECT_FALSE(Z6Camera::roleTran);
  Run("Z6Camera.SetTarget(nil)");
  EXPECT_FALSE(Z6Camera::targetTran);
  EXPECT_THAT(ErrorOf("Z6Camera.SetTarget(nil, true)"), ::testing::HasSubstr("Z6Camera.SetTarget: the object is missing"));
  EXPECT_THAT(ErrorOf("Z6Camera.SetTarget(nil, 1.2, false)"), ::testing::HasSubstr("missing"));
  EXPECT_THAT(ErrorOf("Z6Camera.SetRoleTarget(nil)"), ::testing::HasSubstr("missing"));
  Run("Z6Camera.SetTarget(GameObject.Find('Player'), 1.25, true)");
  EXPECT_EQ(Z6Camera::roleTran.get(), player->transform());
  EXPECT_FLOAT_EQ(Z6Camera::targetHeight, 1.25f);
  Run("Z6Camera.SetTarget(GameObject.Find('Rig'), false)");
  EXPECT_EQ(Z6Camera::targetTran.get(), rig->transform());
  EXPECT_EQ(Z6Camera::roleTran.get(), player->transform()) << "a non-role target keeps the role";
  Run("Z6Camera.SetRoleTarget(GameObject.Find('Player'))");
  EXPECT_EQ(Z6Camera::targetTran.get(), player->transform());
  EXPECT_EQ(Z6Camera::cameraMode, Z6CameraMode::e_Default);
  // A missing script component changes nothing.
  Run("Z6Camera.SetCamera(nil)");
  EXPECT_FALSE(Z6Camera::cameraTran);
  Run("Z6Camera.SetCamera(GameObject.Find('Camera'):GetComponent('LuaScript'))");
  EXPECT_EQ(Z6Camera::parentTran.get(), rig->transform());
}

}  // namespace
}  // namespace worldtest
