-- The demo's network page: one request against a server that cannot be reached, to
-- show the failure road (the failure function first, then the completion function
-- with whatever body arrived, each called once).
--
--   local http = require("lua.demo_http")
--   http.run()                              -- the unreachable default
--   http.run("https://example.com/ping")    -- a real server

local http = {}

-- A closed port on the loopback address: the connection is refused at once, without DNS.
http.defaultUrl = "http://127.0.0.1:9/demo"

function http.run(url, done)
  url = url or http.defaultUrl
  Debug.Log("http: requesting " .. url)
  Z5HttpLuaTool.DoRequest(url,
    function(body)
      Debug.Log("http: completion with " .. #body .. " byte(s)")
      if done then done(#body) end
    end,
    function(err)
      Debug.Log("http: failure \"" .. err .. "\"")
    end)
end

return http
