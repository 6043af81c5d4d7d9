local util = {}
function util.Twice(x) return x * 2 end
util.loaded_as = ...
return util
