-- The demo's sound and cutscene page. The banks are copied from the game's built-in
-- resources into the patch data ("<persistent data>/patch/data/<name>.bank"), as a
-- patch download would leave them; the middleware reads them at its first use. Music
-- plays on the scene object "SoundDemo" with the music bus lowered, beside two
-- one-shots. The scene's cutscene "DemoCutscene" then plays, its items reaching the
-- handlers below in order; on the second run it is skipped half-way.
--
--   local sound = require("lua.demo_sound")
--   sound.run(host, secondRun)

local sound = {}

local function say(text)
  Debug.Log("[sound] " .. text)
end

-- The values a handler gets, as text.
local function show(...)
  local out = {}
  for i = 1, select("#", ...) do
    local v = select(i, ...)
    if type(v) == "userdata" then
      local kind = getmetatable(v).__name
      if kind == "Color" then
        v = string.format("RGBA(%.2f, %.2f, %.2f, %.2f)", v.r, v.g, v.b, v.a)
      elseif kind == "Vector2" then
        v = "(" .. v.x .. ", " .. v.y .. ")"
      else
        v = kind .. " " .. v.name
      end
    end
    out[#out + 1] = tostring(v)
  end
  return table.concat(out, ", ")
end

local function installBanks()
  local folder = Application.persistentDataPath .. "/patch/data"
  Z5IO.MkDir(folder)
  for _, name in ipairs({ "Master", "Music" }) do
    local ok, err = Z5ResourceManager.Copy("sound/" .. name .. ".json", folder .. "/" .. name .. ".bank")
    if not ok then say("bank " .. name .. " not installed: " .. tostring(err)) end
  end
end

local function playMusic(host)
  local speaker = GameObject.Find("SoundDemo"):GetComponent("SoundEventModule")
  local music = speaker:Play("event:/Music/Theme", false, false)
  Z5SoundMixer.SetBackgroundMusicVolume(0.4)
  say(music.Event .. " playing " .. tostring(music:IsPlaying()) .. ", music bus at "
    .. string.format("%.2f", RuntimeManager.GetVCA(Z5SoundMixer.musicVca):getVolume()))
  Z5SoundMixer.PlayOneShot("event:/UI/Click")
  local confirm = speaker:Play("event:/UI/Confirm", false, false)
  say("one-shots: event:/UI/Click at the origin, " .. confirm.Event .. " on the speaker; "
    .. #speaker.eventEmitter .. " emitter(s)")
  host:Delay(0.6, function()
    say("0.6 s later: music playing " .. tostring(music:IsPlaying()) .. ", confirm playing "
      .. tostring(confirm:IsPlaying()))
    speaker:StopByEvent("event:/Music/Theme")
    say("music stopped: playing " .. tostring(music:IsPlaying()))
  end)
end

local function setHandlers()
  local D = Z5CutsceneDirector
  local function relay(name)
    return function(...) say("cutscene: " .. name .. "(" .. show(...) .. ")") end
  end
  D.SetBeginHandleFunc(function(...)
    relay("CutSceneBegin")(...)
    local camera = D.GetCurrentSceneObject()
    say("cutscene: shot camera " .. (camera and camera.gameObject.name or "none"))
  end)
  D.SetCommonTalkHandleFunc(relay("ShowCommonTalkWindow"))
  D.SetPlayAnimationHandleFunc(relay("PlayAnimation"))
  D.SetFogEffectHandleFunc(relay("TriggerFogEffect"))
  D.SetTalkBubbleHandleFunc(relay("TalkBubbleByText"))
  D.SetBarrageTextHandleFunc(relay("ShowBarrageText"))
  D.SetFinishedHandleFunc(relay("CutSceneFinished"))
end

local function playCutscene(host, secondRun)
  setHandlers()
  Z5CutsceneDirector.PlayCutSceneByName("DemoCutscene")
  if secondRun then
    host:Delay(0.5, function()
      Z5CutsceneDirector.SkipCutSceneByName("DemoCutscene")
      local camera = Z5CutsceneDirector.GetCurrentSceneObject()
      say("cutscene skipped half-way; shot camera " .. (camera and camera.gameObject.name or "none"))
    end)
  end
end

function sound.run(host, secondRun)
  installBanks()
  if not secondRun then playMusic(host) end
  playCutscene(host, secondRun)
end

return sound
