-- The demo's UI text page: a few extended text labels (Latin and CJK, a gradient, a
-- vertical label from the scene, a shadow and an outline) and a summary of each mesh
-- after the canvas update: vertex count, the first glyph's corners, preferred size.
--
--   local uitext = require("lua.demo_ui_text")
--   uitext.run()

local uitext = {}

local function say(text)
  Debug.Log(text)
end

local function fmt(x)
  return string.format("%.2f", x)
end

-- One label under the canvas, at a place on it.
local function label(canvas, text, x, y, w, h)
  local t = TextExtend()
  t.transform:SetParent(canvas.transform, false)
  t.transform.localPosition = Vector3(x, y, 0)
  t.rectTransform.sizeDelta = Vector2(w, h)
  t.text = text
  return t
end

-- The corners of the mesh's first glyph with an area: quads of four vertices, or of six
-- when a mesh effect has made the mesh a stream of triangles (corners 0, 1, 2 and 4).
local function firstGlyph(r)
  local stream = r.indexCount == r.vertexCount
  local stride = stream and 6 or 4
  local pick = stream and { 0, 1, 2, 4 } or { 0, 1, 2, 3 }
  for q = 0, r.vertexCount // stride - 1 do
    local corners = {}
    for _, i in ipairs(pick) do corners[#corners + 1] = r:GetVertex(q * stride + i).position end
    if corners[1].x ~= corners[3].x and corners[1].y ~= corners[3].y then
      local out = {}
      for _, p in ipairs(corners) do out[#out + 1] = "(" .. fmt(p.x) .. ", " .. fmt(p.y) .. ")" end
      return table.concat(out, " ")
    end
  end
  return "none"
end

local function summary(name, t)
  local r = t.canvasRenderer
  say("ui text: " .. name .. " vertices=" .. r.vertexCount .. " first glyph=" .. firstGlyph(r) ..
    " preferred=" .. fmt(t.preferredWidth) .. "x" .. fmt(t.preferredHeight) .. " upScale=" .. fmt(t.UpScale))
end

function uitext.run()
  local canvas = GameObject.Find("UITextDemo")
  if canvas == nil then
    say("ui text: no demo canvas in the scene")
    return false
  end
  local vertical = canvas.transform:Find("vertical").gameObject:GetComponent("TextExtend")
  local cjkFont = vertical.font

  local latin = label(canvas, "Hello, labels!", -600, 300, 400, 80)
  latin.realFontSize = 24
  latin.fontSizeType = FontSizeType.FontSize_48
  latin:SetOutlineParam(Color(0, 0, 0, 1), Vector2(1, -1), true)

  local cjk = label(canvas, "你好，世界。", -600, 150, 400, 80)
  cjk.font = cjkFont
  cjk.realFontSize = 32
  cjk.fontSizeType = FontSizeType.FontSize_64
  cjk:SetGradientColor("#ff0000", "#ffff00", "#0000ff", "#00ff00")

  local shadow = label(canvas, "<b>Shadow</b> 影子", -600, 0, 400, 80)
  shadow.font = cjkFont
  shadow:SetShadowParam(Color(0, 0, 0, 0.5), Vector2(2, -2), true)
  shadow.enableReverseTriangle = true

  local bold = label(canvas, "Bold 粗体", -600, -150, 400, 80)
  bold.font = cjkFont
  bold.color = Color(0.2, 0.6, 1, 1)
  bold.enableCustomBold = true

  vertical:VerticalModeUpdateLayout()
  Canvas.ForceUpdateCanvases()
  summary("latin", latin)
  summary("cjk gradient", cjk)
  summary("shadow", shadow)
  summary("custom bold", bold)
  summary("vertical", vertical)
  local first = cjk.canvasRenderer:GetVertex(0).color
  say("ui text: cjk gradient first corner colour " .. first.r .. "," .. first.g .. "," .. first.b .. "," .. first.a)
  return true
end

return uitext
