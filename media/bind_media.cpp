// The media subsystem's script surface and start-up registration. One wrapper per class;
// each converts arguments and forwards.

#include "media/bind_media.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/CutsceneItems.h"
#include "media/SoundEventChannel.h"
#include "media/SoundEventModule.h"
#include "media/SoundParamList.h"
#include "media/Z5Audio.h"
#include "media/Z5CutsceneDirector.h"
#include "media/Z5SoundMixer.h"
#include "platform/audio/Studio.h"
#include "platform/audio/StudioEventEmitter.h"
#include "platform/cutscene/Cutscene.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Scene.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/lua/Lua.h"

namespace media {

namespace {

// Bases bound by the subsystems below are taken when present.
template <class B, class T>
void TryBase(lua::ClassBuilder<T>& b) {
  try {
    b.template Base<B>();
  } catch (const lua::Error&) {
  }
}

// The engine's audio clips and sources, as the voice messages hand them to scripts.
// GetData gives every sample of the clip (frames times channels, interleaved).
void BindAudioEngine(lua::Registrar& r) {
  using engine::AudioClip;
  using engine::AudioSource;
  r.Class<AudioClip>("AudioClip")
      .Base<engine::Object>()
      .StaticMethod("Create", [](std::string name, int lengthSamples, int channels, int frequency, bool stream) {
        return AudioClip::Create(name, lengthSamples, channels, frequency, stream);
      })
      .Property("samples", &AudioClip::samples)
      .Property("channels", &AudioClip::channels)
      .Property("frequency", &AudioClip::frequency)
      .Property("length", &AudioClip::length)
      .Method("GetData", [](const AudioClip& c) { return c.data(); })
      .Method("SetData", [](AudioClip& c, std::vector<float> data, int offsetSamples) {
        return c.SetData(data, offsetSamples);
      });
  r.Class<AudioSource>("AudioSource")
      .Base<engine::MonoBehaviour>()
      .Property("clip", [](const AudioSource& s) { return s.clip.get(); },
                [](AudioSource& s, AudioClip* c) { s.clip = c; })
      .Property("isPlaying", &AudioSource::isPlaying)
      .Property("time", &AudioSource::time, &AudioSource::set_time)
      .Property("volume", &AudioSource::volume, &AudioSource::set_volume)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Method<&AudioSource::Play>("Play")
      .Method<&AudioSource::Stop>("Stop")
      .Method<&AudioSource::Pause>("Pause")
      .Method<&AudioSource::UnPause>("UnPause");
}

void BindVoice(lua::Registrar& r) {
  using A = Z5Audio;
  r.Class<A>("Z5Audio")
      .Constructor<>()
      .Constant("samplingRate", A::samplingRate)
      .Constant("audioTimeMax", A::audioTimeMax)
      .Constant("HEADER_SIZE", A::HEADER_SIZE)
      .StaticProperty("audioSource", [] { return A::audioSource(); })
      .StaticProperty("s_clip", [] { return A::s_clip(); })
      .StaticProperty("audioData", [] { return A::audioData(); })
      .StaticProperty("clip_play", [] { return A::clip_play(); })
      .StaticMethod("GetDevices", [] { return A::GetDevices(); })
      .StaticMethod("CheckRecordDevice", [] { return A::CheckRecordDevice(); })
      .StaticMethod("StartRecordAudio", [] { A::StartRecordAudio(); })
      .StaticMethod("StopRecordAudio", [](lua::Path path) { return A::StopRecordAudio(path); })
      .StaticMethod("CancelRecordAudio", [] { A::CancelRecordAudio(); })
      .StaticMethod("GetAudioData", [] { return A::GetAudioData(); })
      .StaticMethod("Save", [](lua::Path path, engine::AudioClip* clip, int keptSeconds, int clipSeconds) {
        return A::Save(path, clip, keptSeconds, clipSeconds);
      })
      .StaticMethod("SaveAudioData", [](lua::Path path, std::string bytes) { return A::SaveAudioData(path, bytes); })
      .StaticMethod("PlayAudio", [](lua::Path path) { A::PlayAudio(path); })
      .StaticMethod("StopAudio", [] { A::StopAudio(); })
      .StaticMethod("TrimSilence",
                    [](engine::AudioClip* clip, float threshold) { return A::TrimSilence(clip, threshold); })
      .StaticMethod("TrimSilence", [](std::vector<float> samples, float threshold, int channels, int rate) {
        return A::TrimSilence(samples, threshold, channels, rate);
      })
      .StaticMethod("TrimSilence",
                    [](std::vector<float> samples, float threshold, int channels, int rate, bool stream) {
                      return A::TrimSilence(samples, threshold, channels, rate, stream);
                    });
}

// The audio middleware as scripts meet it: the emitters the sound module returns, their
// event instances, parameter references, and the volume controls (read back).
void BindMiddleware(lua::Registrar& r) {
  using audio::ParamRef;
  r.Class<ParamRef>("ParamRef")
      .Constructor<>()
      .Constructor([](std::string name, float value) { return std::make_shared<ParamRef>(ParamRef{name, value}); })
      .Field("Name", &ParamRef::Name)
      .Field("Value", &ParamRef::Value);

  using audio::EventInstance;
  r.Class<EventInstance>("EventInstance")
      .Base<engine::Object>()
      .Property("path", [](const EventInstance& i) { return i.path(); })
      .Method("isValid", [](engine::Ref<EventInstance> self) { return static_cast<bool>(self); })
      .Method("getPlaybackState", [](const EventInstance& i) { return static_cast<int>(i.playbackState()); })
      .Method("getTimelinePosition", [](const EventInstance& i) { return i.timelinePosition(); })
      .Method("getParameterByName", [](const EventInstance& i, std::string name) { return i.getParameter(name); });

  using audio::StudioEventEmitter;
  auto emitter = r.Class<StudioEventEmitter>("StudioEventEmitter");
  TryBase<engine::MonoBehaviour>(emitter);
  emitter.Field("Event", &StudioEventEmitter::Event)
      .Field("AllowFadeout", &StudioEventEmitter::AllowFadeout)
      .Property("EventInstance", [](const StudioEventEmitter& e) { return e.instance(); })
      .Method("Play", [](StudioEventEmitter& e) { e.Play(); })
      .Method("Stop", [](StudioEventEmitter& e) { e.Stop(); })
      .Method("IsPlaying", [](const StudioEventEmitter& e) { return e.IsPlaying(); })
      .Method("SetParameter", [](StudioEventEmitter& e, std::string name, float value) { e.SetParameter(name, value); });

  using audio::VCA;
  r.Class<VCA>("VCA")
      .Base<engine::Object>()
      .Property("path", [](const VCA& v) { return v.path(); })
      .Method("getVolume", [](const VCA& v) { return v.getVolume(); })
      .Method("setVolume", [](VCA& v, float volume) { v.setVolume(volume); });
  r.StaticClass("RuntimeManager")
      .StaticMethod("GetVCA", [](std::string path) { return audio::Studio::GetVCA(path); })
      .StaticMethod("HasBankLoaded", [](std::string name) { return audio::Studio::HasBankLoaded(name); });
}

// The UI event trigger and its entries, as the sound channel holds them.
void BindEventTrigger(lua::Registrar& r) {
  using engine::EventTrigger;
  using Entry = EventTrigger::Entry;
  auto ui = r.Class<engine::UIBehaviour>("UIBehaviour");
  TryBase<engine::MonoBehaviour>(ui);
  r.Class<engine::UIEventBase>("UnityEvent");
  r.Class<Entry>("EventTriggerEntry")
      .Constructor<>()
      .Property("eventID", [](const Entry& e) { return static_cast<int>(e.eventID); },
                [](Entry& e, int id) { e.eventID = static_cast<engine::EventTriggerType>(id); })
      .Property("callback", [](Entry& e) -> engine::UIEventBase* { return &e.callback; });
  auto trigger = r.Class<EventTrigger>("EventTrigger");
  TryBase<engine::UIBehaviour>(trigger);
  trigger.Property("triggers", [](const EventTrigger& t) { return t.triggers(); })
      .Method("AddEntry", [](EventTrigger& t, int id) {
        t.AddEntry(static_cast<engine::EventTriggerType>(id));
        return t.triggers().back();
      });
}

// A destroyed event instance is one no emitter holds: it matches nothing (where nil
// matches every emitter).
std::optional<audio::EventInstance*> InstanceArg(const std::optional<lua::Value>& arg, const char* what) {
  if (!arg || arg->IsNil()) return nullptr;
  audio::EventInstance* instance = nullptr;
  try {
    instance = arg->As<audio::EventInstance*>();
  } catch (const lua::Error&) {
    lua::RaiseError(std::string(what) + ": expected an EventInstance or nil, got a " + arg->TypeName());
  }
  if (!instance) return std::nullopt;
  return instance;
}

void BindSoundEvents(lua::Registrar& r) {
  auto mesh = r.Class<engine::Mesh>("Mesh");
  TryBase<engine::Object>(mesh);
  r.Class<engine::AnimationEvent>("AnimationEvent");

  auto list = r.Class<SoundParamList>("SoundParamList");
  TryBase<engine::MonoBehaviour>(list);
  list.Field("paramvalue", &SoundParamList::paramvalue)
      .Field("SoundEventpath", &SoundParamList::SoundEventpath)
      .Field("meshIndex", &SoundParamList::meshIndex)
      .Field("mesh", &SoundParamList::mesh)
      .Field("param", &SoundParamList::param);

  using M = SoundEventModule;
  auto module = r.Class<M>("SoundEventModule");
  TryBase<engine::MonoBehaviour>(module);
  module
      .Method("Play", [](M& m, std::string path, bool useFootmap, bool useTurnSpeed) {
        return m.Play(path, useFootmap, useTurnSpeed);
      })
      .Method("PlayOneShot", [](M& m, std::string path, bool useFootmap, bool useTurnSpeed) {
        m.PlayOneShot(path, useFootmap, useTurnSpeed);
      })
      .Method("PlayOneShotAnim", [](M& m, const engine::AnimationEvent& e) { m.PlayOneShotAnim(e); })
      .Method("StopByEvent", [](M& m, std::string path) { m.StopByEvent(path); })
      .Method("StopByEventAndMode",
              [](M& m, std::string path, int mode) { m.StopByEventAndMode(path, static_cast<audio::StopMode>(mode)); })
      .Method("SetParameter",
              [](M& m, std::string name, float value, std::optional<lua::Value> instance) {
                if (auto i = InstanceArg(instance, "SoundEventModule.SetParameter: argument 3")) m.SetParameter(name, value, *i);
              })
      .Method("StopByInstance",
              [](M& m, std::optional<lua::Value> instance) {
                if (auto i = InstanceArg(instance, "SoundEventModule.StopByInstance: argument 1")) m.StopByInstance(*i);
              })
      .Field("SoundEventpath", &M::SoundEventpath)
      .Field("param", &M::param)
      .Field("paramvalue", &M::paramvalue)
      .Field("eventEmitter", &M::eventEmitter);

  using C = SoundEventChannel;
  r.Class<C>("SoundEventChannel")
      .Constructor<>()
      .Method("Init", [](C& c, M* module, std::string path, engine::EventTrigger* trigger) {
        c.Init(module, path, trigger);
      })
      .Method("Play", [](C& c) { c.Play(); })
      .Property("IsPlaying", [](const C& c) { return c.IsPlaying(); })
      .Method("Cleanup", [](C& c) { c.Cleanup(); })
      .Method("BaseEventCallback", [](C& c, engine::BaseEventData* data) { c.BaseEventCallback(data); })
      .WriteOnly("CallbackAction",
                 [](C& c, lua::Function f) {
                   c.CallbackAction = f ? f.AsCallback<>() : std::function<void()>();
                 })
      .Property("m_trigger", [](const C& c) { return c.m_trigger.get(); },
                [](C& c, engine::EventTrigger* t) { c.m_trigger = t; })
      .Property("m_entry", [](const C& c) { return c.m_entry; },
                [](C& c, std::shared_ptr<C::Entry> e) { c.m_entry = std::move(e); })
      .Property("EventEmitter", [](const C& c) { return c.EventEmitter.get(); },
                [](C& c, audio::StudioEventEmitter* e) { c.EventEmitter = e; });

  using X = Z5SoundMixer;
  r.Class<X>("Z5SoundMixer")
      .Constructor<>()
      .Constant("musicVca", std::string(X::musicVca))
      .Constant("sfxVca", std::string(X::sfxVca))
      .StaticMethod("PauseBackgroundMusic", [] { X::PauseBackgroundMusic(); })
      .StaticMethod("ResumeBackgroundMusic", [] { X::ResumeBackgroundMusic(); })
      .StaticMethod("SetBackgroundMusicVolume", [](float v) { X::SetBackgroundMusicVolume(v); })
      .StaticMethod("PauseEffectSound", [] { X::PauseEffectSound(); })
      .StaticMethod("ResumeEffectSound", [] { X::ResumeEffectSound(); })
      .StaticMethod("SetEffectSoundVolume", [](float v) { X::SetEffectSoundVolume(v); })
      .StaticMethod("PlayOneShot", [](std::string path) { X::PlayOneShot(path); });
}

void BindCutsceneDirector(lua::Registrar& r) {
  using D = Z5CutsceneDirector;
  using engine::GameObject;
  using engine::Transform;
  auto d = r.Class<D>("Z5CutsceneDirector");
  TryBase<engine::MonoBehaviour>(d);
  d.StaticField("enableSceneObjectHandle", &D::enableSceneObjectHandle)
      .StaticField("disableSceneObjectHandle", &D::disableSceneObjectHandle)
      .StaticField("showEffectHandle", &D::showEffectHandle)
      .StaticField("actorAnimatorHandle", &D::actorAnimatorHandle)
      .StaticField("cameraEffectHandle", &D::cameraEffectHandle)
      .StaticField("timeScaleSetHandle", &D::timeScaleSetHandle)
      .StaticField("msgHandle", &D::msgHandle)
      .StaticField("objectMsgHandle", &D::objectMsgHandle)
      .StaticField("playAnimationHandle", &D::playAnimationHandle)
      .StaticField("playActionHandle", &D::playActionHandle)
      .StaticField("finishedHandle", &D::finishedHandle)
      .StaticField("beginHandle", &D::beginHandle)
      .StaticField("pauseHandle", &D::pauseHandle)
      .StaticField("talkHandle", &D::talkHandle)
      .StaticField("talkBubbleHandle", &D::talkBubbleHandle)
      .StaticField("talkBubbleExHandle", &D::talkBubbleExHandle)
      .StaticField("storyHandle", &D::storyHandle)
      .StaticField("commonTalkHandle", &D::commonTalkHandle)
      .StaticField("globalTalkHandle", &D::globalTalkHandle)
      .StaticField("singleImageHandle", &D::singleImageHandle)
      .StaticField("commonSceneHandle", &D::commonSceneHandle)
      .StaticField("barrangeHandle", &D::barrangeHandle)
      .StaticField("effectHandle", &D::effectHandle)
      .StaticField("blurEffectHandle", &D::blurEffectHandle)
      .StaticField("fogEffectHandle", &D::fogEffectHandle);

  d.StaticMethod("SetEnableSceneObjectHandle", [](lua::Function f) { D::SetEnableSceneObjectHandle(std::move(f)); })
      .StaticMethod("SetDisableSceneObjectHandle", [](lua::Function f) { D::SetDisableSceneObjectHandle(std::move(f)); })
      .StaticMethod("SetShowEffectHandle", [](lua::Function f) { D::SetShowEffectHandle(std::move(f)); })
      .StaticMethod("SetActorAnimatorHandle", [](lua::Function f) { D::SetActorAnimatorHandle(std::move(f)); })
      .StaticMethod("SetCameraEffectHandle", [](lua::Function f) { D::SetCameraEffectHandle(std::move(f)); })
      .StaticMethod("SetTimeScaleHandleFunc", [](lua::Function f) { D::SetTimeScaleHandleFunc(std::move(f)); })
      .StaticMethod("SetMsgHandleFunc", [](lua::Function f) { D::SetMsgHandleFunc(std::move(f)); })
      .StaticMethod("SetObjectMsgHandleFunc", [](lua::Function f) { D::SetObjectMsgHandleFunc(std::move(f)); })
      .StaticMethod("SetPlayAnimationHandleFunc", [](lua::Function f) { D::SetPlayAnimationHandleFunc(std::move(f)); })
      .StaticMethod("SetPlayAction", [](lua::Function f) { D::SetPlayAction(std::move(f)); })
      .StaticMethod("SetFinishedHandleFunc", [](lua::Function f) { D::SetFinishedHandleFunc(std::move(f)); })
      .StaticMethod("SetBeginHandleFunc", [](lua::Function f) { D::SetBeginHandleFunc(std::move(f)); })
      .StaticMethod("SetPauseHandleFunc", [](lua::Function f) { D::SetPauseHandleFunc(std::move(f)); })
      .StaticMethod("SetTalkHandleFunc", [](lua::Function f) { D::SetTalkHandleFunc(std::move(f)); })
      .StaticMethod("SetTalkBubbleHandleFunc", [](lua::Function f) { D::SetTalkBubbleHandleFunc(std::move(f)); })
      .StaticMethod("SetTalkBubbleExHandleFunc", [](lua::Function f) { D::SetTalkBubbleExHandleFunc(std::move(f)); })
      .StaticMethod("SetStoryHandleFunc", [](lua::Function f) { D::SetStoryHandleFunc(std::move(f)); })
      .StaticMethod("SetCommonTalkHandleFunc", [](lua::Function f) { D::SetCommonTalkHandleFunc(std::move(f)); })
      .StaticMethod("SetGlobalTalkHandleFunc", [](lua::Function f) { D::SetGlobalTalkHandleFunc(std::move(f)); })
      .StaticMethod("SetSingleImageHandleFunc", [](lua::Function f) { D::SetSingleImageHandleFunc(std::move(f)); })
      .StaticMethod("SetCommonSceneHandleFunc", [](lua::Function f) { D::SetCommonSceneHandleFunc(std::move(f)); })
      .StaticMethod("SetBarrageTextHandleFunc", [](lua::Function f) { D::SetBarrageTextHandleFunc(std::move(f)); })
      .StaticMethod("SetEffectHandleFunc", [](lua::Function f) { D::SetEffectHandleFunc(std::move(f)); })
      .StaticMethod("SetBlurEffectHandleFunc", [](lua::Function f) { D::SetBlurEffectHandleFunc(std::move(f)); })
      .StaticMethod("SetFogEffectHandleFunc", [](lua::Function f) { D::SetFogEffectHandleFunc(std::move(f)); });

  d.StaticMethod("EnableSceneObject", [](std::string transName) { D::EnableSceneObject(transName); })
      .StaticMethod("DisableSceneObject", [](std::string transName) { D::DisableSceneObject(transName); })
      .StaticMethod("ShowEffectWindow",
                    [](float duration, float offsetX, float offsetY, float width, float height, GameObject* effectObj,
                       int effectId) {
                      D::ShowEffectWindow(duration, offsetX, offsetY, width, height, effectObj, effectId);
                    })
      .StaticMethod("PlayActorAnimator", [](std::string rootName, Transform* target, int configId) {
        D::PlayActorAnimator(rootName, target, configId);
      })
      .StaticMethod("ShowCameraEffect", [](float duration, bool needDynamicBlur, GameObject* effect) {
        D::ShowCameraEffect(duration, needDynamicBlur, effect);
      })
      .StaticMethod("SetTimeScale", [](float timeScale, float duration) { D::SetTimeScale(timeScale, duration); })
      .StaticMethod("ShowAction", [](std::string cutsceneName, std::string msg) { D::ShowAction(cutsceneName, msg); })
      .StaticMethod("ShowActionBySceneObject", [](std::string cutsceneName, Transform* target, std::string msg) {
        D::ShowActionBySceneObject(cutsceneName, target, msg);
      })
      .StaticMethod("PlayAnimation",
                    [](std::string cutsceneName, Transform* target, std::string animationName, bool state) {
                      D::PlayAnimation(cutsceneName, target, animationName, state);
                    })
      .StaticMethod("PlayAction",
                    [](std::string cutsceneName, Transform* target, std::string actionName, bool state,
                       std::string effectInfo, std::optional<std::vector<GameObject*>> effects) {
                      D::PlayAction(cutsceneName, target, actionName, state, effectInfo, effects);
                    })
      .StaticMethod("CutSceneFinished", [](std::string cutsceneName, std::string additionInfo) {
        D::CutSceneFinished(cutsceneName, additionInfo);
      })
      .StaticMethod("CutSceneBegin", [](std::string cutsceneName, std::string additionInfo) {
        D::CutSceneBegin(cutsceneName, additionInfo);
      })
      .StaticMethod("CutScenePause", [](std::string cutsceneName, std::string additionInfo) {
        D::CutScenePause(cutsceneName, additionInfo);
      })
      .StaticMethod("ShowTextByTalk", [](std::string param, bool isCanSkip) { D::ShowTextByTalk(param, isCanSkip); })
      .StaticMethod("TalkBubbleByText",
                    [](std::string cutsceneName, Transform* target, std::string bubbleText, bool isOn) {
                      D::TalkBubbleByText(cutsceneName, target, bubbleText, isOn);
                    })
      .StaticMethod("TalkBubbleExByText", [](Transform* target, std::string bubbleText, float duration) {
        D::TalkBubbleExByText(target, bubbleText, duration);
      })
      .StaticMethod("ShowTextByStory", [](std::string param, bool isCanSkip) { D::ShowTextByStory(param, isCanSkip); })
      .StaticMethod("ShowCommonTalkWindow", [](std::string param, int sortOrder) { D::ShowCommonTalkWindow(param, sortOrder); })
      .StaticMethod("ShowGlobalTalkWindow", [](std::string param, int sortOrder) { D::ShowGlobalTalkWindow(param, sortOrder); })
      .StaticMethod("ShowSingleImageWindow",
                    [](engine::Sprite* imageSprite, const engine::Color& color, float duration, int sortOrder) {
                      D::ShowSingleImageWindow(imageSprite, color, duration, sortOrder);
                    })
      .StaticMethod("ShowCommonSceneWindow", [](float duration, int sortOrder) { D::ShowCommonSceneWindow(duration, sortOrder); })
      .StaticMethod("ShowBarrageText",
                    [](std::string text, int fontSize, const engine::Color& textColor, float duration, int direction,
                       bool isRandom, const engine::Vector2& initPos, const engine::Vector2& endPos, float fadeInTime,
                       float fadeOutTime) {
                      D::ShowBarrageText(text, fontSize, textColor, duration, direction, isRandom, initPos, endPos,
                                         fadeInTime, fadeOutTime);
                    })
      .StaticMethod("ShowEffect", [](std::string effectName, float duration) { D::ShowEffect(effectName, duration); })
      .StaticMethod("TriggerBlurEffect", [](bool toggle, GameObject* go) { D::TriggerBlurEffect(toggle, go); })
      .StaticMethod("TriggerFogEffect",
                    [](bool toggle, const engine::Color& fogColor, float start, float end, int fogMode) {
                      D::TriggerFogEffect(toggle, fogColor, start, end, fogMode);
                    });

  d.StaticMethod("PlayCutSceneByName", [](std::string name) { D::PlayCutSceneByName(name); })
      .StaticMethod("PauseCutSceneByName", [](std::string name) { D::PauseCutSceneByName(name); })
      .StaticMethod("SkipCutSceneByName", [](std::string name) { D::SkipCutSceneByName(name); })
      .StaticMethod("StopCutSceneByName", [](std::string name) { D::StopCutSceneByName(name); })
      .StaticMethod("GetCurrentSceneObject", [] { return D::GetCurrentSceneObject(); })
      .StaticMethod("GetMutiActorTrackGroup",
                    [](std::string path, std::string transformPath) { D::GetMutiActorTrackGroup(path, transformPath); });
}

// ---- scene data ----

std::vector<audio::ParamRef> ParamList(const nlohmann::json& v, const std::string& field) {
  // [{"Name": "Velocity", "Value": 0.5}, ...]
  if (!v.is_array()) throw engine::FieldError("field '" + field + "' expects a list of {\"Name\", \"Value\"}");
  std::vector<audio::ParamRef> out;
  for (const auto& e : v) {
    if (!e.is_object()) throw engine::FieldError("field '" + field + "' expects a list of {\"Name\", \"Value\"}");
    audio::ParamRef p;
    for (const auto& [key, value] : e.items()) {
      if (key == "Name")
        p.Name = engine::ComponentRegistry::Convert<std::string>(value, field + ".Name");
      else if (key == "Value")
        p.Value = engine::ComponentRegistry::Convert<float>(value, field + ".Value");
      else
        throw engine::FieldError("field '" + field + "': unknown key '" + key + "'");
    }
    out.push_back(std::move(p));
  }
  return out;
}

void RegisterComponents() {
  using R = engine::ComponentRegistry;
  engine::RegisterCharacterController();
  audio::RegisterComponents();
  cutscene::RegisterComponents();
  items::RegisterComponents();
  R::Register<SoundEventModule>("SoundEventModule")
      .Field("SoundEventpath", &SoundEventModule::SoundEventpath)
      .Field("param", [](SoundEventModule& m, const nlohmann::json& v) { m.param = ParamList(v, "param"); })
      .Field("paramvalue", [](SoundEventModule& m, const nlohmann::json& v) { m.paramvalue = ParamList(v, "paramvalue"); });
  R::Register<SoundParamList>("SoundParamList")
      .Field("paramvalue", [](SoundParamList& l, const nlohmann::json& v) { l.paramvalue = ParamList(v, "paramvalue"); })
      .Field("calcCount", &SoundParamList::calcCount)
      .Field("SoundEventpath", &SoundParamList::SoundEventpath)
      .Field("meshIndex", &SoundParamList::meshIndex)
      .Field("param", [](SoundParamList& l, const nlohmann::json& v) { l.param = ParamList(v, "param"); });
  R::Register<Z5CutsceneDirector>("Z5CutsceneDirector");
  engine::AnimationEvents::Register<SoundEventModule>("PlayOneShotAnim", &SoundEventModule::PlayOneShotAnim);
}

}  // namespace

void Bind(lua::Registrar& r) {
  BindAudioEngine(r);
  BindVoice(r);
  BindMiddleware(r);
  BindEventTrigger(r);
  BindSoundEvents(r);
  BindCutsceneDirector(r);
  BindSliderSound(r);
}

void Register() {
  RegisterComponents();
  RegisterSliderSound();
  lua::Bindings::Add("media", [](lua::Registrar& r) { Bind(r); });
}

void ResetStatics() {
  Z5Audio::ResetStatics();
  Z5CutsceneDirector::ResetStatics();
  audio::Studio::Reset();
}

}  // namespace media
