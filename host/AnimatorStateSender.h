#pragma once
// A state behaviour that passes its state's enter and exit on to the
// AnimatorStateReceiver on the animator's object, when there is one.

#include "platform/engine/Animator.h"

namespace host {

class AnimatorStateSender : public engine::StateMachineBehaviour {
 public:
  const char* TypeName() const override { return "AnimatorStateSender"; }

  void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace host
