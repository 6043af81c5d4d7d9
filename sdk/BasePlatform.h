#pragma once
// Base of the numeric-id platforms reached through PlatformMgr. No class derives from
// it yet; a derived platform overrides the three V_ operations.

#include <any>
#include <string>
#include <vector>

#include "sdk/MessageArgs.h"

namespace sdk {

class BasePlatform {
 public:
  virtual ~BasePlatform() = default;

  // Logs "You must override V_doMessageProcess in subclass..".
  virtual void V_doMessageProcess(const std::string& msg, const MessageArgs& args);
  virtual bool V_IsBind() { return false; }
  virtual void V_Login(const std::vector<std::any>& args) {}

  void doMessageProcess(const std::string& msg, const MessageArgs& args) { V_doMessageProcess(msg, args); }
  bool IsBind() { return V_IsBind(); }
  void DoLogin(const std::vector<std::any>& args) { V_Login(args); }
};

}  // namespace sdk
