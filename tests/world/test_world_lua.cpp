// Every member of the world's script surface called from a script, and the engine types
// scripts use to set up and check the cameras: colliders, casts, cameras, textures.

#include "platform/engine/physics/Collider.h"
#include "tests/world/world_fixture.h"
#include "world/CaptureCamera.h"

namespace worldtest {
namespace {

class WorldLuaTest : public WorldTest {};

TEST_F(WorldLuaTest, EveryGameCameraMemberIsCallableWithThePartsArguments) {
  StartLua();
  MakeRig({0, 0, 0});
  Run(R"(
    local player = GameObject.Find('Player')
    local cam = GameObject.Find('Camera')
    Z6Camera.SetCameraConfigData(0, 10, 15, 4, 6, 1.5, 10, 2, 5, 0, -10, 60, 1, 0.2, 0.2, 1, 0, 0, nil, nil)
    Z6Camera.SetCamera(cam:GetComponent('LuaScript'))
    Z6Camera.SetTarget(player)
    Z6Camera.SetTarget(player, true)
    Z6Camera.SetTarget(player, 1.5, true)
    Z6Camera.SetRoleTargetAtDefault(player, 1.5)
    Z6Camera.SetRoleTarget(player)
    Z6Camera.SetCamera3D()
    Z6Camera.SetCamera2D()
    Z6Camera.SetCamera3D()
    Z6Camera.DefaultStart()
    Z6Camera.SetCameraAtDefault()
    Z6Camera.ResetToDefault()
    Z6Camera.SetResolutionFactor(1)
    Z6Camera.SetCameraMode(Z6CameraMode.e_AutoRuning)
    Z6Camera.SetAutoRunMode()
    Z6Camera.SetByCdoT(15, 6, 10, 2, 1.5, -10, 60)
    Z6Camera.SetByCdoR(1, 5, 5)
    Z6Camera.RecordCurrentAngle()
    Z6Camera.RotateCamera(Vector3.New(10, 5, 0))
    Z6Camera.ZoomCamera(2)
    Z6Camera.CameraInput()
    Z6Camera.OnRotateInput(Vector3.New(1, 1, 0))
    Z6Camera.OnZoomInput(1)
    Z6Camera.DoUpdate(0.016)
    Record(string.format('%.2f %.2f %.2f', Z6Camera.GetMinDistance(), Z6Camera.GetMaxDistance(),
      Z6Camera.GetCurrentCameraDistance()))
    Record(Z6Camera.GetCurrentCameraPosition():ToString() .. ' ' .. Z6Camera.GetCurrentCameraForward():ToString() ..
      ' ' .. Z6Camera.GetCurrentCameraRight():ToString() .. ' ' .. Z6Camera.GetCurrentCameraRotation():ToString())
    Record(string.format('%.1f %.1f', Z6Camera.GetEulerX(), Z6Camera.GetEulerY()))
    Z6Camera.SetFocusOnTarget(player, 2, 180, 0, 1.4, 0)
    Z6Camera.SetFocusOnTarget(player)
    Record('mode ' .. Z6Camera.cameraMode .. ' ' .. tostring(Z6Camera.is3DViewMode) .. ' ' .. Z6Camera.resolutionFactor)
    Z6Camera.terrainMask = 256
    Z6Camera.ReleaseCamera()
    Record(tostring(Z6Camera.parentTran) .. ' ' .. tostring(Z6Camera.cameraTran ~= nil))
  )");
  ASSERT_EQ(Records().size(), 5u);
  EXPECT_EQ(Records()[0], "2.00 10.00 6.00");
  EXPECT_EQ(Records()[3], "mode 2 true 1.0");
  EXPECT_EQ(Records()[4], "nil true");
  EXPECT_EQ(world::Z6Camera::terrainMask, 256);
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(WorldLuaTest, EveryPhotoCameraAndToolMemberIsCallable) {
  StartLua();
  MakeRig({0, 0, 0});
  engine::GameObject::Create("Tool")->AddComponent<world::CaptureTool>();
  Run(R"(
    local player = GameObject.Find('Player')
    CaptureCamera.SetCamera(GameObject.Find('Camera'))
    CaptureCamera.SetTarget(player)
    CaptureCamera.SetCameraConfigData(1.5, 8, 1, -10, 70, 0.2, 0.2, 1, 0.01, 0.5, 0, function() end,
      function() Record('slider') end)
    CaptureCamera.SetResolutionFactor(1)
    CaptureCamera.SetCameraEnable(true, true)
    Record(tostring(CaptureCamera.GetCameraEnable()) .. ' ' .. tostring(CaptureCamera.Is3DMode()))
    CaptureCamera.AsyZ6Camera()
    CaptureCamera.RecordCurrentAngle()
    CaptureCamera.RotateCamera(Vector3.New(5, 5, 0))
    CaptureCamera.ZoomCamera(3)
    CaptureCamera.ZoomDistance(3)
    CaptureCamera.DoUpdate(0.016)
    CaptureCamera.SetCamera2D()
    CaptureCamera.MovePlane(Vector3.New(10, 0, 0))
    CaptureCamera.UpdatePlaneMoveTransform(Vector3.New(0.1, 0, 0))
    CaptureCamera.MovePlaneZ(2)
    CaptureCamera.UpdatePlaneMoveZTransform()
    CaptureCamera.CalculatePlanePosition(Vector3.New(0, 1, 0))
    Record(CaptureCamera.CalculatePlaneTargetPosition(1):ToString())
    CaptureCamera.SetCamera3D()
    CaptureCamera.SetFocusOnTarget(player, 2, 180, 0, 1.4, 0)
    CaptureCamera.SetFocusOnTarget(player)
    Record(string.format('%.2f', CaptureCamera.GetCurrentCameraDistance()) .. ' ' ..
      CaptureCamera.GetCurrentCameraPosition():ToString() .. ' ' .. CaptureCamera.GetCurrentCameraForward():ToString() ..
      ' ' .. CaptureCamera.GetCurrentCameraRight():ToString() .. ' ' .. CaptureCamera.GetCurrentCameraRotation():ToString())
    Record(tostring(CaptureCamera.HasTexture('none.jpg')) .. ' ' .. tostring(CaptureCamera.GetTextureFromPath('none.jpg')))
    CaptureCamera.UploadImage('http://127.0.0.1:9/x', 'none.jpg', nil, nil)
    CaptureCamera.UploadImageEx('http://127.0.0.1:9/x', 'none.jpg', nil, nil, nil)
    CaptureCamera.DownloadImage('http://127.0.0.1:9/x', 'none.jpg', false, nil, function() Record('no file') end)
    CaptureCamera.Capture(Camera.main, 'lua.jpg', 80, 1, 4096, function(t, p) Record('captured ' .. t.width) end,
      0, 0, 32, 16)
    Record('gpu ' .. tostring(CaptureTool.Instance.UseGPUScaleTexture))
    Record('fix ' .. CaptureCamera.fixVec3:ToString() .. ' ' .. CaptureCamera.plane2DCheckDistance)
    CaptureCamera.SetCameraEnable(false, false)
    CaptureCamera.ReleaseCamera()
  )");
  Step(20);
  EXPECT_THAT(Records(), ::testing::Contains("true true"));
  EXPECT_THAT(Records(), ::testing::Contains("slider"));
  EXPECT_THAT(Records(), ::testing::Contains("false nil"));
  EXPECT_THAT(Records(), ::testing::Contains("no file"));
  EXPECT_THAT(Records(), ::testing::Contains("gpu false"));
  EXPECT_THAT(Records(), ::testing::Contains("fix (0.00, 0.13, 0.00) 0.5"));
  EXPECT_THAT(Records(), ::testing::Contains("captured 32"));
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(WorldLuaTest, ScriptsBuildCollidersCastAndReadCamerasAndTextures) {
  StartLua();
  MakeRig({0, 0, 0});
  Run(R"(
    local wall = GameObject.New('ScriptWall')
    wall.layer = 8
    wall.transform.position = Vector3.New(0, 1, 5)
    local box = wall:AddComponent('BoxCollider')
    box.size = Vector3.New(4, 2, 1)
    local hit, info = Physics.Linecast(Vector3.New(0, 1, 0), Vector3.New(0, 1, 10), 1 << 8)
    Record(tostring(hit) .. ' ' .. info.point:ToString() .. ' ' .. info.normal:ToString() .. ' ' ..
      string.format('%.2f', info.distance) .. ' ' .. info.collider.gameObject.name .. ' ' .. info.transform.name)
    local miss, none = Physics.Raycast(Vector3.New(0, 1, 0), Vector3.New(0, 0, 1), 100, 1 << 3)
    Record(tostring(miss) .. ' ' .. tostring(none))
    local ray = Ray.New(Vector3.New(0, 1, 0), Vector3.New(0, 0, 2))
    local ok, byRay = Physics.Raycast(ray, 100)
    Record(tostring(ok) .. ' ' .. #Physics.RaycastAll(ray) .. ' ' .. #Physics.OverlapSphere(Vector3.New(0, 1, 5), 1))
    local sphere, swept = Physics.SphereCast(Vector3.New(0, 1, 0), 0.25, Vector3.New(0, 0, 1), 20, Physics.AllLayers)
    Record(string.format('%s %.2f %d %s', tostring(sphere), swept.distance, LayerMask.NameToLayer('Default'),
      tostring(Physics.CheckSphere(Vector3.New(0, 1, 5), 0.2))))
    local mesh = Mesh.New()
    mesh.vertices = { Vector3.New(-5, 0, -5), Vector3.New(-5, 0, 5), Vector3.New(5, 0, -5) }
    mesh.triangles = { 0, 1, 2 }
    local ground = GameObject.New('ScriptGround'):AddComponent('MeshCollider')
    ground.sharedMesh = mesh
    local down, g = Physics.Raycast(Vector3.New(-2, 3, -2), Vector3.New(0, -1, 0))
    Record(tostring(down) .. ' ' .. g.triangleIndex .. ' ' .. mesh.vertexCount)

    local cam = Camera.main
    cam.fieldOfView = 60
    Record(cam.gameObject.name .. ' ' .. Camera.allCamerasCount .. ' ' .. Screen.width .. 'x' .. Screen.height ..
      ' ' .. cam.pixelWidth .. ' ' .. string.format('%.3f', cam.aspect))
    local p = cam:WorldToViewportPoint(Vector3.New(0, 0, 10))
    Record(p:ToString() .. ' ' .. cam:ScreenPointToRay(Vector3.New(960, 540, 0)).direction:ToString())
    local tex = Texture2D.New(4, 2)
    tex:SetPixel(0, 0, Color.New(1, 0, 0, 1))
    tex:Apply()
    Record(tex.width .. 'x' .. tex.height .. ' ' .. tex:GetPixel(0, 0).r .. ' ' .. #tex:EncodeToPNG() .. ' ' ..
      tostring(#tex:EncodeToJPG(50) > 0))
  )");
  ASSERT_EQ(Records().size(), 8u);
  EXPECT_EQ(Records()[0], "true (0.00, 1.00, 4.50) (0.00, 0.00, -1.00) 4.50 ScriptWall ScriptWall");
  EXPECT_EQ(Records()[1], "false nil");
  EXPECT_EQ(Records()[2], "true 1 1");
  EXPECT_EQ(Records()[3], "true 4.25 0 true");
  EXPECT_EQ(Records()[4], "true 0 3");
  EXPECT_EQ(Records()[5], "Camera 1 1920x1080 1920 1.778");
  EXPECT_EQ(Records()[6], "(0.50, 0.50, 10.00) (0.00, 0.00, 1.00)");
  EXPECT_EQ(Records()[7].substr(0, 7), "4x2 1.0");
  // Sizes the engine cannot make are errors, before anything is allocated.
  EXPECT_THAT(ErrorOf("Texture2D.New(100000, 100000)"), ::testing::HasSubstr("out of range width / height"));
  EXPECT_THAT(ErrorOf("RenderTexture.GetTemporary(-1, 4)"), ::testing::HasSubstr("out of range"));
}

}  // namespace
}  // namespace worldtest
