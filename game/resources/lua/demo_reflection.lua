-- The demo's reflection page: a pool of water ahead of the player mirrors two pillars
-- (and the layer "PLAYER") through a planar reflection whose texture size follows the
-- stored setting "MRQuality"; a spinner turns at the shared rate and is reversed; a
-- sky object keeps over the main camera; a camera drawing into a small texture is
-- frozen by a screen grab, as behind a full-screen interface, and let go again.
--
--   local reflection = require("lua.demo_reflection")
--   reflection.run(host, function() ... end)   -- host: Z5GameMain.GetInstance(); 0.6 s

local reflection = {}

local function say(text)
  Debug.Log("[reflection] " .. text)
end

local function vec(v)
  return string.format("(%.2f, %.2f, %.2f)", v.x, v.y, v.z)
end

local function rgb(c)
  return string.format("(%.2f, %.2f, %.2f)", c.r, c.g, c.b)
end

-- The colour at the middle of a render texture.
local function middle(rt)
  local tex = Texture2D.New(rt.width, rt.height)
  local before = RenderTexture.active
  RenderTexture.active = rt
  tex:ReadPixels(Rect.New(0, 0, rt.width, rt.height), 0, 0)
  RenderTexture.active = before
  local c = tex:GetPixel(rt.width // 2, rt.height // 2)
  Object.Destroy(tex)
  return c
end

local function texture(refl)
  local tex = refl.mTex
  if tex == nil then return "none" end
  local mat = refl.mRen.sharedMaterial
  return string.format("%dx%d, on the material: %s, keyword %s, tint %.2f", tex.width, tex.height,
    tostring(mat:GetTexture("_ReflectionTex") == tex), tostring(mat:IsKeywordEnabled("_REALTIME_REFLECTION")),
    mat:GetFloat("_ReflectionTint"))
end

local function shader(name)
  local loader = Z5AssetBundleLoader.Instance
  return loader and Z5AssetBundleLoader.isInit and loader:FindShader(name) or nil
end

function reflection.run(host, done)
  local water = shader(ZqReflection.waterShaderName)
  local standard = shader("Standard")
  if not water or not standard then
    say("the shader bundle is not loaded; skipped")
    if done then done() end
    return
  end

  -- No reflection exists yet: the quality is stored.
  ZqReflection.SetQuality(ZqReflection.Quality.Low)
  say("stored quality " .. ZqReflection.GetQuality())

  local scenery = GameObject.New("ReflectedPillars")
  for i, x in ipairs({ -2, 2 }) do
    local pillar = GameObject.New("Pillar" .. i)
    pillar.transform.parent = scenery.transform
    pillar.transform.position = Vector3.New(x, 1, 10)
    pillar:AddComponent("Renderer").sharedMaterial = Material.New(standard)
  end

  local pool = GameObject.New("DemoPool")
  pool.transform.position = Vector3.New(0, -0.5, 8)
  pool:SetActive(false)
  pool:AddComponent("Renderer").sharedMaterial = Material.New(water)
  local refl = pool:AddComponent("ZqReflection")
  refl.reflectionTarget = scenery
  refl.reflectionTint = 0.6
  refl.posYOffset = 0.05
  pool:SetActive(true)
  say(string.format("pool enabled %s, quality %d, texture size %d", tostring(refl.enabled), refl.quality,
    refl.reflectionTextureSize))

  local spinner = GameObject.New("DemoSpinner")
  spinner:AddComponent("rotation")

  local sky = GameObject.New("DemoSky")
  sky.transform.position = Vector3.New(0, 80, 0)
  sky:AddComponent("SkyBox")

  local view = GameObject.New("DemoGrabView")
  local cam = view:AddComponent("Camera")
  cam.targetTexture = RenderTexture.New(16, 16, 0)
  cam.clearFlags = CameraClearFlags.SolidColor
  cam.backgroundColor = Color.New(0.8, 0.2, 0.2, 1)

  host:Delay(0.1, function()
    say("reflection texture " .. texture(refl) .. ", cameras " .. #refl.mCameras)
    say(string.format("spinner at %.1f degrees; sky at %s under the camera at %s", spinner.transform.eulerAngles.y,
      vec(sky.transform.position), vec(Camera.main.transform.position)))
    -- A reflection exists now: its quality changes, the stored one stays.
    ZqReflection.SetQuality(ZqReflection.Quality.Uber)
    say("quality of the pool " .. refl.quality .. ", stored " .. ZqReflection.GetQuality())
    rotation.SetRorate(-rotation.rorate)
    say("spin reversed: " .. rotation.rorate .. " degrees a second")
    local grab = view:AddComponent("ScreenGrabForUI")
    say("grab on, culling mask kept " .. grab.cameraCullingMask)
  end)

  host:Delay(0.2, function()
    say("reflection texture " .. texture(refl))
    local grab = view:GetComponent("ScreenGrabForUI")
    say(string.format("grabbed %s, the view's culling mask %d, shows %s", tostring(grab.bScreenCaptured),
      cam.cullingMask, rgb(middle(cam.targetTexture))))
    cam.backgroundColor = Color.New(0.2, 0.2, 0.8, 1)
  end)

  host:Delay(0.3, function()
    local grab = view:GetComponent("ScreenGrabForUI")
    say("behind the interface the view still shows " .. rgb(middle(cam.targetTexture)))
    grab.enabled = false
    say("grab off, culling mask " .. cam.cullingMask)
  end)

  host:Delay(0.4, function()
    say("the view shows " .. rgb(middle(cam.targetTexture)))
    say(string.format("spinner now at %.1f degrees", spinner.transform.eulerAngles.y))
  end)

  host:Delay(0.5, function()
    refl.enabled = false
    say("pool off: texture " .. tostring(refl.mTex) .. ", cameras " .. #refl.mCameras .. ", keyword " ..
      tostring(refl.mRen.sharedMaterial:IsKeywordEnabled("_REALTIME_REFLECTION")))
    rotation.SetRorate(15)
    for _, go in ipairs({ pool, scenery, spinner, sky, view }) do Object.Destroy(go) end
    if done then done() end
  end)
end

return reflection
