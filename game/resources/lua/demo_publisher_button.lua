-- The demo's publisher-button page: the floating button with its pop-out menu, opened,
-- dragged shut and sent to a web page, and the PC login panel, which shows the screen
-- for the current account, masks its password field, answers a yes/no box and shows an
-- error result's text.
--
--   local publisherButton = require("lua.demo_publisher_button")
--   publisherButton.run()

local publisherButton = {}

local function say(text)
  Debug.Log("publisher button: " .. text)
end

local function child(parent, name)
  local o = GameObject.New(name)
  o.transform.parent = parent.transform
  return o
end

-- A 1 x 1 rectangle: a text label's object.
local function rectObject(text)
  local label = TextExtend()
  label.text = text
  label.transform.sizeDelta = Vector2(1, 1)
  return label.gameObject
end

-- An input field with its label, below the parent.
local function inputField(parent, name)
  local o = child(parent, name)
  local field = o:AddComponent("InputFieldExtend")
  local label = TextExtend()
  label.transform.parent = o.transform
  label.transform.sizeDelta = Vector2(400, 40)
  field.textComponent = label
  return field
end

local function runMenu()
  local host = rectObject("QV")
  local menu = host:AddComponent("QVButtonAndMainMenu")
  menu.qvbutton = host
  menu.qvBackground = child(host, "strip")
  menu.openicon = child(host, "openIcon")
  menu.normalicon = child(host, "normalIcon")
  local list = {}
  for i, name in ipairs({"login", "web1", "web2"}) do
    local option = QVButtonAndMainMenu.ButtonStruct()
    option.obj = rectObject(name)
    option.enable = i ~= 3
    list[i] = option
  end
  menu.QVButtonList = list
  menu:ReSize()
  say(string.format("scale %.0f, half size %.0f x %.0f", host.transform.localScale.x, menu.iconsize_w, menu.iconsize_h))
  host.transform.position = Vector3(Screen.width - 100, 300, 0)
  menu:OnClick()
  local first = list[1].obj.transform.position
  say(string.format("menu open: %s, first option at x %.0f (button at x %.0f)", tostring(not menu.qvbutstate),
    first.x, host.transform.position.x))
  menu:OnDrag()
  say("a drag closes it: " .. tostring(menu.qvbutstate) .. ", drag close marked: " .. tostring(menu.bDragClose))
  menu:OnClick()
  menu:OnWeb1Click()
  menu:OnHideQVClick()
  say("hidden: " .. tostring(not host.activeSelf))
end

local function runSpin()
  local b = GameObject.New("QVButton"):AddComponent("QVButton")
  b:OpenMainFrame()
  say("spin rate after a tap: " .. b.r)
  b:OpenMainFrame()
  say("spin rate after a second tap: " .. b.r)
end

local function runPanel()
  local go = GameObject.New("Panel_Tolva_PC")
  go:SetActive(false)
  local p = go:AddComponent("Panel_Tolva_PC")
  local names = {"GroupTolva_Account", "GroupTolva_Main", "GroupTolva_Argeement", "GroupTolva_Info",
    "GroupTolva_Msgbox", "btnTolvaMsgbox_Yes", "btnTolvaMsgbox_No", "btnTolva_create", "btnTolva_back"}
  for _, name in ipairs(names) do p[name] = child(go, name) end
  for _, name in ipairs({"lbTolvaMsgboxTitle", "lbTolvaMsgboxText", "lbTolva_MainAccount"}) do
    p[name] = child(go, name):AddComponent("Text")
  end
  p.ipTolva_Account = inputField(go, "ipTolva_Account")
  p.ipTolva_Password = inputField(go, "ipTolva_Password")
  go:SetActive(true)
  p.ipTolva_Password.text = "abc12345"
  say("the password field shows " .. p.ipTolva_Password.textComponent.text .. " for its " ..
    #p.ipTolva_Password.text .. " characters")
  local screen = p.GroupTolva_Main.activeSelf and "main" or (p.GroupTolva_Account.activeSelf and "account" or "none")
  say("the panel shows the " .. screen .. " screen")
  p:RequestShowMsgbox_YesNo("繼續?", function(ack)
    say("the box was answered " .. (ack == Panel_Tolva_PC.MsgboxAck.Yes and "Yes" or "No"))
  end)
  p:coBtnTolvaMsgbox(p.btnTolvaMsgbox_No)
  p:doTolvaProcessError({"41004", "2"})
  say("error box: " .. p.lbTolvaMsgboxText.text .. " / " .. p.lbTolvaMsgboxTitle.text)
  p:doTolvaProcessError({"41004", "77"})
  say("error box: " .. p.lbTolvaMsgboxText.text)
  p:coBtnTolvaMsgbox(p.btnTolvaMsgbox_Yes)
  p:coBtnTolvaPCLogin(nil)
  p:SwitchTolvaGroup(Panel_Tolva_PC.eTolvaPanelGroup.Info)
  say("info screen shown: " .. tostring(p.GroupTolva_Info.activeSelf))
  p:onClose()
  say("closed; last status " .. Panel_Tolva_PC.tolvaStatus)
end

function publisherButton.run()
  runMenu()
  runSpin()
  runPanel()
end

return publisherButton
