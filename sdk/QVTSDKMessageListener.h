#pragma once
// The SDK's receiver object: made by TolvaSingletonBase, it renames its object
// "TolvaObject" (the name the SDK's Java side sends to) and adds the Tolva receiver.

#include "sdk/TolvaSingletonBase.h"

namespace sdk {

class QVTSDKMessageListener : public TolvaSingletonBase<QVTSDKMessageListener> {
  Z5_COMPONENT(QVTSDKMessageListener, TolvaSingletonBase<QVTSDKMessageListener>)
 public:
  static constexpr const char* kObjectName = "TolvaObject";

  void Awake() override;
};

}  // namespace sdk
