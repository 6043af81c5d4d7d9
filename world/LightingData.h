#pragma once
// Scene data of the lighting components: SceneLightingManager, RenderSettingZone and
// LightmapMainLight.
//
// A setting (sceneSetting, zoneSetting) is an object of RenderSettingEntry fields by
// name, each optional: colours [r, g, b] or [r, g, b, a], floats, 4D vectors
// [x, y, z, w], textures by asset name (found among the open bundles, then the
// built-in resources; null or an unknown name: none). Materials are named the same way;
// scene objects (primaryLight, target) by object name or path, found when first used.
// Lightmaps: [{"lightmapFar": name, "lightmapNear": name}, ...].

#include <nlohmann/json.hpp>

#include "world/RenderSettingEntry.h"

namespace world {

// Registers the three components with the component registry.
void RegisterLightingSceneData();

// Reads a setting object; raises engine::FieldError for an unknown field or a bad value.
void ReadRenderSettingEntry(RenderSettingEntry& entry, const nlohmann::json& v, const std::string& field);

}  // namespace world
