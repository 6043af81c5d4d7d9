-- The Java bridge from scripts. Globals let the test drive each step.
function main()
  return {}
end

function SixAndSeven()
  Z5AndroidInterface.CallJavaFunction("Take", 1, 2.5, "three", true, nil, 6)
  local ok, err = pcall(Z5AndroidInterface.CallJavaFunction, "Take", 1, 2, 3, 4, 5, 6, 7)
  Record("seven: " .. tostring(ok) .. " " .. tostring(err))
  local sender = Z5AndroidSender.GetInstance()
  ok, err = pcall(sender.CallJavaFunction, sender, "Take", { 1, 2, 3, 4, 5, 6, 7 })
  Record("sender seven: " .. tostring(ok) .. " " .. tostring(err))
  sender:CallJavaFunction("Take", { "x", "y" })
  sender:CallJavaFunction("Take")
end

function SameKey()
  first = function(m) Record("first " .. m) end
  second = function(m) Record("second " .. m) end
  Z5AndroidInterface.RegisterJavaCallback(first, "k")
  Z5AndroidInterface.RegisterJavaCallback(second, "k")
  Z5AndroidInterface.RegisterJavaCallback(second, "")
  local t = Z5AndroidInterface.GetJavaListener()
  Record("keys " .. tostring(t:HasListener("k")) .. " " .. tostring(t:HasListener("default_func_0")))
end

function RemoveFirst()
  Z5AndroidInterface.RemoveJavaCallback(first)
end

function ValuesJavaCannotTake()
  Z5AndroidInterface.CallJavaFunction("Take", { 1, 2, 3 })
  Record("after numbers")
  Z5AndroidInterface.CallJavaFunction("Take", "a", Z5AndroidReceiver.GetInstance())
  Record("after object")
  local sender = Z5AndroidSender.GetInstance()
  sender:CallJavaFunction("Take", { "x", print })
  Record("after sender")
end
