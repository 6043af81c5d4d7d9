-- The demo's device page: reads the phone's facts through the device bridge and the
-- platform facts, then writes a small file under the persistent data folder and reads
-- it back.
--
--   local device = require("lua.demo_device")
--   local ok = device.run(Application.persistentDataPath)

local device = {}

local function say(text)
  Debug.Log(text)
end

-- The facts as "name=value" lines, in a fixed order.
function device.facts()
  local facts = {
    { "platform", Z5Platform.GetPlatformName() },
    { "runtime", Z5Platform.GetRuntimePlatform() },
    { "model", Z6DeviceUtil.GetDeivceName() },
    { "brand", Z5CallSelfAndroid.GetDeviceBrand() },
    { "system", Z5CallSelfAndroid.GetSystemVersion() },
    { "operator", Z5CallSelfAndroid.GetOperatorType() },
    { "channel", Z5CallSelfAndroid.GetChannelInfo() },
    { "version", Z5CallSelfAndroid.GetVersionName() .. " (" .. Z5CallSelfAndroid.GetVersionCode() .. ")" },
    { "network", Z5Platform.GetNetworkStatus() },
    { "64-bit", Z5Platform.Is64Bit() },
  }
  local lines = {}
  for _, f in ipairs(facts) do
    lines[#lines + 1] = f[1] .. "=" .. tostring(f[2])
  end
  return lines
end

-- Writes the facts to <folder>/demo/device.txt and reads the file back. Returns true
-- when the text read equals the text written.
function device.run(folder)
  if folder == nil or folder == "" then
    say("device: no persistent data folder given")
    return false
  end
  local lines = device.facts()
  for _, line in ipairs(lines) do say("device: " .. line) end

  local path = folder .. "/demo/device.txt"
  local text = table.concat(lines, "\n") .. "\n"
  Z5IO.SaveFile(path, text)

  local file = io.open(path, "rb")
  if not file then
    say("device: could not open " .. path)
    return false
  end
  local back = file:read("a")
  file:close()
  local same = back == text
  say("device: wrote and read back " .. #back .. " bytes at " .. path .. (same and " (same)" or " (DIFFERENT)"))
  return same
end

return device
