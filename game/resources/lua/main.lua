-- The demo game's main script: the road from start-up to a clean end.
--
-- First run: logs through the overlay, registers pause and resume functions, a
-- listener table and the global dispatcher, talks to the Java side, then asks for a
-- soft restart (the first scene again) after 1.5 s. Second run (the splash stage is
-- 3 by then): quits the application after 2 s. Both runs log in and buy through the
-- SDK facade (a new account first, the stored login after the restart); the first
-- also binds the account through Facebook and binds a phone number. Both runs play the
-- scene's cutscene (the second skips it half-way); the first also plays music.

local road = require("lua.road")
local device = require("lua.demo_device")
local bundles = require("lua.demo_bundles")
local http = require("lua.demo_http")
local sdk = require("lua.demo_sdk")
local sprites = require("lua.demo_sprites")
local social = require("lua.demo_sdk_social")
local uitext = require("lua.demo_ui_text")
local voice = require("lua.demo_voice")
local cameraDemo = require("lua.demo_camera")
local files = require("lua.demo_files")
local buttonsDemo = require("lua.demo_buttons")
local worldDemo = require("lua.demo_world")
local sound = require("lua.demo_sound")
local lightingDemo = require("lua.demo_lighting")
local gallery = require("lua.demo_gallery")
local tweenDemo = require("lua.demo_tween")
local chat = require("lua.demo_chat")
local touchDemo = require("lua.demo_touch")
local instancingDemo = require("lua.demo_instancing")
local reflectionDemo = require("lua.demo_reflection")
local sdfDemo = require("lua.demo_sdf")
local inputDemo = require("lua.demo_input")
local nameboardsDemo = require("lua.demo_nameboards")
local publisherButton = require("lua.demo_publisher_button")
local sceneHelpers = require("lua.demo_scenehelpers")
local movement = require("lua.demo_movement")

function main()
  local host = Z5GameMain.GetInstance()
  local secondRun = Z5GameMain.MovieAndSplashStage >= 3
  road.say("main: scripts running (" .. (secondRun and "after the soft restart" or "first start") .. ")")

  Z5GameMain.RegisterPauseAndResumeFunc(host,
    function() road.say("main: paused") end,
    function() road.say("main: resumed") end)

  road.listenToJava()
  road.registerDispatcher()
  sdk.run()
  social.run()
  sound.run(host, secondRun)

  host:Delay(0.5, function()
    road.say("main: half a second later, frame " .. Time.frameCount)
    road.fireEvents()
  end)

  if not secondRun then
    device.run(Application.persistentDataPath)
    uitext.run()
    files.run(Application.persistentDataPath)
    buttonsDemo.run()
    http.run()
    bundles.run(function(ok) road.say("main: bundle demo " .. (ok and "done" or "failed")) end)
    sprites.run(Application.persistentDataPath)
    chat.run()
    sdfDemo.run()
    cameraDemo.run(host, function() road.say("main: camera demo done") end)
    worldDemo.run(host, function() road.say("main: world demo done") end)
    gallery.run(Application.persistentDataPath)
    tweenDemo.run()
    reflectionDemo.run(host, function() road.say("main: reflection demo done") end)
    inputDemo.run(host)
    publisherButton.run()
    sceneHelpers.run()
    movement.run()
  end

  if secondRun then
    voice.run(host)
    lightingDemo.run(host)
    touchDemo.run(host)
    instancingDemo.run(host)
    nameboardsDemo.run(host)
    host:Delay(2.0, function()
      road.say("main: quitting after " .. road.frames .. " frames")
      Application.Quit()
    end)
  else
    host:Delay(1.5, function()
      road.say("main: soft restart (loading the first scene again)")
      Z5GameMain.MovieAndSplashStage = 3
      SceneManager.LoadScene("first")
    end)
  end

  return road.mainTable()
end
