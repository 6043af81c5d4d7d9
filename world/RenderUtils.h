#pragma once
// Small render helpers: keyword tests, gamma conversions, and a setting captured from
// the scene.

#include <string_view>

#include "platform/engine/AssetTypes.h"
#include "world/RenderSettingEntry.h"

namespace world {

class RenderUtils {
 public:
  static bool IsKeyWordActive(const engine::Material* material, std::string_view keyword);
  // max(1.055 x^0.41666666 - 0.055, 0)
  static float LinearToGamma(float x);
  // x (x (x 0.30530602 + 0.6821711) + 0.012522878)
  static float GammaToLinear(float x);
};

class SceneRenderUtils {
 public:
  // A new entry with the engine's fog and ambient values, and the lighting manager's
  // height fog when there is one.
  static RenderSettingEntryPtr CreateRenderSettingFromScene();
  // Both keyword lists missing: true; one missing: false; else the same length and
  // every keyword of the first in the second.
  static bool IsKeywordsTheSame(const engine::Material* m1, const engine::Material* m2);
};

}  // namespace world
