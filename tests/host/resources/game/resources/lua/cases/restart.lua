-- First run (stage below 3): keeps handles in static slots, then, on its third frame,
-- sets the stage to 3 and loads the first scene again. Second run: only records.
function main()
  local stage = Z5GameMain.MovieAndSplashStage
  Record("main stage " .. stage)
  local frames = 0
  if stage < 3 then
    CallLuaFunc.RegAllLuaFunc(function(name) Record("old dispatcher " .. name) end)
    Z5AndroidInterface.RegisterJavaCallback(function(m) Record("old java " .. m) end)
  else
    Z5AndroidInterface.RegisterJavaCallback(function(m) Record("new java " .. m) end)
  end
  return {
    Update = function()
      frames = frames + 1
      if stage < 3 and frames == 3 then
        Record("restart")
        Z5GameMain.MovieAndSplashStage = 3
        SceneManager.LoadScene("first")
      end
    end,
    OnDestroy = function() Record("OnDestroy stage " .. stage) end,
  }
end
