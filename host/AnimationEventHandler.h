#pragma once
// Relays clip events to a script function: the clips call Enter (by that name) with
// the animation event; Enter raises AnimationEnterEvent, whose handler set by Register
// calls the function held in luaFunc at that moment with the clip's name.

#include <functional>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/lua/Handles.h"

namespace host {

class AnimationEventHandler : public engine::MonoBehaviour {
  Z5_COMPONENT(AnimationEventHandler, engine::MonoBehaviour)
 public:
  using EnterHandler = std::function<void(engine::Object* sender, const engine::AnimationEvent& event)>;

  // Stores the function in luaFunc; a present function also makes the native
  // handler the event's only subscriber. A nil one leaves the event as it was.
  void Register(lua::Function func);
  // Releases luaFunc (it keeps the released handle, never called again) and drops
  // every subscriber of AnimationEnterEvent.
  void RemoveEvent();
  // Raises AnimationEnterEvent with (this component, the event).
  void Enter(const engine::AnimationEvent& event);

  // AnimationEnterEvent's native subscribe and unsubscribe.
  int AddAnimationEnterEvent(EnterHandler handler);
  void RemoveAnimationEnterEvent(int id);
  size_t AnimationEnterSubscriberCount() const { return subscribers_.size(); }

  // Registers Enter as the clips' event method of this class.
  static void RegisterEventMethods();

  lua::Function luaFunc;

 private:
  struct Subscriber {
    int id;
    EnterHandler handler;
  };
  void CallScript(const engine::AnimationEvent& event) const;

  std::vector<Subscriber> subscribers_;
  int nextId_ = 1;
};

}  // namespace host
