// Script surface and scene registration of the small UI behaviours: the turntable, its
// drag sound, the flowing-light material, the sound markers and the invisible raycast
// target; the background fit, the delay and the rest are scene-only.

#include <optional>
#include <string>

#include "host/Hooks.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/PhysicsRaycaster.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/engine/ui/WidgetFields.h"
#include "platform/lua/Lua.h"
#include "ui/BGScreenAdapt.h"
#include "ui/GUIStyleConfig.h"
#include "ui/ResponseRaycast.h"
#include "ui/SetFlowTexMaterial.h"
#include "ui/SliderSoundController.h"
#include "ui/SyncSceneView.h"
#include "ui/TwirlModule.h"
#include "ui/Z5ButtonAudio.h"
#include "ui/Z5ToggleAudio.h"
#include "ui/Z5WindowAudio.h"
#include "ui/bind_ui.h"
#include "ui/delay.h"

namespace ui {

namespace {

using engine::BaseEventData;
using engine::MonoBehaviour;
using engine::PointerEventData;

void BindTurntable(lua::Registrar& r) {
  using T = TwirlModule;
  r.Class<T>("TwirlModule")
      .Base<MonoBehaviour>()
      .Method("beginDrag", [](T& t, BaseEventData* d) { t.beginDrag(d); })
      .Method("endDrag", [](T& t, BaseEventData* d) { t.endDrag(d); })
      .Method("pointerBeginDrag", [](T& t, PointerEventData& d) { t.pointerBeginDrag(d); })
      .Method("pointerEndDrag", [](T& t, PointerEventData& d) { t.pointerEndDrag(d); })
      .Method("OnPointerDownDelegate", [](T& t, PointerEventData& d) { t.OnPointerDownDelegate(d); })
      .Method("SetOffsetX", [](T& t, float value) { t.SetOffsetX(value); })
      .Method("ResetX", [](T& t) { t.ResetX(); })
      .Field("isDragging", &T::isDragging)
      .Field("onlyYtwirl", &T::onlyYtwirl)
      .Field("smooth", &T::smooth)
      .Field("damp", &T::damp)
      .Field("speed", &T::speed)
      .Field("overrideLuaControl", &T::overrideLuaControl);

  using S = SliderSoundController;
  r.Class<S>("SliderSoundController")
      .Base<MonoBehaviour>()
      .Method("beginDrag", [](S& s, BaseEventData* d) { s.beginDrag(d); })
      .Method("beginClickPlay", [](S& s, std::optional<std::string> path) { s.beginClickPlay(path.value_or("")); })
      .Property("SoundEventModule", [](const S& s) { return s.SoundEventModule.get(); },
                [](S& s, MonoBehaviour* m) {
                  if (m && !S::IsSoundModule(m))
                    lua::RaiseError(std::string("SliderSoundController.SoundEventModule: expected a SoundEventModule, got a ") +
                                    m->TypeName());
                  s.SoundEventModule = m;
                })
      .Field("SoundEventPath", &S::SoundEventPath)
      .Property("m_trigger", [](const S& s) { return s.m_trigger.get(); },
                [](S& s, engine::EventTrigger* t) { s.m_trigger = t; })
      .Field("factor", &S::factor)
      .Field("speed", &S::speed)
      .Field("offset", &S::offset)
      .Field("damp", &S::damp)
      .Property("text", [](const S& s) { return s.text.get(); }, [](S& s, engine::Text* t) { s.text = t; })
      .Field("overrideLuaControl", &S::overrideLuaControl);
}

void BindLooks(lua::Registrar& r) {
  using F = SetFlowTexMaterial;
  r.Class<F>("SetFlowTexMaterial")
      .Base<MonoBehaviour>()
      .Method("SetShader", [](F& f) { f.SetShader(); })
      .Method("OnDestroy", [](F& f) { f.OnDestroy(); })
      .Field("tintCol", &F::tintCol)
      .Field("angle", &F::angle)
      .Field("looptime", &F::looptime)
      .Field("interval", &F::interval)
      .Field("defaultMatStr", &F::defaultMatStr);

  r.Class<ResponseRaycast>("ResponseRaycast").Base<engine::MaskableGraphic>();
  r.Class<engine::PhysicsRaycaster>("PhysicsRaycaster")
      .Base<engine::BaseRaycaster>()
      .Field("eventMask", &engine::PhysicsRaycaster::eventMask);
}

void BindSoundMarkers(lua::Registrar& r) {
  r.Class<Z5ButtonAudio>("Z5ButtonAudio")
      .Base<MonoBehaviour>()
      .Field("UseDefault", &Z5ButtonAudio::UseDefault)
      .Field("UseNotDefault", &Z5ButtonAudio::UseNotDefault)
      .Field("notDefaultEvent", &Z5ButtonAudio::notDefaultEvent);
  r.Class<Z5ToggleAudio>("Z5ToggleAudio")
      .Base<MonoBehaviour>()
      .Field("UseDefault", &Z5ToggleAudio::UseDefault)
      .Field("UseNotDefault", &Z5ToggleAudio::UseNotDefault)
      .Field("notDefaultEvent", &Z5ToggleAudio::notDefaultEvent);
  using W = Z5WindowAudio;
  r.Class<W>("Z5WindowAudio")
      .Base<MonoBehaviour>()
      .Field("OpenUseDefault", &W::OpenUseDefault)
      .Field("CloseUseDefault", &W::CloseUseDefault)
      .Field("OpenUseNotDefault", &W::OpenUseNotDefault)
      .Field("NotOpenDefaultEvent", &W::NotOpenDefaultEvent)
      .Field("CloseUseNotDefault", &W::CloseUseNotDefault)
      .Field("NotCloseDefaultEvent", &W::NotCloseDefaultEvent);
}

void RegisterComponents() {
  using R = engine::ComponentRegistry;
  namespace f = engine::fields;
  R::Register<BGScreenAdapt>("BGScreenAdapt")
      .Field("mode", [](BGScreenAdapt& b, const nlohmann::json& v) { b.mode = f::EnumValue<BGScreenAdapt::Mode>(v, "mode"); })
      .Field("defaultWidth", &BGScreenAdapt::defaultWidth)
      .Field("defaultHeight", &BGScreenAdapt::defaultHeight);
  {
    auto b = R::Register<ResponseRaycast>("ResponseRaycast");
    f::GraphicFields(b);
  }
  R::Register<TwirlModule>("TwirlModule")
      .Field("onlyYtwirl", &TwirlModule::onlyYtwirl)
      .Field("smooth", &TwirlModule::smooth)
      .Field("damp", &TwirlModule::damp)
      .Field("offsetX", &TwirlModule::offsetX)
      .Field("overrideLuaControl", &TwirlModule::overrideLuaControl);
  R::Register<SliderSoundController>("SliderSoundController")
      .Field("SoundEventPath",
             [](SliderSoundController& s, const nlohmann::json& v) {
               s.SoundEventPath = R::Convert<std::string>(v, "SoundEventPath");
             })
      .Field("factor", &SliderSoundController::factor)
      .Field("offset", &SliderSoundController::offset)
      .Field("damp", &SliderSoundController::damp)
      .Field("overrideLuaControl", &SliderSoundController::overrideLuaControl);
  R::Register<SetFlowTexMaterial>("SetFlowTexMaterial")
      .Field("tintCol", [](SetFlowTexMaterial& m, const nlohmann::json& v) { m.tintCol = f::ColorValue(v, "tintCol"); })
      .Field("angle", &SetFlowTexMaterial::angle)
      .Field("looptime", &SetFlowTexMaterial::looptime)
      .Field("interval", &SetFlowTexMaterial::interval)
      .Field("defaultMatStr", &SetFlowTexMaterial::defaultMatStr)
      // A material's name among the open bundles; none when no such material is loaded.
      .Field("defaultMat", [](SetFlowTexMaterial& m, const nlohmann::json& v) {
        m.defaultMat = dynamic_cast<engine::Material*>(engine::AssetBundle::FindAsset(R::Convert<std::string>(v, "defaultMat")));
      });
  R::Register<delay>("delay").Field("delayTime", &delay::delayTime);
  R::Register<Z5ButtonAudio>("Z5ButtonAudio")
      .Field("UseDefault", &Z5ButtonAudio::UseDefault)
      .Field("UseNotDefault", &Z5ButtonAudio::UseNotDefault)
      .Field("notDefaultEvent", &Z5ButtonAudio::notDefaultEvent);
  R::Register<Z5ToggleAudio>("Z5ToggleAudio")
      .Field("UseDefault", &Z5ToggleAudio::UseDefault)
      .Field("UseNotDefault", &Z5ToggleAudio::UseNotDefault)
      .Field("notDefaultEvent", &Z5ToggleAudio::notDefaultEvent);
  R::Register<Z5WindowAudio>("Z5WindowAudio")
      .Field("OpenUseDefault", &Z5WindowAudio::OpenUseDefault)
      .Field("CloseUseDefault", &Z5WindowAudio::CloseUseDefault)
      .Field("OpenUseNotDefault", &Z5WindowAudio::OpenUseNotDefault)
      .Field("NotOpenDefaultEvent", &Z5WindowAudio::NotOpenDefaultEvent)
      .Field("CloseUseNotDefault", &Z5WindowAudio::CloseUseNotDefault)
      .Field("NotCloseDefaultEvent", &Z5WindowAudio::NotCloseDefaultEvent);
  R::Register<SyncSceneView>("SyncSceneView");
}

}  // namespace

void BindUiBehaviours(lua::Registrar& r) {
  BindTurntable(r);
  BindLooks(r);
  BindSoundMarkers(r);
}

void RegisterUiBehaviours() {
  RegisterComponents();
  delay::RegisterMethods();
  GUIStyleConfig::RegisterDataType();
  host::hooks::SetScreenResolutionChanged([] { BGScreenAdapt::screenResolutionChanged().Invoke(); });
}

void ResetUiBehaviours() {
  BGScreenAdapt::ResetStatics();
  SliderSoundController::ResetStatics();
}

}  // namespace ui
