#pragma once
// The registry of numeric-id platforms. Nothing registers one yet, so every message of
// the numeric path ends with the missing-platform warning of Get.

#include <map>
#include <memory>
#include <string>

#include "sdk/BasePlatform.h"
#include "sdk/MessageArgs.h"
#include "sdk/PlatformDefinition.h"

namespace sdk {

class PlatformMgr {
 public:
  // Made on first use; each construction starts an empty registry.
  static PlatformMgr& Instance();

  // Stores or replaces the platform of that id.
  void RegisterPlatform(PlatformDefinition id, std::shared_ptr<BasePlatform> platform);
  // The platform, or null after a warning naming the missing platform number.
  BasePlatform* Get(PlatformDefinition id);
  // The platform's V_doMessageProcess, when Get finds one.
  void BroadcastMsg(PlatformDefinition id, const std::string& msg, const MessageArgs& args);
  // The platform's V_IsBind; false when absent.
  bool IsBind(PlatformDefinition id);

  PlatformMgr();

 private:
  static inline std::unique_ptr<PlatformMgr> mInstance;
  static inline std::map<PlatformDefinition, std::shared_ptr<BasePlatform>> _platformDic;
};

}  // namespace sdk
