#include "world/RenderUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/RenderSettings.h"
#include "world/SceneLightingManager.h"

namespace world {

bool RenderUtils::IsKeyWordActive(const engine::Material* material, std::string_view keyword) {
  return material && material->IsKeywordEnabled(keyword);
}

float RenderUtils::LinearToGamma(float x) { return std::max(1.055f * std::pow(x, 0.41666666f) - 0.055f, 0.0f); }

float RenderUtils::GammaToLinear(float x) { return x * (x * (x * 0.30530602f + 0.6821711f) + 0.012522878f); }

RenderSettingEntryPtr SceneRenderUtils::CreateRenderSettingFromScene() {
  using RS = engine::RenderSettings;
  auto e = std::make_shared<RenderSettingEntry>();
  e->fogColor = RS::fogColor;
  e->fogStartDistance = RS::fogStartDistance;
  e->fogEndDistance = RS::fogEndDistance;
  e->ambientSkyColor = RS::ambientSkyColor;
  e->ambientEquatorColor = RS::ambientEquatorColor;
  e->ambientGroundColor = RS::ambientGroundColor;
  e->ambientIntensity = RS::ambientIntensity;
  if (SceneLightingManager* m = SceneLightingManager::instance()) {
    e->heightFogStart = m->heightFogStart;
    e->heightFogEnd = m->heightFogEnd;
    e->heightFogColor = m->heightFogColor;
    e->heightFogWaveAmp = m->heightFogWaveAmp;
    e->heightFogWaveFreq = m->heightFogWaveFreq;
    e->heightFogWaveSpeed = m->heightFogWaveSpeed;
  }
  return e;
}

bool SceneRenderUtils::IsKeywordsTheSame(const engine::Material* m1, const engine::Material* m2) {
  if (!m1 && !m2) return true;
  if (!m1 || !m2) return false;
  const auto& a = m1->shaderKeywords();
  const auto& b = m2->shaderKeywords();
  if (a.size() != b.size()) return false;
  for (const std::string& k : a)
    if (std::find(b.begin(), b.end(), k) == b.end()) return false;
  return true;
}

}  // namespace world
