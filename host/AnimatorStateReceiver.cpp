#include "host/AnimatorStateReceiver.h"

#include <utility>

#include "platform/lua/Stack.h"

namespace host {

namespace {

void Relay(const lua::Function& f, const lua::Table& table, engine::Animator* animator,
           const engine::AnimatorStateInfo& stateInfo, int layerIndex) {
  if (!f) return;
  lua::Function call = f;  // the call may replace the receiver's functions
  lua::Table self = table;
  call.Call(self, animator, stateInfo, layerIndex);
}

}  // namespace

void AnimatorStateReceiver::SetLuaObject(lua::Table table, lua::Function enter, lua::Function exit) {
  luaObj = std::move(table);
  onStateEnter = std::move(enter);
  onStateExit = std::move(exit);
}

void AnimatorStateReceiver::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo,
                                         int layerIndex) {
  Relay(onStateEnter, luaObj, animator, stateInfo, layerIndex);
}

void AnimatorStateReceiver::OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo,
                                        int layerIndex) {
  Relay(onStateExit, luaObj, animator, stateInfo, layerIndex);
}

}  // namespace host
