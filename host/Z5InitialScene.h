#pragma once
// The first scene's selection screen: a short tap on one of eight scene objects (the
// beads) picks it, once, and the scripts hear of it through the global dispatcher as
// "SelectInitialBead" with the bead's place in the list (from 1) and the hit object's
// world position.
//
// Scene data fills the list: the field "beadList" is an array of at most eight object
// names or paths ("Beads/red"), null for an empty slot, found when the component
// starts.

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace host {

class Z5InitialScene : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5InitialScene, engine::MonoBehaviour)
 public:
  static constexpr size_t kBeads = 8;
  // A tap moved more than this (squared pixels, about 7.07 px) picks nothing.
  static constexpr float kMaxTapSqrDistance = 50.0f;
  static constexpr const char* kEvent = "SelectInitialBead";

  std::array<engine::Ref<engine::GameObject>, kBeads> beadList;
  bool locked = false;
  engine::Vector2 startPos;

  // The scene data's names of the beads, by slot ("" for an empty slot).
  std::vector<std::string> beadPaths;

  void Start() override;
  void Update() override;

  // Registers the component type and its scene-data field "beadList".
  static void RegisterComponent();

 private:
  void Pick(engine::Vector2 position);
};

}  // namespace host
