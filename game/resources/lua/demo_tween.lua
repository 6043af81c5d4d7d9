-- The demo's tween page: a label fades in, with tween parameters whose callbacks call
-- script functions; the completion callback logs the label's alpha and lets the
-- parameters' functions go.
--
--   local tweenDemo = require("lua.demo_tween")
--   tweenDemo.run()

local tweenDemo = {}

local function say(text)
  Debug.Log(text)
end

function tweenDemo.run()
  local canvas = GameObject.Find("UITextDemo")
  if canvas == nil then
    say("tween: no demo canvas in the scene")
    return
  end
  local label = TextExtend()
  label.transform:SetParent(canvas.transform, false)
  label.text = "Welcome"
  label.alpha = 0
  local params = Z5TweenParams()
  params
    :OnStart(function() say("tween: the label starts fading in at frame " .. Time.frameCount) end)
    :OnComplete(function()
      say(string.format("tween: the label faded in at frame %d, alpha %.2f", Time.frameCount, label.alpha))
      params:RemoveAllCallbacks()
    end)
  TweenParamsApplier.SetAs(label:DOFade(1, 0.5):SetEase(Ease.OutQuad), params)
end

return tweenDemo
