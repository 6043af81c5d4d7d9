#pragma once
// Event parameters that scripts fill and read, kept on a scene object; the sound
// module of the same object finds it when it starts. No native code reads the fields.

#include <string>
#include <vector>

#include "platform/audio/Studio.h"
#include "platform/engine/Component.h"
#include "platform/engine/render/Mesh.h"

namespace media {

class SoundParamList : public engine::MonoBehaviour {
  Z5_COMPONENT(SoundParamList, engine::MonoBehaviour)
 public:
  struct SoundParameter {
    std::string paramName;
    float value = 0.0f;
  };

  std::vector<audio::ParamRef> paramvalue;
  int calcCount = 0;
  std::string SoundEventpath;
  int meshIndex = 0;
  engine::Ref<engine::Mesh> mesh;
  std::vector<audio::ParamRef> param;
};

}  // namespace media
