function main()
  local host = Z5GameMain.GetInstance()
  host:Delay(0.1, nil)
  host:Delay(0.25, function(...) Record("delay " .. select("#", ...)) end)
  host:DelayX(0.5, function() Record("delayx") end)
  host:DelayX(0.1, nil)
  host:HideSplash(function() Record("hidden") end)
  host:HideSplash(nil)
  host:HideSplash()
  Record("gc " .. tostring(pcall(Z5GameMain.GC_Collect)))
  Record("obb " .. tostring(Z5GameMain.GetIsObb()))
  Z5GameMain.PauseEditor()
  Z5GameMain.ResumeEditor()
  local before = Z5GameMain.MovieAndSplashStage
  Z5GameMain.MovieAndSplashStage = 5
  Record("stage " .. before .. " " .. Z5GameMain.MovieAndSplashStage)
  Z5GameMain.RegisterPauseAndResumeFunc(host, nil, nil)
  return {}
end
