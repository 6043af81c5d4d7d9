#pragma once
// Receives the state changes that AnimatorStateSender reports from the animator on the
// same object, and calls the bound script table's enter and exit functions with the
// table, the animator, the state information and the layer index.

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/lua/Handles.h"

namespace host {

class AnimatorStateReceiver : public engine::MonoBehaviour {
  Z5_COMPONENT(AnimatorStateReceiver, engine::MonoBehaviour)
 public:
  // Stores the three (each may be absent), replacing the earlier ones unreleased.
  void SetLuaObject(lua::Table table, lua::Function enter, lua::Function exit);

  void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex);
  void OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex);

  lua::Table luaObj;
  lua::Function onStateEnter;
  lua::Function onStateExit;
};

}  // namespace host
