#pragma once
// Tween parameters whose callbacks call script functions. Each On... setter makes a
// library callback that calls the function (with the waypoint index for
// OnWaypointChange), keeps the pair as a closure, sets the callback on the parameter
// set and returns the set, so that scripts can chain the calls. The functions stay held
// until RemoveAllCallbacks, or until the set is finally released (which runs it);
// after that the callbacks stay set but call nothing. The functions are released on
// the thread that made the set (the main thread): a set finally released elsewhere
// hands its closures to the main thread for that.

#include <functional>
#include <memory>
#include <thread>
#include <variant>
#include <vector>

#include "platform/lua/Handles.h"
#include "platform/tween/Tween.h"

namespace ui {

class Z5TweenParams : public tween::TweenParams {
 public:
  // One script function and the library callback made for it.
  class Z5TweenClosure {
   public:
    using Callback = std::variant<tween::TweenCallback, tween::TweenCallbackInt, std::function<void(float)>>;

    Z5TweenClosure(lua::Function fn, Callback callback);
    // Releases the function when the closure was never disposed.
    virtual ~Z5TweenClosure();
    // Releases the function and forgets it and the callback.
    virtual void Dispose();

    bool disposed() const { return disposed_; }

    lua::Function lua_func;
    Callback cs_closure;

   private:
    bool disposed_ = false;
  };

  Z5TweenParams() = default;
  ~Z5TweenParams() override;
  Z5TweenParams(const Z5TweenParams&) = delete;
  Z5TweenParams& operator=(const Z5TweenParams&) = delete;

  Z5TweenParams& OnComplete(lua::Function fn);
  Z5TweenParams& OnKill(lua::Function fn);
  Z5TweenParams& OnPlay(lua::Function fn);
  Z5TweenParams& OnRewind(lua::Function fn);
  Z5TweenParams& OnStart(lua::Function fn);
  Z5TweenParams& OnStepComplete(lua::Function fn);
  Z5TweenParams& OnUpdate(lua::Function fn);
  Z5TweenParams& OnWaypointChange(lua::Function fn);

  // Disposes every closure and empties the list.
  void RemoveAllCallbacks();

  // One closure per callback made, in the order made.
  std::vector<std::shared_ptr<Z5TweenClosure>> cs_closures;

 private:
  tween::TweenCallback createClosure(lua::Function fn);
  tween::TweenCallbackInt createClosure_int(lua::Function fn);
  // Passes a float; nothing uses it yet.
  std::function<void(float)> createClosure_float(lua::Function fn);

  std::thread::id madeOn_ = std::this_thread::get_id();
};

}  // namespace ui
