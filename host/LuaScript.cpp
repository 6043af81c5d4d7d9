#include "host/LuaScript.h"

#include <utility>

#include "platform/lua/Stack.h"

namespace host {

template <class... A>
void LuaScript::Relay(const lua::Function& f, A&&... args) const {
  if (!f) return;
  lua::Function call = f;
  lua::Table table = luaObj;
  call.Call(table, std::forward<A>(args)...);
}

void LuaScript::SetLuaObject(lua::Table table, lua::Function start_, lua::Function onDestroy_, lua::Function update_,
                             lua::Function lateUpdate_, lua::Function fixedUpdate_, lua::Function onPointerEnter_,
                             lua::Function onPointerExit_, lua::Function onPointerDown_, lua::Function onPointerUp_,
                             lua::Function onBeginDrag_, lua::Function onEndDrag_, lua::Function onDrag_,
                             lua::Function onDrop_) {
  luaObj = std::move(table);
  start = std::move(start_);
  onDestroy = std::move(onDestroy_);
  update = std::move(update_);
  lateUpdate = std::move(lateUpdate_);
  fixedUpdate = std::move(fixedUpdate_);
  onPointerEnter = std::move(onPointerEnter_);
  onPointerExit = std::move(onPointerExit_);
  onPointerDown = std::move(onPointerDown_);
  onPointerUp = std::move(onPointerUp_);
  onBeginDrag = std::move(onBeginDrag_);
  onEndDrag = std::move(onEndDrag_);
  onDrag = std::move(onDrag_);
  onDrop = std::move(onDrop_);
}

void LuaScript::Start() { Relay(start); }
void LuaScript::OnDestroy() { Relay(onDestroy); }
void LuaScript::Update() { Relay(update); }
void LuaScript::LateUpdate() { Relay(lateUpdate); }
void LuaScript::FixedUpdate() { Relay(fixedUpdate); }

void LuaScript::OnPointerEnter(engine::PointerEventData& e) { Relay(onPointerEnter, &e); }
void LuaScript::OnPointerExit(engine::PointerEventData& e) { Relay(onPointerExit, &e); }
void LuaScript::OnPointerDown(engine::PointerEventData& e) { Relay(onPointerDown, &e); }
void LuaScript::OnPointerUp(engine::PointerEventData& e) { Relay(onPointerUp, &e); }
void LuaScript::OnBeginDrag(engine::PointerEventData& e) { Relay(onBeginDrag, &e); }
void LuaScript::OnEndDrag(engine::PointerEventData& e) { Relay(onEndDrag, &e); }
void LuaScript::OnDrag(engine::PointerEventData& e) { Relay(onDrag, &e); }
void LuaScript::OnDrop(engine::PointerEventData& e) { Relay(onDrop, &e); }

}  // namespace host
