#pragma once
// On the player character's object: while enabled, the grass shaders bend around it.
// Switches the global keyword "_PLAYER_INTERACTIVE_ON" on while enabled and publishes the
// object's world position as the global vector "_CharacterPos" (w = 0) every frame.
// Scripts may add it to an object.

#include <string>

#include "platform/engine/Component.h"

namespace world {

class GrassInteractive : public engine::MonoBehaviour {
  Z5_COMPONENT(GrassInteractive, engine::MonoBehaviour)
 public:
  static const std::string _PLAYER_INTERACTIVE_ON;
  static const std::string _CHARACTER_POS;
  // The identifier of "_CharacterPos", taken when a component is enabled (0 before).
  static int _PROPERTY_ID_CHARACTER_POS;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void ResetStatics();
};

}  // namespace world
