#include "sdk/QVTSDKMessageListener.h"

#include "platform/engine/Log.h"
#include "sdk/Tolva.h"

namespace sdk {

void QVTSDKMessageListener::Awake() {
  gameObject()->set_name(kObjectName);
  engine::Debug::Log("QVTolvaMgr Start.");
  if (!GetComponent<Tolva>()) gameObject()->AddComponent<Tolva>();
}

}  // namespace sdk
