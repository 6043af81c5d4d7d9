// The photo camera's rig: orbit with its fixed offset, taking over the game camera's
// pose, zoom forwarding, the 2D view's dolly and pan probes, and the fixed framing.

#include <cmath>
#include <initializer_list>
#include <tuple>

#include "platform/engine/physics/Collider.h"
#include "tests/world/world_fixture.h"
#include "world/CaptureCamera.h"

namespace worldtest {
namespace {

using engine::Quaternion;
using world::CaptureCamera;
using world::Z6Camera;
using world::Z6CameraMode;

class PhotoCameraTest : public WorldTest {
 protected:
  // The photo rig "PhotoRig" holding "PhotoCamera", around the player, at 4 units.
  void Configure() {
    MakeRig({0, 0, 0});
    photoRig = engine::GameObject::Create("PhotoRig");
    photoCamera = engine::GameObject::Create("PhotoCamera");
    photoCamera->transform()->SetParent(photoRig->transform(), false);
    CaptureCamera::SetCamera(photoCamera);
    CaptureCamera::SetTarget(player);
    CaptureCamera::targetHeight = 1.5f;
    CaptureCamera::minDistance = 1;
    CaptureCamera::maxDistance = 8;
    CaptureCamera::yMinLimit = -80;
    CaptureCamera::yMaxLimit = 80;
    CaptureCamera::terrainMask = 1 << 8;
    CaptureCamera::desiredDistance = 4;
    CaptureCamera::SetCameraEnable(true, true);
  }
  Vector3 PhotoPosition() const { return world::ToVec(photoRig->transform()->position()); }

