-- Records every relayed call, and the pause and resume functions.
function main()
  Record("main")
  local host = Z5GameMain.GetInstance()
  Z5GameMain.RegisterPauseAndResumeFunc(host, function() Record("pause") end, function() Record("resume") end)
  return {
    FixedUpdate = function(...) Record("FixedUpdate " .. select("#", ...)) end,
    Update = function(...) Record("Update " .. select("#", ...)) end,
    LateUpdate = function(...) Record("LateUpdate " .. select("#", ...)) end,
    OnDestroy = function(...) Record("OnDestroy " .. select("#", ...)) end,
  }
end
