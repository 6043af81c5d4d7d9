#include "world/RenderSettingEntry.h"

#include <cmath>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/RenderSettings.h"
#include "world/GeoUtils.h"
#include "world/RenderGlobals.h"
#include "world/SceneLightingManager.h"
#include "world/Z6Camera.h"

namespace world {

using engine::Color;
using engine::Mathf::Lerp;
using engine::Shader;
using engine::Vector3;
using engine::Vector4;

namespace {

float Finite(float f) { return std::isfinite(f) ? f : 0.0f; }
Vector4 Finite(Vector4 v) { return {Finite(v.x), Finite(v.y), Finite(v.z), Finite(v.w)}; }
Color Finite(Color c) { return {Finite(c.r), Finite(c.g), Finite(c.b), Finite(c.a)}; }
Vector4 ToVector4(Color c) { return {c.r, c.g, c.b, c.a}; }

Color LerpColor(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
Vector4 LerpVector(Vector4 a, Vector4 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)};
}

}  // namespace

void RenderSettingEntry::CopyValueFrom(const RenderSettingEntry& o) {
  actorMainLightScale = o.actorMainLightScale;
  actorMainLightIntensity = o.actorMainLightIntensity;
  actorSkyLightScale = o.actorSkyLightScale;
  actorEquatorLightScale = o.actorEquatorLightScale;
  actorGroundLightScale = o.actorGroundLightScale;
  rimLightHAngle = o.rimLightHAngle;
  rimLightVAngle = o.rimLightVAngle;
  rimLightIntensity = o.rimLightIntensity;
  rimLightRange = o.rimLightRange;
  rimLightColor = o.rimLightColor;
  matcapTexture = o.matcapTexture;
  matcapSkin = o.matcapSkin;
  matcapHair = o.matcapHair;
  matcapFabric = o.matcapFabric;
  matcapMetal = o.matcapMetal;
  matcapLeather = o.matcapLeather;
  dissolveTexture = o.dissolveTexture;
  actorEnvIntensity = o.actorEnvIntensity;
  mainLightColor = o.mainLightColor;
  mainLightIntensity = o.mainLightIntensity;
  mainLightHAngle = o.mainLightHAngle;
  mainLightVAngle = o.mainLightVAngle;
  ambientSkyColor = o.ambientSkyColor;
  ambientEquatorColor = o.ambientEquatorColor;
  ambientGroundColor = o.ambientGroundColor;
  ambientIntensity = o.ambientIntensity;
  fogColor = o.fogColor;
  fogStartDistance = o.fogStartDistance;
  fogEndDistance = o.fogEndDistance;
  heightFogStart = o.heightFogStart;
  heightFogEnd = o.heightFogEnd;
  heightFogColor = o.heightFogColor;
  heightFogWaveAmp = o.heightFogWaveAmp;
  heightFogWaveFreq = o.heightFogWaveFreq;
  heightFogWaveSpeed = o.heightFogWaveSpeed;
  skyTintColor = o.skyTintColor;
  skyExposure = o.skyExposure;
  skyRotation = o.skyRotation;
}

