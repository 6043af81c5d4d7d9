#pragma once
// The shader property names and identifiers that lighting, instancing, reflection and
// the sprite atlases use, each identifier taken from the engine once, when the class is
// first used; the shaders' lower-detail variants; and shared render constants.

#include <array>
#include <map>
#include <string>

#include "platform/engine/AssetTypes.h"

namespace world {

class RenderGlobals {
 public:
  static const int _AlphaBoost;
  static const int _Alpha;
  static const int _ReflectionTint;
  static const int _ReflectionTex;
  static const int _MainTex;
  static const int _LightMap_Light;
  static const int _LightMap_Dir;
  static const int _LightMap_ST;
  static const int _Culling;
  static const int _LightmapDecodeColor;
  static const int _MainLightColor;
  static const int _MainLightDirection;
  static const int _RimLightDirection;
  static const int _RimLightIntensity;
  static const int _RimLightColor;  // "_RimColor"
  static const int _RimLightRange;
  static const int _VMainLightColor;
  static const int _VMainLightDirection;
  static const int _VSubLightColor;
  static const int _VSubLightDirection;
  static const int _VSkyLight;
  static const int _VEquatorLight;
  static const int _VGroundLight;
  static const int _HeightFogParams;
  static const int _HeightFogColor;
  static const int _HeightFogWaveAmp;
  static const int _HeightFogWaveFreq;
  static const int _HeightFogWaveSpeed;
  static const int _FogEnd;
  static const int _GlobalMatCap;
  static const int _GMatCap0;
  static const int _GMatCap1;
  static const int _GMatCap2;
  static const int _GMatCap3;
  static const int _GMatCap4;
  static const int _GlobalDissolveTex;
  static const int _Tint;
  static const int _Exposure;
  static const int _Rotation;
  static const int _LightMapIntensity;

  // Shader name to the name of its lower-detail variant.
  static const std::map<std::string, std::string> shaderLOD;
  // The lower-detail shader the engine has for the material's shader, else the
  // material's own shader (null for a missing material).
  static engine::Shader* GetLODShader(const engine::Material* material);

  static const std::array<float, 18> defaultLODDistance;

  static constexpr float GRASS_CULL_DISTANCE = 20.0f;
  static constexpr float VIRTUAL_LIGHT_SCALE = 1.0f;
  static constexpr float VIRTUAL_LIGHT_ENV_SCALE = 1.2f;
};

}  // namespace world
