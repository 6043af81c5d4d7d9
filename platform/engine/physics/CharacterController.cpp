#include "platform/engine/physics/CharacterController.h"

#include "platform/engine/Scene.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

void RegisterCharacterController() {
  using R = ComponentRegistry;
  R::Register<CharacterController>("CharacterController")
      .Field("enabled", [](CharacterController& c, const nlohmann::json& v) { c.set_enabled(R::Convert<bool>(v, "enabled")); })
      .Field("center", [](CharacterController& c, const nlohmann::json& v) { c.center = fields::Vector3Value(v, "center"); })
      .Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("stepOffset", &CharacterController::stepOffset);
}

}  // namespace engine
