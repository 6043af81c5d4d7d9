-- The demo's name-board page: three characters carry boards on the scene's canvas
-- "NameBoardDemo" (one in front of the camera, one beyond its board's depth limit, one
-- behind the camera); the page places them, hides one by death and shows it again,
-- empties a slot, clicks the boards' receiver and floats a damage number over the
-- character in front.
--
--   local nameboards = require("lua.demo_nameboards")
--   nameboards.run(host)   -- host: Z5GameMain.GetInstance()

local nameboards = {}

local function say(text)
  Debug.Log("nameboards: " .. text)
end

local function v3(v)
  return string.format("(%.0f, %.0f, %.0f)", v.x, v.y, v.z)
end

-- The pose the boards project with: the photo camera's while photo mode is on, else the
-- game camera's; and the camera object on that rig.
local function pose()
  if CaptureCamera.GetCameraEnable() then
    return CaptureCamera.GetCurrentCameraPosition(), CaptureCamera.GetCurrentCameraForward(),
      GameObject.Find("PhotoRig/PhotoCamera"):GetComponent("Camera")
  end
  return Z6Camera.GetCurrentCameraPosition(), Z6Camera.GetCurrentCameraForward(),
    GameObject.Find("CameraRig/MainCamera"):GetComponent("Camera")
end

-- The point d units along the camera's forward axis.
local function along(position, forward, d)
  return Vector3.New(position.x + forward.x * d, position.y + forward.y * d, position.z + forward.z * d)
end

local function scale(t)
  return string.format("%.2f", t.localScale.x)
end

local function character(board, canvas, id, name, at, limit)
  local mount = GameObject.New("Mount_" .. name)
  mount.transform.position = at
  board:AddWidgetContainer(id, mount.transform, limit)
  local widgets = {}
  for _, kind in ipairs({ "NAME", "HP", "BUBBLE" }) do
    local w = GameObject.New(name .. "_" .. kind)
    w.transform:SetParent(canvas.transform, false)
    board:AddWidgetByType(id, Z6NameBoard.WidgetType[kind], w)
    widgets[kind] = w
  end
  return widgets
end

local function states(board, names)
  local parts = {}
  for id, name in ipairs(names) do
    parts[#parts + 1] = name .. (board:GetWidgetsActive(id) and " shown" or " hidden")
  end
  return table.concat(parts, ", ")
end

local function page(host)
  local canvas = GameObject.Find("NameBoardDemo")
  local board = canvas:GetComponent("Z6NameBoard")
  say(string.format("canvas %.0f x %.0f for the screen %d x %d, reference aspect %.3f", board.uiSize.x,
    board.uiSize.y, Screen.width, Screen.height, board.scaleFactor))

  local position, forward, camera = pose()
  if forward.x == 0 and forward.y == 0 and forward.z == 0 then
    say("the camera is not placed yet; nothing to show")
    return
  end
  board:SetNameBoardCamera(camera)
  board:SetWidgetScale(1)

  local names = { "Mira", "Tolan", "Brisk" }
  local front = along(position, forward, 8)
  local mira = character(board, canvas, 1, "Mira", front, 30)
  character(board, canvas, 2, "Tolan", along(position, forward, 60), 30)
  character(board, canvas, 3, "Brisk", along(position, forward, -5), 30)

  board:UpdateHeadBarPos()
  say(states(board, names))
  say("Mira's name at " .. v3(mira.NAME.transform.localPosition) .. ", scale " .. scale(mira.HP.transform))

  board:SetWidgetActive(1, false, Z6NameBoard.WidgetActiveMask.Dead)
  board:UpdateHeadBarPos()
  say("Mira falls: " .. states(board, names) .. ", her health bar at scale " .. scale(mira.HP.transform))
  board:SetWidgetScale(1.25)
  board:SetWidgetActive(1, true, Z6NameBoard.WidgetActiveMask.Dead)
  say("Mira rises: " .. states(board, names) .. ", her health bar at scale " .. scale(mira.HP.transform))

  board:RemoveWidgetByType(1, 0)  -- type 0 empties the name slot
  say("Mira's name slot emptied: the name at scale " .. scale(mira.NAME.transform))
  board:RemoveWidgetContainer(3)
  say("Brisk leaves; " .. #board.widgetsIdList .. " boards left")

  local receiver = GameObject.Find("NameBoardDemo/Receiver")
  local responder = receiver:GetComponent("Z6NameBoardResponder")
  responder:SetOnClick(function(...)
    local hit = {}
    for i, go in ipairs({ ... }) do hit[i] = go.name end
    say("the receiver was pressed; under the pointer: " .. table.concat(hit, ", "))
  end)
  local press = PointerEventData.New(EventSystem.current)
  local at = receiver.transform.position
  press.position = Vector2.New(at.x, at.y)
  responder:OnPointerDown(press)
  say("a touch there counts as " .. (Z5InputManager.IsOverGUI(press.position) and "interface" or "world"))

  local float = GameObject.Find("NameBoardDemo/FloatParent/FloatText"):GetComponent("Z6HeadFloatAnimation")
  float:RunAnimation(front, "-125", Vector2.New(1920, 1080))
  local parent = GameObject.Find("NameBoardDemo/FloatParent").transform
  say(string.format("'-125' floats from (%.0f, %.0f), fading over %.2f s", parent.anchoredPosition.x,
    parent.anchoredPosition.y, float:GetDuration()))
  host:Delay(0.5, function()
    say("half-way: the number at " .. v3(float.transform.localPosition) .. string.format(", scale %.2f",
      float.transform.localScale.x))
  end)
  host:Delay(1.2, function()
    say("the number is gone: scale " .. scale(float.transform))
  end)
end

-- The page runs a moment after the call, once the game camera has been placed.
function nameboards.run(host)
  host:Delay(0.3, function() page(host) end)
end

return nameboards
