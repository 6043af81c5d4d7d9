#include "platform/engine/Navigation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"

namespace engine {

namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxQueryNodes = 4096;

struct NavMeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// The built mesh and its query object; `dirty` when a surface changed since.
struct NavState {
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  bool dirty = true;
};

NavState& State() {
  // Never destroyed: surfaces freed late in the process still find it.
  static NavState& s = *new NavState();
  return s;
}

// Triangles in world space, each with its Recast area (0: blocks only).
struct Geometry {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Adds a triangle of world points; `walkableArea` is the Recast area it gets when it
// faces up within the slope limit.
void AddTriangle(Geometry& g, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                 unsigned char walkableArea) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  const int base = static_cast<int>(g.verts.size() / 3);
  for (const glm::vec3& v : {a, b, c}) g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
  g.tris.insert(g.tris.end(), {base, base + 1, base + 2});
  // Recast's own test: the normal (b - a) x (c - a) within the slope of up.
  const glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  const bool walkable =
      walkableArea != RC_NULL_AREA && len > 0.0f && n.y / len > std::cos(NavMesh::kAgentMaxSlope * Mathf::Deg2Rad);
  g.areas.push_back(walkable ? walkableArea : RC_NULL_AREA);
}

void AddBox(Geometry& g, const BoxCollider& box, unsigned char area) {
  const Transform* t = box.transform();
  const Vector3 c = box.center();
  const Vector3 h{std::fabs(box.size().x) * 0.5f, std::fabs(box.size().y) * 0.5f, std::fabs(box.size().z) * 0.5f};
  glm::vec3 corner[8];
  for (int i = 0; i < 8; ++i) {
    corner[i] = t->TransformPoint(glm::vec3(c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y),
                                            c.z + (i & 4 ? h.z : -h.z)));
  }
  // Each face as a quad wound so that its normal points out of the box.
  static constexpr int kFaces[6][4] = {
      {2, 6, 7, 3},  // +y
      {0, 1, 5, 4},  // -y
      {1, 3, 7, 5},  // +x
      {0, 4, 6, 2},  // -x
      {4, 5, 7, 6},  // +z
      {0, 2, 3, 1},  // -z
  };
  for (const auto& f : kFaces) {
    AddTriangle(g, corner[f[0]], corner[f[1]], corner[f[2]], area);
    AddTriangle(g, corner[f[0]], corner[f[2]], corner[f[3]], area);
  }
}

void AddMesh(Geometry& g, const MeshCollider& mesh, unsigned char area) {
  const Transform* t = mesh.transform();
  const auto& v = mesh.vertices();
  const auto& tri = mesh.triangles();
  const auto n = static_cast<int>(v.size());
  for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
    const int a = tri[i], b = tri[i + 1], c = tri[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    auto world = [&](int k) { return t->TransformPoint(glm::vec3(v[k].x, v[k].y, v[k].z)); };
    AddTriangle(g, world(a), world(b), world(c), area);
  }
}

Geometry CollectGeometry() {
  Geometry g;
  for (NavMeshSurface* s : GameObject::FindObjectsOfType<NavMeshSurface>()) {
    if (!s->isActiveAndEnabled()) continue;
    int area = s->defaultArea;
    if (area < 0 || area > NavMesh::kMaxArea) area = NavMesh::kWalkableArea;
    // Recast's areas are 1.. (0 is its null area): the mesh area plus one.
    const auto rcArea = static_cast<unsigned char>(area == NavMesh::kNotWalkableArea ? RC_NULL_AREA : area + 1);
    for (Collider* c : s->gameObject()->GetComponentsInChildren<Collider>()) {
      if (!c->isActiveAndEnabled() || c->isTrigger()) continue;
      if (auto* box = dynamic_cast<BoxCollider*>(c))
        AddBox(g, *box, rcArea);
      else if (auto* mesh = dynamic_cast<MeshCollider*>(c))
        AddMesh(g, *mesh, rcArea);
    }
  }
  return g;
}