  engine::GameObject* photoRig = nullptr;
  engine::GameObject* photoCamera = nullptr;
};

TEST_F(PhotoCameraTest, OrbitRunsOnlyInEnabledOperable3DPhotoModeAndAddsTheFixedOffset) {
  Configure();
  CaptureCamera::eulerX = 90;
  CaptureCamera::eulerY = 0;
  Step();
  // 4 behind along +x's opposite, lifted by 1.5 + 0.06 - 0.2, plus (0, 0.13, 0).
  ExpectNear(PhotoPosition(), {-4, 1.36f + 0.13f, 0});
  ExpectNear(CaptureCamera::GetCurrentCameraPosition(), {-4, 1.49f, 0});
  ExpectNear(CaptureCamera::GetCurrentCameraForward(), {1, 0, 0});
  ExpectNear(CaptureCamera::GetCurrentCameraRotation(), {0, 90, 0});

  const Vector3 before = PhotoPosition();
  CaptureCamera::eulerX = 0;
  using Flags = std::tuple<bool, bool, bool>;
  for (auto [enable, operate, is3D] : std::initializer_list<Flags>{{false, true, true}, {true, false, true}, {true, true, false}}) {
    CaptureCamera::SetCameraEnable(enable, operate);
    CaptureCamera::is3DViewMode = is3D;
    Step();
    ExpectNear(PhotoPosition(), before);
  }
  CaptureCamera::SetCameraEnable(false, true);
  EXPECT_FALSE(CaptureCamera::GetCameraEnable());
  // The game camera's state is untouched by all of it.
  EXPECT_EQ(Z6Camera::cameraMode, Z6CameraMode::None);
}

TEST_F(PhotoCameraTest, TakingOverTheGameCameraStartsFromItsPoseAndAnglesThenOrbits) {
  Configure();
  Z6Camera::SetCamera(script);
  Z6Camera::SetTarget(player, 1.5f, true);
  Z6Camera::maxDistance = 10;
  Z6Camera::yMinLimit = -80;
  Z6Camera::yMaxLimit = 80;
  Z6Camera::eulerX = 40;
  Z6Camera::eulerY = 25;
  Z6Camera::desiredDistance = 3;
  Z6Camera::SetCameraMode(1);
  Step();
  CaptureCamera::SetCameraEnable(false, true);
  CaptureCamera::AsyZ6Camera();
  EXPECT_FLOAT_EQ(CaptureCamera::eulerX, 40.0f);
  EXPECT_FLOAT_EQ(CaptureCamera::eulerY, 25.0f);
  EXPECT_FLOAT_EQ(CaptureCamera::desiredDistance, 3.0f);
  ExpectNear(PhotoPosition(), Z6Camera::GetCurrentCameraPosition() + CaptureCamera::fixVec3);
  ExpectNear(CaptureCamera::GetCurrentCameraForward(), Z6Camera::GetCurrentCameraForward());
}

TEST_F(PhotoCameraTest, ZoomFollowsInTheGameCameraOnlyWithinItsLimits) {
  StartLua();
  Configure();
  Z6Camera::SetCamera(script);
  Z6Camera::minDistance = 2;
  Z6Camera::maxDistance = 5;
  Z6Camera::desiredDistance = 4;
  Z6Camera::zoomRate = 1;
  CaptureCamera::zoomRate = 1;
  CaptureCamera::resolutionFactor = 1;
  Run("SLIDER = 0; CaptureCamera.SetDistanceSlider = function() SLIDER = SLIDER + 1 end");
  Step(1, 0.1f);

  CaptureCamera::ZoomCamera(2);  // 4 - 2 * 0.1 * 4 = 3.2: within [2, 5]
  EXPECT_NEAR(CaptureCamera::desiredDistance, 3.2f, 1e-5f);
  EXPECT_NEAR(Z6Camera::desiredDistance, 3.2f, 1e-5f);
  EXPECT_EQ(Z6Camera::cameraMode, Z6CameraMode::e_Default);
  EXPECT_EQ(Run("return SLIDER")[0].AsInteger(), 1);

  CaptureCamera::desiredDistance = 7;
  Z6Camera::desiredDistance = 4;
  CaptureCamera::ZoomCamera(-1);  // 7.7: outside the game camera's limits
  EXPECT_NEAR(CaptureCamera::desiredDistance, 7.7f, 1e-5f);
  EXPECT_FLOAT_EQ(Z6Camera::desiredDistance, 4.0f);
  EXPECT_EQ(Run("return SLIDER")[0].AsInteger(), 2);

  CaptureCamera::ZoomCamera(0.05f);  // at or below the 0.1 threshold: nothing, no slider call
  EXPECT_NEAR(CaptureCamera::desiredDistance, 7.7f, 1e-5f);
  EXPECT_EQ(Run("return SLIDER")[0].AsInteger(), 2);

  CaptureCamera::SetCameraEnable(true, false);  // not operable
  CaptureCamera::ZoomCamera(5);
  CaptureCamera::ZoomDistance(2);
  CaptureCamera::RotateCamera({100, 100, 0});
  EXPECT_NEAR(CaptureCamera::desiredDistance, 7.7f, 1e-5f);
  EXPECT_EQ(CaptureCamera::eulerX, 0.0f);
  CaptureCamera::SetCameraEnable(false, true);
  CaptureCamera::ZoomDistance(100);
  EXPECT_FLOAT_EQ(CaptureCamera::desiredDistance, 8.0f);
  // Rotation follows touches outside photo mode too.
  CaptureCamera::xSpeedScale = 1;
  CaptureCamera::ySpeedScale = 1;
  CaptureCamera::resolutionFactor = 0.5f;
  CaptureCamera::RotateCamera({10, 5, 0});
  EXPECT_FLOAT_EQ(CaptureCamera::eulerX, 20.0f);
  EXPECT_FLOAT_EQ(CaptureCamera::eulerY, -10.0f);
}

TEST_F(PhotoCameraTest, DollyBackStopsShortOfAnObstacleAndIsRefusedNearOneAtTheEnd) {
  Configure();
  photoRig->transform()->set_position({0, 1, -2});  // looking along +z at a focus 2 ahead
  CaptureCamera::currentDistance = 2;
  CaptureCamera::CalculatePlanePosition(PhotoPosition());
  ExpectNear(CaptureCamera::plane2DTransPosition, {0, 1, 0});
  ExpectNear(CaptureCamera::CalculatePlaneTargetPosition(3), {0, 1, -3});

  // Nothing in the way: the dolly goes to the wanted distance.
  CaptureCamera::MovePlaneZ(5);
  EXPECT_FLOAT_EQ(CaptureCamera::GetCurrentCameraDistance(), 5.0f);
  ExpectNear(PhotoPosition(), {0, 1, -5});
  ExpectNear(CaptureCamera::GetCurrentCameraPosition(), {0, 1, -5});

  // An obstacle 3 behind the focus: the camera stops plane2DCheckDistance before it.
  auto* wall = Wall({0, 1, -3.25f}, {4, 4, 0.5f});
  CaptureCamera::MovePlaneZ(6);
  EXPECT_NEAR(CaptureCamera::GetCurrentCameraDistance(), 3.0f - 0.5f, 1e-3f);
  ExpectNear(PhotoPosition(), {0, 1, -2.5f});
  engine::Object::DestroyImmediate(wall->gameObject());

  // An obstacle within 0.5 of the end point along world -z, +y or -y refuses the dolly.
  struct Probe {
    const char* where;
    Vector3 center;
  };
  for (const Probe& p : {Probe{"-z", {0, 1, -6.45f}}, Probe{"+y", {0, 1.35f, -6}}, Probe{"-y", {0, 0.65f, -6}}}) {
    CaptureCamera::MovePlaneZ(2);
    auto* block = Wall(p.center, {0.2f, 0.2f, 0.2f});
    CaptureCamera::MovePlaneZ(6);
    EXPECT_FLOAT_EQ(CaptureCamera::GetCurrentCameraDistance(), 2.0f) << p.where;
    ExpectNear(PhotoPosition(), {0, 1, -2});
    engine::Object::DestroyImmediate(block->gameObject());
  }
  // Not along +x: the dolly goes.
  auto* side = Wall({0.25f, 1, -6}, {0.2f, 0.2f, 0.2f});
  CaptureCamera::MovePlaneZ(6);
  EXPECT_FLOAT_EQ(CaptureCamera::GetCurrentCameraDistance(), 6.0f);
  engine::Object::DestroyImmediate(side->gameObject());

  // MovePlaneZ does not clamp; not operable, it does nothing.
  CaptureCamera::MovePlaneZ(50);
  EXPECT_FLOAT_EQ(CaptureCamera::GetCurrentCameraDistance(), 50.0f);
  CaptureCamera::SetCameraEnable(true, false);
  CaptureCamera::MovePlaneZ(3);
  EXPECT_FLOAT_EQ(CaptureCamera::GetCurrentCameraDistance(), 50.0f);
}

TEST_F(PhotoCameraTest, The2DViewStartsAtTheMinimumDistanceFromTheFocus) {
  Configure();
  photoRig->transform()->set_position({0, 2, -4});
  CaptureCamera::currentDistance = 4;
  CaptureCamera::SetCamera2D();
  EXPECT_FALSE(CaptureCamera::Is3DMode());
  ExpectNear(CaptureCamera::plane2DTransPosition, {0, 2, 0});
  EXPECT_FLOAT_EQ(CaptureCamera::GetCurrentCameraDistance(), 1.0f);
  ExpectNear(PhotoPosition(), {0, 2, -1});
  CaptureCamera::SetCamera3D();
  EXPECT_TRUE(CaptureCamera::Is3DMode());
  ExpectNear(PhotoPosition(), {0, 2, -1});  // SetCamera3D moves nothing
}

TEST_F(PhotoCameraTest, PanMovesInThePlaneUnlessAProbeHits) {
  Configure();
  photoRig->transform()->set_position({0, 1, -3});
  CaptureCamera::currentDistance = 3;
  CaptureCamera::movePlaneRate = 1;
  CaptureCamera::xSpeedScale = 0.01f;
  CaptureCamera::ySpeedScale = 0.01f;
  CaptureCamera::resolutionFactor = 1;
  // A finger 100 px right of its start pans the rig 1 unit left (the move is subtracted).
  CaptureCamera::MovePlane({100, 0, 0});
  ExpectNear(CaptureCamera::plane2DMovePosX, {1, 0, 0});
  ExpectNear(PhotoPosition(), {-1, 1, -3});
  ExpectNear(CaptureCamera::plane2DTransPosition, {-1, 1, 0});
  ExpectNear(CaptureCamera::GetCurrentCameraPosition(), {-1, 1, -3});
  CaptureCamera::MovePlane({0, -100, 0});  // down 100 px: the rig goes up
  ExpectNear(PhotoPosition(), {-1, 2, -3});

  // A box just beside the next candidate (along world -x) blocks the step: the rig
  // stays, while the focus keeps the candidate's value.
  auto* block = Wall({-2.3f, 2, -3}, {0.2f, 0.2f, 0.2f});
  CaptureCamera::MovePlane({100, 0, 0});
  ExpectNear(PhotoPosition(), {-1, 2, -3});
  ExpectNear(CaptureCamera::plane2DTransPosition, {-2, 2, 0});
  engine::Object::DestroyImmediate(block->gameObject());
  // Something on the view axis just ahead of the candidate blocks too.
  auto* ahead = Wall({-2, 2, -2.7f}, {0.2f, 0.2f, 0.1f});
  CaptureCamera::MovePlane({100, 0, 0});
  ExpectNear(PhotoPosition(), {-1, 2, -3});
  engine::Object::DestroyImmediate(ahead->gameObject());
  CaptureCamera::MovePlane({100, 0, 0});
  ExpectNear(PhotoPosition(), {-2, 2, -3});
}

TEST_F(PhotoCameraTest, FixedFramingEntersThe3DViewAndSetTargetNeedsAnObject) {
  StartLua();
  Configure();
  CaptureCamera::is3DViewMode = false;
  player->transform()->set_eulerAngles({0, 180, 0});
  CaptureCamera::SetFocusOnTarget(player);
  EXPECT_TRUE(CaptureCamera::Is3DMode());
  ExpectNear(PhotoPosition(), {0, 1.36f, -2});
  ExpectNear(world::ToVec(photoRig->transform()->forward()), {0, 0, 1});
  EXPECT_THAT(ErrorOf("CaptureCamera.SetTarget(nil)"), ::testing::HasSubstr("CaptureCamera.SetTarget: the object is missing"));
  EXPECT_THAT(ErrorOf("CaptureCamera.SetFocusOnTarget(nil)"), ::testing::HasSubstr("missing"));
  Run("CaptureCamera.ReleaseCamera(); CaptureCamera.SetCamera(nil)");
  EXPECT_FALSE(CaptureCamera::parentTran);
  EXPECT_FALSE(CaptureCamera::targetTran);
  // Without a rig parent the plane operations do nothing.
  CaptureCamera::MovePlane({100, 0, 0});
  CaptureCamera::MovePlaneZ(3);
  CaptureCamera::SetCamera2D();
  ExpectNear(PhotoPosition(), {0, 1.36f, -2});
}

}  // namespace
}  // namespace worldtest
