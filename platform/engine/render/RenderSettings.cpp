#include "platform/engine/render/RenderSettings.h"

#include <nlohmann/json.hpp>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

AmbientMode RenderSettings::ambientMode = AmbientMode::Skybox;
Color RenderSettings::ambientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
Color RenderSettings::ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
Color RenderSettings::ambientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
float RenderSettings::ambientIntensity = 1.0f;
bool RenderSettings::fog = false;
FogMode RenderSettings::fogMode = FogMode::ExponentialSquared;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1.0f};
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::fogStartDistance = 0.0f;
float RenderSettings::fogEndDistance = 300.0f;
Ref<Material> RenderSettings::skybox;
Ref<Texture> RenderSettings::customReflection;
float RenderSettings::reflectionIntensity = 1.0f;
DefaultReflectionMode RenderSettings::defaultReflectionMode = DefaultReflectionMode::Skybox;

std::vector<LightmapData> LightmapSettings::lightmaps;

void RenderSettings::ResetDefaults() {
  ambientMode = AmbientMode::Skybox;
  ambientSkyColor = {0.212f, 0.227f, 0.259f, 1.0f};
  ambientEquatorColor = {0.114f, 0.125f, 0.133f, 1.0f};
  ambientGroundColor = {0.047f, 0.043f, 0.035f, 1.0f};
  ambientIntensity = 1.0f;
  fog = false;
  fogMode = FogMode::ExponentialSquared;
  fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
  fogDensity = 0.01f;
  fogStartDistance = 0.0f;
  fogEndDistance = 300.0f;
  skybox.reset();
  customReflection.reset();
  reflectionIntensity = 1.0f;
  defaultReflectionMode = DefaultReflectionMode::Skybox;
}

void RegisterLightingComponents() {
  using R = ComponentRegistry;
  R::Register<Light>("Light")
      .Field("enabled", [](Light& l, const nlohmann::json& v) { l.set_enabled(R::Convert<bool>(v, "enabled")); })
      .Field("type", [](Light& l, const nlohmann::json& v) { l.type = fields::EnumValue<LightType>(v, "type"); })
      .Field("color", [](Light& l, const nlohmann::json& v) { l.color = fields::ColorValue(v, "color"); })
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("bounceIntensity", &Light::bounceIntensity)
      .Field("cullingMask", &Light::cullingMask)
      .Field("shadows", [](Light& l, const nlohmann::json& v) { l.shadows = fields::EnumValue<LightShadows>(v, "shadows"); });
  // The material by asset name, found among the open bundles.
  R::Register<Skybox>("Skybox")
      .Field("enabled", [](Skybox& s, const nlohmann::json& v) { s.set_enabled(R::Convert<bool>(v, "enabled")); })
      .Field("material", [](Skybox& s, const nlohmann::json& v) {
        if (v.is_null()) {
          s.material.reset();
          return;
        }
        s.material = dynamic_cast<Material*>(AssetBundle::FindAsset(R::Convert<std::string>(v, "material")));
      });
}

namespace detail {
void ResetRenderSettings() {
  RenderSettings::ResetDefaults();
  LightmapSettings::ResetDefaults();
}
}  // namespace detail

}  // namespace engine
