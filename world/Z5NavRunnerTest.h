#pragma once
// A test component: when it starts, it sends its object's navigation agent to the
// sibling object named "TargetCube". Without either it does nothing.

#include "platform/engine/Component.h"

namespace world {

class Z5NavRunnerTest : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5NavRunnerTest, engine::MonoBehaviour)
 public:
  void Start() override;
};

}  // namespace world
