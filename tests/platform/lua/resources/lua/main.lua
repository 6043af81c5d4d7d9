local M = {}
M.name = "main"
function M.Update(dt) return dt * 2 end
return M, 42, "two"
