#pragma once
// Navigation meshes: paths between two points over the walkable areas of a mask, and
// the agent component that asks for them.
//
// The mesh is built with Recast from the geometry that NavMeshSurface components name:
// the box and mesh colliders (enabled, not triggers) on each active, enabled surface's
// object and its children, in their current world pose. Every surface's triangles that
// face up within the slope limit are walkable in the surface's area; the rest only
// block. One mesh covers all surfaces, for one standard agent (kAgent* below). It is
// built at the first query after a surface was enabled, disabled or destroyed, or at
// once by NavMeshSurface::BuildNavMesh (call it after moving the geometry). Without a
// surface, or with no walkable geometry, there is no mesh: no path is found (status
// PathInvalid, no corners) and an agent takes no destination.
//
// Paths are Detour's: the polygons from the point nearest `from` to the point nearest
// `to` (each looked for within kSearchExtents) over the polygons whose area is in the
// mask, straightened into corners. Areas are 0..15 (a 16-bit mask reaches Detour's
// polygon flags; higher mask bits select nothing); area 1 is not walkable.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
 public:
  // From the start on the mesh to the end (or, when partial, the reachable point
  // nearest to it).
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  void ClearCorners() { corners.clear(); }
};

namespace NavMesh {
inline constexpr int AllAreas = -1;
inline constexpr int kWalkableArea = 0;
inline constexpr int kNotWalkableArea = 1;
inline constexpr int kMaxArea = 15;
// The agent the mesh is built for (world units, degrees).
inline constexpr float kAgentRadius = 0.5f;
inline constexpr float kAgentHeight = 2.0f;
inline constexpr float kAgentClimb = 0.4f;
inline constexpr float kAgentMaxSlope = 45.0f;
// How far from a point (half sizes along x, y, z) its place on the mesh is looked for.
inline constexpr float kSearchExtents[3] = {1.0f, 2.0f, 1.0f};
// The mesh's voxel grid is at most this many cells along x and z (larger geometry
// gets coarser cells).
inline constexpr int kMaxGridCells = 1024;

// A path from `from` to `to` over the areas in `areaMask`, filled into `path`: true for
// a complete or partial path; false (PathInvalid, no corners) when there is no mesh, a
// point has no place on it, or no polygon of the mask joins them.
bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);
// Whether a mesh is built (building it first when a surface changed).
bool HasData();
}  // namespace NavMesh

// Scene data naming walkable geometry (see above).
class NavMeshSurface : public Behaviour {
  Z5_COMPONENT(NavMeshSurface, Behaviour)
 public:
  // The area of this surface's walkable polygons (0..15; another value reads as 0).
  int defaultArea = NavMesh::kWalkableArea;
  // Rebuilds the mesh from the geometry as it stands now.
  void BuildNavMesh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class NavMeshAgent : public Behaviour {
  Z5_COMPONENT(NavMeshAgent, Behaviour)
 public:
  float speed = 3.5f;
  int areaMask = NavMesh::AllAreas;
  // Asks for a path to `target`: false (destination and path unchanged) when the agent
  // is not on the mesh or no path reaches toward the target.
  bool SetDestination(Vector3 target);
  const Vector3& destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  const NavMeshPath& path() const { return path_; }
  bool isOnNavMesh() const;

 private:
  Vector3 destination_{};
  bool hasPath_ = false;
  NavMeshPath path_;
};

// Registers NavMeshAgent and NavMeshSurface for scene data.
void RegisterNavigationComponents();

}  // namespace engine
