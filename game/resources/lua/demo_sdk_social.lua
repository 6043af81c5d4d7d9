-- The demo's social and phone page of the publisher SDK: once the player is logged in
-- it binds the account through Facebook (a Facebook login, its permissions and the
-- pending game requests come back), then binds a phone number with the verification
-- code the player received. After the soft restart both are bound already: the phone
-- binding answers so at once.
--
--   local social = require("lua.demo_sdk_social")
--   social.run()   -- after lua.demo_sdk's run: the events reach that page first
--
-- social.run(delay) takes the function that calls fn after some seconds,
-- delay(seconds, fn); by default the host's Delay.

local social = { events = {} }

local function say(text)
  Debug.Log("[sdk social] " .. text)
end

local PHONE_NUMBER = "0912345678"
-- What the player types from the text message (the stand-in accepts the code it sent).
local VERIFY_CODE = "246810"

local started = false
local delay = nil

local function startPhoneBinding()
  say("binding the phone number")
  TolvaSDKControl.StartBindPhone(PHONE_NUMBER)
  -- The code arrives by text message; the player enters it a moment later.
  delay(0.25, function()
    if TolvaSDKControl.CheckPhoneIsBind() then return end
    say("entering the verification code")
    TolvaSDKControl.DoTelephoneBind(VERIFY_CODE)
  end)
end

local handlers = {}

handlers.onTolvaSDKLoginSuccess = function()
  if started then return end
  started = true
  TolvaSDKControl.SetGameFacebookAppId("100200300400500")
  TolvaSDKControl.SetGameFacebookAppName("Z5 Demo")
  if TolvaSDKControl.IsBindFacebook() then
    say("Facebook is bound already")
    startPhoneBinding()
    return
  end
  say("binding the account through Facebook")
  TolvaSDKControl.BindByFacebook()
end

handlers.onTolvaSDKFaceBookOnSuccess = function(args)
  local api = args and args[1]
  if api == "Login" then
    say("Facebook login as " .. tostring(args[2]))
  elseif api == "Request_Pemissions" then
    say("Facebook permissions granted")
  elseif api == "Send_Request_Data" then
    local count = 0
    for from in string.gmatch(args[2] or "", '"from":{"id":"[^"]*","name":"([^"]*)"}') do
      count = count + 1
      say("game request from " .. from)
    end
    say(count .. " game request(s) waiting")
    startPhoneBinding()
  end
end

handlers.onTolvaSDKBindSuccess = function(args)
  if args and args[1] == "Facebook" then
    say("Facebook bound: " .. tostring(TolvaSDKControl.IsBindFacebook()))
  end
end

handlers.phoneBindSuccess = function()
  say("phone bound, the status follows")
  delay(0.1, function()
    say("phone bound by status: " .. tostring(TolvaSDKControl.CheckPhoneIsBind()))
  end)
end
handlers.phoneHasBinded = function() say("this account has a phone number already") end
handlers.phoneBindFail = function() say("wrong verification code") end
handlers.phoneBindVerifyCodeTimeOut = function() say("the verification code ran out; ask for a new one") end
handlers.phoneBindFailCountLock = function() say("too many wrong codes; try again later") end
handlers.formatError = function() say("the phone number has the wrong form") end

function social.run(delayFn)
  if TolvaSDKControl == nil then
    say("the SDK facade is not bound in this build")
    return false
  end
  started = false
  delay = delayFn or function(seconds, fn) Z5GameMain.GetInstance():Delay(seconds, fn) end
  local previous = CallLuaFunc.onCommonCallBack
  CallLuaFunc.RegAllLuaFunc(function(name, ...)
    if previous then previous(name, ...) end
    local handler = handlers[name]
    if handler then
      social.events[#social.events + 1] = name
      handler(...)
    end
  end)
  return true
end

return social
