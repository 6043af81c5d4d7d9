-- The demo's instancing page: the scene object "scene" holds two instance groups on
-- "scene/Instances" (eight rocks along z = 14 with culling spheres of their own, five
-- lightmapped bushes along z = 30 culled with the default spheres) and a grass field of
-- three clump groups on "scene/Grass" (x 4, 10 and 16). The page puts the player object
-- in the grass (it bends the grass: GrassInteractive, added here) and the main camera
-- 8 behind it. Every tenth of a second the page logs what that frame drew (the visible
-- rocks and bushes, the culling state, the grass batches and the player position the
-- grass shaders read) and the camera follows the player, whom the lighting page walks
-- east one step a tenth. A step of the camera refreshes every fifth instance group in
-- turn (the rocks are group 0, the bushes group 1), so a group's visible set changes
-- only at its turn; the grass culls every frame.
--
--   local instancing = require("lua.demo_instancing")
--   instancing.run(host)   -- host: Z5GameMain.GetInstance(); 16 steps, 1.6 s

local instancing = {}

local STEPS = 16
local BEHIND = Vector3.New(0, 2, -8)

local function say(text)
  Debug.Log("instancing: " .. text)
end

-- The frame's instanced draws by material: draws, instances, and whether the
-- draws carried per-instance values.
local function drawn()
  local by = {}
  for _, d in ipairs(Graphics.GetFrameDraws()) do
    local name = d.material and d.material.name or "?"
    local e = by[name] or { draws = 0, instances = 0, kind = d.kind, props = false }
    e.draws = e.draws + 1
    e.instances = e.instances + d.count
    e.props = e.props or d.hasProperties
    by[name] = e
  end
  return by
end

local function groupText(by, name, group)
  local e = by[name]
  local shown = e and e.instances or 0
  return string.format("%s %d of %d%s", name, shown, group.instanceCount,
    (e and e.props) and " (lightmap offsets)" or "")
end

local function frameText(manager, grass, camera)
  local by = drawn()
  local groups = manager.instanceGroups
  local g = by["grass"]
  local p = Shader.GetGlobalVector("_CharacterPos")
  local culling = manager.updateInterval == -1 and "paused" or ("every " .. manager.updateInterval)
  return string.format("frame %d, camera at x %.0f: %s, %s (culling %s, updateIndex %d); grass %d of 3 groups, %d batch(es) of %d clumps; _CharacterPos (%.1f, %.1f, %.1f)",
    Time.frameCount, camera.position.x, groupText(by, "rock", groups[1]), groupText(by, "bush", groups[2]),
    culling, manager.updateIndex, grass.resultNum, g and g.draws or 0, g and g.instances or 0, p.x, p.y, p.z)
end

function instancing.run(host)
  local scene = GameObject.Find("scene")
  local player = GameObject.Find("DemoPlayer")
  local rig = GameObject.Find("CameraRig")
  if not scene or not player or not rig then
    say("no scene, player or camera rig; skipped")
    return
  end
  local manager = GameObject.Find("scene/Instances"):GetComponent("InstanceGroupManager")
  local grass = GameObject.Find("scene/Grass"):GetComponent("GrassGroupManager")
  say(string.format("%d instance groups, instancing %s; the camera has not moved: %d draws this frame",
    #manager.instanceGroups, tostring(SystemInfo.supportsInstancing), Graphics.frameDrawCount))

  local bender = player:AddComponent("GrassInteractive")
  say(string.format("the player bends the grass: %s %s", GrassInteractive._PLAYER_INTERACTIVE_ON,
    tostring(Shader.IsKeywordEnabled(GrassInteractive._PLAYER_INTERACTIVE_ON))))

  local function follow()
    local p = player.transform.position
    rig.transform.position = Vector3.New(p.x + BEHIND.x, p.y + BEHIND.y, p.z + BEHIND.z)
  end
  follow()

  local step = 0
  local function tick()
    host:Delay(0.1, function()
      step = step + 1
      say(frameText(manager, grass, rig.transform))
      if step < STEPS then
        follow()
        tick()
      else
        bender.enabled = false
        say(string.format("walk over; the grass keyword is %s", tostring(Shader.IsKeywordEnabled("_PLAYER_INTERACTIVE_ON"))))
        -- What the scene helpers do on a camera change: retarget both managers and set their distances.
        manager:UpdateCullingCamera(Camera.main)
        grass:UpdateCullingCamera(Camera.main)
        manager:UpdateCullingDistance(400, 0.25, 50, 300)
        grass:UpdateCullingDistance(400)
        say(string.format("culling retargeted to %s and %s, distances set to 100 and 120",
          manager.mainCamera.gameObject.name, grass.mainCamera.gameObject.name))
      end
    end)
  end
  tick()
end

return instancing
