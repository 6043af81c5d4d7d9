local function inner() error("failure inside the script") end
inner()
