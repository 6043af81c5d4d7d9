function main()
  local host = Z5GameMain.GetInstance()
  host:Delay(0.1, nil)
  host:Delay(0.25, function(...) Record("delay " .. select("#", ...)) end)
  host:DelayX(0.5, function() Record("delayx") end)
  host:HideSplash(function() Record("hidden") end)
  Record("gc " .. tostring(pcall(Z5GameMain.GC_Collect)))
  Record("obb " .. tostring(Z5GameMain.GetIsObb()))
  return {}
end
