#pragma once
// Small components the player offers every game folder's scenes.
//   "QuitAfter"  {"seconds": 2.0}: logs and quits the application after that much game time.
//   "FrameLogger" {"every": 60}: logs "frame N" every `every` frames.

#include "platform/engine/Component.h"

namespace player {

class QuitAfter : public engine::MonoBehaviour {
  Z5_COMPONENT(QuitAfter, engine::MonoBehaviour)
 public:
  float seconds = 1.0f;
  void Start() override;
  void Update() override;

 private:
  float started_ = 0.0f;
};

class FrameLogger : public engine::MonoBehaviour {
  Z5_COMPONENT(FrameLogger, engine::MonoBehaviour)
 public:
  int every = 60;
  void Update() override;

 private:
  long frames_ = 0;
};

// Registers both with the engine's component registry.
void RegisterDemoComponents();

}  // namespace player
