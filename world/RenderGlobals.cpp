#include "world/RenderGlobals.h"

namespace world {

namespace {
int Id(const char* name) { return engine::Shader::PropertyToID(name); }
}  // namespace

const int RenderGlobals::_AlphaBoost = Id("_AlphaBoost");
const int RenderGlobals::_Alpha = Id("_Alpha");
const int RenderGlobals::_ReflectionTint = Id("_ReflectionTint");
const int RenderGlobals::_ReflectionTex = Id("_ReflectionTex");
const int RenderGlobals::_MainTex = Id("_MainTex");
const int RenderGlobals::_LightMap_Light = Id("_LightMap_Light");
const int RenderGlobals::_LightMap_Dir = Id("_LightMap_Dir");
const int RenderGlobals::_LightMap_ST = Id("_LightMap_ST");
const int RenderGlobals::_Culling = Id("_Culling");
const int RenderGlobals::_LightmapDecodeColor = Id("_LightmapDecodeColor");
const int RenderGlobals::_MainLightColor = Id("_MainLightColor");
const int RenderGlobals::_MainLightDirection = Id("_MainLightDirection");
const int RenderGlobals::_RimLightDirection = Id("_RimLightDirection");
const int RenderGlobals::_RimLightIntensity = Id("_RimLightIntensity");
const int RenderGlobals::_RimLightColor = Id("_RimColor");
const int RenderGlobals::_RimLightRange = Id("_RimLightRange");
const int RenderGlobals::_VMainLightColor = Id("_VMainLightColor");
const int RenderGlobals::_VMainLightDirection = Id("_VMainLightDirection");
const int RenderGlobals::_VSubLightColor = Id("_VSubLightColor");
const int RenderGlobals::_VSubLightDirection = Id("_VSubLightDirection");
const int RenderGlobals::_VSkyLight = Id("_VSkyLight");
const int RenderGlobals::_VEquatorLight = Id("_VEquatorLight");
const int RenderGlobals::_VGroundLight = Id("_VGroundLight");
const int RenderGlobals::_HeightFogParams = Id("_HeightFogParams");
const int RenderGlobals::_HeightFogColor = Id("_HeightFogColor");
const int RenderGlobals::_HeightFogWaveAmp = Id("_HeightFogWaveAmp");
const int RenderGlobals::_HeightFogWaveFreq = Id("_HeightFogWaveFreq");
const int RenderGlobals::_HeightFogWaveSpeed = Id("_HeightFogWaveSpeed");
const int RenderGlobals::_FogEnd = Id("_FogEnd");
const int RenderGlobals::_GlobalMatCap = Id("_GlobalMatCap");
const int RenderGlobals::_GMatCap0 = Id("_GMatCap0");
const int RenderGlobals::_GMatCap1 = Id("_GMatCap1");
const int RenderGlobals::_GMatCap2 = Id("_GMatCap2");
const int RenderGlobals::_GMatCap3 = Id("_GMatCap3");
const int RenderGlobals::_GMatCap4 = Id("_GMatCap4");
const int RenderGlobals::_GlobalDissolveTex = Id("_GlobalDissolveTex");
const int RenderGlobals::_Tint = Id("_Tint");
const int RenderGlobals::_Exposure = Id("_Exposure");
const int RenderGlobals::_Rotation = Id("_Rotation");
const int RenderGlobals::_LightMapIntensity = Id("_LightMapIntensity");

const std::map<std::string, std::string> RenderGlobals::shaderLOD = {
    {"Z5General/Standard Environment", "Z5General LOD/Standard Environment LOD"},
    {"Z5General/Standard Environment 2-Side", "Z5General LOD/Standard Environment LOD 2-Side"},
    {"Z5General/Standard Vegetation", "Z5General LOD/Standard Vegetation LOD"},
    {"Z5General/Standard Vegetation 2-Side", "Z5General LOD/Standard Vegetation LOD 2-Side"},
    {"Z5General/Standard Terrain3", "Z5General LOD/Standard Terrain3 LOD"},
};

const std::array<float, 18> RenderGlobals::defaultLODDistance = {
    0.2f, 0.05f, 0.2f, 0.02f, 0.25f, 0.08f, 0.3f, 0.11f, 0.4f, 0.1f, 0.2f, 0.12f, 0.3f, 0.05f, 0.8f, 0.001f, 0.2f, 0.001f};

engine::Shader* RenderGlobals::GetLODShader(const engine::Material* material) {
  if (!material) return nullptr;
  const std::string& name = material->shader ? material->shader->name() : material->shaderName;
  auto it = shaderLOD.find(name);
  if (it != shaderLOD.end()) return engine::Shader::Find(it->second);
  return material->shader.get();
}

}  // namespace world
