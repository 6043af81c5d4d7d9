#pragma once
// The scene's lighting manager: applies the scene's own setting and its baked lightmaps,
// and blends the process-wide current setting towards a zone's setting while the
// watched object stays in that zone, and back to the scene's setting when it leaves.
// Placed and configured by scene data (fields as named below; settings as objects of
// RenderSettingEntry fields, textures and materials by asset name, primaryLight by
// object name or path).

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"
#include "platform/engine/render/RenderSettings.h"
#include "world/RenderSettingEntry.h"

namespace world {

class RenderSettingZone;

struct LightmapPair {
  engine::Ref<engine::Texture2D> lightmapFar;   // the colour texture
  engine::Ref<engine::Texture2D> lightmapNear;  // the direction texture
};

class SceneLightingManager : public engine::MonoBehaviour {
  Z5_COMPONENT(SceneLightingManager, engine::MonoBehaviour)
 public:
  // The stored manager, else the first live one in the scene (stored), else null.
  static SceneLightingManager* instance();
  // The primary light: the manager's primaryLight, else the light on its child
  // "primaryLight" (stored), else null; null without a manager.
  static engine::Light* s_primaryLight();

  static engine::Ref<SceneLightingManager> _instance;
  static engine::Vector4 s_actorMainLight;
  static engine::Vector4 s_actorSkyLight;
  static engine::Vector4 s_actorEquatorLight;
  static engine::Vector4 s_actorGroundLight;
  // The setting that blends; made once and kept across scenes.
  static RenderSettingEntryPtr s_currentSetting;

  // Scene data.
  bool isActive = false;
  RenderSettingEntryPtr sceneSetting;
  std::vector<LightmapPair> lightmaps;
  bool lightmapsPresent = false;  // the scene data gave a lightmap list
  bool applyLightmapOnStart = true;
  engine::Ref<engine::Texture> reflectionMap;
  float reflectionIntensity = 0.0f;
  engine::Ref<engine::Light> primaryLight;
  std::string primaryLightPath;  // scene data: found when first asked for
  engine::Ref<engine::Material> skyboxMaterial;

  // Authoring values, read only by the capture.
  float heightFogStart = -100.0f;
  float heightFogEnd = -300.0f;
  engine::Color heightFogColor = engine::Color::white;
  engine::Vector4 heightFogWaveAmp;
  engine::Vector4 heightFogWaveFreq;
  engine::Vector4 heightFogWaveSpeed;
  engine::Color actorMainLightScale = engine::Color::white;
  engine::Color actorSkyLightScale = engine::Color::white;
  engine::Color actorEquatorLightScale = engine::Color::white;
  engine::Color actorGroundLightScale = engine::Color::white;
  float actorMainLightIntensity = 0.0f;
  float actorEnvIntensity = 0.0f;

  // Fade state.
  RenderSettingEntryPtr fadeStartSetting;
  RenderSettingEntryPtr fadeTargetSetting;
  RenderSettingEntryPtr defaultSetting;
  engine::Ref<RenderSettingZone> currentZone;
  float fadeTime = -0.01f;
  float _fadeTime = 0.0f;

  void StartRenderSettingFadeIn(RenderSettingZone* zone);
  void StartRenderSettingFadeOut(RenderSettingZone* zone);

  void SetAmbientColors(engine::Color sky, engine::Color equator, engine::Color ground, float intensity);
  void SetPrimaryLightIntensity(float intensity);
  void ClearLightmaps();
  // Fills skyboxMaterial when empty (the engine's sky material, then the main camera's
  // sky component's); returns the engine's sky material.
  engine::Material* SkyboxMaterial();
  void SetSkyboxMaterial(engine::Material* material);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  static void ResetStatics();
};

}  // namespace world
