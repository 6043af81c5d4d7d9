-- The demo's movement page: the scripts probe a small yard far from the rest of the
-- scene (ground, a wall and a ceiling slab) through Z5MoveHelper and step a character
-- controller over it: it falls to the ground, walks into the wall and stops. A
-- navigation surface over the yard then gives a path around the wall.
--
--   local movement = require("lua.demo_movement")
--   movement.run()

local movement = {}

local ORIGIN = Vector3.New(200, 0, 200)
local ALL = -1

local function say(text)
  Debug.Log("movement: " .. text)
end

local function box(name, x, y, z, sx, sy, sz)
  local go = GameObject.New()
  go.name = name
  go.transform.position = Vector3.New(ORIGIN.x + x, ORIGIN.y + y, ORIGIN.z + z)
  local c = go:AddComponent("BoxCollider")
  c.size = Vector3.New(sx, sy, sz)
  return go
end

function movement.run()
  local yard = {
    box("YardGround", 0, -0.5, 0, 20, 1, 20),
    box("YardWall", 0, 1, 4, 6, 2, 0.2),
    box("YardCeiling", -5, 3, 0, 2, 0.2, 2),
  }
  local hero = GameObject.New()
  hero.name = "YardHero"
  hero.transform.position = Vector3.New(ORIGIN.x, ORIGIN.y + 2, ORIGIN.z)
  local cc = hero:AddComponent("CharacterController")
  local t = hero.transform

  local h, n = Z5MoveHelper.GetHeightToGround(t, 10, ALL, Vector3.zero)
  say(string.format("height to the ground %.2f, normal %s", h, n:ToString()))
  say("under the ceiling: " .. tostring(Z5MoveHelper.CheckPointUnderCeil(ORIGIN.x - 5, 0.5, ORIGIN.z, ALL)) ..
    ", in the open: " .. tostring(Z5MoveHelper.CheckPointUnderCeil(ORIGIN.x + 5, 0.5, ORIGIN.z, ALL)))

  local flags = Z5MoveHelper.HeroStep(t, Vector3.New(0, -5, 0), 0, 0, false, Vector3.zero, cc)
  say(string.format("fell to y %.2f, flags %d", t.position.y, flags))
  local p = t.position
  say("wall before a point 3 ahead: " .. tostring(Z5MoveHelper.WallDetection(t, p.x, p.y, p.z + 3, 10, ALL, { 0, 1 })) ..
    ", before one 5 ahead: " .. tostring(Z5MoveHelper.WallDetection(t, p.x, p.y, p.z + 5, 10, ALL, { 0, 1 })))
  flags = Z5MoveHelper.HeroStep(t, Vector3.New(0, 0, 10), 0, 0, false, Vector3.zero, cc)
  say(string.format("walked to z %.2f, flags %d", t.position.z - ORIGIN.z, flags))
  local l = Z5MoveHelper.AutoRotate(t, 1, 0, 0, 0)
  local f = Z5MoveHelper.GenFollowPosition(t, 2, 180, 0, 0)
  say("the right in local space " .. l:ToString() .. string.format(", follow point 2 behind at z %.2f",
    f.z - ORIGIN.z))

  local found, path = Z5PathFind.GetPath(t.position, ORIGIN, -1)
  say("a navigation path without a surface: " .. tostring(found) .. ", status " .. path.status .. ", corners " ..
    #path.corners)

  local surface = GameObject.New()
  surface.name = "YardSurface"
  for _, go in ipairs(yard) do go.transform.parent = surface.transform end
  surface:AddComponent("NavMeshSurface")
  found, path = Z5PathFind.GetPath(Vector3.New(ORIGIN.x, 0, ORIGIN.z + 2), Vector3.New(ORIGIN.x, 0, ORIGIN.z + 6), -1)
  local corners = {}
  for i, c in ipairs(path.corners) do
    corners[i] = string.format("(%.1f, %.1f)", c.x - ORIGIN.x, c.z - ORIGIN.z)
  end
  say("a path around the wall: " .. tostring(found) .. ", status " .. path.status .. ", corners " ..
    table.concat(corners, " "))

  Object.Destroy(hero)
  Object.Destroy(surface)
end

return movement
