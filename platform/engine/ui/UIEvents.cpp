#include "platform/engine/ui/UIEvents.h"

#include <atomic>
#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace engine {

namespace detail {

ListenerId NextListenerId() {
  static std::atomic<ListenerId> next{1};
  return next.fetch_add(1);
}

void CallListener(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Debug::LogException(std::string("Exception in a UI event listener: ") + e.what());
  } catch (...) {
    Debug::LogException("Exception in a UI event listener");
  }
}

}  // namespace detail

Component* UIEventBase::owner() const { return owner_ && owner_->object ? ownerPtr_ : nullptr; }

void UIEventBase::SetOwner(Component* owner) {
  ownerPtr_ = owner;
  owner_ = owner ? owner->life() : nullptr;
}

void UIEventBase::OwnerDestroyed() {
  if (IsDestroyed()) return;
  RemoveAllListeners();
  ObjectAccess::MarkDestroyed(this);
}

}  // namespace engine
