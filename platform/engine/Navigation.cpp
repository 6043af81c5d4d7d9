#include "platform/engine/Navigation.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace engine {

bool NavMesh::CalculatePath(Vector3, Vector3, int, NavMeshPath& path) {
  path.corners.clear();
  path.status = NavMeshPathStatus::PathInvalid;
  return false;
}

bool NavMeshAgent::isOnNavMesh() const { return false; }

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!isActiveAndEnabled() || !isOnNavMesh()) return false;
  destination_ = target;
  hasPath_ = true;
  return true;
}

void RegisterNavigationComponents() {
  using R = ComponentRegistry;
  R::Register<NavMeshAgent>("NavMeshAgent").Field("speed", &NavMeshAgent::speed);
}

namespace {
[[maybe_unused]] const bool g_registered = (RegisterNavigationComponents(), true);
}

}  // namespace engine
