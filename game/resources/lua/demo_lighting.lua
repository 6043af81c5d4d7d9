-- The demo's lighting page: the scene's lighting manager lights the open ground, and two
-- lighting zones stand east of the player: a warm meadow (x 4 to 10) and a dark cave
-- (x 11 to 17). The player object walks east through both; every tenth of a second
-- the page logs the render values the zones blend: fog, ambient light, the height fog
-- and the actors' sky light the main light publishes.
--
--   local lighting = require("lua.demo_lighting")
--   lighting.run(host)   -- host: Z5GameMain.GetInstance(); the walk takes 1.6 s

local lighting = {}

local function say(text)
  Debug.Log("lighting: " .. text)
end

local function rgb(c)
  return string.format("(%.2f, %.2f, %.2f)", c.r, c.g, c.b)
end

local function vec(v)
  return string.format("(%.3f, %.3f, %.3f, %.3f)", v.x, v.y, v.z, v.w)
end

local function values()
  return string.format("fog %s %.1f..%.1f, ambient %s x %.2f, height fog %s, _VSkyLight %s",
    rgb(RenderSettings.fogColor), RenderSettings.fogStartDistance, RenderSettings.fogEndDistance,
    rgb(RenderSettings.ambientSkyColor), RenderSettings.ambientIntensity,
    vec(Shader.GetGlobalVector("_HeightFogParams")), vec(Shader.GetGlobalVector("_VSkyLight")))
end

function lighting.run(host)
  local player = GameObject.Find("DemoPlayer")
  if not player then
    say("no player object; skipped")
    return
  end
  local sun = GameObject.Find("Lighting/primaryLight"):GetComponent("Light")
  say(string.format("scene light: intensity %.2f, fog mode %d, ambient mode %d; %s", sun.intensity,
    RenderSettings.fogMode, RenderSettings.ambientMode, values()))
  local x = 2
  local function walk()
    player.transform.position = Vector3.New(x, 0, 0)
    host:Delay(0.1, function()
      say(string.format("player at x %.0f: %s", x, values()))
      x = x + 1
      if x <= 17 then
        walk()
      else
        say(string.format("walk over: the sun's intensity is %.2f", sun.intensity))
      end
    end)
  end
  walk()
end

return lighting
