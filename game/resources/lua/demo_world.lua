-- The demo's world page: three streaming quad trees (large, medium and small scenery),
-- built from game/world/world.json by tools/z5tree during the build and shipped as
-- Lua-table text (lua/world/<tree>.lua), are read back with require and rebuilt. The
-- large tree's cells are entered at once; then a walker crosses the world and the
-- streaming manager enters the cells that come into view and leaves those that drop
-- out, cloning one object per frame out of the demo's world bundle.
--
--   local world = require("lua.demo_world")
--   world.run(host, function() ... end)   -- host: Z5GameMain.GetInstance()

local world = {}

local RANGES = { large = 24, medium = 10, small = 4 }
local STEPS = 24
local STEP_SECONDS = 0.04
local START, FINISH = Vector3.New(-26, 0, -20), Vector3.New(26, 0, 20)
local SLOTS = { "leftUp", "leftDown", "rightUp", "rightDown" }

local function say(text)
  Debug.Log("[world] " .. text)
end

local function vec(t)
  return Vector3.New(t[1], t[2], t[3])
end

local labels = {}  -- cell -> "small(-20,-20)"

-- Reads a tree's text back (it sets the global `root`) and rebuilds the tree.
local function readTree(name, onLoad)
  root = nil
  require("lua.world." .. name)
  local text = root
  root = nil
  local tree = Z5QuadTree.CreateTree(vec(text.center), text.range)
  local cells, records = 0, 0
  local function fill(cell, t)
    cells = cells + 1
    labels[cell] = string.format("%s(%g,%g)", name, t.center[1], t.center[3])
    cell.onSceneObjectLoad = onLoad
    for _, g in ipairs(t.gameObjects or {}) do
      records = records + 1
      local info = tree:AddNodeSceneObjectInfo(cell, g.prefabPath, g.parentPath, vec(g.localPosition),
        vec(g.localRotation), vec(g.localScale), g.layer, g.name)
      local j = 0
      while g.lightmapInfo[j] do
        local l = g.lightmapInfo[j]
        local so = l.lightmapScaleOffset
        info:AddLightmapInfo(l.name, l.lightmapIndex, Vector4.New(so[1], so[2], so[3], so[4]))
        j = j + 1
      end
      j = 0
      while g.childLayer[j] do
        info:AddChildLayerInfo(g.childLayer[j])
        j = j + 1
      end
    end
    for _, slot in ipairs(SLOTS) do
      local child = t[slot]
      if child then fill(tree:AddNode(cell, slot, vec(child.center), child.range, onLoad), child) end
    end
  end
  fill(tree.root, text)
  say(string.format("%s tree read back: %d cells, %d objects", name, cells, records))
  return tree
end

local function names(cells)
  local out = {}
  for _, c in ipairs(cells) do out[#out + 1] = labels[c] or "?" end
  return #out > 0 and table.concat(out, " ") or "none"
end

local function loader()
  local l = Z5AssetBundleLoader.Instance
  if l == nil then
    local go = GameObject.New("Z5AssetBundleLoader")
    Object.DontDestroyOnLoad(go)
    l = go:AddComponent("Z5AssetBundleLoader")
  end
  if not Z5AssetBundleLoader.isInit then l:Init() end
  return l
end

function world.run(host, done)
  local l = loader()
  local mgr = Z5QuadTreeObjMgr.Instance()
  GameObject.New("WorldRoot")
  local walker = GameObject.New("WorldWalker")

  -- The clones the cells hold (a left cell's clones are destroyed at the frame's end).
  local function placed()
    local n = 0
    for cell in pairs(labels) do n = n + #cell.objects end
    return n
  end
  -- Each clone as it arrives: its placement, layer, and its children's lightmaps and layers.
  local function onLoad(go)
    local p = go.transform.localPosition
    local parts = {}
    for i = 0, go.transform.childCount - 1 do
      local child = go.transform:GetChild(i).gameObject
      local r = child:GetComponent("Renderer")
      parts[#parts + 1] = string.format("%s %s/%d", child.name, r and tostring(r.lightmapIndex) or "-", child.layer)
    end
    local r = go:GetComponent("Renderer")
    say(string.format("frame %d: placed %s at (%g, %g), layer %d, lightmap %s%s", Time.frameCount, go.name, p.x, p.z,
      go.layer, r and tostring(r.lightmapIndex) or "-", #parts > 0 and "; children " .. table.concat(parts, ", ") or ""))
  end

  local trees = {}
  for _, name in ipairs({ "large", "medium", "small" }) do trees[name] = readTree(name, onLoad) end

  -- The first load: the large tree only; the script enters those cells itself, here
  -- through the immediate road.
  walker.transform.position = START
  local first = mgr:GetVisableNodes(true, trees.large, trees.medium, trees.small, START, RANGES.large,
    RANGES.medium, RANGES.small)
  for _, cell in ipairs(first) do
    cell.isEnter = true
    cell.asyncLoad = false
    cell:OnEnter()
  end
  say(string.format("first load: %s entered at once, %d objects placed", names(first), placed()))

  local function step(i)
    local pos = Vector3.Lerp(START, FINISH, i / STEPS)
    walker.transform.position = pos
    local before = {}
    for _, c in ipairs(mgr.curEnterNodes or {}) do before[c] = true end
    local cells = mgr:GetVisableNodes(false, trees.large, trees.medium, trees.small, pos, RANGES.large,
      RANGES.medium, RANGES.small)
    local entered, now = {}, {}
    for _, c in ipairs(cells) do
      now[c] = true
      if not before[c] then entered[#entered + 1] = c end
    end
    local left = {}
    for c in pairs(before) do
      if not now[c] then left[#left + 1] = c end
    end
    table.sort(left, function(a, b) return labels[a] < labels[b] end)
    if #entered > 0 or #left > 0 then
      say(string.format("step %d at (%.1f, %.1f): entered %s; left %s; %d cells in view, %d objects placed", i,
        pos.x, pos.z, names(entered), names(left), #cells, placed()))
    end
  end

  for i = 1, STEPS do
    host:Delay(i * STEP_SECONDS, function() step(i) end)
  end
  host:Delay((STEPS + 1) * STEP_SECONDS, function()
    say(string.format("walk over: %d objects placed; leaving every cell", placed()))
    mgr:RemoveAll()
    host:Delay(0.15, function()
      say(string.format("all cells left: %d objects placed, world bundle uses %d", placed(),
        l:RefCount("world_demo.ab")))
      if done then done() end
    end)
  end)
end

return world
