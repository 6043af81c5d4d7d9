-- LateUpdate holds a number: the handles read before it stay set.
function main()
  return {
    OnDestroy = function() Record("OnDestroy") end,
    Update = function() Record("Update") end,
    LateUpdate = 5,
    FixedUpdate = function() Record("FixedUpdate") end,
  }
end
