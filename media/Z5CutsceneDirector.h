#pragma once
// The relays between cutscene items and the scripts: 25 stored handler slots, each set
// by its setter and called by its relay with the relay's arguments in order (a relay
// whose slot is empty does nothing; a script error is logged and the cutscene goes on).
// Scripts may call the relays themselves. Also the scripts' control of cutscenes by the
// name of their scene object, the current shot's camera, and the actors of multi-actor
// track groups. Every member is static; nothing clears the slots but the scripts (and
// ResetStatics). Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"
#include "platform/engine/render/Camera.h"
#include "platform/lua/Lua.h"

namespace media {

class Z5CutsceneDirector : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5CutsceneDirector, engine::MonoBehaviour)
 public:
  using Transform = engine::Transform;
  using GameObject = engine::GameObject;

  static inline lua::Function enableSceneObjectHandle, disableSceneObjectHandle, showEffectHandle,
      actorAnimatorHandle, cameraEffectHandle, timeScaleSetHandle, msgHandle, objectMsgHandle, playAnimationHandle,
      playActionHandle, finishedHandle, beginHandle, pauseHandle, talkHandle, talkBubbleHandle, talkBubbleExHandle,
      storyHandle, commonTalkHandle, globalTalkHandle, singleImageHandle, commonSceneHandle, barrangeHandle,
      effectHandle, blurEffectHandle, fogEffectHandle;

  static void SetEnableSceneObjectHandle(lua::Function f) { enableSceneObjectHandle = std::move(f); }
  static void SetDisableSceneObjectHandle(lua::Function f) { disableSceneObjectHandle = std::move(f); }
  static void SetShowEffectHandle(lua::Function f) { showEffectHandle = std::move(f); }
  static void SetActorAnimatorHandle(lua::Function f) { actorAnimatorHandle = std::move(f); }
  static void SetCameraEffectHandle(lua::Function f) { cameraEffectHandle = std::move(f); }
  static void SetTimeScaleHandleFunc(lua::Function f) { timeScaleSetHandle = std::move(f); }
  static void SetMsgHandleFunc(lua::Function f) { msgHandle = std::move(f); }
  static void SetObjectMsgHandleFunc(lua::Function f) { objectMsgHandle = std::move(f); }
  static void SetPlayAnimationHandleFunc(lua::Function f) { playAnimationHandle = std::move(f); }
  static void SetPlayAction(lua::Function f) { playActionHandle = std::move(f); }
  static void SetFinishedHandleFunc(lua::Function f) { finishedHandle = std::move(f); }
  static void SetBeginHandleFunc(lua::Function f) { beginHandle = std::move(f); }
  static void SetPauseHandleFunc(lua::Function f) { pauseHandle = std::move(f); }
  static void SetTalkHandleFunc(lua::Function f) { talkHandle = std::move(f); }
  static void SetTalkBubbleHandleFunc(lua::Function f) { talkBubbleHandle = std::move(f); }
  static void SetTalkBubbleExHandleFunc(lua::Function f) { talkBubbleExHandle = std::move(f); }
  static void SetStoryHandleFunc(lua::Function f) { storyHandle = std::move(f); }
  static void SetCommonTalkHandleFunc(lua::Function f) { commonTalkHandle = std::move(f); }
  static void SetGlobalTalkHandleFunc(lua::Function f) { globalTalkHandle = std::move(f); }
  static void SetSingleImageHandleFunc(lua::Function f) { singleImageHandle = std::move(f); }
  static void SetCommonSceneHandleFunc(lua::Function f) { commonSceneHandle = std::move(f); }
  static void SetBarrageTextHandleFunc(lua::Function f) { barrangeHandle = std::move(f); }
  static void SetEffectHandleFunc(lua::Function f) { effectHandle = std::move(f); }
  static void SetBlurEffectHandleFunc(lua::Function f) { blurEffectHandle = std::move(f); }
  static void SetFogEffectHandleFunc(lua::Function f) { fogEffectHandle = std::move(f); }

  // ---- relays ----
  static void EnableSceneObject(const std::string& transName);
  static void DisableSceneObject(const std::string& transName);
  static void ShowEffectWindow(float duration, float offsetX, float offsetY, float width, float height,
                               GameObject* effectObj, int effectId);
  static void PlayActorAnimator(const std::string& rootName, Transform* target, int configId);
  static void ShowCameraEffect(float duration, bool needDynamicBlur, GameObject* effect);
  static void SetTimeScale(float timeScale, float duration);
  static void ShowAction(const std::string& cutsceneName, const std::string& msg);
  static void ShowActionBySceneObject(const std::string& cutsceneName, Transform* target, const std::string& msg);
  static void PlayAnimation(const std::string& cutsceneName, Transform* target, const std::string& animationName,
                            bool state);
  // effects: the templates, or none (passed as nil) for an empty list.
  static void PlayAction(const std::string& cutsceneName, Transform* target, const std::string& actionName,
                         bool state, const std::string& effectInfo,
                         const std::optional<std::vector<GameObject*>>& effects);
  static void CutSceneFinished(const std::string& cutsceneName, const std::string& additionInfo);
  static void CutSceneBegin(const std::string& cutsceneName, const std::string& additionInfo);
  static void CutScenePause(const std::string& cutsceneName, const std::string& additionInfo);
  static void ShowTextByTalk(const std::string& param, bool isCanSkip);
  static void TalkBubbleByText(const std::string& cutsceneName, Transform* target, const std::string& bubbleText,
                               bool isOn);
  static void TalkBubbleExByText(Transform* target, const std::string& bubbleText, float duration);
  static void ShowTextByStory(const std::string& param, bool isCanSkip);
  static void ShowCommonTalkWindow(const std::string& param, int sortOrder);
  static void ShowGlobalTalkWindow(const std::string& param, int sortOrder);
  static void ShowSingleImageWindow(engine::Sprite* imageSprite, const engine::Color& color, float duration,
                                    int sortOrder);
  static void ShowCommonSceneWindow(float duration, int sortOrder);
  static void ShowBarrageText(const std::string& text, int fontSize, const engine::Color& textColor, float duration,
                              int direction, bool isRandom, const engine::Vector2& initPos,
                              const engine::Vector2& endPos, float fadeInTime, float fadeOutTime);
  static void ShowEffect(const std::string& effectName, float duration);
  static void TriggerBlurEffect(bool toggle, GameObject* go);
  static void TriggerFogEffect(bool toggle, const engine::Color& fogColor, float start, float end, int fogMode);

  // ---- control ----
  // The cutscene on the live scene object of that name: play (or go on after a
  // pause), pause, skip, stop. Nothing without the object or its cutscene.
  static void PlayCutSceneByName(const std::string& cutsceneName);
  static void PauseCutSceneByName(const std::string& cutsceneName);
  static void SkipCutSceneByName(const std::string& cutsceneName);
  static void StopCutSceneByName(const std::string& cutsceneName);
  // The camera of the current shot, or null.
  static engine::Camera* GetCurrentSceneObject();
  // The actors of the multi-actor group at `path`, replaced in order by the live
  // objects named in transformPath (names separated by "|"); a name that finds no
  // object leaves its actor; names or actors beyond the other's count are ignored.
  static void GetMutiActorTrackGroup(const std::string& path, const std::string& transformPath);

  static void ResetStatics();
};

}  // namespace media
