-- Test game: runs the case module the test names; the module defines `main`.
require("lua.cases." .. TestCase())
