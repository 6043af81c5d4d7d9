-- The demo's input page: the two fields of the scene's "InputDemo" canvas, "name" (names
-- validated as names, up to 16 characters) and "pin" (a four-digit PIN, masked). The
-- page focuses each field, types on the phone's keyboard (the engine's keyboard
-- stand-in) as a user would, logs what the field made of it, and closes the keyboard:
-- the submitted text reaches the page's listeners. A tap on the name field from the
-- events file (game/events.example.txt) focuses it again; the page then types a
-- second name. Without the events file the page ends after the PIN.
--
--   local input = require("lua.demo_input")
--   input.run(host)

local input = {}

local function say(text)
  Debug.Log(text)
end

-- Focuses the field, types `typed` on its keyboard, then presses the keyboard's Done.
local function typeAndSubmit(host, field, typed, after)
  field:ActivateInputField()
  host:Delay(0.05, function()
    local k = TouchScreenKeyboard.current
    if k == nil or not field.isFocused then
      say("input: no keyboard for " .. field.gameObject.name)
      return
    end
    k:Type(typed)
    host:Delay(0.05, function()
      say("input: " .. field.gameObject.name .. " typed '" .. typed .. "', the field holds '" .. field.text ..
        "' and shows '" .. field.textComponent.text .. "' (caret at " .. field.caretPosition .. ")")
      k:Done()
      if after then host:Delay(0.05, after) end
    end)
  end)
end

-- Looks for a focus by a tap every tenth of a second, `left` more times.
local function watchForTaps(host, field, left)
  if left <= 0 then return end
  host:Delay(0.1, function()
    local k = TouchScreenKeyboard.current
    if field.isFocused and k ~= nil then
      say("input: the name field was tapped; its keyboard opened with '" .. k.text .. "'")
      k.text = ""
      k:Type("ann lee")
      host:Delay(0.05, function() k:Done() end)
      return
    end
    watchForTaps(host, field, left - 1)
  end)
end

function input.run(host)
  local canvas = GameObject.Find("InputDemo")
  if canvas == nil then
    say("input: no demo canvas in the scene")
    return false
  end
  local function field(name)
    return canvas.transform:Find(name).gameObject:GetComponent("InputFieldExtend")
  end
  local name, pin = field("name"), field("pin")

  Z5ListenerAdapter.GetInstance():AddListener(name.onValueChanged, function(text)
    say("input: the name changed to '" .. text .. "'")
  end)
  name.onEndEdit:AddListener(function(text) say("input: name submitted '" .. text .. "'") end)
  pin.onEndEdit:AddListener(function(text) say("input: PIN submitted (" .. #text .. " digits)") end)
  say("input: ready, name validation " .. name.characterValidation .. ", limit " .. name.characterLimit ..
    "; PIN content type " .. pin.contentType .. ", limit " .. pin.characterLimit)

  typeAndSubmit(host, name, "jOHN  o'nEIL", function()
    typeAndSubmit(host, pin, "12a345", function() watchForTaps(host, name, 8) end)
  end)
  return true
end

return input
