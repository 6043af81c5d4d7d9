#include "host/Z6IOSUtil.h"

#include "platform/engine/Log.h"

namespace host {

namespace {
engine::Ref<Z6IOSUtil>& instance() {
  static engine::Ref<Z6IOSUtil> r;
  return r;
}
Z6IOSUtil::MidasHandler& handler() {
  static Z6IOSUtil::MidasHandler h;
  return h;
}
}  // namespace

Z6IOSUtil* Z6IOSUtil::Instance() {
  Z6IOSUtil* self = instance().get();
  if (!self) engine::Debug::LogError("Z6IOSUtil Instance Is Null!!!");
  return self;
}

void Z6IOSUtil::HandleMidasSdkCallBack(const std::string& message) {
  MidasHandler h = handler();
  if (h) h(message);
}

void Z6IOSUtil::SetMidasHandler(MidasHandler h) { handler() = std::move(h); }

void Z6IOSUtil::RegisterMessages() {
  engine::RegisterMessage<Z6IOSUtil>("HandleMidasSdkCallBack", &Z6IOSUtil::HandleMidasSdkCallBack);
}

void Z6IOSUtil::ResetStatics() {
  instance() = engine::Ref<Z6IOSUtil>();
  handler() = nullptr;
}

void Z6IOSUtil::Awake() { instance() = engine::Ref<Z6IOSUtil>(this); }

void Z6IOSUtil::OnDestroy() {
  if (instance().get() == this) instance() = engine::Ref<Z6IOSUtil>();
}

}  // namespace host
