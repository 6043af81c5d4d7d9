#include "world/Z5NavRunnerTest.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Transform.h"

namespace world {

void Z5NavRunnerTest::Start() {
  engine::GameObject* self = gameObject();
  if (!self) return;
  auto* agent = self->GetComponent<engine::NavMeshAgent>();
  if (!agent) return;
  // Siblings: the parent's other children, or the other root objects.
  const auto& siblings = self->parent() ? self->parent()->children() : engine::GameObject::RootObjects();
  for (engine::GameObject* go : siblings) {
    if (go == self || go->name() != "TargetCube") continue;
    const glm::vec3 p = go->transform()->position();
    agent->SetDestination({p.x, p.y, p.z});
    return;
  }
}

}  // namespace world
