-- The demo's SDF text page: a chat line on the signed-distance-field label with a sprite
-- from the atlas pool and a link, the link clicked by the script, a click beside it,
-- and an image whose path names no atlas.
--
--   local sdfDemo = require("lua.demo_sdf")
--   sdfDemo.run()   -- after the bundle loader's Init (the bundle page does it)

local sdfDemo = {}

local LINE = "Mia: <img name=UI/Atlas_sdf/chat_icons/Heart.png size=24 /> meet me at " ..
  "<href=shop>the shop</h>, it opens soon"

local function say(text)
  Debug.Log("[sdf] " .. text)
end

local function fmt(x)
  return string.format("%.1f", x)
end

-- A click at a point of the label's rectangle (local units of an overlay canvas).
local function clickAt(target, x, y)
  local origin = target.transform.position
  local scale = target.canvas.scaleFactor
  local e = PointerEventData()
  e.position = Vector2(origin.x + x * scale, origin.y + y * scale)
  target:OnPointerClick(e)
end

function sdfDemo.run()
  local canvas = GameObject.Find("UITextDemo")
  if canvas == nil then
    say("no demo canvas in the scene")
    return false
  end
  SdfRichText.ResetSpriteAssets()
  local label = SdfRichText()
  label.transform:SetParent(canvas.transform, false)
  label.transform.localPosition = Vector3(-600, -180, 0)
  label.rectTransform.sizeDelta = Vector2(300, 90)
  label.rectTransform.pivot = Vector2(0, 1)
  label.fontSize = 24
  label:RegisterClickFunc(function(href)
    say("link clicked: " .. (href == "" and "(no link)" or href))
  end)
  label.text = LINE
  say("shown: " .. label.text:gsub("\n", "\\n"))
  local name, index = label:GetSpriteInfo(0)
  say("sprite " .. name .. " #" .. index .. "; " .. label.spriteCount .. " sprite, " .. label.linkCount .. " link, " ..
    label.lineCount .. " lines")
  local x, y, w, h = label:GetLinkRect(0)
  say("link '" .. label:GetLinkID(0) .. "' starts at (" .. fmt(x) .. ", " .. fmt(y) .. ")")
  clickAt(label, x + w / 2, y + h / 2)
  clickAt(label, 2, -2)

  local missing = SdfRichText()
  missing.transform:SetParent(canvas.transform, false)
  missing.text = "<img name=UI/Icons/x.png size=10 />"
  say("an image of no atlas: " .. missing.text)
  return true
end

return sdfDemo