// Recast's working data, freed together.
struct BuildData {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~BuildData() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Builds the mesh of the geometry; false when it has no walkable polygon.
bool Build(const Geometry& g, NavState& out) {
  if (g.tris.empty() || std::none_of(g.areas.begin(), g.areas.end(), [](unsigned char a) { return a; }))
    return false;
  const int nv = static_cast<int>(g.verts.size() / 3);
  const int nt = static_cast<int>(g.tris.size() / 3);

  rcConfig cfg{};
  rcCalcBounds(g.verts.data(), nv, cfg.bmin, cfg.bmax);
  // A third of the agent's radius per cell, coarser where the grid would grow too large.
  const float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
  cfg.cs = std::max(NavMesh::kAgentRadius / 3.0f, extent / static_cast<float>(NavMesh::kMaxGridCells));
  cfg.ch = 0.1f;
  if (!std::isfinite(cfg.cs) || !((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch < 8000.0f)) return false;
  cfg.walkableSlopeAngle = NavMesh::kAgentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(NavMesh::kAgentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(NavMesh::kAgentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(NavMesh::kAgentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0) return false;

  rcContext ctx(false);
  BuildData d;
  d.solid = rcAllocHeightfield();
  if (!d.solid || !rcCreateHeightfield(&ctx, *d.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), g.areas.data(), nt, *d.solid, cfg.walkableClimb))
    return false;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *d.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *d.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *d.solid);

  d.chf = rcAllocCompactHeightfield();
  if (!d.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *d.solid, *d.chf)) return false;
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *d.chf)) return false;
  if (!rcBuildDistanceField(&ctx, *d.chf)) return false;
  if (!rcBuildRegions(&ctx, *d.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
  d.cset = rcAllocContourSet();
  if (!d.cset || !rcBuildContours(&ctx, *d.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *d.cset)) return false;
  d.pmesh = rcAllocPolyMesh();
  if (!d.pmesh || !rcBuildPolyMesh(&ctx, *d.cset, cfg.maxVertsPerPoly, *d.pmesh)) return false;
  d.dmesh = rcAllocPolyMeshDetail();
  if (!d.dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *d.pmesh, *d.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *d.dmesh))
    return false;
  if (d.pmesh->npolys == 0 || d.pmesh->nverts >= 0xffff) return false;

  // Detour's polygon area is the mesh area; its flags are that area's bit of the mask.
  for (int i = 0; i < d.pmesh->npolys; ++i) {
    const int area = d.pmesh->areas[i] - 1;
    d.pmesh->areas[i] = static_cast<unsigned char>(area);
    d.pmesh->flags[i] = static_cast<unsigned short>(1u << area);
  }

  dtNavMeshCreateParams params{};
  params.verts = d.pmesh->verts;
  params.vertCount = d.pmesh->nverts;
  params.polys = d.pmesh->polys;
  params.polyAreas = d.pmesh->areas;
  params.polyFlags = d.pmesh->flags;
  params.polyCount = d.pmesh->npolys;
  params.nvp = d.pmesh->nvp;
  params.detailMeshes = d.dmesh->meshes;
  params.detailVerts = d.dmesh->verts;
  params.detailVertsCount = d.dmesh->nverts;
  params.detailTris = d.dmesh->tris;
  params.detailTriCount = d.dmesh->ntris;
  params.walkableHeight = NavMesh::kAgentHeight;
  params.walkableRadius = NavMesh::kAgentRadius;
  params.walkableClimb = NavMesh::kAgentClimb;
  rcVcopy(params.bmin, d.pmesh->bmin);
  rcVcopy(params.bmax, d.pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return false;

  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    return false;
  }
  if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return false;
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) return false;
  out.mesh = std::move(mesh);
  out.query = std::move(query);
  return true;
}

void Rebuild() {
  NavState& s = State();
  s.query.reset();
  s.mesh.reset();
  s.dirty = false;
  Build(CollectGeometry(), s);
}

dtNavMeshQuery* Query() {
  NavState& s = State();
  if (s.dirty) Rebuild();
  return s.query.get();
}

void MarkDirty() { State().dirty = true; }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

dtQueryFilter FilterOf(int areaMask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
  filter.setExcludeFlags(0);
  return filter;
}

// The polygon nearest the point within the search extents and the point's place on it.
dtPolyRef Place(dtNavMeshQuery& q, const Vector3& p, const dtQueryFilter& filter, float* onMesh) {
  if (!Finite(p)) return 0;
  const float pos[3] = {p.x, p.y, p.z};
  dtPolyRef ref = 0;
  if (dtStatusFailed(q.findNearestPoly(pos, NavMesh::kSearchExtents, &filter, &ref, onMesh))) return 0;
  return ref;
}

}  // namespace

bool NavMesh::HasData() { return Query() != nullptr; }

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
  path.corners.clear();
  path.status = NavMeshPathStatus::PathInvalid;
  dtNavMeshQuery* q = Query();
  if (!q) return false;
  const dtQueryFilter filter = FilterOf(areaMask);
  float start[3], end[3];
  const dtPolyRef startRef = Place(*q, from, filter, start);
  const dtPolyRef endRef = Place(*q, to, filter, end);
  if (!startRef || !endRef) return false;

  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  const dtStatus found = q->findPath(startRef, endRef, start, end, &filter, polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(found) || npolys == 0) return false;
  // A partial path ends at the point of its last polygon nearest the end.
  const bool partial = polys[npolys - 1] != endRef;
  if (partial) {
    float reached[3];
    if (dtStatusFailed(q->closestPointOnPoly(polys[npolys - 1], end, reached, nullptr))) return false;
    rcVcopy(end, reached);
  }

  float straight[kMaxPathPolys * 3];
  int ncorners = 0;
  if (dtStatusFailed(q->findStraightPath(start, end, polys, npolys, straight, nullptr, nullptr, &ncorners,
                                         kMaxPathPolys)) ||
      ncorners == 0)
    return false;
  for (int i = 0; i < ncorners; ++i) {
    path.corners.push_back({straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]});
  }
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

void NavMeshSurface::BuildNavMesh() { Rebuild(); }
void NavMeshSurface::OnEnable() { MarkDirty(); }
void NavMeshSurface::OnDisable() { MarkDirty(); }
void NavMeshSurface::OnDestroy() { MarkDirty(); }

bool NavMeshAgent::isOnNavMesh() const {
  if (!isActiveAndEnabled()) return false;
  dtNavMeshQuery* q = Query();
  if (!q) return false;
  const glm::vec3 p = transform()->position();
  float onMesh[3];
  return Place(*q, {p.x, p.y, p.z}, FilterOf(areaMask), onMesh) != 0;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!isOnNavMesh()) return false;
  const glm::vec3 p = transform()->position();
  NavMeshPath path;
  if (!NavMesh::CalculatePath({p.x, p.y, p.z}, target, areaMask, path)) return false;
  destination_ = target;
  path_ = std::move(path);
  hasPath_ = true;
  return true;
}

void RegisterNavigationComponents() {
  using R = ComponentRegistry;
  R::Register<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("areaMask", &NavMeshAgent::areaMask);
  R::Register<NavMeshSurface>("NavMeshSurface").Field("defaultArea", &NavMeshSurface::defaultArea);
}

namespace {
[[maybe_unused]] const bool g_registered = (RegisterNavigationComponents(), true);
}

}  // namespace engine
