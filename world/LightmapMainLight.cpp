#include "world/LightmapMainLight.h"

#include <cmath>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "world/RenderGlobals.h"
#include "world/SceneLightingManager.h"
#include "world/Z6Camera.h"

namespace world {

using engine::Color;
using engine::Shader;
using engine::Vector3;
using engine::Vector4;

engine::Ref<LightmapMainLight> LightmapMainLight::instance;
Vector4 LightmapMainLight::s_MainLightColor;
Vector4 LightmapMainLight::s_MainLightDirection;

namespace {

float Finite(float f) { return std::isfinite(f) ? f : 0.0f; }
Vector4 Finite(Vector4 v) { return {Finite(v.x), Finite(v.y), Finite(v.z), Finite(v.w)}; }
Vector4 Times(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
Vector4 ToVector4(Color c) { return {c.r, c.g, c.b, c.a}; }

// 2 L / baked, or the neutral 2 where the baked channel gives no finite value.
float Decode(float light, float baked) {
  const float d = 2.0f * light / baked;
  return baked != 0.0f && std::isfinite(d) ? d : 2.0f;
}

}  // namespace

void LightmapMainLight::RecordLightColor() {
  engine::Light* light = lightComponent.get();
  if (!light) light = GetComponent<engine::Light>();
  if (!light) return;
  const Color c = light->color * light->intensity;
  bakedLightColor = {c.r, c.g, c.b};
}

void LightmapMainLight::Awake() { instance = this; }

void LightmapMainLight::Start() { instance = this; }

void LightmapMainLight::Update() {
  engine::Light* light = lightComponent.get();
  if (!light) {
    lightComponent = GetComponent<engine::Light>();
    return;
  }
  const float intensity = light->intensity;
  const Color c = light->color;
  const Vector3 f = transform() ? ToVec(transform()->forward()) : Vector3::forward;

  Shader::SetGlobalVector(RenderGlobals::_LightmapDecodeColor,
                          Vector4(Decode(c.r * intensity, bakedLightColor.x), Decode(c.g * intensity, bakedLightColor.y),
                                  Decode(c.b * intensity, bakedLightColor.z), 1.0f));

  const Vector4 color = Finite(ToVector4(c * intensity));
  const Vector3 toLight = -f;
  const Vector3 n = toLight.normalized();
  Shader::SetGlobalVector(RenderGlobals::_MainLightColor, color);
  Shader::SetGlobalVector(RenderGlobals::_MainLightDirection, Finite(Vector4(n.x, n.y, n.z, 0.0f)));

  s_MainLightColor = color;
  s_MainLightDirection = Finite(Vector4(toLight.x, toLight.y, toLight.z, 0.0f));

  Shader::SetGlobalVector(RenderGlobals::_VMainLightColor,
                          Finite(Times(s_MainLightColor, SceneLightingManager::s_actorMainLight)));
  Shader::SetGlobalVector(RenderGlobals::_VMainLightDirection, s_MainLightDirection);

  using RS = engine::RenderSettings;
  const float ambient = RS::ambientIntensity;
  Shader::SetGlobalVector(RenderGlobals::_VSkyLight,
                          Finite(Times(ToVector4(RS::ambientSkyColor * ambient), SceneLightingManager::s_actorSkyLight)));
  Shader::SetGlobalVector(
      RenderGlobals::_VEquatorLight,
      Finite(Times(ToVector4(RS::ambientEquatorColor * ambient), SceneLightingManager::s_actorEquatorLight)));
  Shader::SetGlobalVector(
      RenderGlobals::_VGroundLight,
      Finite(Times(ToVector4(RS::ambientGroundColor * ambient), SceneLightingManager::s_actorGroundLight)));
}

void LightmapMainLight::ResetStatics() {
  instance.reset();
  s_MainLightColor = {};
  s_MainLightDirection = {};
}

}  // namespace world
