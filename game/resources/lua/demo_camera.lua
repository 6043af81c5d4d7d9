-- The demo's camera page: the game camera follows the player object around a small
-- terrain (layer 8) with a wall; a swipe turns it, the return timer asks for automatic
-- follow, the player turns round and the camera swings behind it, where the wall stands
-- in the way and pulls the camera in. Then a shake, and a photo through the photo
-- camera saved under the persistent data folder.
--
--   local camera = require("lua.demo_camera")
--   camera.run(host, function() ... end)   -- host: Z5GameMain.GetInstance()

local camera = {}

local TERRAIN = 1 << 8
local PHOTO = "demo_photo.jpg"

local function say(text)
  Debug.Log("camera: " .. text)
end

local function vec(v)
  return string.format("(%.2f, %.2f, %.2f)", v.x, v.y, v.z)
end

local function pose()
  return string.format("yaw %.1f, distance %.2f, at %s", Z6Camera.GetEulerX(),
    Z6Camera.GetCurrentCameraDistance(), vec(Z6Camera.GetCurrentCameraPosition()))
end

local function setUpGameCamera(player)
  local pulledIn = false
  Z6Camera.SetCameraConfigData(
    0, 10, 15,      -- default yaw, 2D and 3D pitch
    4, 6, 1.5,      -- default 2D and 3D distance, aim height
    10, 2,          -- zoom limits
    5, 0,           -- follow step per frame (yaw; pitch is not used)
    -10, 60,        -- pitch limits
    0.3,            -- seconds before asking to follow again
    0.2, 0.2, 1, 0, -- speeds, zoom rate, (unused damping)
    TERRAIN,
    function(mode)
      say("the return timer asks for mode " .. mode .. "; following the player")
      Z6Camera.SetCameraMode(mode)
    end,
    function(forward, right, yawDifference)
      local inTheWay = Z6Camera.GetCurrentCameraDistance() < Z6Camera.desiredDistance
      if inTheWay ~= pulledIn then
        pulledIn = inTheWay
        if inTheWay then
          say("the wall is in the way: pulled in, " .. pose())
        else
          say("clear view again: " .. pose())
        end
      end
    end)
  Z6Camera.SetCamera(GameObject.Find("CameraRig/MainCamera"):GetComponent("LuaScript"))
  Z6Camera.SetTarget(player, true)
  Z6Camera.SetCamera3D()
  say("placed behind the player: " .. pose())
end

local function shake(done)
  local go = GameObject.New("CameraShake")
  local shaker = go:AddComponent("CameraShaker")
  shaker.Type = "xyz"
  shaker.Duration = 0.2
  shaker.Peak = 0.1
  shaker.Curve = AnimationCurve.Linear(0, 1, 1, 0)
  shaker:Reset()
  local cam = Camera.main.transform
  Z5GameMain.GetInstance():Delay(0.05, function()
    say(string.format("shaking, the camera is %.3f off its mount", cam.localPosition.magnitude))
  end)
  Z5GameMain.GetInstance():Delay(0.3, function()
    say("shake over: camera back at " .. vec(cam.localPosition) .. ", shaker enabled " .. tostring(shaker.enabled))
    Object.Destroy(go)
    done()
  end)
end

local function takePhoto(player, done)
  CaptureCamera.SetCamera(GameObject.Find("PhotoRig/PhotoCamera"))
  CaptureCamera.SetTarget(player)
  CaptureCamera.SetCameraConfigData(1.5, 8, 1, -10, 70, 0.2, 0.2, 1, 0.01, 0.5, TERRAIN, nil, nil)
  CaptureCamera.AsyZ6Camera()
  CaptureCamera.SetCameraEnable(true, true)
  say(string.format("photo mode on at %s, distance %.2f", vec(CaptureCamera.GetCurrentCameraPosition()),
    CaptureCamera.GetCurrentCameraDistance()))
  CaptureCamera.Capture(nil, PHOTO, 75, 0.5, 960, function(texture, path)
    local copy = CaptureCamera.GetTextureFromPath("temp.png")
    say(string.format("photo %s saved (%dx%d), copy %dx%d, found again: %s", PHOTO, texture.width, texture.height,
      copy.width, copy.height, tostring(CaptureCamera.HasTexture(PHOTO))))
    Object.Destroy(copy)
    CaptureCamera.SetCameraEnable(false, false)
    CaptureCamera.ReleaseCamera()
    done()
  end, 0, 0, Screen.width, Screen.height)
end

function camera.run(host, done)
  local player = GameObject.Find("DemoPlayer")
  setUpGameCamera(player)
  host:Delay(0.1, function()
    Z6Camera.RecordCurrentAngle()
    Z6Camera.RotateCamera(Vector3.New(300, 0, 0))
    say(string.format("a swipe turns the camera to yaw %.1f", Z6Camera.GetEulerX()))
  end)
  host:Delay(0.2, function()
    player.transform.eulerAngles = Vector3.New(0, 180, 0)
    say("the player turns round to face the wall")
  end)
  host:Delay(0.9, function()
    say("settled: " .. pose())
    shake(function()
      takePhoto(player, function()
        Z6Camera.ReleaseCamera()
        if done then done() end
      end)
    end)
  end)
end

return camera
