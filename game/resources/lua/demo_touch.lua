-- The demo's touch page: the scripts run the touch dispatch once a frame, and its
-- handler logs every finger that goes down or up (type 1 in the world, 4 over the
-- interface). World fingers also drive the virtual joystick (a finger down in the lower
-- left of the screen) and the game camera (other fingers: one orbits, two pinch-zoom).
-- The scene's selection screen (Z5InitialScene) picks a bead of the row "Beads" by a
-- short tap and tells the global dispatcher "SelectInitialBead".
--
-- The touches come from the events file (game/events.example.txt, after the soft
-- restart): a tap on the "tap" button, a drag on the left, a tap on the third bead and
-- a two-finger spread; without it the page only waits.
--
--   local touch = require("lua.demo_touch")
--   touch.run(host)   -- host: Z5GameMain.GetInstance()

local touch = {}

local function say(text)
  Debug.Log("touch: " .. text)
end

local function xy(v)
  return string.format("(%.0f, %.0f)", v.x, v.y)
end

local function camera()
  return string.format("camera distance %.2f, yaw %.1f", Z6Camera.GetCurrentCameraDistance(), Z6Camera.GetEulerX())
end

-- The game camera behind a fixed focus point, looking along +z at the row of beads.
local function setUpCamera()
  local focus = GameObject.New("TouchDemoFocus")
  focus.transform.position = Vector3.New(0, 0, -12)
  Z6Camera.SetCameraConfigData(
    0, 10, 15,        -- default yaw, 2D and 3D pitch
    4, 6, 1.5,        -- default 2D and 3D distance, aim height
    8, 3,             -- zoom limits
    5, 0,             -- follow steps (not used here)
    -10, 60,          -- pitch limits
    0,                -- no return to automatic follow
    0.2, 0.2, 0.05, 0, -- degrees per pixel, zoom rate, (unused damping)
    0, nil, nil)      -- no terrain test, no mode or data function
  Z6Camera.SetCamera(GameObject.Find("CameraRig/MainCamera"):GetComponent("LuaScript"))
  Z6Camera.SetTarget(focus, true)
  Z6Camera.SetCamera3D()
end

local function onTouch(kind, finger, phase, position, isLeft)
  local where = kind == Z5InputManager.TYPE_TOUCHUI and "over the interface" or "in the world"
  if phase == 21 then
    local zone = ""
    if kind == Z5InputManager.TYPE_TOUCH then zone = isLeft and ", joystick finger" or ", camera finger" end
    say(string.format("finger %d down %s at %s%s", finger, where, xy(position), zone))
  elseif kind == Z5InputManager.TYPE_TOUCH then
    local others = 0
    for _ in pairs(Z5InputManager.touchMap) do others = others + 1 end
    say(string.format("finger %d up %s at %s (%d other world finger(s) down); %s", finger, where, xy(position),
      others, camera()))
  else
    say(string.format("finger %d up %s at %s", finger, where, xy(position)))
  end
end

local joystickNames = { [1] = "start at", [2] = "end", [3] = "moved by" }

local function onJoystick(event, vector)
  say(string.format("joystick %s %s", joystickNames[event] or tostring(event), xy(vector)))
end

-- Hears the selection screen's pick and hands every event on to the earlier dispatcher.
local function listenForPicks()
  local previous = CallLuaFunc.onCommonCallBack
  CallLuaFunc.RegAllLuaFunc(function(name, ...)
    if name == "SelectInitialBead" then
      local index, position = ...
      say(string.format("bead %d picked at (%.1f, %.1f, %.1f)", index, position.x, position.y, position.z))
    end
    if previous then previous(name, ...) end
  end)
end

function touch.run(host)
  setUpCamera()
  listenForPicks()
  Z5InputManager.SetInputHandleFunc(onTouch)
  Z5InputManager.SetJoyStickHandle(onJoystick)

  -- The dispatch runs once a frame from a script component of its own.
  local runner = GameObject.New("TouchDemo"):AddComponent("LuaScript")
  runner:SetLuaObject({}, nil, nil, function() Z5InputManager.Update(Time.deltaTime) end)

  -- The soft restart takes the scene's event system with the old host; without one
  -- every touch is a world touch. The page makes a new one for the interface.
  local button = GameObject.Find("ButtonDemo/tap").transform.position
  local function overButton()
    return tostring(Z5InputManager.IsOverGUI(Vector2.New(button.x, button.y)))
  end
  if EventSystem.current == nil then
    say("no event system: the \"tap\" button at " .. xy(button) .. " is over the interface: " .. overButton())
    local events = GameObject.New("TouchEventSystem")
    events:AddComponent("EventSystem")
    events:AddComponent("StandaloneInputModule")
  end
  say("the \"tap\" button at " .. xy(button) .. " is over the interface: " .. overButton())

  local bead = GameObject.Find("Beads/bead3").transform.position
  host:Delay(0.05, function()
    local screen = Camera.main:WorldToScreenPoint(bead)
    say(string.format("ready: up to %d fingers; %s; the third bead is on screen at %s, over the interface %s",
      Z5InputManager.MAX_SUPPORT_FINGERID, camera(), xy(screen), tostring(Z5InputManager.IsOverGUI(screen))))
  end)
end

return touch
