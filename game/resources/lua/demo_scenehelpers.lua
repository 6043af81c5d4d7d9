-- The demo's scene-helper page: the scripts move, turn, search and colour objects with
-- plain numbers through Z5Util. A camera mount orbits a target point (the vertical
-- part of a turn is dropped past the pitch limits), reports how far it has turned from
-- its start pose, a child is found breadth first, a teleport point is taken along a
-- yaw, and a missing object is an error to the script.
--
--   local helpers = require("lua.demo_scenehelpers")
--   helpers.run()

local helpers = {}

local function say(text)
  Debug.Log("scene helpers: " .. text)
end

local function f3(x, y, z)
  return string.format("(%.2f, %.2f, %.2f)", x, y, z)
end

function helpers.run()
  local root = GameObject.New()
  Z5Util.SetName(root, "HelperRoot")
  local mount = GameObject.New()
  Z5Util.SetName(mount, "HelperMount")
  Z5Util.SetParent(mount, root, false)
  Z5Util.SetLocalPosition(mount, 0, 2, -10)
  Z5Util.SetLocalRotation(mount, 10, 0, 0)
  local fx, fy, fz = Z5Util.GetForward(mount)
  local rx, ry, rz = Z5Util.GetRight(mount)
  say("mount at " .. f3(Z5Util.GetPosition(mount)) .. ", children of the root: " .. Z5Util.GetChildCount(root))

  -- Orbit the point (0, 2, 0): 30 degrees around, 5 up (pitch 15, allowed), then
  -- 10 more up (25, dropped; the horizontal part stays).
  Z5Util.SetCameraMountRotateRound(mount, 0, 2, 0, 30, 5)
  local ex, ey = Z5Util.GetEulerAngles(mount)
  say(string.format("after the first orbit: pitch %.1f, yaw %.1f", ex, ey))
  Z5Util.SetCameraMountRotateRound(mount, 0, 2, 0, 15, 10)
  ex, ey = Z5Util.GetEulerAngles(mount)
  say(string.format("after the second orbit: pitch %.1f, yaw %.1f", ex, ey))
  local offset = Z5Util.CalOffsetAngle(mount, fx, fy, fz, rx, ry, rz)
  say(string.format("offset from the start pose: %.1f, %.1f", offset.x, offset.y))

  local child = GameObject.New()
  Z5Util.SetName(child, "Deep")
  Z5Util.SetParent(child, mount, false)
  local found = Z5Util.FindChildByName(root.transform, "Deep")
  say("found " .. (found and found.gameObject.name or "nothing") .. " below the root, sibling index " ..
    Z5Util.GetSiblingIndex(child))

  local tx, ty, tz = Z5Util.GetTeleportPosition(90, 2, 1, 5, 1)
  say("teleport point " .. f3(tx, ty, tz))
  Z5Util.SetPosition(child, tx, ty, tz)
  say("same place within the bounds: " .. tostring(Z5Util.JudgeSamePos4(child.transform, 3.4, 7.9, 1.4)) ..
    ", " .. tostring(Z5Util.JudgeSamePos4(child.transform, 3.4, 8.1, 1.4)))

  local ok, err = pcall(Z5Util.GetPosition, nil)
  say("a missing object: " .. (ok and "no error" or tostring(err)))

  Object.Destroy(root)
end

return helpers
