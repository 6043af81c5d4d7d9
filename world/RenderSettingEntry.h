#pragma once
// One lighting setting of a scene or a zone: the main light, ambient and fog, a height
// fog, a rim light, matcap and dissolve textures, sky values and the scales of the
// actors' lights. Settings blend field by field (LerpSettings) and are applied to the
// scene (ApplyToScene): engine render settings, the primary light, global shader values
// and the sky material's values, and the actors' light scales.
//
// Applying never publishes a non-finite global value: a height fog whose two heights
// are equal publishes (0, 1, 0, 0) (no height fog), and any other non-finite
// component is published as 0.

#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

namespace world {

class RenderSettingEntry {
 public:
  using Color = engine::Color;
  using Vector4 = engine::Vector4;
  using TextureRef = engine::Ref<engine::Texture>;

  Color actorMainLightScale = Color::white;
  float actorMainLightIntensity = 1.0f;
  Color actorSkyLightScale = Color::white;
  Color actorEquatorLightScale = Color::white;
  Color actorGroundLightScale = Color::white;
  float rimLightHAngle = 90.0f;
  float rimLightVAngle = 45.0f;
  float rimLightIntensity = 1.0f;
  float rimLightRange = 1.0f;
  Color rimLightColor = Color::white;
  TextureRef matcapTexture;
  TextureRef matcapSkin;
  TextureRef matcapHair;
  TextureRef matcapFabric;
  TextureRef matcapMetal;
  TextureRef matcapLeather;
  TextureRef dissolveTexture;
  float actorEnvIntensity = 1.0f;
  Color mainLightColor = Color::white;
  float mainLightIntensity = 1.0f;
  float mainLightHAngle = 90.0f;
  float mainLightVAngle = 45.0f;
  Color ambientSkyColor = Color::white;
  Color ambientEquatorColor = Color::white;
  Color ambientGroundColor = Color::white;
  float ambientIntensity = 1.0f;
  Color fogColor{0.0f, 0.0f, 1.0f, 1.0f};
  float fogStartDistance = 20.0f;
  float fogEndDistance = 200.0f;
  float heightFogStart = -15.0f;
  float heightFogEnd = -30.0f;
  Color heightFogColor = Color::white;
  Vector4 heightFogWaveAmp{5.0f, 0.0f, 5.0f, 0.0f};
  Vector4 heightFogWaveFreq{0.01f, 0.0f, 0.01f, 0.0f};
  Vector4 heightFogWaveSpeed{0.05f, 0.0f, 0.05f, 0.0f};
  Color skyTintColor = Color::white;
  float skyExposure = 1.0f;
  float skyRotation = 0.0f;

  RenderSettingEntry() = default;
  RenderSettingEntry(const RenderSettingEntry& other) { CopyValueFrom(other); }
  RenderSettingEntry& operator=(const RenderSettingEntry& other) {
    CopyValueFrom(other);
    return *this;
  }

  // All 38 fields (textures by reference).
  void CopyValueFrom(const RenderSettingEntry& other);
  // Every field from start and end, t clamped to 0..1: colours, floats and vectors
  // linearly, the two horizontal angles the short way round, textures the end's at once.
  void LerpSettings(const RenderSettingEntry& start, const RenderSettingEntry& end, float t);
  void ApplyToScene() const;
  // Captures the scene: the primary light, the engine's ambient and fog, the lighting
  // manager's actor and height-fog values, and the sky material's values.
  void CopyValueFromScene();

  // The height fog's global vector: (-1 / (end - start), end / (end - start), 0, 0).
  Vector4 HeightFogParams() const;
};

using RenderSettingEntryPtr = std::shared_ptr<RenderSettingEntry>;

}  // namespace world
