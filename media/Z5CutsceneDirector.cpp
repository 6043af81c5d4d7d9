#include "media/Z5CutsceneDirector.h"

#include "platform/cutscene/Cutscene.h"
#include "platform/engine/Transform.h"

namespace media {

namespace {

using engine::GameObject;
using engine::Transform;

cutscene::Cutscene* CutsceneNamed(const std::string& name) {
  GameObject* go = GameObject::Find(name);
  return go ? go->GetComponent<cutscene::Cutscene>() : nullptr;
}

}  // namespace

// ---- relays ----

void Z5CutsceneDirector::EnableSceneObject(const std::string& transName) { enableSceneObjectHandle.Call(transName); }

void Z5CutsceneDirector::DisableSceneObject(const std::string& transName) {
  disableSceneObjectHandle.Call(transName);
}

void Z5CutsceneDirector::ShowEffectWindow(float duration, float offsetX, float offsetY, float width, float height,
                                          GameObject* effectObj, int effectId) {
  showEffectHandle.Call(duration, offsetX, offsetY, width, height, effectObj, effectId);
}

void Z5CutsceneDirector::PlayActorAnimator(const std::string& rootName, Transform* target, int configId) {
  actorAnimatorHandle.Call(rootName, target, configId);
}

void Z5CutsceneDirector::ShowCameraEffect(float duration, bool needDynamicBlur, GameObject* effect) {
  cameraEffectHandle.Call(duration, needDynamicBlur, effect);
}

void Z5CutsceneDirector::SetTimeScale(float timeScale, float duration) { timeScaleSetHandle.Call(timeScale, duration); }

void Z5CutsceneDirector::ShowAction(const std::string& cutsceneName, const std::string& msg) {
  msgHandle.Call(cutsceneName, msg);
}

void Z5CutsceneDirector::ShowActionBySceneObject(const std::string& cutsceneName, Transform* target,
                                                 const std::string& msg) {
  objectMsgHandle.Call(cutsceneName, target, msg);
}

void Z5CutsceneDirector::PlayAnimation(const std::string& cutsceneName, Transform* target,
                                       const std::string& animationName, bool state) {
  playAnimationHandle.Call(cutsceneName, target, animationName, state);
}

void Z5CutsceneDirector::PlayAction(const std::string& cutsceneName, Transform* target, const std::string& actionName,
                                    bool state, const std::string& effectInfo,
                                    const std::optional<std::vector<GameObject*>>& effects) {
  playActionHandle.Call(cutsceneName, target, actionName, state, effectInfo, effects);
}

void Z5CutsceneDirector::CutSceneFinished(const std::string& cutsceneName, const std::string& additionInfo) {
  finishedHandle.Call(cutsceneName, additionInfo);
}

void Z5CutsceneDirector::CutSceneBegin(const std::string& cutsceneName, const std::string& additionInfo) {
  beginHandle.Call(cutsceneName, additionInfo);
}

void Z5CutsceneDirector::CutScenePause(const std::string& cutsceneName, const std::string& additionInfo) {
  pauseHandle.Call(cutsceneName, additionInfo);
}

void Z5CutsceneDirector::ShowTextByTalk(const std::string& param, bool isCanSkip) { talkHandle.Call(param, isCanSkip); }

void Z5CutsceneDirector::TalkBubbleByText(const std::string& cutsceneName, Transform* target,
                                          const std::string& bubbleText, bool isOn) {
  talkBubbleHandle.Call(cutsceneName, target, bubbleText, isOn);
}

void Z5CutsceneDirector::TalkBubbleExByText(Transform* target, const std::string& bubbleText, float duration) {
  talkBubbleExHandle.Call(target, bubbleText, duration);
}

void Z5CutsceneDirector::ShowTextByStory(const std::string& param, bool isCanSkip) {
  storyHandle.Call(param, isCanSkip);
}

void Z5CutsceneDirector::ShowCommonTalkWindow(const std::string& param, int sortOrder) {
  commonTalkHandle.Call(param, sortOrder);
}

void Z5CutsceneDirector::ShowGlobalTalkWindow(const std::string& param, int sortOrder) {
  globalTalkHandle.Call(param, sortOrder);
}

void Z5CutsceneDirector::ShowSingleImageWindow(engine::Sprite* imageSprite, const engine::Color& color, float duration,
                                               int sortOrder) {
  singleImageHandle.Call(imageSprite, color, duration, sortOrder);
}

void Z5CutsceneDirector::ShowCommonSceneWindow(float duration, int sortOrder) {
  commonSceneHandle.Call(duration, sortOrder);
}

void Z5CutsceneDirector::ShowBarrageText(const std::string& text, int fontSize, const engine::Color& textColor,
                                         float duration, int direction, bool isRandom, const engine::Vector2& initPos,
                                         const engine::Vector2& endPos, float fadeInTime, float fadeOutTime) {
  barrangeHandle.Call(text, fontSize, textColor, duration, direction, isRandom, initPos, endPos, fadeInTime,
                      fadeOutTime);
}

void Z5CutsceneDirector::ShowEffect(const std::string& effectName, float duration) {
  effectHandle.Call(effectName, duration);
}

void Z5CutsceneDirector::TriggerBlurEffect(bool toggle, GameObject* go) { blurEffectHandle.Call(toggle, go); }

void Z5CutsceneDirector::TriggerFogEffect(bool toggle, const engine::Color& fogColor, float start, float end,
                                          int fogMode) {
  fogEffectHandle.Call(toggle, fogColor, start, end, fogMode);
}

// ---- control ----

void Z5CutsceneDirector::PlayCutSceneByName(const std::string& cutsceneName) {
  if (cutscene::Cutscene* c = CutsceneNamed(cutsceneName)) c->Play();
}

void Z5CutsceneDirector::PauseCutSceneByName(const std::string& cutsceneName) {
  if (cutscene::Cutscene* c = CutsceneNamed(cutsceneName)) c->Pause();
}

void Z5CutsceneDirector::SkipCutSceneByName(const std::string& cutsceneName) {
  if (cutscene::Cutscene* c = CutsceneNamed(cutsceneName)) c->Skip();
}

void Z5CutsceneDirector::StopCutSceneByName(const std::string& cutsceneName) {
  if (cutscene::Cutscene* c = CutsceneNamed(cutsceneName)) c->Stop();
}

engine::Camera* Z5CutsceneDirector::GetCurrentSceneObject() { return cutscene::CurrentShotCamera(); }

void Z5CutsceneDirector::GetMutiActorTrackGroup(const std::string& path, const std::string& transformPath) {
  GameObject* go = GameObject::Find(path);
  auto* group = go ? go->GetComponent<cutscene::MultiActorTrackGroup>() : nullptr;
  if (!group) return;
  std::vector<std::string> names;
  size_t start = 0;
  while (true) {
    size_t bar = transformPath.find('|', start);
    names.push_back(transformPath.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  engine::Ref<cutscene::MultiActorTrackGroup> live(group);
  for (int i = 0; live && i < live->ActorCount() && i < static_cast<int>(names.size()); ++i) {
    if (GameObject* actor = GameObject::Find(names[static_cast<size_t>(i)])) live->SetActor(i, actor->transform());
  }
}

void Z5CutsceneDirector::ResetStatics() {
  for (lua::Function* f :
       {&enableSceneObjectHandle, &disableSceneObjectHandle, &showEffectHandle, &actorAnimatorHandle,
        &cameraEffectHandle, &timeScaleSetHandle, &msgHandle, &objectMsgHandle, &playAnimationHandle,
        &playActionHandle, &finishedHandle, &beginHandle, &pauseHandle, &talkHandle, &talkBubbleHandle,
        &talkBubbleExHandle, &storyHandle, &commonTalkHandle, &globalTalkHandle, &singleImageHandle,
        &commonSceneHandle, &barrangeHandle, &effectHandle, &blurEffectHandle, &fogEffectHandle})
    *f = lua::Function();
  cutscene::SetCurrentShotCamera(nullptr);
}

}  // namespace media
