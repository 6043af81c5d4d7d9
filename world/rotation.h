#pragma once
// Spins its object about its own vertical axis at a rate that every instance shares.

#include "platform/engine/Component.h"

namespace world {

class rotation : public engine::MonoBehaviour {
  Z5_COMPONENT(rotation, engine::MonoBehaviour)
 public:
  // Degrees per second, shared by all instances.
  static int rorate;
  static constexpr int kStartRate = 15;
  static void SetRorate(int r) { rorate = r; }

  void Update() override;

  static void ResetStatics() { rorate = kStartRate; }
};

}  // namespace world
