-- The demo's sprite and image page: a sprite of the atlas bundle loaded twice and
-- released twice, the release pass giving the atlas back, an image read from its cache
-- file (a GIF copied there out of the built-in resources), and MD5 digests of a text and
-- of a file written here, with an RSA encryption for a demo public key.
--
--   local sprites = require("lua.demo_sprites")
--   sprites.run(Application.persistentDataPath)   -- after the bundle loader's Init

local sprites = {}

local ATLAS_SPRITE = "ui/atlas/demo_icons/heart.png"
local ATLAS_BUNDLE = "ui_atlas_demo.ab"
-- Never fetched: the cache file is written before the image is asked for.
local IMAGE_URL = "http://127.0.0.1:9/demo_badge.gif"
-- A public key for the demo (its private half is nowhere); exponent 65537.
local DEMO_MODULUS =
  "D5F11676E256208D872DCA32D7AC05313B1EEEB63B5FA0A8E918E4C4249B3E98D26AE5190F30EACED40A5869A4648840" ..
  "E15E7E92D9C7164687A4838938675366E2E2265C29B23CE000C9A8185BAD97D93E2D0B7A733849FD5B88C54BD8C99F9C" ..
  "DE003E21AEB0CF6E5C633493F27266B3402FF372F292F9D0C509AF6F16F144EB"

local function say(text)
  Debug.Log("[sprites] " .. text)
end

local function bytesOfHex(hex)
  return (hex:gsub("..", function(b) return string.char(tonumber(b, 16)) end))
end

-- The loader, whether its Instance is read as a field or called.
local function loader()
  local l = Z5AssetBundleLoader.Instance
  if type(l) == "function" then l = l() end
  return l
end

local function atlasDemo(m)
  local a = m:LoadSprite(ATLAS_SPRITE)
  local b = m:LoadSprite(ATLAS_SPRITE)
  say("sprite " .. a.name .. " (" .. a.rect.width .. "x" .. a.rect.height .. " of " .. a.texture.name ..
      "), the same both times: " .. tostring(a == b) .. "; " .. ATLAS_BUNDLE .. " count " ..
      loader():RefCount(ATLAS_BUNDLE))
  local missing = m:LoadSprite("ui/atlas/demo_icons/none")
  say("a name the atlas lacks gives an empty sprite: " .. tostring(missing.texture == nil))
  m:ReleaseSprite(ATLAS_SPRITE, false)
  m:ReleaseSprite(ATLAS_SPRITE, false)
  m:releaseUnusedSprite()
  say("released twice; after the release pass " .. ATLAS_BUNDLE .. " count " .. loader():RefCount(ATLAS_BUNDLE))
end

local function imageDemo(m, dataPath)
  local cache = dataPath .. "/demo_badge.cache"
  local ok, why = Z5ResourceManager.Copy("images/demo_badge.gif", cache)
  if not ok then
    say("no cache file: " .. tostring(why))
    return
  end
  m:GetTextureFromPath(IMAGE_URL, cache, function(texture)
    local c = texture:GetPixel(0, texture.height - 1)
    say("image from the cache: " .. texture.width .. "x" .. texture.height .. ", top-left r=" .. c.r ..
        " b=" .. c.b)
  end)
end

local function digestDemo(dataPath)
  local file = dataPath .. "/demo_digest.txt"
  Z5IO.SaveFile(file, "z5host demo\n")
  say("md5 of \"abc\": " .. Z5Securety.Md5Sum("abc"))
  say("md5 of " .. "demo_digest.txt: " .. Z5Securety.FileMd5Sum(file))
  local cipher = Z5Securety.RSAPublicEnc(bytesOfHex(DEMO_MODULUS), bytesOfHex("010001"), "demo secret")
  say("rsa cipher of " .. #cipher .. " bytes")
  local ok, err = pcall(Z5Securety.FileMd5Sum, dataPath .. "/no_such_file")
  say("a missing file: " .. tostring(ok) .. ", " .. tostring(err):sub(1, 24))
end

function sprites.run(dataPath)
  local m = Z5SpriteManager.Instance
  if m == nil then
    say("no sprite manager")
    return
  end
  atlasDemo(m)
  imageDemo(m, dataPath)
  digestDemo(dataPath)
end

return sprites
