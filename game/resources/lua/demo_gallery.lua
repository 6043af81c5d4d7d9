-- The demo's gallery page: a picture picked from the phone's gallery (the demo's
-- gallery/ folder), scaled down and saved as PNG under the persistent data folder,
-- then saved into the album; and a push-notification tag set.
--
--   local gallery = require("lua.demo_gallery")
--   gallery.run(Application.persistentDataPath)

local gallery = {}

local function say(text)
  Debug.Log(text)
end

function gallery.run(dataPath)
  local saved = dataPath .. "/demo_pick.png"
  local manager = GameObject("DemoPhotoManager"):AddComponent("Z5PhotoManger")
  Z5PhotoManger.SetSaveResultHandle(function(result)
    say("gallery: album save " .. result)
  end)
  PhotoPicker.PickImage(64, "Pick a picture", "image/*", saved, "png", function(texture, ok)
    if texture == nil then
      say("gallery: the picture did not load")
      return
    end
    say("gallery: picked " .. texture.name .. " (" .. texture.width .. "x" .. texture.height .. "), saved: " ..
      tostring(ok))
    if ok then manager:SaveToAlbum(saved) end
  end)
  Z6Notification.AddTag("demo", nil)
  say("gallery: push tag \"demo\" set")
end

return gallery
