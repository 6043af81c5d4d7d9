#pragma once
// The main light of a lightmapped scene: every frame it turns the light on its object
// and the engine's ambient colours into global shader values: the lightmap decode
// colour, the main light's colour and direction, and the actors' light values. Scene
// data: bakedLightColor ([r, g, b], the light's colour times intensity at bake time).
//
// A baked channel of 0 (or one that gives no finite decode value) publishes the neutral
// decode value 2 for that channel, so no global value is ever infinite or NaN.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/RenderSettings.h"

namespace world {

class LightmapMainLight : public engine::MonoBehaviour {
  Z5_COMPONENT(LightmapMainLight, engine::MonoBehaviour)
 public:
  static engine::Ref<LightmapMainLight> instance;
  static engine::Vector4 s_MainLightColor;
  static engine::Vector4 s_MainLightDirection;

  engine::Vector3 bakedLightColor{1.0f, 1.0f, 1.0f};
  engine::Ref<engine::Light> lightComponent;

  // bakedLightColor = the light's colour times its intensity.
  void RecordLightColor();
  static engine::Vector4 vector3ToVector4(engine::Vector3 v) { return {v.x, v.y, v.z, 1.0f}; }
  static engine::Color vector3ToColor(engine::Vector3 v) { return {v.x, v.y, v.z, 1.0f}; }

  void Awake() override;
  void Start() override;
  void Update() override;

  static void ResetStatics();
};

}  // namespace world
