#pragma once
// The game's cutscene items: each calls one relay of Z5CutsceneDirector with its fields
// when the sequencer fires it, so that the scripts carry the cutscene's work out. Actor
// events act only for an actor that exists; actions do nothing when their span ends,
// is reversed or is scrubbed. Lists in items reach the scripts as one text: entries
// joined by "|", each entry's fields by ";" in record order (strings as they are, ints
// in decimal, floats in the default text form, "True"/"False", colours as
// "RGBA(r, g, b, a)" with three decimals, MountName by name; templates are left out).
//
// Scene data: each item type by its name with its fields as the relays name them, and
// "firetime" (and "duration" for actions) in seconds. Scene objects and transforms are
// object names or paths (cutscene::SceneRef), sprites asset names (an open bundle's,
// else a built-in resource), colours [r, g, b(, a)], 2D vectors [x, y], MountName,
// Direction and the fog mode (Linear 1, Exponential 2, ExponentialSquared 3) numbers or
// names; list entries are objects with the record's fields.

#include <string>
#include <vector>

#include "platform/cutscene/Cutscene.h"
#include "platform/engine/Math.h"

namespace media::items {

// Registers every item type with the component registry.
void RegisterComponents();

enum class MountName {
  Root = 0,
  Land = 1,
  Efx_head = 2,
  Efx_shoulder_l = 3,
  Efx_shoulder_r = 4,
  Efx_hands_l = 5,
  Efx_hands_r = 6,
  Efx_foot_l = 7,
  Efx_foot_r = 8,
  Edx_spine = 9,
  Msg = 10
};
std::string MountNameText(MountName m);  // the enumerator's name; the number when unnamed

enum class Direction {
  FromLeftToRight = 0,
  FromRightToLeft = 1,
  FromTopToBottom = 2,
  FromBottomToTop = 3,
  FromTopToBottomEx = 4,
  FromBottomToTopEx = 5,
  EveryDirection = 6
};

// The text forms of list fields.
std::string FieldText(const std::string& v);
std::string FieldText(int v);
std::string FieldText(float v);
std::string FieldText(bool v);
std::string FieldText(const engine::Color& v);
std::string FieldText(MountName v);

// ---- actor events ----

class EnableSceneObjectEx : public cutscene::ActorEvent {
  Z5_COMPONENT(EnableSceneObjectEx, cutscene::ActorEvent)
 public:
  std::string mountpath;
  void Trigger(engine::GameObject* actor) override;
};

class DisableSceneObjectEx : public cutscene::ActorEvent {
  Z5_COMPONENT(DisableSceneObjectEx, cutscene::ActorEvent)
 public:
  std::string mountpath;
  void Trigger(engine::GameObject* actor) override;
};

class ActorAnimator : public cutscene::ActorEvent {
  Z5_COMPONENT(ActorAnimator, cutscene::ActorEvent)
 public:
  int configId = 0;
  void Trigger(engine::GameObject* actor) override;
};

class SendMessageSceneObjectEx : public cutscene::ActorEvent {
  Z5_COMPONENT(SendMessageSceneObjectEx, cutscene::ActorEvent)
 public:
  std::string Parameter;
  void Trigger(engine::GameObject* actor) override;
};

class SendMessageWithSceneObject : public cutscene::ActorEvent {
  Z5_COMPONENT(SendMessageWithSceneObject, cutscene::ActorEvent)
 public:
  cutscene::SceneRef Target;
  std::string Parameter;
  void Trigger(engine::GameObject* actor) override;
};

class PlayAnimation : public cutscene::ActorEvent {
  Z5_COMPONENT(PlayAnimation, cutscene::ActorEvent)
 public:
  std::string Parameter;
  bool Value = false;
  void Trigger(engine::GameObject* actor) override;
};

class PlayAction : public cutscene::ActorEvent {
  Z5_COMPONENT(PlayAction, cutscene::ActorEvent)
 public:
  struct EffectInfo {
    cutscene::SceneRef templ;  // "template"
    int frames = 0;
    float existTimes = 0.0f;
    MountName mountName = MountName::Root;
  };
  std::string actionName;
  bool actionEnabled = false;
  std::vector<EffectInfo> effectInfo;