void RenderSettingEntry::LerpSettings(const RenderSettingEntry& start, const RenderSettingEntry& end, float t) {
  // Either side may be this entry: blend into a copy first.
  const RenderSettingEntry a(start), b(end);
  t = engine::Mathf::Clamp01(t);

  actorMainLightScale = LerpColor(a.actorMainLightScale, b.actorMainLightScale, t);
  actorSkyLightScale = LerpColor(a.actorSkyLightScale, b.actorSkyLightScale, t);
  actorEquatorLightScale = LerpColor(a.actorEquatorLightScale, b.actorEquatorLightScale, t);
  actorGroundLightScale = LerpColor(a.actorGroundLightScale, b.actorGroundLightScale, t);
  mainLightColor = LerpColor(a.mainLightColor, b.mainLightColor, t);
  rimLightColor = LerpColor(a.rimLightColor, b.rimLightColor, t);
  ambientSkyColor = LerpColor(a.ambientSkyColor, b.ambientSkyColor, t);
  ambientEquatorColor = LerpColor(a.ambientEquatorColor, b.ambientEquatorColor, t);
  ambientGroundColor = LerpColor(a.ambientGroundColor, b.ambientGroundColor, t);
  fogColor = LerpColor(a.fogColor, b.fogColor, t);
  heightFogColor = LerpColor(a.heightFogColor, b.heightFogColor, t);
  skyTintColor = LerpColor(a.skyTintColor, b.skyTintColor, t);

  actorMainLightIntensity = Lerp(a.actorMainLightIntensity, b.actorMainLightIntensity, t);
  actorEnvIntensity = Lerp(a.actorEnvIntensity, b.actorEnvIntensity, t);
  mainLightIntensity = Lerp(a.mainLightIntensity, b.mainLightIntensity, t);
  mainLightVAngle = Lerp(a.mainLightVAngle, b.mainLightVAngle, t);
  rimLightVAngle = Lerp(a.rimLightVAngle, b.rimLightVAngle, t);
  rimLightIntensity = Lerp(a.rimLightIntensity, b.rimLightIntensity, t);
  rimLightRange = Lerp(a.rimLightRange, b.rimLightRange, t);
  ambientIntensity = Lerp(a.ambientIntensity, b.ambientIntensity, t);
  fogStartDistance = Lerp(a.fogStartDistance, b.fogStartDistance, t);
  fogEndDistance = Lerp(a.fogEndDistance, b.fogEndDistance, t);
  heightFogStart = Lerp(a.heightFogStart, b.heightFogStart, t);
  heightFogEnd = Lerp(a.heightFogEnd, b.heightFogEnd, t);
  skyExposure = Lerp(a.skyExposure, b.skyExposure, t);
  skyRotation = Lerp(a.skyRotation, b.skyRotation, t);

  mainLightHAngle = engine::Mathf::LerpAngle(a.mainLightHAngle, b.mainLightHAngle, t);
  rimLightHAngle = engine::Mathf::LerpAngle(a.rimLightHAngle, b.rimLightHAngle, t);

  heightFogWaveAmp = LerpVector(a.heightFogWaveAmp, b.heightFogWaveAmp, t);
  heightFogWaveFreq = LerpVector(a.heightFogWaveFreq, b.heightFogWaveFreq, t);
  heightFogWaveSpeed = LerpVector(a.heightFogWaveSpeed, b.heightFogWaveSpeed, t);

  matcapTexture = b.matcapTexture;
  matcapSkin = b.matcapSkin;
  matcapHair = b.matcapHair;
  matcapFabric = b.matcapFabric;
  matcapMetal = b.matcapMetal;
  matcapLeather = b.matcapLeather;
  dissolveTexture = b.dissolveTexture;
}

Vector4 RenderSettingEntry::HeightFogParams() const {
  const float span = heightFogEnd - heightFogStart;
  const Vector4 params(-1.0f / span, heightFogEnd / span, 0.0f, 0.0f);
  if (span == 0.0f || !std::isfinite(params.x) || !std::isfinite(params.y)) return {0.0f, 1.0f, 0.0f, 0.0f};
  return params;
}

