-- The demo's button page: the three buttons of the scene's "ButtonDemo" canvas ("tap",
-- "double" in double-click mode, "long"), whose gestures reach one script function per
-- tag. The touches come from the events file (game/events.example.txt): a tap on "tap",
-- a double tap on "double" and a long press on "long"; without it the page only waits.
--
--   local buttons = require("lua.demo_buttons")
--   buttons.run()

local buttons = {}

local function say(text)
  Debug.Log(text)
end

local function where(data)
  if data == nil then return "nowhere" end
  return string.format("(%.0f, %.0f)", data.position.x, data.position.y)
end

-- What each tag does, by the tag the gesture carries.
local byTag = {}

byTag[Z5UIButtonExtend.ON_CLICK] = function(name, data, button)
  local kind = "a tap"
  if not button:IsQuick() then kind = "the end of a long press" end
  if button:IsMoving() then kind = "a drag" end
  say("buttons: " .. name .. " clicked at " .. where(data) .. " (" .. kind .. ", click count " ..
    data.clickCount .. ", hit " .. tostring(button:IsHitButton(data)) .. ")")
end

byTag[Z5UIButtonExtend.ON_DOUBLE_CLICK] = function(name, data)
  say("buttons: " .. name .. " double-clicked at " .. where(data))
end

byTag[Z5UIButtonExtend.ON_LONG_TOUCH] = function(name, data)
  say("buttons: " .. name .. " long-touched at " .. where(data))
end

local function dispatch(data, sender, tag)
  local f = byTag[tag]
  if f then f(sender.gameObject.name, data, sender) end
end

function buttons.run()
  local canvas = GameObject.Find("ButtonDemo")
  if canvas == nil then
    say("buttons: no demo canvas in the scene")
    return false
  end
  local function button(name)
    return canvas.transform:Find(name).gameObject:GetComponent("Z5UIButtonExtend")
  end
  local tap, double, long = button("tap"), button("double"), button("long")

  for _, b in ipairs({ tap, double, long }) do b.onClick:AddListener(dispatch) end
  double.onDoubleClick:AddListener(dispatch, "demo")
  long.onLongTouch:AddListener(dispatch)

  say("buttons: ready, long touch after " .. Z5UIButtonExtend.long_touch_intervel .. " s; keys " ..
    tap.onClick:GetRegistedFuncKey(dispatch) .. " and " .. double.onDoubleClick:GetRegistedFuncKey(dispatch))
  return true
end

return buttons
