// Camera touch routing and the virtual joystick, driven by touches fed to the engine's
// input and dispatched once a frame by Z5InputManager, as the scripts run it: the
// joystick function records its events, and the cameras' state shows the orbit, the
// plane pan and the pinch zoom.

#include <string>

#include "host/Z5InputManager.h"
#include "platform/engine/Input.h"
#include "tests/world/world_fixture.h"
#include "world/CaptureCamera.h"
#include "world/InputManagerExtend.h"

namespace worldtest {
namespace {

using engine::TouchPhase;
using world::CaptureCamera;
using world::InputManagerExtend;
using world::Z6Camera;

// What the scripts do every frame: one dispatch pass.
class Dispatch : public engine::MonoBehaviour {
  Z5_COMPONENT(Dispatch, engine::MonoBehaviour)
 public:
  void Update() override { host::Z5InputManager::Update(engine::Time::deltaTime()); }
};

constexpr float kDt = 1.0f / 60.0f;

class TouchRoutingTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    StartLua();
    Run(R"(
      Z5InputManager.SetInputHandleFunc(function() end)
      Z5InputManager.SetJoyStickHandle(function(event, v)
        Record(string.format("%d:%.0f,%.0f", event, v.x, v.y))
      end)
    )");
    engine::GameObject::Create("Dispatch")->AddComponent<Dispatch>();
    MakeRig();
    Z6Camera::SetCamera(script);
    Z6Camera::SetTarget(player, 1.5f, true);
    Z6Camera::defaultDistance3D = 6;
    Z6Camera::defaultY3D = 15;
    Z6Camera::minDistance = 2;
    Z6Camera::maxDistance = 10;
    Z6Camera::yMinLimit = -60;
    Z6Camera::yMaxLimit = 60;
    Z6Camera::xSpeedScale = 0.2f;
    Z6Camera::ySpeedScale = 0.1f;
    Z6Camera::zoomRate = 1;
    Z6Camera::DefaultStart();
    Step();
  }

  // The photo camera's own rig "PhotoRig" holding "PhotoCamera", operable and on.
  void PhotoRig(bool in3D) {
    engine::GameObject* rigObject = engine::GameObject::Create("PhotoRig");
    engine::GameObject* cam = engine::GameObject::Create("PhotoCamera");
    cam->transform()->SetParent(rigObject->transform(), false);
    photoRig = rigObject;
    CaptureCamera::SetCamera(cam);
    CaptureCamera::SetTarget(player);
    CaptureCamera::resolutionFactor = 1;
    CaptureCamera::xSpeedScale = 0.1f;
    CaptureCamera::ySpeedScale = 0.1f;
    CaptureCamera::movePlaneRate = 1;
    CaptureCamera::zoomRate = 1;
    CaptureCamera::minDistance = 1;
    CaptureCamera::maxDistance = 20;
    CaptureCamera::desiredDistance = 15;
    CaptureCamera::is3DViewMode = in3D;
    CaptureCamera::SetCameraEnable(true, true);
  }

  static void Feed(int finger, TouchPhase phase, float x, float y) { engine::Input::FeedTouch(finger, phase, {x, y}); }
  static void Touch(int finger, TouchPhase phase, float x, float y) {
    Feed(finger, phase, x, y);
    Step();
  }
  static std::string Joystick() {
    std::string s;
    for (const auto& r : Records()) s += (s.empty() ? "" : " ") + r;
    Records().clear();
    return s;
  }

  engine::GameObject* photoRig = nullptr;
};

TEST_F(TouchRoutingTest, ALeftFingerDrivesTheJoystick) {
  // Down and up without moving: only the end.
  Touch(0, TouchPhase::Began, 200, 300);
  Touch(0, TouchPhase::Ended, 200, 300);
  EXPECT_EQ(Joystick(), "2:0,0");

  // A drag: the start on the first move, offsets from the start on every move (a finger
  // held still too), the end at the lift.
  Touch(0, TouchPhase::Began, 200, 300);
  Touch(0, TouchPhase::Moved, 230, 310);
  Step();
  Touch(0, TouchPhase::Ended, 240, 320);
  EXPECT_EQ(Joystick(), "1:200,300 3:30,10 3:30,10 2:0,0");
  EXPECT_EQ(InputManagerExtend::currentMoveFingerId, -1);
  // The camera did not turn.
  EXPECT_FLOAT_EQ(Z6Camera::eulerX, 0);
}

TEST_F(TouchRoutingTest, ASecondLeftFingerTakesOverTheJoystick) {
  Touch(0, TouchPhase::Began, 200, 300);
  Touch(0, TouchPhase::Moved, 210, 300);
  EXPECT_EQ(Joystick(), "1:200,300 3:10,0");
  Touch(1, TouchPhase::Began, 300, 400);  // finger 0 held still reports first, from its start
  EXPECT_EQ(Joystick(), "3:10,0");
  // The first move after the takeover (here finger 0's) sends the new start; both
  // fingers then report offsets from the second finger's start.
  Touch(0, TouchPhase::Moved, 220, 300);
  EXPECT_EQ(Joystick(), "1:300,400 3:-80,-100 3:0,0");
  Touch(0, TouchPhase::Ended, 220, 300);  // not the joystick finger any more: no end
  EXPECT_EQ(Joystick(), "3:0,0");
  Touch(1, TouchPhase::Ended, 300, 400);
  EXPECT_EQ(Joystick(), "2:0,0");
}

