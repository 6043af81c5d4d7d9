#include "sdk/PlatformMgr.h"

#include "platform/engine/Log.h"
#include "sdk/Statics.h"

namespace sdk {

PlatformMgr::PlatformMgr() { _platformDic.clear(); }

PlatformMgr& PlatformMgr::Instance() {
  if (!mInstance) {
    static const int resetId = statics::Add([] {
      mInstance.reset();
      _platformDic.clear();
    });
    static_cast<void>(resetId);
    mInstance = std::make_unique<PlatformMgr>();
  }
  return *mInstance;
}

void PlatformMgr::RegisterPlatform(PlatformDefinition id, std::shared_ptr<BasePlatform> platform) {
  _platformDic[id] = std::move(platform);
}

BasePlatform* PlatformMgr::Get(PlatformDefinition id) {
  auto it = _platformDic.find(id);
  if (it == _platformDic.end() || !it->second) {
    engine::Debug::LogWarning("PlatformMgr: no platform registered for " + std::to_string(static_cast<int>(id)));
    return nullptr;
  }
  return it->second.get();
}

void PlatformMgr::BroadcastMsg(PlatformDefinition id, const std::string& msg, const MessageArgs& args) {
  if (BasePlatform* p = Get(id)) p->V_doMessageProcess(msg, args);
}

bool PlatformMgr::IsBind(PlatformDefinition id) {
  BasePlatform* p = Get(id);
  return p ? p->V_IsBind() : false;
}

}  // namespace sdk
