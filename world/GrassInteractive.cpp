#include "world/GrassInteractive.h"

#include <cmath>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/Transform.h"

namespace world {

const std::string GrassInteractive::_PLAYER_INTERACTIVE_ON = "_PLAYER_INTERACTIVE_ON";
const std::string GrassInteractive::_CHARACTER_POS = "_CharacterPos";
int GrassInteractive::_PROPERTY_ID_CHARACTER_POS = 0;

void GrassInteractive::OnEnable() {
  engine::Shader::EnableKeyword(_PLAYER_INTERACTIVE_ON);
  _PROPERTY_ID_CHARACTER_POS = engine::Shader::PropertyToID(_CHARACTER_POS);
}

void GrassInteractive::OnDisable() { engine::Shader::DisableKeyword(_PLAYER_INTERACTIVE_ON); }

void GrassInteractive::Update() {
  engine::Transform* t = transform();
  if (!t) return;
  const glm::vec3 p = t->position();
  // A position that is not finite is not published: the shaders keep the last one.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
  engine::Shader::SetGlobalVector(_PROPERTY_ID_CHARACTER_POS, engine::Vector4(p.x, p.y, p.z, 0.0f));
}

void GrassInteractive::ResetStatics() { _PROPERTY_ID_CHARACTER_POS = 0; }

}  // namespace world