  static std::string ListText(const std::vector<EffectInfo>& list);
  void Trigger(engine::GameObject* actor) override;
};

class CutSceneFinished : public cutscene::ActorEvent {
  Z5_COMPONENT(CutSceneFinished, cutscene::ActorEvent)
 public:
  std::string AdditionInfo;
  void Trigger(engine::GameObject* actor) override;
};

class CutSceneBegin : public cutscene::ActorEvent {
  Z5_COMPONENT(CutSceneBegin, cutscene::ActorEvent)
 public:
  std::string AdditionInfo;
  void Trigger(engine::GameObject* actor) override;
};

class CutScenePause : public cutscene::ActorEvent {
  Z5_COMPONENT(CutScenePause, cutscene::ActorEvent)
 public:
  std::string AdditionInfo;
  void Trigger(engine::GameObject* actor) override;
};

class ShowBubble : public cutscene::ActorEvent {
  Z5_COMPONENT(ShowBubble, cutscene::ActorEvent)
 public:
  std::string talkText;
  bool isOn = false;
  void Trigger(engine::GameObject* actor) override;
};

// ---- global actions ----

class ShowEffectWindow : public cutscene::GlobalAction {
  Z5_COMPONENT(ShowEffectWindow, cutscene::GlobalAction)
 public:
  float offsetX = 0.0f, offsetY = 0.0f, width = 0.0f, height = 0.0f;
  int effectId = 0;
  cutscene::SceneRef effectObj;
  void Trigger() override;
};

class CameraEffect : public cutscene::GlobalAction {
  Z5_COMPONENT(CameraEffect, cutscene::GlobalAction)
 public:
  bool needDynamicBlur = false;
  cutscene::SceneRef effect;
  void Trigger() override;
};

class TimeScaleSetting : public cutscene::GlobalAction {
  Z5_COMPONENT(TimeScaleSetting, cutscene::GlobalAction)
 public:
  float timeScale = 1.0f;
  void Trigger() override;
};

class ShowTextByTalk : public cutscene::GlobalAction {
  Z5_COMPONENT(ShowTextByTalk, cutscene::GlobalAction)
 public:
  struct MessageInfo {
    bool isAvater = false;
    std::string name;
    std::string msg;
    int interval = 0;
    bool nameHasColor = false;
    engine::Color nameColor;
    int nameFontSize = 0;
    bool msgHasColor = false;
    engine::Color msgColor;
    int msgFontSize = 0;
  };
  std::vector<MessageInfo> info;
  bool isCanSkip = false;

  static std::string ListText(const std::vector<MessageInfo>& list);
  void Trigger() override;
};

class ShowBubbleEx : public cutscene::GlobalAction {
  Z5_COMPONENT(ShowBubbleEx, cutscene::GlobalAction)
 public:
  std::string talkText;
  cutscene::SceneRef actor;
  void Trigger() override;
};

class ShowTextByStory : public cutscene::GlobalAction {
  Z5_COMPONENT(ShowTextByStory, cutscene::GlobalAction)
 public:
  struct MessageInfo {
    std::string msg;
    int interval = 0;
    bool hasColor = false;
    engine::Color color;
    int fontSize = 0;
  };
  std::vector<MessageInfo> info;
  bool isCanSkip = false;

  static std::string ListText(const std::vector<MessageInfo>& list);
  void Trigger() override;
};

class UICommonTalkWindow : public cutscene::GlobalAction {
  Z5_COMPONENT(UICommonTalkWindow, cutscene::GlobalAction)
 public:
  struct TalkInfo {
    bool isLeft = false;
    std::string headImagePath;
    std::string headName;
    std::string talkText;
    float durationTime = 0.0f;
  };
  std::vector<TalkInfo> info;
  int sortOder = 0;

  static std::string ListText(const std::vector<TalkInfo>& list);
  void Trigger() override;
};

class UIGlobalTalkWindow : public cutscene::GlobalAction {
  Z5_COMPONENT(UIGlobalTalkWindow, cutscene::GlobalAction)
 public:
  struct TalkInfo {
    bool isLeft = false;
    std::string headImagePath;
    std::string headName;
    std::string talkText;
    std::string beginTime;
    float durationTime = 0.0f;
  };
  std::vector<TalkInfo> info;
  int sortOder = 0;

  static std::string ListText(const std::vector<TalkInfo>& list);
  void Trigger() override;
};

class UISingleImageWindow : public cutscene::GlobalAction {
  Z5_COMPONENT(UISingleImageWindow, cutscene::GlobalAction)
 public:
  std::string imageSprite;  // the sprite's asset name
  engine::Color color;
  int sortOrder = 0;
  void Trigger() override;
};

class UICommonShowSceneWindow : public cutscene::GlobalAction {
  Z5_COMPONENT(UICommonShowSceneWindow, cutscene::GlobalAction)
 public:
  int sortOder = 0;
  void Trigger() override;
};

class ShowBarrageText : public cutscene::GlobalAction {
  Z5_COMPONENT(ShowBarrageText, cutscene::GlobalAction)
 public:
  std::string text;
  int fontSize = 0;
  engine::Color textColor;
  Direction direction = Direction::FromLeftToRight;
  bool isRandom = false;
  engine::Vector2 initPos;
  engine::Vector2 endPos;
  float fadeInTime = 0.0f;
  float fadeOutTime = 0.0f;
  void Trigger() override;
};

class PlayEffect : public cutscene::GlobalAction {
  Z5_COMPONENT(PlayEffect, cutscene::GlobalAction)
 public:
  std::string effectName;
  void Trigger() override;
};

// ---- global events ----

class BlurToggle : public cutscene::GlobalEvent {
  Z5_COMPONENT(BlurToggle, cutscene::GlobalEvent)
 public:
  bool enable = false;
  cutscene::SceneRef boundGO;
  void Trigger() override;
};

class FogToggle : public cutscene::GlobalEvent {
  Z5_COMPONENT(FogToggle, cutscene::GlobalEvent)
 public:
  bool enbale = false;
  engine::Color fogColor;
  float start = 0.0f;
  float end = 0.0f;
  int fogMode = 1;  // the engine's fog mode: Linear 1, Exponential 2, ExponentialSquared 3
  void Trigger() override;
};

}  // namespace media::items