void RenderSettingEntry::ApplyToScene() const {
  using RS = engine::RenderSettings;
  using G = RenderGlobals;

  // 1. The actors' lights.
  SceneLightingManager::s_actorMainLight = Finite(ToVector4(actorMainLightScale * actorMainLightIntensity));
  SceneLightingManager::s_actorSkyLight = Finite(ToVector4(actorSkyLightScale * actorEnvIntensity));
  SceneLightingManager::s_actorEquatorLight = Finite(ToVector4(actorEquatorLightScale * actorEnvIntensity));
  SceneLightingManager::s_actorGroundLight = Finite(ToVector4(actorGroundLightScale * actorEnvIntensity));

  // 2. The primary light.
  if (engine::Light* light = SceneLightingManager::s_primaryLight()) {
    light->color = mainLightColor;
    light->intensity = mainLightIntensity;
    if (engine::Transform* t = light->transform()) {
      const Vector3 dir = GeoUtils::ConvertAnglesToDirection(mainLightHAngle, mainLightVAngle);
      t->set_rotation(ToGlm(engine::Quaternion::LookRotation(dir)));
    }
  }

  // 3. Ambient.
  RS::ambientSkyColor = ambientSkyColor;
  RS::ambientEquatorColor = ambientEquatorColor;
  RS::ambientGroundColor = ambientGroundColor;
  RS::ambientIntensity = ambientIntensity;
  Shader::SetGlobalFloat(G::_LightMapIntensity, Finite(ambientIntensity));

  // 4. Fog.
  RS::fogColor = fogColor;
  RS::fogStartDistance = fogStartDistance;
  RS::fogEndDistance = fogEndDistance;

  // 5. Height fog.
  Shader::SetGlobalVector(G::_HeightFogParams, HeightFogParams());
  Shader::SetGlobalVector(G::_HeightFogColor, Finite(ToVector4(heightFogColor)));
  Shader::SetGlobalVector(G::_HeightFogWaveAmp, Finite(heightFogWaveAmp));
  Shader::SetGlobalVector(G::_HeightFogWaveFreq, Finite(heightFogWaveFreq));
  Shader::SetGlobalVector(G::_HeightFogWaveSpeed, Finite(heightFogWaveSpeed));
  Shader::SetGlobalFloat(G::_FogEnd, Finite(fogEndDistance));

  // 6. Rim light.
  const Vector3 rim = GeoUtils::ConvertAnglesToDirection(rimLightHAngle, rimLightVAngle);
  Shader::SetGlobalVector(G::_RimLightDirection, Finite(Vector4(rim.x, rim.y, rim.z, 0.0f)));
  Shader::SetGlobalColor(G::_RimLightColor, Finite(rimLightColor * rimLightIntensity));
  Shader::SetGlobalFloat(G::_RimLightRange, Finite(rimLightRange));

  // 7. Matcaps and the dissolve texture.
  Shader::SetGlobalTexture(G::_GlobalMatCap, matcapTexture.get());
  Shader::SetGlobalTexture(G::_GMatCap0, matcapSkin.get());
  Shader::SetGlobalTexture(G::_GMatCap1, matcapHair.get());
  Shader::SetGlobalTexture(G::_GMatCap2, matcapFabric.get());
  Shader::SetGlobalTexture(G::_GMatCap3, matcapMetal.get());
  Shader::SetGlobalTexture(G::_GMatCap4, matcapLeather.get());
  Shader::SetGlobalTexture(G::_GlobalDissolveTex, dissolveTexture.get());

  // 8. The sky material.
  if (SceneLightingManager* manager = SceneLightingManager::instance())
    if (engine::Material* sky = manager->SkyboxMaterial()) {
      sky->SetColor(G::_Tint, skyTintColor);
      sky->SetFloat(G::_Exposure, skyExposure);
      sky->SetFloat(G::_Rotation, skyRotation);
    }
}

void RenderSettingEntry::CopyValueFromScene() {
  using RS = engine::RenderSettings;
  if (engine::Light* light = SceneLightingManager::s_primaryLight()) {
    mainLightColor = light->color;
    mainLightIntensity = light->intensity;
    if (engine::Transform* t = light->transform())
      GeoUtils::ConvertDirectionToAngles(ToVec(t->forward()), mainLightHAngle, mainLightVAngle);
  }
  ambientSkyColor = RS::ambientSkyColor;
  ambientEquatorColor = RS::ambientEquatorColor;
  ambientGroundColor = RS::ambientGroundColor;
  ambientIntensity = RS::ambientIntensity;
  fogColor = RS::fogColor;
  fogStartDistance = RS::fogStartDistance;
  fogEndDistance = RS::fogEndDistance;
  if (SceneLightingManager* m = SceneLightingManager::instance()) {
    actorMainLightScale = m->actorMainLightScale;
    actorSkyLightScale = m->actorSkyLightScale;
    actorEquatorLightScale = m->actorEquatorLightScale;
    actorGroundLightScale = m->actorGroundLightScale;
    actorMainLightIntensity = m->actorMainLightIntensity;
    actorEnvIntensity = m->actorEnvIntensity;
    heightFogStart = m->heightFogStart;
    heightFogEnd = m->heightFogEnd;
    heightFogColor = m->heightFogColor;
    heightFogWaveAmp = m->heightFogWaveAmp;
    heightFogWaveFreq = m->heightFogWaveFreq;
    heightFogWaveSpeed = m->heightFogWaveSpeed;
  }
  engine::Material* sky = RS::skybox.get();
  if (sky && sky->name() != "Default-Skybox") {
    skyTintColor = sky->GetColor(RenderGlobals::_Tint);
    skyExposure = sky->GetFloat(RenderGlobals::_Exposure);
    skyRotation = sky->GetFloat(RenderGlobals::_Rotation);
  }
}

}  // namespace world
