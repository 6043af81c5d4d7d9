-- The demo's voice-host and SDK-utility page: the SDK's utilities (the seeded
-- generator, the three Base64 forms, XXTEA, the envelope, MD5, a script string
-- literal), then the voice-host profiles: a synchronisation from the plugin, one
-- host's profile and image URLs, an edited profile cut to its lengths and committed,
-- a recent image deleted, and the profile asked for again.
--
--   local voicehosts = require("lua.demo_voicehosts")
--   voicehosts.run(function(seconds, fn) host:Delay(seconds, fn) end)

local voicehosts = {}

local HOST = "vh1001"

local function say(text)
  Debug.Log("[voice] " .. text)
end

local function utilities()
  local R = TolvaSDK.QvRandom.Random
  local U = TolvaSDK.Utils
  R._holdRand = 1
  say("generator from seed 1: " .. R._Rand() .. " " .. R._Rand() .. " " .. R._Rand() .. " " .. R._Rand())
  local bytes = "\251\255voice?"
  say("base64: " .. U.Base64Kit.encode(bytes) .. " " .. U.Base64Kit.urlsafe_encode(bytes) .. " " ..
      U.Base64Kit.trimmed_encode(bytes) .. ", back: " .. tostring(U.Base64Kit.trimmed_decode(
        U.Base64Kit.trimmed_encode(bytes)) == bytes))
  local sealed = U.XXTEA.encrypt("host profile", "demo-key")
  say("xxtea: " .. sealed .. " -> " .. U.XXTEA.decrypt(sealed, "demo-key"))
  say("envelope opens to: " .. U.JivHash.decrypt(U.JivHash.encrypt("see you on stage", "demo-key"), "demo-key"))
  say("md5 of abc: " .. U.SimpleMd5.Convert("abc"))
  say("script literal: " .. U.QvUtils.EncodeJsString('say "hi"\n'))
end

local function describe(v)
  local h = v:GetHostInfo(HOST)
  if h == nil then
    say(HOST .. " is not cached")
    return nil
  end
  say(HOST .. " version " .. h.version .. ": " .. h.height .. ", " .. h.area .. ", \"" .. h.signature ..
      "\", " .. #h.photoList .. " photos")
  return h
end

function voicehosts.run(delay)
  utilities()
  local v = RealTimeVoicePlatform.Instance()
  v:SyncAllHostInfo()
  delay(0.2, function()
    local h = describe(v)
    if h == nil then return end
    for _, url in ipairs(v:GetRecentImageURLList(HOST)) do say("image " .. url) end
    v:SetHostInfo(HOST, "170cm tall and still growing", h.weight, h.measurements, h.like, h.area, h.loverType,
      "Thanks for listening!")
    say("edited height, cut to 16: " .. v:GetHostInfo(HOST).height)
    v:CommitHostInfo(HOST)
    v:DeleteRecentImage(HOST, 0)
    delay(0.2, function()
      v:CheckHostInfo(HOST)
      delay(0.2, function() describe(v) end)
    end)
  end)
  return true
end

return voicehosts