TEST_F(TouchRoutingTest, OneRightFingerOrbitsTheGameCamera) {
  const float pitch = Z6Camera::eulerY;
  Touch(1, TouchPhase::Began, 1000, 800);
  Touch(1, TouchPhase::Moved, 1100, 850);
  EXPECT_NEAR(Z6Camera::eulerX, 100 * 0.2f, 1e-4);
  EXPECT_NEAR(Z6Camera::eulerY, pitch - 50 * 0.1f, 1e-4);
  // Absolute from the angles recorded at the down: a finger held still stays put.
  Step();
  EXPECT_NEAR(Z6Camera::eulerX, 20, 1e-4);
  Touch(1, TouchPhase::Ended, 1100, 850);
  // A new gesture starts from the angles of its own down.
  Touch(2, TouchPhase::Began, 500, 900);
  Touch(2, TouchPhase::Moved, 450, 900);
  EXPECT_NEAR(Z6Camera::eulerX, 20 - 50 * 0.2f, 1e-4);
  EXPECT_EQ(Joystick(), "");
}

TEST_F(TouchRoutingTest, InPhotoModeEveryFingerIsARightFinger) {
  PhotoRig(true);
  const Vector3 photoAt = world::ToVec(photoRig->transform()->position());
  Touch(0, TouchPhase::Began, 200, 300);  // in the joystick zone
  Touch(0, TouchPhase::Moved, 240, 300);
  Touch(0, TouchPhase::Ended, 240, 300);
  EXPECT_EQ(Joystick(), "");
  // Both cameras take the rotation; the photo camera's rig only moves in its own step.
  EXPECT_NEAR(Z6Camera::eulerX, 40 * 0.2f, 1e-4);
  EXPECT_NEAR(CaptureCamera::eulerX, 40 * 0.1f, 1e-4);
  EXPECT_GT(Vector3::Distance(world::ToVec(photoRig->transform()->position()), photoAt), 0.1f);
}

TEST_F(TouchRoutingTest, InThePhotoCamerasPlaneViewOneFingerPans) {
  PhotoRig(false);
  const Vector3 from = world::ToVec(photoRig->transform()->position());
  const Vector3 right = world::ToVec(photoRig->transform()->right());
  Touch(1, TouchPhase::Began, 1000, 800);
  Touch(1, TouchPhase::Moved, 1010, 800);
  // One pan step of move.x x speed along the rig's right axis, backwards.
  ExpectNear(world::ToVec(photoRig->transform()->position()), from - right * 1.0f);
  EXPECT_FLOAT_EQ(Z6Camera::eulerX, 0);
  EXPECT_FLOAT_EQ(CaptureCamera::eulerX, 0);
  // Held away from its start, the finger keeps panning.
  Step();
  ExpectNear(world::ToVec(photoRig->transform()->position()), from - right * 2.0f);
}

TEST_F(TouchRoutingTest, TwoRightFingersPinchZoomTheCameraInCharge) {
  Feed(1, TouchPhase::Began, 1000, 500);
  Feed(2, TouchPhase::Began, 1200, 500);
  Step();
  // Spreading by 10 pixels: a zoom value of +10 brings the camera closer.
  Touch(2, TouchPhase::Moved, 1210, 500);
  EXPECT_NEAR(Z6Camera::desiredDistance, 6 - 10 * kDt * 6, 1e-4);
  const float spread = Z6Camera::desiredDistance;
  Step();  // held still: no change
  EXPECT_FLOAT_EQ(Z6Camera::desiredDistance, spread);
  // Pinching together by 10: -10.
  Touch(1, TouchPhase::Moved, 1010, 500);
  EXPECT_NEAR(Z6Camera::desiredDistance, spread + 10 * kDt * spread, 1e-4);
  EXPECT_FLOAT_EQ(Z6Camera::eulerX, 0);  // a pinch does not turn
  Feed(1, TouchPhase::Ended, 1010, 500);
  Feed(2, TouchPhase::Ended, 1210, 500);
  Step();

  // With the photo camera on in its 3D view, the photo camera zooms; its new distance
  // lies outside the game camera's limits, so the game camera stays.
  PhotoRig(true);
  const float game = Z6Camera::desiredDistance;
  Feed(1, TouchPhase::Began, 1000, 500);
  Feed(2, TouchPhase::Began, 1200, 500);
  Step();
  Touch(2, TouchPhase::Moved, 1210, 500);
  EXPECT_NEAR(CaptureCamera::desiredDistance, 15 - 10 * kDt * 15, 1e-4);
  EXPECT_FLOAT_EQ(Z6Camera::desiredDistance, game);
}

