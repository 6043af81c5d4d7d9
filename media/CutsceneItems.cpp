#include "media/CutsceneItems.h"

#include <functional>
#include <initializer_list>
#include <utility>

#include "media/Z5CutsceneDirector.h"
#include "platform/core/Format.h"
#include "platform/core/Numbers.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/UIFields.h"

namespace media::items {

namespace {

using D = Z5CutsceneDirector;
using engine::GameObject;
using nlohmann::json;
using R = engine::ComponentRegistry;

constexpr const char* kMountNames[] = {"Root",          "Land",          "Efx_head",    "Efx_shoulder_l",
                                       "Efx_shoulder_r", "Efx_hands_l",  "Efx_hands_r", "Efx_foot_l",
                                       "Efx_foot_r",    "Edx_spine",     "Msg"};
constexpr const char* kDirections[] = {"FromLeftToRight",   "FromRightToLeft",   "FromTopToBottom", "FromBottomToTop",
                                       "FromTopToBottomEx", "FromBottomToTopEx", "EveryDirection"};

// An enumeration from its number or its name.
template <size_t N>
int EnumValue(const json& v, const std::string& field, const char* const (&names)[N], int first = 0) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    for (size_t i = 0; i < N; ++i)
      if (s == names[i]) return first + static_cast<int>(i);
    throw engine::FieldError("field '" + field + "': unknown name " + v.dump());
  }
  return R::Convert<int>(v, field);
}

int FogModeValue(const json& v, const std::string& field) {
  constexpr const char* names[] = {"Linear", "Exponential", "ExponentialSquared"};
  return EnumValue(v, field, names, 1);
}

// The entries of a list field: objects whose keys are the record's fields.
template <class Rec>
using RecordField = std::pair<const char*, std::function<void(Rec&, const json&, const std::string&)>>;

template <class Rec>
std::vector<Rec> ListValue(const json& v, const std::string& field, std::initializer_list<RecordField<Rec>> fields) {
  if (!v.is_array()) throw engine::FieldError("field '" + field + "' expects a list of entries, got " + v.dump());
  std::vector<Rec> out;
  for (size_t n = 0; n < v.size(); ++n) {
    const json& e = v[n];
    const std::string where = field + "[" + std::to_string(n) + "]";
    if (!e.is_object()) throw engine::FieldError("field '" + where + "' expects an object, got " + e.dump());
    Rec rec;
    for (const auto& [key, value] : e.items()) {
      bool known = false;
      for (const auto& [name, set] : fields) {
        if (key == name) {
          set(rec, value, where + "." + key);
          known = true;
          break;
        }
      }
      if (!known) throw engine::FieldError("field '" + where + "': unknown key '" + key + "'");
    }
    out.push_back(std::move(rec));
  }
  return out;
}

template <class Rec, class M>
RecordField<Rec> Plain(const char* name, M Rec::*member) {
  return {name, [member](Rec& r, const json& v, const std::string& where) { r.*member = R::Convert<M>(v, where); }};
}
template <class Rec>
RecordField<Rec> ColorOf(const char* name, engine::Color Rec::*member) {
  return {name, [member](Rec& r, const json& v, const std::string& where) {
            r.*member = engine::fields::ColorValue(v, where);
          }};
}

engine::Sprite* SpriteNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  if (auto* s = dynamic_cast<engine::Sprite*>(engine::AssetBundle::FindAsset(name))) return s;
  return dynamic_cast<engine::Sprite*>(engine::Resources::Load(name, "Sprite"));
}

// Entries joined by "|", each of its fields joined by ";".
template <class Rec, class Fn>
std::string Join(const std::vector<Rec>& list, Fn fields) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += '|';
    std::vector<std::string> parts = fields(list[i]);
    for (size_t k = 0; k < parts.size(); ++k) {
      if (k) out += ';';
      out += parts[k];
    }
  }
  return out;
}

}  // namespace

// ---- text forms ----

std::string MountNameText(MountName m) {
  const int i = static_cast<int>(m);
  if (i >= 0 && i < static_cast<int>(std::size(kMountNames))) return kMountNames[i];
  return core::FormatInt(i);
}

