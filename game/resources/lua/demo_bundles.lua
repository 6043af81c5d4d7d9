-- The demo's bundle page: loads assets out of the demo game's bundles through the bundle
-- loader, synchronously and asynchronously, preloads a scene bundle, then gives every
-- reference back. The loader is put in place when the scene lacks one.
--
--   local bundles = require("lua.demo_bundles")
--   bundles.run(function(ok) ... end)   -- calls back once, a few frames later

local bundles = {}

local function say(text)
  Debug.Log("[bundles] " .. text)
end

local function loader()
  local l = Z5AssetBundleLoader.Instance
  if l == nil then
    local go = GameObject.New("Z5AssetBundleLoader")
    Object.DontDestroyOnLoad(go)
    l = go:AddComponent("Z5AssetBundleLoader")
  end
  return l
end

-- Loads, instantiates and releases; `done(ok)` gets whether every step found its asset.
function bundles.run(done)
  local l = loader()
  l:Init()
  local ok = true

  local greeting = l:LoadAsset("texts/greeting.txt")
  if greeting then say("text: " .. greeting.text) else ok = false end

  local block = l:LoadAsset("ui/demo/stone_block")
  if block then say("instantiated " .. block:Instantiate().name) else ok = false end

  local shader = l:FindShader("Custom/Standard Terrain3")
  say("shader found: " .. tostring(shader ~= nil))

  l:LoadAsync("materials/floor.mat", function(mat)
    if mat then say("material " .. mat.name .. " on " .. mat.shaderName) else ok = false end
    local total, seen = 0, 0
    l:LoadSceneAb("scenes/demo_field.unity", 1, function(n) total = n end, function()
      seen = seen + 1
      if seen < total then return end
      say("scene bundles ready: " .. seen)
      l:UnLoadAsset("scenes/demo_field.unity")
      l:UnLoadAsset("materials/floor.mat")
      l:UnLoadAsset("ui/demo/stone_block")
      l:UnLoadAsset("texts/greeting.txt")
      say("released; materials.ab count " .. l:RefCount("materials.ab"))
      if done then done(ok) end
    end)
  end)
end

return bundles