TEST_F(TouchRoutingTest, AThirdRightFingerChangesNothingButItsLastPosition) {
  Feed(1, TouchPhase::Began, 1000, 500);
  Feed(2, TouchPhase::Began, 1200, 500);
  Feed(3, TouchPhase::Began, 1400, 700);
  Step();
  const float distance = Z6Camera::desiredDistance;
  Touch(3, TouchPhase::Moved, 1500, 900);
  EXPECT_FLOAT_EQ(Z6Camera::desiredDistance, distance);
  EXPECT_FLOAT_EQ(Z6Camera::eulerX, 0);
  ASSERT_NE(InputManagerExtend::Slot(3), nullptr);
  ExpectNear(InputManagerExtend::Slot(3)->lastPos, {1500, 900, 0});
  ExpectNear(InputManagerExtend::Slot(3)->startPos, {1400, 700, 0});
  EXPECT_EQ(InputManagerExtend::rightPointDataList.size(), 3u);
}

TEST_F(TouchRoutingTest, AfterAPinchTheFingerLeftOrbitsOnWithoutAJump) {
  Touch(1, TouchPhase::Began, 1000, 800);
  Touch(1, TouchPhase::Moved, 1050, 800);
  EXPECT_NEAR(Z6Camera::eulerX, 10, 1e-4);
  Touch(2, TouchPhase::Began, 1300, 800);  // angles recorded again: yaw 10
  Feed(1, TouchPhase::Moved, 1040, 800);
  Feed(2, TouchPhase::Moved, 1310, 800);
  Step();
  EXPECT_NEAR(Z6Camera::eulerX, 10, 1e-4);
  EXPECT_LT(Z6Camera::desiredDistance, 6);
  Touch(2, TouchPhase::Ended, 1310, 800);
  Step();
  EXPECT_NEAR(Z6Camera::eulerX, 10, 1e-4);  // held still where the pinch left it
  Touch(1, TouchPhase::Moved, 1045, 800);
  EXPECT_NEAR(Z6Camera::eulerX, 10 + 5 * 0.2f, 1e-4);
  Touch(1, TouchPhase::Ended, 1045, 800);
  EXPECT_TRUE(InputManagerExtend::rightPointDataList.empty());
}

TEST_F(TouchRoutingTest, ScriptsSeeTheRoutingAndOutOfRangeFingersAreIgnored) {
  EXPECT_EQ(testfx::RunText(*rt, R"(
    local I = InputManagerExtend
    local parts = { I.JOYSTICK_START, I.JOYSTICK_END, I.JOYSTICK_MOVE, I.maxFingersSupport, #I.pointerDataArr }
    I.OnDown(12, Vector3.New(1, 2, 0), true)
    I.OnDown(-1, Vector3.New(1, 2, 0), false)
    I.OnMove(12, Vector3.New(5, 5, 0))
    I.OnUp(-1, Vector3.New(5, 5, 0))
    I.AddRightPointerData(7)  -- no slot yet
    parts[#parts + 1] = #I.rightPointDataList
    I.OnDown(4, Vector3.New(100, 100, 0), true)
    parts[#parts + 1] = I.currentMoveFingerId
    parts[#parts + 1] = tostring(I.moveStart)
    local slot = I.pointerDataArr[5]
    parts[#parts + 1] = slot.id .. ":" .. tostring(slot.isUsed) .. ":" .. tostring(slot.isLeft)
    I.OnMove(4, Vector3.New(110, 105, 0))
    parts[#parts + 1] = string.format("%.0f,%.0f", slot.lastPos.x, slot.lastPos.y)
    I.OnUp(4, Vector3.New(110, 105, 0))
    I.OnDown(6, Vector3.New(1000, 500, 0), false)
    parts[#parts + 1] = #I.rightPointDataList .. ":" .. I.rightPointDataList[1].id
    I.RemoveRightPointerData(6)
    parts[#parts + 1] = #I.rightPointDataList
    I.JoyStickStart(Vector2.New(1, 2))
    I.JoyStickMove(Vector2.New(3, 4))
    I.JoyStickEnd()
    return table.concat(parts, " ")
  )"),
            "1 2 3 10 0 0 4 true 4:true:true 110,105 1:6 0");
  EXPECT_EQ(Joystick(), "1:100,100 3:10,5 2:0,0 1:1,2 3:3,4 2:0,0");

  // The wheel zooms the game camera outside photo mode.
  const float before = Z6Camera::desiredDistance;
  Run("InputManagerExtend.OnMouseWheel(10)");
  EXPECT_LT(Z6Camera::desiredDistance, before);

  // Without a joystick function the events are dropped.
  Run("InputManagerExtend.joyStickHandle = nil");
  Touch(0, TouchPhase::Began, 200, 300);
  Touch(0, TouchPhase::Moved, 210, 300);
  Touch(0, TouchPhase::Ended, 210, 300);
  EXPECT_EQ(Joystick(), "");
}

}  // namespace
}  // namespace worldtest
