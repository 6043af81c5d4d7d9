#include "ui/Z5TweenParams.h"

#include "platform/engine/Messages.h"
#include "platform/lua/Lua.h"

namespace ui {

Z5TweenParams::Z5TweenClosure::Z5TweenClosure(lua::Function fn, Callback callback)
    : lua_func(std::move(fn)), cs_closure(std::move(callback)) {}

Z5TweenParams::Z5TweenClosure::~Z5TweenClosure() {
  if (!disposed_) lua_func.Release();
}

void Z5TweenParams::Z5TweenClosure::Dispose() {
  disposed_ = true;
  lua_func.Release();
  lua_func = lua::Function();
  cs_closure = tween::TweenCallback();
}

Z5TweenParams::~Z5TweenParams() {
  if (std::this_thread::get_id() == madeOn_) {
    RemoveAllCallbacks();
    return;
  }
  engine::MainThread::Post([closures = std::move(cs_closures)] {
    for (const auto& c : closures)
      if (c) c->Dispose();
  });
}

// Each callback holds its own copy of the handle; releasing any copy releases them all.
tween::TweenCallback Z5TweenParams::createClosure(lua::Function fn) {
  tween::TweenCallback cb = [fn] {
    if (fn.IsCallable()) fn.Call();
  };
  cs_closures.push_back(std::make_shared<Z5TweenClosure>(std::move(fn), cb));
  return cb;
}

tween::TweenCallbackInt Z5TweenParams::createClosure_int(lua::Function fn) {
  tween::TweenCallbackInt cb = [fn](int value) {
    if (fn.IsCallable()) fn.Call(value);
  };
  cs_closures.push_back(std::make_shared<Z5TweenClosure>(std::move(fn), cb));
  return cb;
}

std::function<void(float)> Z5TweenParams::createClosure_float(lua::Function fn) {
  std::function<void(float)> cb = [fn](float value) {
    if (fn.IsCallable()) fn.Call(value);
  };
  cs_closures.push_back(std::make_shared<Z5TweenClosure>(std::move(fn), cb));
  return cb;
}

Z5TweenParams& Z5TweenParams::OnComplete(lua::Function fn) {
  TweenParams::OnComplete(createClosure(std::move(fn)));
  return *this;
}
Z5TweenParams& Z5TweenParams::OnKill(lua::Function fn) {
  TweenParams::OnKill(createClosure(std::move(fn)));
  return *this;
}
Z5TweenParams& Z5TweenParams::OnPlay(lua::Function fn) {
  TweenParams::OnPlay(createClosure(std::move(fn)));
  return *this;
}
Z5TweenParams& Z5TweenParams::OnRewind(lua::Function fn) {
  TweenParams::OnRewind(createClosure(std::move(fn)));
  return *this;
}
Z5TweenParams& Z5TweenParams::OnStart(lua::Function fn) {
  TweenParams::OnStart(createClosure(std::move(fn)));
  return *this;
}
Z5TweenParams& Z5TweenParams::OnStepComplete(lua::Function fn) {
  TweenParams::OnStepComplete(createClosure(std::move(fn)));
  return *this;
}
Z5TweenParams& Z5TweenParams::OnUpdate(lua::Function fn) {
  TweenParams::OnUpdate(createClosure(std::move(fn)));
  return *this;
}
Z5TweenParams& Z5TweenParams::OnWaypointChange(lua::Function fn) {
  TweenParams::OnWaypointChange(createClosure_int(std::move(fn)));
  return *this;
}

void Z5TweenParams::RemoveAllCallbacks() {
  // A function may call this while it runs: the list is taken first.
  std::vector<std::shared_ptr<Z5TweenClosure>> closures;
  closures.swap(cs_closures);
  for (auto& c : closures) {
    if (c) c->Dispose();
    c = nullptr;
  }
}

}  // namespace ui
