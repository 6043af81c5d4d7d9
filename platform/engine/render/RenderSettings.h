#pragma once
// Scene-wide render settings: ambient light (one colour or sky, equator and ground
// colours, with an intensity), fog, the global sky material and the default reflection;
// the lightmap list; lights; and the sky component a camera may carry. Plain settable
// values that the program writes and tests read back; Engine::Reset restores the
// engine's defaults.

#include <vector>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

namespace engine {

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class DefaultReflectionMode { Skybox = 0, Custom = 1 };

struct RenderSettings {
  static AmbientMode ambientMode;      // Skybox
  static Color ambientSkyColor;        // (0.212, 0.227, 0.259, 1)
  static Color ambientEquatorColor;    // (0.114, 0.125, 0.133, 1)
  static Color ambientGroundColor;     // (0.047, 0.043, 0.035, 1)
  static float ambientIntensity;       // 1
  static bool fog;                     // false
  static FogMode fogMode;              // ExponentialSquared
  static Color fogColor;               // (0.5, 0.5, 0.5, 1)
  static float fogDensity;             // 0.01
  static float fogStartDistance;       // 0
  static float fogEndDistance;         // 300
  static Ref<Material> skybox;         // none
  static Ref<Texture> customReflection;  // none (a cube map)
  static float reflectionIntensity;    // 1
  static DefaultReflectionMode defaultReflectionMode;  // Skybox
  // The flat ambient colour is the sky colour.
  static Color ambientLight() { return ambientSkyColor; }
  static void set_ambientLight(Color c) { ambientSkyColor = c; }
  static void ResetDefaults();
};

// One entry of the lightmap list: the colour and the direction texture.
struct LightmapData {
  Ref<Texture2D> lightmapColor;
  Ref<Texture2D> lightmapDir;
};

struct LightmapSettings {
  static std::vector<LightmapData> lightmaps;
  static void ResetDefaults() { lightmaps.clear(); }
};

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

// A light; its direction is its object's forward axis.
class Light : public Behaviour {
  Z5_COMPONENT(Light, Behaviour)
 public:
  LightType type = LightType::Point;
  Color color = Color::white;
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;
  float bounceIntensity = 1.0f;
  int cullingMask = -1;
  LightShadows shadows = LightShadows::None;
};

// The sky a camera draws instead of the global sky material.
class Skybox : public Behaviour {
  Z5_COMPONENT(Skybox, Behaviour)
 public:
  Ref<Material> material;
};

// Registers Light and Skybox with the component registry (RegisterRenderComponents).
void RegisterLightingComponents();

namespace detail {
void ResetRenderSettings();  // Engine::Reset
}  // namespace detail

}  // namespace engine
