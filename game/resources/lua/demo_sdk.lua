-- The demo's publisher-SDK page: puts the SDK facade in place, logs in and buys
-- through it, and receives every SDK event by name through the global dispatcher.
-- The first start logs in a new guest account; after the soft restart the stored
-- login is used (a returning account). Each run buys one item.
--
--   local sdk = require("lua.demo_sdk")
--   sdk.run()   -- after the dispatcher is registered: it is wrapped, not replaced

local sdk = { events = {} }

local function say(text)
  Debug.Log("[sdk] " .. text)
end

local function show(v)
  if type(v) == "table" then return "{" .. table.concat(v, ",") .. "}" end
  return tostring(v)
end

-- Every event of the facade, by name.
local handlers = {}

handlers.onTolvaSDKLoginSuccess = function(data, playerId)
  say("logged in as player " .. tostring(playerId) .. " (" .. tostring(data) .. ")")
  TolvaSDKControl.InitPaySdk("DEMO-RSA-PUBLIC-KEY")
end
handlers.onTolvaRegistSuccess = function() say("a new account was made") end
handlers.onTolvaSDKLoginError = function(code) say("login failed: " .. tostring(code)) end
handlers.onTolvaSDKLoginNetError = function(args) say("login network error: " .. show(args)) end
handlers.onTolvaSDKBindSuccess = function(args) say("bound: " .. show(args)) end
handlers.onTolvaSDKPasswordHadBeenModified = function() say("password changed: log in again") end
handlers.onProcessClearUserInfo = function() say("user information cleared") end
handlers.onTolvaSDKFaceBookOnSuccess = function(args) say("Facebook done: " .. show(args)) end
handlers.onTolvaSDKFaceBookOnCancel = function(args) say("Facebook cancelled: " .. show(args)) end
handlers.onTolvaSDKFaceBookOnError = function(args) say("Facebook failed: " .. show(args)) end
handlers.onTolvaSDKPayInitSuccess = function()
  say("store ready")
  TolvaSDKControl.DoPurchase("gem_100", "s1", "c1", "DemoHero", "demo")
end
handlers.onTolvaSDKPayInitFailed = function() say("store not available") end
handlers.onTolvaSDKPayMissAccount = function() say("no store account") end
handlers.onTolvaSDKPayRSAKeyNotMatch = function() say("store key mismatch") end
handlers.onTolvaPurchaseSuccess = function() say("bought gem_100") end
handlers.onTolvaPurchaseCancel = function() say("purchase cancelled") end
handlers.onTolvaPurchaseFailed = function() say("purchase failed") end
handlers.onTolvaRequestGold = function() say("orders waiting: ask the game server for gold") end
handlers.onTolvaVerifyFail = function() say("purchase not verified") end
handlers.phoneHasBinded = function() say("phone already bound") end
handlers.phoneBindSuccess = function() say("phone bound") end
handlers.phoneBindFail = function() say("phone bind failed") end
handlers.phoneBindVerifyCodeTimeOut = function() say("verification code expired") end
handlers.phoneBindFailCountLock = function() say("phone binding locked") end
handlers.formatError = function() say("phone number has the wrong form") end

sdk.handlers = handlers

local function facade()
  local go = GameObject.Find("TolvaSDKControl")
  if go == nil then
    go = GameObject.New("TolvaSDKControl")
    Object.DontDestroyOnLoad(go)
    go:AddComponent("TolvaSDKControl")
  end
  return go
end

function sdk.run()
  if TolvaSDKControl == nil then
    say("the SDK facade is not bound in this build")
    return false
  end
  local previous = CallLuaFunc.onCommonCallBack
  CallLuaFunc.RegAllLuaFunc(function(name, ...)
    local handler = handlers[name]
    if handler then
      sdk.events[#sdk.events + 1] = name
      handler(...)
    end
    if previous then previous(name, ...) end
  end)
  facade()
  TolvaSDKControl.InitTolvaSdk(TolvaSDKControl.PACKAGE_GOOGLE, TolvaSDKControl.GetNowSystemLanguageCode())
  TolvaSDKControl.SetDebugStatus(true)
  say("storage granted: " .. tostring(TolvaSDKControl.CheckReadWritePermissionStatus()))
  TolvaSDKControl.TryFastLogin()
  return true
end

return sdk
