#include "world/SceneLightingManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "world/RenderGlobals.h"
#include "world/RenderSettingZone.h"

namespace world {

using engine::Ref;

Ref<SceneLightingManager> SceneLightingManager::_instance;
engine::Vector4 SceneLightingManager::s_actorMainLight;
engine::Vector4 SceneLightingManager::s_actorSkyLight;
engine::Vector4 SceneLightingManager::s_actorEquatorLight;
engine::Vector4 SceneLightingManager::s_actorGroundLight;
RenderSettingEntryPtr SceneLightingManager::s_currentSetting;

SceneLightingManager* SceneLightingManager::instance() {
  if (SceneLightingManager* m = _instance.get()) return m;
  _instance = engine::GameObject::FindObjectOfType<SceneLightingManager>();
  return _instance.get();
}

engine::Light* SceneLightingManager::s_primaryLight() {
  SceneLightingManager* m = instance();
  if (!m) return nullptr;
  if (engine::Light* l = m->primaryLight.get()) return l;
  if (!m->primaryLightPath.empty())
    if (engine::GameObject* go = engine::GameObject::Find(m->primaryLightPath))
      if (engine::Light* l = go->GetComponent<engine::Light>()) return (m->primaryLight = l).get();
  engine::Transform* t = m->transform();
  engine::Transform* child = t ? t->Find("primaryLight") : nullptr;
  engine::Light* l = child ? child->GetComponent<engine::Light>() : nullptr;
  if (l) m->primaryLight = l;
  return l;
}

void SceneLightingManager::StartRenderSettingFadeIn(RenderSettingZone* zone) {
  if (!zone || fadeTargetSetting == zone->zoneSetting) return;
  currentZone = zone;
  if (!fadeStartSetting) fadeStartSetting = std::make_shared<RenderSettingEntry>();
  if (s_currentSetting) fadeStartSetting->CopyValueFrom(*s_currentSetting);
  fadeTargetSetting = zone->zoneSetting;
  _fadeTime = 0.0f;
  fadeTime = zone->fadeInTime;
}

void SceneLightingManager::StartRenderSettingFadeOut(RenderSettingZone* zone) {
  if (!zone || currentZone.get() != zone) return;
  if (!fadeStartSetting) fadeStartSetting = std::make_shared<RenderSettingEntry>();
  if (s_currentSetting) fadeStartSetting->CopyValueFrom(*s_currentSetting);
  fadeTargetSetting = defaultSetting;
  _fadeTime = 0.0f;
  fadeTime = zone->fadeOutTime;
}

void SceneLightingManager::SetAmbientColors(engine::Color sky, engine::Color equator, engine::Color ground,
                                            float intensity) {
  if (!sceneSetting) sceneSetting = std::make_shared<RenderSettingEntry>();
  sceneSetting->ambientSkyColor = sky;
  sceneSetting->ambientEquatorColor = equator;
  sceneSetting->ambientGroundColor = ground;
  sceneSetting->ambientIntensity = intensity;
  sceneSetting->ApplyToScene();
}

void SceneLightingManager::SetPrimaryLightIntensity(float intensity) {
  if (!sceneSetting) sceneSetting = std::make_shared<RenderSettingEntry>();
  sceneSetting->mainLightIntensity = intensity;
  sceneSetting->ApplyToScene();
}

void SceneLightingManager::ClearLightmaps() { engine::LightmapSettings::lightmaps.clear(); }

engine::Material* SceneLightingManager::SkyboxMaterial() {
  if (!skyboxMaterial) {
    skyboxMaterial = engine::RenderSettings::skybox;
    if (engine::Camera* main = engine::Camera::main())
      if (engine::Skybox* sky = main->GetComponent<engine::Skybox>()) skyboxMaterial = sky->material;
  }
  return engine::RenderSettings::skybox.get();
}

void SceneLightingManager::SetSkyboxMaterial(engine::Material* material) {
  skyboxMaterial = material;
  if (engine::Camera* main = engine::Camera::main())
    if (engine::Skybox* sky = main->GetComponent<engine::Skybox>()) sky->material = material;
  engine::RenderSettings::skybox = material;
}

void SceneLightingManager::Awake() {
  if (!sceneSetting) sceneSetting = std::make_shared<RenderSettingEntry>();
  if (isActive) sceneSetting->ApplyToScene();
  if (applyLightmapOnStart) {
    engine::RenderSettings::customReflection = reflectionMap;
    engine::RenderSettings::reflectionIntensity = reflectionIntensity;
    if (lightmapsPresent) {
      std::vector<engine::LightmapData> list;
      list.reserve(lightmaps.size());
      for (const LightmapPair& p : lightmaps) list.push_back({p.lightmapFar, p.lightmapNear});
      engine::LightmapSettings::lightmaps = std::move(list);
    }
  }
  engine::Shader::SetGlobalVector(RenderGlobals::_LightmapDecodeColor, engine::Vector4(2.0f, 2.0f, 2.0f, 1.0f));
}

void SceneLightingManager::OnEnable() {
  if (!sceneSetting) sceneSetting = std::make_shared<RenderSettingEntry>();
  if (isActive) sceneSetting->ApplyToScene();
  engine::RenderSettings::ambientMode = engine::AmbientMode::Trilight;
  engine::RenderSettings::defaultReflectionMode = engine::DefaultReflectionMode::Custom;
  engine::RenderSettings::fog = true;
  engine::RenderSettings::fogMode = engine::FogMode::Linear;
  defaultSetting = sceneSetting;
  if (!s_currentSetting) s_currentSetting = std::make_shared<RenderSettingEntry>(*sceneSetting);
  if (!fadeStartSetting) fadeStartSetting = std::make_shared<RenderSettingEntry>(*sceneSetting);
  fadeTime = -0.01f;
  _fadeTime = 0.0f;
  fadeTargetSetting = s_currentSetting;
}

void SceneLightingManager::Update() {
  if (!isActive || !(_fadeTime < fadeTime)) return;
  if (!s_currentSetting || !fadeStartSetting || !fadeTargetSetting) return;
  _fadeTime += engine::Time::deltaTime();
  s_currentSetting->LerpSettings(*fadeStartSetting, *fadeTargetSetting, _fadeTime / fadeTime);
  s_currentSetting->ApplyToScene();
}

void SceneLightingManager::OnDestroy() { _instance.reset(); }

void SceneLightingManager::ResetStatics() {
  _instance.reset();
  s_actorMainLight = {};
  s_actorSkyLight = {};
  s_actorEquatorLight = {};
  s_actorGroundLight = {};
  s_currentSetting.reset();
}

}  // namespace world
