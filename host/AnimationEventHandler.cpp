#include "host/AnimationEventHandler.h"

#include <string>
#include <utility>

#include "platform/lua/Stack.h"

namespace host {

void AnimationEventHandler::RegisterEventMethods() {
  engine::AnimationEvents::Register<AnimationEventHandler>("Enter", &AnimationEventHandler::Enter);
}

void AnimationEventHandler::Register(lua::Function func) {
  luaFunc = std::move(func);
  if (!luaFunc) return;
  subscribers_.clear();
  AddAnimationEnterEvent([this](engine::Object*, const engine::AnimationEvent& e) { CallScript(e); });
}

void AnimationEventHandler::RemoveEvent() {
  if (luaFunc) luaFunc.Release();
  subscribers_.clear();
}

int AnimationEventHandler::AddAnimationEnterEvent(EnterHandler handler) {
  if (!handler) return 0;
  const int id = nextId_++;
  subscribers_.push_back({id, std::move(handler)});
  return id;
}

void AnimationEventHandler::RemoveAnimationEnterEvent(int id) {
  for (auto it = subscribers_.begin(); it != subscribers_.end(); ++it) {
    if (it->id == id) {
      subscribers_.erase(it);
      return;
    }
  }
}

void AnimationEventHandler::Enter(const engine::AnimationEvent& event) {
  // A snapshot: a handler may register or remove while the event is raised.
  std::vector<Subscriber> snapshot = subscribers_;
  for (const Subscriber& s : snapshot) s.handler(this, event);
}

void AnimationEventHandler::CallScript(const engine::AnimationEvent& event) const {
  if (!luaFunc) return;
  lua::Function call = luaFunc;
  const engine::AnimationClip* clip = event.animatorClipInfo.clip.get();
  call.Call(clip ? clip->name() : std::string());
}

}  // namespace host
