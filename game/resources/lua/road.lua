-- Helpers of the demo's main script.

local road = { frames = 0, fixed = 0 }

-- Every line goes to the engine log (the player prints it) and to the overlay.
function road.say(text)
  Debug.Log(text)
  OutLog.Log("demo", text)
end

-- Messages of the Java side reach every listener of the receiver.
function road.listenToJava()
  Z5AndroidInterface.RegisterJavaCallback(function(message)
    road.say("java: CalledFromAndroid \"" .. message .. "\"")
  end, "demo")
  Z5AndroidInterface.CallJavaFunction("Echo", "hello from lua")
  Z5AndroidInterface.CallJavaFunction("Ping")
end

local events = Z5CommonEvent.New("demo")

function road.registerDispatcher()
  CallLuaFunc.RegAllLuaFunc(function(name, ...)
    road.say("dispatcher: " .. name .. " with " .. select("#", ...) .. " value(s)")
  end)
  events:AddListener(function(value) road.say("listener: first got " .. tostring(value)) end)
  events:AddListener(function(value) road.say("listener: second got " .. tostring(value)) end, "second")
end

function road.fireEvents()
  events:Invoke("ping")
  CallLuaFunc.Call({ "onDemoEvent", 1, "two" })
end

function road.mainTable()
  return {
    FixedUpdate = function() road.fixed = road.fixed + 1 end,
    Update = function() road.frames = road.frames + 1 end,
    LateUpdate = function()
      if road.frames == 1 then road.say("main: first frame relayed") end
    end,
    OnDestroy = function()
      road.say("main: OnDestroy after " .. road.frames .. " frames and " .. road.fixed .. " fixed steps")
    end,
  }
end

return road
