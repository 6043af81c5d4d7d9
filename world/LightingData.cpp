#include "world/LightingData.h"

#include <functional>
#include <map>
#include <string>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/UIFields.h"
#include "world/LightmapMainLight.h"
#include "world/RenderSettingZone.h"
#include "world/SceneLightingManager.h"

namespace world {

namespace {

using engine::FieldError;
using R = engine::ComponentRegistry;
using nlohmann::json;

engine::Vector4 Vector4Value(const json& v, const std::string& field) {
  if (!v.is_array() || v.size() != 4) throw FieldError("field '" + field + "' expects [x, y, z, w], got " + v.dump());
  auto n = R::Convert<std::vector<float>>(v, field);
  return {n[0], n[1], n[2], n[3]};
}

std::string AssetName(const json& v, const std::string& field) {
  if (v.is_null()) return {};
  return R::Convert<std::string>(v, field);
}

engine::Texture* TextureNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  if (auto* t = dynamic_cast<engine::Texture*>(engine::AssetBundle::FindAsset(name))) return t;
  return dynamic_cast<engine::Texture*>(engine::Resources::Load(name, "Texture"));
}

engine::Texture2D* Texture2DValue(const json& v, const std::string& field) {
  return dynamic_cast<engine::Texture2D*>(TextureNamed(AssetName(v, field)));
}

engine::Material* MaterialValue(const json& v, const std::string& field) {
  const std::string name = AssetName(v, field);
  return name.empty() ? nullptr : dynamic_cast<engine::Material*>(engine::AssetBundle::FindAsset(name));
}

using EntrySetter = std::function<void(RenderSettingEntry&, const json&, const std::string&)>;

template <class M>
EntrySetter Member(M RenderSettingEntry::*member) {
  return [member](RenderSettingEntry& e, const json& v, const std::string& field) {
    if constexpr (std::is_same_v<M, float>) {
      e.*member = R::Convert<float>(v, field);
    } else if constexpr (std::is_same_v<M, engine::Color>) {
      e.*member = engine::fields::ColorValue(v, field);
    } else if constexpr (std::is_same_v<M, engine::Vector4>) {
      e.*member = Vector4Value(v, field);
    } else {
      e.*member = TextureNamed(AssetName(v, field));
    }
  };
}

const std::map<std::string, EntrySetter, std::less<>>& EntryFields() {
  using E = RenderSettingEntry;
  static const std::map<std::string, EntrySetter, std::less<>> fields = {
      {"actorMainLightScale", Member(&E::actorMainLightScale)},
      {"actorMainLightIntensity", Member(&E::actorMainLightIntensity)},
      {"actorSkyLightScale", Member(&E::actorSkyLightScale)},
      {"actorEquatorLightScale", Member(&E::actorEquatorLightScale)},
      {"actorGroundLightScale", Member(&E::actorGroundLightScale)},
      {"rimLightHAngle", Member(&E::rimLightHAngle)},
      {"rimLightVAngle", Member(&E::rimLightVAngle)},
      {"rimLightIntensity", Member(&E::rimLightIntensity)},
      {"rimLightRange", Member(&E::rimLightRange)},
      {"rimLightColor", Member(&E::rimLightColor)},
      {"matcapTexture", Member(&E::matcapTexture)},
      {"matcapSkin", Member(&E::matcapSkin)},
      {"matcapHair", Member(&E::matcapHair)},
      {"matcapFabric", Member(&E::matcapFabric)},
      {"matcapMetal", Member(&E::matcapMetal)},
      {"matcapLeather", Member(&E::matcapLeather)},
      {"dissolveTexture", Member(&E::dissolveTexture)},
      {"actorEnvIntensity", Member(&E::actorEnvIntensity)},
      {"mainLightColor", Member(&E::mainLightColor)},
      {"mainLightIntensity", Member(&E::mainLightIntensity)},
      {"mainLightHAngle", Member(&E::mainLightHAngle)},
      {"mainLightVAngle", Member(&E::mainLightVAngle)},
      {"ambientSkyColor", Member(&E::ambientSkyColor)},
      {"ambientEquatorColor", Member(&E::ambientEquatorColor)},
      {"ambientGroundColor", Member(&E::ambientGroundColor)},
      {"ambientIntensity", Member(&E::ambientIntensity)},
      {"fogColor", Member(&E::fogColor)},
      {"fogStartDistance", Member(&E::fogStartDistance)},
      {"fogEndDistance", Member(&E::fogEndDistance)},
      {"heightFogStart", Member(&E::heightFogStart)},
      {"heightFogEnd", Member(&E::heightFogEnd)},
      {"heightFogColor", Member(&E::heightFogColor)},
      {"heightFogWaveAmp", Member(&E::heightFogWaveAmp)},
      {"heightFogWaveFreq", Member(&E::heightFogWaveFreq)},
      {"heightFogWaveSpeed", Member(&E::heightFogWaveSpeed)},
      {"skyTintColor", Member(&E::skyTintColor)},
      {"skyExposure", Member(&E::skyExposure)},
      {"skyRotation", Member(&E::skyRotation)},
  };
  return fields;
}

RenderSettingEntryPtr EntryValue(const json& v, const std::string& field) {
  if (v.is_null()) return nullptr;
  auto e = std::make_shared<RenderSettingEntry>();
  ReadRenderSettingEntry(*e, v, field);
  return e;
}

template <class T>
void EnabledField(engine::ComponentRegistry::Builder<T>& b) {
  b.Field("enabled", [](T& c, const json& v) { c.set_enabled(R::Convert<bool>(v, "enabled")); });
}

}  // namespace

