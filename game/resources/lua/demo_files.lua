-- The demo's files page: a path holding a NUL byte names no file, so the file
-- toolbox refuses it instead of acting on the path cut at the NUL, and a file saved
-- over keeps what it was until the new bytes are whole.
--
--   local files = require("lua.demo_files")
--   local ok = files.run(Application.persistentDataPath)

local files = {}

local function say(text)
  Debug.Log(text)
end

-- Saves <folder>/demo/save.dat, then tries the cut-path forms of a delete, a save and
-- a move onto it. Returns true when every one was refused and the file is unchanged.
function files.run(folder)
  if folder == nil or folder == "" then
    say("files: no persistent data folder given")
    return false
  end
  local path = folder .. "/demo/save.dat"
  Z5IO.SaveFile(path, "keep")
  Z5IO.SaveFile(folder .. "/demo/other.dat", "other")

  local refused = 0
  local attempts = {
    { "DeleteFile", function() Z5IO.DeleteFile(path .. "\0.bak") end },
    { "SaveFile", function() Z5IO.SaveFile(path .. "\0.bak", "lost") end },
    { "Move", function() Z5IO.Move(folder .. "/demo/other.dat", path .. "\0.bak") end },
  }
  for _, a in ipairs(attempts) do
    local ok, err = pcall(a[2])
    if not ok then refused = refused + 1 end
    say("files: " .. a[1] .. " on a cut path " .. (ok and "was NOT refused" or ("refused: " .. tostring(err))))
  end
  say("files: Dirname of a cut path gives " .. tostring(Z5IO.Dirname(path .. "\0/x")))

  local file = io.open(path, "rb")
  local back = file and file:read("a") or ""
  if file then file:close() end
  local same = back == "keep" and Z5IO.FileExists(folder .. "/demo/other.dat")
  say("files: save.dat still holds \"" .. back .. "\"" .. (same and " (unchanged)" or " (CHANGED)"))
  return same and refused == #attempts
end

return files