std::string FieldText(const std::string& v) { return v; }
std::string FieldText(int v) { return core::FormatInt(v); }
std::string FieldText(float v) { return core::FormatFloat(v); }
std::string FieldText(bool v) { return core::FormatBool(v); }
std::string FieldText(const engine::Color& c) { return core::Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", c.r, c.g, c.b, c.a); }
std::string FieldText(MountName v) { return MountNameText(v); }

std::string PlayAction::ListText(const std::vector<EffectInfo>& list) {
  return Join(list, [](const EffectInfo& e) {
    return std::vector<std::string>{FieldText(e.frames), FieldText(e.existTimes), FieldText(e.mountName)};
  });
}

std::string ShowTextByStory::ListText(const std::vector<MessageInfo>& list) {
  return Join(list, [](const MessageInfo& m) {
    return std::vector<std::string>{FieldText(m.msg), FieldText(m.interval), FieldText(m.hasColor),
                                    FieldText(m.color), FieldText(m.fontSize)};
  });
}

std::string ShowTextByTalk::ListText(const std::vector<MessageInfo>& list) {
  return Join(list, [](const MessageInfo& m) {
    return std::vector<std::string>{FieldText(m.isAvater),     FieldText(m.name),         FieldText(m.msg),
                                    FieldText(m.interval),     FieldText(m.nameHasColor), FieldText(m.nameColor),
                                    FieldText(m.nameFontSize), FieldText(m.msgHasColor),  FieldText(m.msgColor),
                                    FieldText(m.msgFontSize)};
  });
}

std::string UICommonTalkWindow::ListText(const std::vector<TalkInfo>& list) {
  return Join(list, [](const TalkInfo& t) {
    return std::vector<std::string>{FieldText(t.isLeft), FieldText(t.headImagePath), FieldText(t.headName),
                                    FieldText(t.talkText), FieldText(t.durationTime)};
  });
}

std::string UIGlobalTalkWindow::ListText(const std::vector<TalkInfo>& list) {
  return Join(list, [](const TalkInfo& t) {
    return std::vector<std::string>{FieldText(t.isLeft),   FieldText(t.headImagePath), FieldText(t.headName),
                                    FieldText(t.talkText), FieldText(t.beginTime),     FieldText(t.durationTime)};
  });
}

// ---- actor events ----

void EnableSceneObjectEx::Trigger(GameObject* actor) {
  if (actor) D::EnableSceneObject(mountpath);
}

void DisableSceneObjectEx::Trigger(GameObject* actor) {
  if (actor) D::DisableSceneObject(mountpath);
}

void ActorAnimator::Trigger(GameObject* actor) {
  if (!actor) return;
  engine::Transform* parent = transform() ? transform()->parent() : nullptr;
  engine::Transform* group = parent ? parent->parent() : nullptr;
  D::PlayActorAnimator(group ? group->gameObject()->name() : std::string(), actor->transform(), configId);
}

void SendMessageSceneObjectEx::Trigger(GameObject* actor) {
  if (actor) D::ShowAction(cutsceneName(), Parameter);
}

void SendMessageWithSceneObject::Trigger(GameObject* actor) {
  if (actor) D::ShowActionBySceneObject(cutsceneName(), Target.transform(), Parameter);
}

void PlayAnimation::Trigger(GameObject* actor) {
  if (actor) D::PlayAnimation(cutsceneName(), actor->transform(), Parameter, Value);
}

void PlayAction::Trigger(GameObject* actor) {
  if (!actor) return;
  std::optional<std::vector<GameObject*>> templates;
  if (!effectInfo.empty()) {
    templates.emplace();
    for (const EffectInfo& e : effectInfo) templates->push_back(e.templ.get());
  }
  D::PlayAction(cutsceneName(), actor->transform(), actionName, actionEnabled, ListText(effectInfo), templates);
}

void CutSceneFinished::Trigger(GameObject* actor) {
  if (actor) D::CutSceneFinished(cutsceneName(), AdditionInfo);
}

void CutSceneBegin::Trigger(GameObject* actor) {
  if (actor) D::CutSceneBegin(cutsceneName(), AdditionInfo);
}

void CutScenePause::Trigger(GameObject* actor) {
  if (actor) D::CutScenePause(cutsceneName(), AdditionInfo);
}

void ShowBubble::Trigger(GameObject* actor) {
  if (actor) D::TalkBubbleByText(cutsceneName(), actor->transform(), talkText, isOn);
}

// ---- global actions and events ----

void ShowEffectWindow::Trigger() {
  D::ShowEffectWindow(duration, offsetX, offsetY, width, height, effectObj.get(), effectId);
}

void CameraEffect::Trigger() { D::ShowCameraEffect(duration, needDynamicBlur, effect.get()); }

void TimeScaleSetting::Trigger() { D::SetTimeScale(timeScale, duration); }

void ShowTextByTalk::Trigger() { D::ShowTextByTalk(ListText(info), isCanSkip); }

void ShowBubbleEx::Trigger() {
  if (GameObject* go = actor.get()) D::TalkBubbleExByText(go->transform(), talkText, duration);
}

void ShowTextByStory::Trigger() { D::ShowTextByStory(ListText(info), isCanSkip); }

void UICommonTalkWindow::Trigger() { D::ShowCommonTalkWindow(ListText(info), sortOder); }

void UIGlobalTalkWindow::Trigger() { D::ShowGlobalTalkWindow(ListText(info), sortOder); }

void UISingleImageWindow::Trigger() { D::ShowSingleImageWindow(SpriteNamed(imageSprite), color, duration, sortOrder); }

void UICommonShowSceneWindow::Trigger() { D::ShowCommonSceneWindow(duration, sortOder); }

void ShowBarrageText::Trigger() {
  D::ShowBarrageText(text, fontSize, textColor, duration, static_cast<int>(direction), isRandom, initPos, endPos,
                     fadeInTime, fadeOutTime);
}

void PlayEffect::Trigger() { D::ShowEffect(effectName, duration); }

void BlurToggle::Trigger() { D::TriggerBlurEffect(enable, boundGO.get()); }

void FogToggle::Trigger() { D::TriggerFogEffect(enbale, fogColor, start, end, fogMode); }

// ---- registration ----

namespace {

template <class T>
engine::ComponentRegistry::Builder<T> Item(const std::string& name) {
  auto b = R::Register<T>(name);
  cutscene::ItemFields(b);
  return b;
}

template <class T>
auto RefField(const char* name, cutscene::SceneRef T::*member) {
  return [name, member](T& t, const json& v) { t.*member = cutscene::SceneRefValue(v, name); };
}
template <class T>
auto ColorField(const char* name, engine::Color T::*member) {
  return [name, member](T& t, const json& v) { t.*member = engine::fields::ColorValue(v, name); };
}

}  // namespace

void RegisterComponents() {
  Item<EnableSceneObjectEx>("EnableSceneObjectEx").Field("mountpath", &EnableSceneObjectEx::mountpath);
  Item<DisableSceneObjectEx>("DisableSceneObjectEx").Field("mountpath", &DisableSceneObjectEx::mountpath);
  Item<ShowEffectWindow>("ShowEffectWindow")
      .Field("offsetX", &ShowEffectWindow::offsetX)
      .Field("offsetY", &ShowEffectWindow::offsetY)
      .Field("width", &ShowEffectWindow::width)
      .Field("height", &ShowEffectWindow::height)
      .Field("effectId", &ShowEffectWindow::effectId)
      .Field("effectObj", RefField("effectObj", &ShowEffectWindow::effectObj));
  Item<ActorAnimator>("ActorAnimator").Field("configId", &ActorAnimator::configId);
  Item<CameraEffect>("CameraEffect")
      .Field("needDynamicBlur", &CameraEffect::needDynamicBlur)
      .Field("effect", RefField("effect", &CameraEffect::effect));
  Item<TimeScaleSetting>("TimeScaleSetting").Field("timeScale", &TimeScaleSetting::timeScale);
  Item<SendMessageSceneObjectEx>("SendMessageSceneObjectEx").Field("Parameter", &SendMessageSceneObjectEx::Parameter);
  Item<SendMessageWithSceneObject>("SendMessageWithSceneObject")
      .Field("Target", RefField("Target", &SendMessageWithSceneObject::Target))
      .Field("Parameter", &SendMessageWithSceneObject::Parameter);
  Item<PlayAnimation>("PlayAnimation").Field("Parameter", &PlayAnimation::Parameter).Field("Value", &PlayAnimation::Value);
  using Effect = PlayAction::EffectInfo;
  Item<PlayAction>("PlayAction")
      .Field("actionName", &PlayAction::actionName)
      .Field("actionEnabled", &PlayAction::actionEnabled)
      .Field("effectInfo", [](PlayAction& a, const json& v) {
        a.effectInfo = ListValue<Effect>(
            v, "effectInfo",
            {{"template", [](Effect& e, const json& x, const std::string& w) { e.templ = cutscene::SceneRefValue(x, w); }},
             Plain("frames", &Effect::frames), Plain("existTimes", &Effect::existTimes),
             {"mountName", [](Effect& e, const json& x, const std::string& w) {
                e.mountName = static_cast<MountName>(EnumValue(x, w, kMountNames));
              }}});
      });
  Item<CutSceneFinished>("CutSceneFinished").Field("AdditionInfo", &CutSceneFinished::AdditionInfo);
  Item<CutSceneBegin>("CutSceneBegin").Field("AdditionInfo", &CutSceneBegin::AdditionInfo);
  Item<CutScenePause>("CutScenePause").Field("AdditionInfo", &CutScenePause::AdditionInfo);
  using Talk = ShowTextByTalk::MessageInfo;
  Item<ShowTextByTalk>("ShowTextByTalk")
      .Field("isCanSkip", &ShowTextByTalk::isCanSkip)
      .Field("info", [](ShowTextByTalk& t, const json& v) {
        t.info = ListValue<Talk>(v, "info",
                                 {Plain("isAvater", &Talk::isAvater), Plain("name", &Talk::name),
                                  Plain("msg", &Talk::msg), Plain("interval", &Talk::interval),
                                  Plain("nameHasColor", &Talk::nameHasColor), ColorOf("nameColor", &Talk::nameColor),
                                  Plain("nameFontSize", &Talk::nameFontSize), Plain("msgHasColor", &Talk::msgHasColor),
                                  ColorOf("msgColor", &Talk::msgColor), Plain("msgFontSize", &Talk::msgFontSize)});
      });
  Item<ShowBubble>("ShowBubble").Field("talkText", &ShowBubble::talkText).Field("isOn", &ShowBubble::isOn);
  Item<ShowBubbleEx>("ShowBubbleEx")
      .Field("talkText", &ShowBubbleEx::talkText)
      .Field("actor", RefField("actor", &ShowBubbleEx::actor));
  using Story = ShowTextByStory::MessageInfo;
  Item<ShowTextByStory>("ShowTextByStory")
      .Field("isCanSkip", &ShowTextByStory::isCanSkip)
      .Field("info", [](ShowTextByStory& s, const json& v) {
        s.info = ListValue<Story>(v, "info",
                                  {Plain("msg", &Story::msg), Plain("interval", &Story::interval),
                                   Plain("hasColor", &Story::hasColor), ColorOf("color", &Story::color),
                                   Plain("fontSize", &Story::fontSize)});
      });
  using Common = UICommonTalkWindow::TalkInfo;
  Item<UICommonTalkWindow>("UICommonTalkWindow")
      .Field("sortOder", &UICommonTalkWindow::sortOder)
      .Field("info", [](UICommonTalkWindow& w, const json& v) {
        w.info = ListValue<Common>(v, "info",
                                   {Plain("isLeft", &Common::isLeft), Plain("headImagePath", &Common::headImagePath),
                                    Plain("headName", &Common::headName), Plain("talkText", &Common::talkText),
                                    Plain("durationTime", &Common::durationTime)});
      });
  using Global = UIGlobalTalkWindow::TalkInfo;
  Item<UIGlobalTalkWindow>("UIGlobalTalkWindow")
      .Field("sortOder", &UIGlobalTalkWindow::sortOder)
      .Field("info", [](UIGlobalTalkWindow& w, const json& v) {
        w.info = ListValue<Global>(v, "info",
                                   {Plain("isLeft", &Global::isLeft), Plain("headImagePath", &Global::headImagePath),
                                    Plain("headName", &Global::headName), Plain("talkText", &Global::talkText),
                                    Plain("beginTime", &Global::beginTime),
                                    Plain("durationTime", &Global::durationTime)});
      });
  Item<UISingleImageWindow>("UISingleImageWindow")
      .Field("imageSprite", &UISingleImageWindow::imageSprite)
      .Field("color", ColorField("color", &UISingleImageWindow::color))
      .Field("sortOrder", &UISingleImageWindow::sortOrder);
  Item<UICommonShowSceneWindow>("UICommonShowSceneWindow").Field("sortOder", &UICommonShowSceneWindow::sortOder);
  Item<ShowBarrageText>("ShowBarrageText")
      .Field("text", &ShowBarrageText::text)
      .Field("fontSize", &ShowBarrageText::fontSize)
      .Field("textColor", ColorField("textColor", &ShowBarrageText::textColor))
      .Field("direction",
             [](ShowBarrageText& b, const json& v) {
               b.direction = static_cast<Direction>(EnumValue(v, "direction", kDirections));
             })
      .Field("isRandom", &ShowBarrageText::isRandom)
      .Field("initPos", [](ShowBarrageText& b, const json& v) { b.initPos = engine::fields::Vector2Value(v, "initPos"); })
      .Field("endPos", [](ShowBarrageText& b, const json& v) { b.endPos = engine::fields::Vector2Value(v, "endPos"); })
      .Field("fadeInTime", &ShowBarrageText::fadeInTime)
      .Field("fadeOutTime", &ShowBarrageText::fadeOutTime);
  Item<PlayEffect>("PlayEffect").Field("effectName", &PlayEffect::effectName);
  Item<BlurToggle>("BlurToggle").Field("enable", &BlurToggle::enable).Field("boundGO", RefField("boundGO", &BlurToggle::boundGO));
  Item<FogToggle>("FogToggle")
      .Field("enbale", &FogToggle::enbale)
      .Field("fogColor", ColorField("fogColor", &FogToggle::fogColor))
      .Field("start", &FogToggle::start)
      .Field("end", &FogToggle::end)
      .Field("fogMode", [](FogToggle& f, const json& v) { f.fogMode = FogModeValue(v, "fogMode"); });
}

}  // namespace media::items
