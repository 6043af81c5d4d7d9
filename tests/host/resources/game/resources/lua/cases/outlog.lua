function main()
  OutLog.Log("a", 1, true, 2.5, false)
  OutLog.Log()
  OutLog.Log("only")
  return {}
end
