return require("mod.absent")
