#include "host/AnimatorStateSender.h"

#include "host/AnimatorStateReceiver.h"
#include "platform/engine/GameObject.h"

namespace host {

namespace {

AnimatorStateReceiver* ReceiverOf(engine::Animator* animator) {
  if (!animator || animator->IsDestroyed() || !animator->gameObject()) return nullptr;
  return animator->gameObject()->GetComponent<AnimatorStateReceiver>();
}

}  // namespace

void AnimatorStateSender::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo,
                                       int layerIndex) {
  if (AnimatorStateReceiver* r = ReceiverOf(animator)) r->OnStateEnter(animator, stateInfo, layerIndex);
}

void AnimatorStateSender::OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo,
                                      int layerIndex) {
  if (AnimatorStateReceiver* r = ReceiverOf(animator)) r->OnStateExit(animator, stateInfo, layerIndex);
}

}  // namespace host
