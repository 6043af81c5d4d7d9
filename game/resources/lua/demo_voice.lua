-- The demo's voice page: records the stand-in microphone (a 440 Hz sine unless the
-- player's --microphone says otherwise) into a voice file under the persistent data
-- folder, loads the file back and plays it.
--
--   local voice = require("lua.demo_voice")
--   voice.run(host)   -- stops the recording two seconds later

local voice = {}

local function say(text)
  Debug.Log("[voice] " .. text)
end

local function fileSize(path)
  local file = io.open(path, "rb")
  if not file then return -1 end
  local size = file:seek("end")
  file:close()
  return size
end

-- Stops the recording, saves it, reads the file back and plays it.
local function stopAndPlay()
  local path = Application.persistentDataPath .. "/voice/demo.wav"
  local seconds = Z5Audio.StopRecordAudio(path)
  local data = Z5Audio.GetAudioData()
  say("recorded " .. seconds .. " s into " .. path .. ": " .. fileSize(path) .. " bytes, " .. #data .. " kept to send")

  Z5Audio.PlayAudio(path)
  local clip = Z5Audio.clip_play
  say("playing " .. clip.name .. ": " .. clip.samples .. " samples, " .. clip.channels .. " channel(s) at "
    .. clip.frequency .. " Hz, " .. clip.length .. " s; playing " .. tostring(Z5Audio.audioSource.isPlaying))
  local trimmed = Z5Audio.TrimSilence(clip, 0.25)
  say("trimmed below 0.25: " .. (trimmed and trimmed.samples .. " samples" or "nothing loud"))
end

-- Records two seconds and then plays them (called where the run lasts that long).
function voice.run(host)
  say(Z5Audio.GetDevices() .. " microphone(s)")
  if not Z5Audio.CheckRecordDevice() then return end
  Z5Audio.StartRecordAudio()
  say("recording at " .. Z5Audio.samplingRate .. " Hz, at most " .. Z5Audio.audioTimeMax .. " s")
  host:Delay(2.0, stopAndPlay)
end

return voice
