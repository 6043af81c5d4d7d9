#pragma once
// Relays the iOS payment service's messages to the iOS payment facade. The facade
// lives in a later subsystem, which sets the handler at start-up; without one a
// message goes nowhere. A created component records itself as the instance until it
// is destroyed.

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace host {

class Z6IOSUtil : public engine::MonoBehaviour {
  Z5_COMPONENT(Z6IOSUtil, engine::MonoBehaviour)
 public:
  using MidasHandler = std::function<void(const std::string& message)>;

  // The recorded component; when none, logs "Z6IOSUtil Instance Is Null!!!" and gives null.
  static Z6IOSUtil* Instance();
  // A message target of the native iOS side, and callable by scripts.
  void HandleMidasSdkCallBack(const std::string& message);

  // MIDasIOSPay.Instance().handleMidasSdkCallBack, set by the SDK subsystem.
  static void SetMidasHandler(MidasHandler handler);
  static void RegisterMessages();
  // No instance and no handler (tests).
  static void ResetStatics();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace host
