-- A main table without LateUpdate.
function main()
  return {
    Update = function() Record("Update") end,
    FixedUpdate = function() Record("FixedUpdate") end,
  }
end