void ReadRenderSettingEntry(RenderSettingEntry& entry, const json& v, const std::string& field) {
  if (!v.is_object()) throw FieldError("field '" + field + "' expects an object of setting fields, got " + v.dump());
  const auto& fields = EntryFields();
  for (auto& [key, value] : v.items()) {
    auto it = fields.find(key);
    if (it == fields.end()) throw FieldError("field '" + field + "' has no setting field '" + key + "'");
    it->second(entry, value, field + "." + key);
  }
}

void RegisterLightingSceneData() {
  using M = SceneLightingManager;
  auto manager = R::Register<M>("SceneLightingManager");
  EnabledField(manager);
  manager.Field("isActive", &M::isActive)
      .Field("sceneSetting", [](M& m, const json& v) { m.sceneSetting = EntryValue(v, "sceneSetting"); })
      .Field("lightmaps",
             [](M& m, const json& v) {
               m.lightmaps.clear();
               m.lightmapsPresent = !v.is_null();
               if (v.is_null()) return;
               if (!v.is_array()) throw FieldError("field 'lightmaps' expects [{\"lightmapFar\": ..., \"lightmapNear\": ...}]");
               for (auto& pair : v) {
                 if (!pair.is_object()) throw FieldError("field 'lightmaps' expects objects of lightmapFar and lightmapNear");
                 LightmapPair p;
                 for (auto& [key, name] : pair.items()) {
                   if (key == "lightmapFar")
                     p.lightmapFar = Texture2DValue(name, "lightmaps.lightmapFar");
                   else if (key == "lightmapNear")
                     p.lightmapNear = Texture2DValue(name, "lightmaps.lightmapNear");
                   else
                     throw FieldError("field 'lightmaps' has no pair field '" + key + "'");
                 }
                 m.lightmaps.push_back(std::move(p));
               }
             })
      .Field("applyLightmapOnStart", &M::applyLightmapOnStart)
      .Field("reflectionMap", [](M& m, const json& v) { m.reflectionMap = TextureNamed(AssetName(v, "reflectionMap")); })
      .Field("reflectionIntensity", &M::reflectionIntensity)
      .Field("primaryLight", [](M& m, const json& v) { m.primaryLightPath = AssetName(v, "primaryLight"); })
      .Field("skyboxMaterial", [](M& m, const json& v) { m.skyboxMaterial = MaterialValue(v, "skyboxMaterial"); })
      .Field("heightFogStart", &M::heightFogStart)
      .Field("heightFogEnd", &M::heightFogEnd)
      .Field("heightFogColor", [](M& m, const json& v) { m.heightFogColor = engine::fields::ColorValue(v, "heightFogColor"); })
      .Field("heightFogWaveAmp", [](M& m, const json& v) { m.heightFogWaveAmp = Vector4Value(v, "heightFogWaveAmp"); })
      .Field("heightFogWaveFreq", [](M& m, const json& v) { m.heightFogWaveFreq = Vector4Value(v, "heightFogWaveFreq"); })
      .Field("heightFogWaveSpeed",
             [](M& m, const json& v) { m.heightFogWaveSpeed = Vector4Value(v, "heightFogWaveSpeed"); })
      .Field("actorMainLightScale",
             [](M& m, const json& v) { m.actorMainLightScale = engine::fields::ColorValue(v, "actorMainLightScale"); })
      .Field("actorSkyLightScale",
             [](M& m, const json& v) { m.actorSkyLightScale = engine::fields::ColorValue(v, "actorSkyLightScale"); })
      .Field("actorEquatorLightScale",
             [](M& m, const json& v) {
               m.actorEquatorLightScale = engine::fields::ColorValue(v, "actorEquatorLightScale");
             })
      .Field("actorGroundLightScale",
             [](M& m, const json& v) {
               m.actorGroundLightScale = engine::fields::ColorValue(v, "actorGroundLightScale");
             })
      .Field("actorMainLightIntensity", &M::actorMainLightIntensity)
      .Field("actorEnvIntensity", &M::actorEnvIntensity);

  using Z = RenderSettingZone;
  auto zone = R::Register<Z>("RenderSettingZone");
  EnabledField(zone);
  zone.Field("fadeInTime", &Z::fadeInTime)
      .Field("fadeOutTime", &Z::fadeOutTime)
      .Field("zoneSetting",
             [](Z& z, const json& v) {
               // The zone always has a setting of its own: null gives a new entry.
               z.zoneSetting = std::make_shared<RenderSettingEntry>();
               if (!v.is_null()) ReadRenderSettingEntry(*z.zoneSetting, v, "zoneSetting");
             })
      .Field("target", [](Z& z, const json& v) { z.targetPath = AssetName(v, "target"); });

  using L = LightmapMainLight;
  auto light = R::Register<L>("LightmapMainLight");
  EnabledField(light);
  light.Field("bakedLightColor",
              [](L& l, const json& v) { l.bakedLightColor = engine::fields::Vector3Value(v, "bakedLightColor"); });
}

}  // namespace world
