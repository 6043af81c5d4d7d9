-- The demo's chat page: a chat line of rich text with an inline image, a link and two
-- emojis (the second animated), a click on the link reaching a script function, a click
-- beside it, and an emoji panel whose cells report their emoji numbers.
--
--   local chat = require("lua.demo_chat")
--   chat.run()   -- after the bundle loader's Init (the bundle page does it)

local chat = {}

local LINE = "<color=#ffcc00>Mia</color>: look <img name=ui/atlas/demo_icons/heart.png size=0 /> " ..
  "at <href=shop>the shop</h> <emoji=0/><emoji=3/>"

local function say(text)
  Debug.Log("[chat] " .. text)
end

local function fmt(x)
  return string.format("%.1f", x)
end

-- A click at a point of the element's rectangle (local units of an overlay canvas).
local function clickAt(target, x, y)
  local origin = target.transform.position
  local scale = target.canvas.scaleFactor
  local e = PointerEventData()
  e.position = Vector2(origin.x + x * scale, origin.y + y * scale)
  target:OnPointerClick(e)
end

local function chatLine(canvas)
  local line = RichText()
  line.transform:SetParent(canvas.transform, false)
  line.transform.localPosition = Vector3(-600, -320, 0)
  line.rectTransform.sizeDelta = Vector2(700, 60)
  line.rectTransform.pivot = Vector2(0, 1)
  line.realFontSize = 24
  line.fontSizeType = FontSizeType.FontSize_48
  line:RegisterClickFunc(function(name)
    say("link clicked: " .. (name == "" and "(no link)" or name))
  end)
  line.text = LINE
  return line
end

local function describe(line)
  local links = line.m_HrefInfos
  local box = links[1].boxes[1]
  say("shown: " .. utf8.len(line.text) .. " characters, " .. line.canvasRenderer.vertexCount // 4 ..
    " glyph quads; link '" .. links[1].name .. "' box (" .. fmt(box.x) .. ", " .. fmt(box.y) .. ", " ..
    fmt(box.width) .. " x " .. fmt(box.height) .. ")")
  -- Named after its placeholder's index (the line's text before the image is ASCII).
  local image = line.transform:Find("RichTextImg_" .. (LINE:find("<img", 1, true) - 1))
  if image then
    local p = image:GetComponent("RectTransform").anchoredPosition
    say("inline image at (" .. fmt(p.x) .. ", " .. fmt(p.y) .. ")")
  end
  local emojis = line.transform:Find("demo_emoji"):GetComponent("EmojiImage")
  local quads = {}
  for _, e in ipairs(emojis.emojiReplaceInfos) do
    local v = e.replaceVertices[1]
    quads[#quads + 1] = "#" .. e.emojiInfo.emojiIndex .. " at x=" .. fmt(v.position.x) .. " frames " ..
      v.uv1.x .. "/" .. string.format("%.3f", v.uv1.y)
  end
  say("emoji quads: " .. emojis.canvasRenderer.vertexCount // 4 .. " (" .. table.concat(quads, ", ") .. ")")
  return box
end

local function panelDemo(canvas)
  local panel = EmojiPanel()
  panel.transform:SetParent(canvas.transform, false)
  panel.transform.localPosition = Vector3(-600, -440, 0)
  panel.rectTransform.sizeDelta = Vector2(200, 80)
  panel:SetLayoutParams(5, 2, 4, 4, 8, 8, 32, 32)
  panel:AddEmojiGroup("demo_emoji", 1, 3)
  panel:SetClickCallback(function(n) say("emoji picked: " .. n) end)
  panel:UpdatePanel()
  clickAt(panel, -80, 20)  -- the first cell: the sheet's entry 1
  clickAt(panel, 80, -20)  -- the last cell of the second row: no emoji
end

function chat.run()
  local canvas = GameObject.Find("UITextDemo")
  if canvas == nil then
    say("no demo canvas in the scene")
    return false
  end
  RichText.IsEmojiOn = true
  EmojiUtils.Init()
  local line = chatLine(canvas)
  Canvas.ForceUpdateCanvases()
  local box = describe(line)
  clickAt(line, box.x + box.width / 2, box.y + box.height / 2)
  clickAt(line, 2, -2)
  local unknown = RichText()
  unknown.transform:SetParent(canvas.transform, false)
  unknown.text = "<emoji=77/> <emoji=99999999999/>"
  say("unknown emojis show as: " .. unknown.text)
  EmojiUtils.SetEmojiFramePerSecond(12)
  say("animation speed: " .. EmojiUtils.GetEmojiAsset("demo_emoji").emojiMat:GetFloat("_FramePerSecond") ..
    " frames a second")
  panelDemo(canvas)
  return true
end

return chat
