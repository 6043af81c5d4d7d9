#pragma once
// Navigation meshes: paths between two points over the walkable areas of a mask, and
// the agent component that walks them. The stand-in holds no navigation-mesh data (no
// scene here bakes one), so it behaves as the engine does in a scene without a baked
// mesh: no path is found (status PathInvalid, no corners) and an agent accepts no
// destination.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
 public:
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  void ClearCorners() { corners.clear(); }
};

namespace NavMesh {
inline constexpr int AllAreas = -1;
// A path from `from` to `to` over the areas in `areaMask`, filled into `path`; false
// when none is found.
bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);
}  // namespace NavMesh

class NavMeshAgent : public Behaviour {
  Z5_COMPONENT(NavMeshAgent, Behaviour)
 public:
  float speed = 3.5f;
  // Asks for a path to `target`; false (the destination unchanged) when the agent is
  // not on a navigation mesh.
  bool SetDestination(Vector3 target);
  const Vector3& destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  bool isOnNavMesh() const;

 private:
  Vector3 destination_{};
  bool hasPath_ = false;
};

// Registers NavMeshAgent for scene data.
void RegisterNavigationComponents();

}  // namespace engine
