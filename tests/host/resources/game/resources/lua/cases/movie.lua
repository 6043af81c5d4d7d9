-- Movies started by the test through globals.
function main()
  return {}
end

local function ender(name)
  return function(...) Record(name .. " " .. select("#", ...)) end
end

function Play(loop, canSkip)
  Z5GameMain.GetInstance():PlayMovie(GameObject.Find("bg_cavas"), "movies/intro.json", loop, canSkip, ender("end"), 3)
end

function PlayTwice()
  local host = Z5GameMain.GetInstance()
  local canvas = GameObject.Find("bg_cavas")
  host:PlayMovie(canvas, "movies/intro.json", false, true, ender("first end"), 3)
  host:PlayMovie(canvas, "movies/intro.json", false, true, ender("second end"), 3)
end

function PlayOnObject(loop)
  local go = GameObject.New("screen")
  Z5GameMain.GetInstance():PlayMovieRenderTexture(go, "movies/intro.json", loop, ender("rt end"), 5)
end
