#include "world/GeoUtils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

#include "platform/engine/GameObject.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/MeshRenderer.h"

namespace world {

using engine::Bounds;
using engine::Mathf::Infinity;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

constexpr float kParallel = 0.00001f;

bool Holds(const GeoUtils::Triangle& t, int id) { return t.p1 == id || t.p2 == id || t.p3 == id; }

// Where p lies along the segment from a to b on the plane of axes u and w (0 at a, 1
// at b); NaN for a zero-length segment, which no test passes.
float Along(float pu, float pw, float au, float aw, float bu, float bw) {
  const float du = bu - au, dw = bw - aw;
  const float lengthSq = du * du + dw * dw;
  if (!(lengthSq > 0.0f)) return std::nanf("");
  return ((pu - au) * du + (pw - aw) * dw) / lengthSq;
}

bool StrictlyInside(float s) { return s > 0.0f && s < 1.0f; }
bool Closed(float s) { return s >= 0.0f && s <= 1.0f; }

// Whether p lies on one of the edges on the x/z plane, within the engine's epsilon.
bool OnBoundary(Vector3 p, const std::vector<Edge>& edges) {
  for (const Edge& e : edges) {
    const float s = Along(p.x, p.z, e.start.x, e.start.z, e.end.x, e.end.z);
    if (!Closed(s)) continue;
    const float dx = e.start.x + (e.end.x - e.start.x) * s - p.x, dz = e.start.z + (e.end.z - e.start.z) * s - p.z;
    if (dx * dx + dz * dz <= Vector3::kEpsilon * Vector3::kEpsilon) return true;
  }
  return false;
}

// The line intersection on the plane of axes u and w, as (u, w); false when parallel.
bool IntersectLines(float u1, float w1, float u2, float w2, float u3, float w3, float u4, float w4, float& u,
                    float& w) {
  const float det = (u1 - u2) * (w3 - w4) - (w1 - w2) * (u3 - u4);
  if (!(std::fabs(det) >= kParallel) || !std::isfinite(det)) return false;
  const float a = u1 * w2 - w1 * u2;
  const float b = u3 * w4 - w3 * u4;
  u = (a * (u3 - u4) - (u1 - u2) * b) / det;
  w = (a * (w3 - w4) - (w1 - w2) * b) / det;
  return true;
}

// The renderer's mesh and its vertices in world space.
const Mesh* WorldMesh(const engine::MeshRenderer* renderer, std::vector<Vector3>& world) {
  if (!renderer) return nullptr;
  const auto* filter = renderer->GetComponent<engine::MeshFilter>();
  const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
  if (!mesh) return nullptr;
  const engine::Transform* t = renderer->transform();
  world.clear();
  world.reserve(mesh->vertices().size());
  for (const Vector3& v : mesh->vertices()) {
    const glm::vec3 p = t ? t->TransformPoint({v.x, v.y, v.z}) : glm::vec3(v.x, v.y, v.z);
    world.emplace_back(p.x, p.y, p.z);
  }
  return mesh;
}

// Face normal of a front face (clockwise seen from the front), not normalised.
Vector3 FaceNormal(const std::vector<Vector3>& v, const GeoUtils::Triangle& t) {
  const Vector3 a = v[static_cast<size_t>(t.p1)];
  return Vector3::Cross(v[static_cast<size_t>(t.p2)] - a, v[static_cast<size_t>(t.p3)] - a);
}

std::vector<GeoUtils::Triangle> TrianglesOf(const Mesh& mesh) {
  const std::vector<int>& idx = mesh.triangles();
  std::vector<GeoUtils::Triangle> out;
  out.reserve(idx.size() / 3);
  for (size_t i = 0; i + 2 < idx.size(); i += 3) out.push_back({idx[i], idx[i + 1], idx[i + 2]});
  return out;
}

// The flat attributes both authoring meshes carry, and the mesh filled with them.
void FillFlatMesh(Mesh& mesh, std::vector<Vector3> vertices, std::vector<int> triangles) {
  const size_t n = vertices.size();
  std::vector<Vector2> uv;
  uv.reserve(n);
  for (const Vector3& v : vertices) uv.emplace_back(v.x * 0.1f, v.z * 0.1f);
  mesh.set_vertices(std::move(vertices));
  mesh.set_triangles(std::move(triangles));
  mesh.normals.assign(n, Vector3::up);
  mesh.tangents.assign(n, Vector4(1.0f, 0.0f, 0.0f, 1.0f));
  mesh.uv0 = std::move(uv);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Twice the signed area of (a, b, c) on the x/z plane, positive when counter-clockwise
// seen from above (x right, z up).
float Turn(Vector3 a, Vector3 b, Vector3 c) { return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x); }

// The polygon's piece inside the cell [x0, x1] x [z0, z1] as trapezoids: the cell is
// cut into vertical slabs at the x of every point of the piece and of every polygon
// vertex over the cell's column, so that no edge ends or meets the cell's rows inside a
// slab; the edges spanning a slab, ordered by height, bound the inside between
// consecutive pairs (even-odd), clamped to the cell's rows. Each trapezoid comes as its
// four corners counter-clockwise seen from above; returns their area.
float Trapezoids(const std::vector<Edge>& edges, const std::vector<Vector3>& piece, float x0, float x1, float z0,
                 float z1, std::vector<Vector3>& corners) {
  std::vector<float> xs = {x0, x1};
  for (const Vector3& p : piece) xs.push_back(p.x);
  for (const Edge& e : edges)
    if (e.start.x > x0 && e.start.x < x1) xs.push_back(e.start.x);
  std::sort(xs.begin(), xs.end());
  struct Span {
    float za, zb;
  };
  std::vector<Span> spans;
  auto clamp = [z0, z1](float z) { return engine::Mathf::Clamp(z, z0, z1); };
  float area = 0.0f;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    const float xa = xs[i], xb = xs[i + 1];
    if (!(xb > xa) || xa < x0 || xb > x1) continue;
    spans.clear();
    for (const Edge& e : edges) {
      const float lo = engine::Mathf::Min(e.start.x, e.end.x), hi = engine::Mathf::Max(e.start.x, e.end.x);
      if (!(lo <= xa && hi >= xb && hi > lo)) continue;
      const float slope = (e.end.z - e.start.z) / (e.end.x - e.start.x);
      spans.push_back({e.start.z + (xa - e.start.x) * slope, e.start.z + (xb - e.start.x) * slope});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.za + a.zb < b.za + b.zb; });
    for (size_t k = 0; k + 1 < spans.size(); k += 2) {
      const float loA = clamp(spans[k].za), loB = clamp(spans[k].zb);
      const float hiA = clamp(spans[k + 1].za), hiB = clamp(spans[k + 1].zb);
      const float part = 0.5f * (xb - xa) * ((hiA - loA) + (hiB - loB));
      if (!(part > 0.0f)) continue;
      area += part;
      corners.insert(corners.end(), {{xa, 0.0f, loA}, {xb, 0.0f, loB}, {xb, 0.0f, hiB}, {xa, 0.0f, hiA}});
    }
  }
  return area;
}

// Appends the fan of a counter-clockwise ring (seen from above) from its first point,
// wound to face up; triangles without area are left out. Returns their area.
float Fan(const std::vector<Vector3>& ring, size_t first, size_t count, std::vector<Vector3>& vertices,
          std::vector<int>& triangles) {
  const int base = static_cast<int>(vertices.size());
  const auto from = ring.begin() + static_cast<std::ptrdiff_t>(first);
  vertices.insert(vertices.end(), from, from + static_cast<std::ptrdiff_t>(count));
  float area = 0.0f;
  for (size_t k = 1; k + 1 < count; ++k) {
    const float turn = Turn(ring[first], ring[first + k], ring[first + k + 1]);
    if (!(turn > 0.0f)) continue;
    area += turn * 0.5f;
    triangles.insert(triangles.end(), {base, base + static_cast<int>(k) + 1, base + static_cast<int>(k)});
  }
  return area;
}

}  // namespace

// ---- angle conversions ----

Vector3 GeoUtils::ConvertAnglesToDirection(float hAngle, float vAngle) {
  constexpr double kDegToRad = 0.017453292;
  const double h = std::isfinite(hAngle) ? hAngle * kDegToRad : 0.0;
  const double v = std::isfinite(vAngle) ? vAngle * kDegToRad : 0.0;
  const double hx = std::sin(h), hz = std::cos(h);
  const double length = std::sqrt(hx * hx + hz * hz);
  const double y = length * std::tan(v);
  const double norm = std::sqrt(hx * hx + y * y + hz * hz);
  if (!(norm > 0.0) || !std::isfinite(norm)) return {0.0f, std::signbit(y) ? -1.0f : 1.0f, 0.0f};
  return {static_cast<float>(hx / norm), static_cast<float>(y / norm), static_cast<float>(hz / norm)};
}

void GeoUtils::ConvertDirectionToAngles(Vector3 direction, float& hAngle, float& vAngle) {
  hAngle = 0.0f;
  vAngle = 0.0f;
  if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z)) return;
  const Vector3 flat(direction.x, 0.0f, direction.z);
  hAngle = Vector3::Angle(flat, Vector3::forward);
  if (direction.x < 0.0f) hAngle = -hAngle;
  vAngle = Vector3::Angle(direction, flat);
  if (direction.y < 0.0f) vAngle = -vAngle;
}

// ---- records ----

bool GeoUtils::Triangle::IsSame(const Triangle& other) const {
  return Holds(other, p1) && Holds(other, p2) && Holds(other, p3);
}

void GeoUtils::SharedEdge::GetEdge(int& e1, int& e2) const {
  e1 = -1;
  e2 = -1;
  for (int id : {t1.p1, t1.p2, t1.p3}) {
    if (!Holds(t2, id)) continue;
    if (e1 == -1)
      e1 = id;
    else if (e2 == -1)
      e2 = id;
  }
}

// ---- boxes and grids ----

Vector3 GeoUtils::GetBoundsIntersectPoint(const Bounds& b1, const Bounds& b2) {
  if (!b1.Intersects(b2)) return b1.center;
  Bounds a, b;
  a.SetMinMax(b1.min(), b2.max());
  b.SetMinMax(b2.min(), b1.max());
  return a.size().sqrMagnitude() < b.size().sqrMagnitude() ? a.center : b.center;
}

Bounds GeoUtils::GetPolyBounds(const std::vector<Vector3>& points) {
  Bounds box;
  if (points.empty()) return box;
  Vector3 lo = points.front(), hi = points.front();
  for (const Vector3& p : points) {
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  box.SetMinMax(lo, hi);
  return box;
}

bool GeoUtils::IsInsideGrid(Vector3 point, Vector3 min, Vector3 max) {
  return point.x > min.x && point.x < max.x && point.z > min.z && point.z < max.z;
}

bool GeoUtils::IsInsideGrid2D(Vector2 point, Vector2 min, Vector2 max) {
  return point.x > min.x && point.x < max.x && point.y > min.y && point.y < max.y;
}

// ---- radial order ----

RadialCoord GeoUtils::GetRadialCoord(Vector3 point, Vector3 center) {
  const Vector3 d = point - center;
  float angle = Vector3::Angle(Vector3::right, d);
  if (d.z < 0.0f) angle = -angle;
  if (angle < 0.0f) angle += 360.0f;
  return {angle, d.magnitude()};
}

void GeoUtils::RadialSort(std::vector<Vector3>& points) {
  const Vector3 center = GetPolyBounds(points).center;
  std::map<float, Vector3> byAngle;
  for (const Vector3& p : points) {
    float key = GetRadialCoord(p, center).angle;
    if (std::isnan(key)) key = 0.0f;
    while (byAngle.count(key)) key += 0.1f;
    byAngle.emplace(key, p);
  }
  points.clear();
  for (const auto& [angle, p] : byAngle) points.push_back(p);
}

// ---- polygons and intersections ----

bool GeoUtils::IsInsidePolygon(Vector3 point, const std::vector<Vector3>& vertices) {
  const size_t n = vertices.size();
  if (n < 3) return false;
  bool inside = false;
  for (size_t i = 0; i < n; ++i) {
    const Vector3& a = vertices[i];
    const Vector3& b = vertices[(i + 1) % n];
    if ((a.z > point.z) == (b.z > point.z)) continue;  // also every NaN
    const float x = a.x + (point.z - a.z) * (b.x - a.x) / (b.z - a.z);
    if (x > point.x) inside = !inside;
  }
  return inside;
}

bool GeoUtils::IntersectRaySegment(const engine::Ray& ray, const Edge& edge) {
  const Vector3 o = ray.origin, d = ray.direction;
  const Vector3 p = IntersectXZ(o, o + d, edge.start, edge.end);
  if (std::isinf(p.x)) return false;
  if (!((p.x - o.x) * d.x + (p.z - o.z) * d.z > 0.0f)) return false;
  return StrictlyInside(Along(p.x, p.z, edge.start.x, edge.start.z, edge.end.x, edge.end.z));
}

bool GeoUtils::IntersectRaySegmentYZ(const engine::Ray& ray, Vector3 start, Vector3 end) {
  const Vector3 o = ray.origin, d = ray.direction;
  const Vector3 p = IntersectYZ(o, o + d, start, end);
  if (std::isinf(p.x)) return false;
  if (!((p.y - o.y) * d.y + (p.z - o.z) * d.z > 0.0f)) return false;
  return StrictlyInside(Along(p.y, p.z, start.y, start.z, end.y, end.z));
}

Vector3 GeoUtils::IntersectXZ(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4) {
  float x, z;
  if (!IntersectLines(p1.x, p1.z, p2.x, p2.z, p3.x, p3.z, p4.x, p4.z, x, z)) return {Infinity, 0.0f, 0.0f};
  return {x, 0.0f, z};
}

Vector3 GeoUtils::IntersectYZ(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4) {
  float y, z;
  if (!IntersectLines(p1.y, p1.z, p2.y, p2.z, p3.y, p3.z, p4.y, p4.z, y, z)) return {Infinity, 0.0f, 0.0f};
  return {0.0f, y, z};
}

bool GeoUtils::IntersectSegments(const Edge& a, const Edge& b, Vector3& point) {
  point = IntersectXZ(a.start, a.end, b.start, b.end);
  if (std::isinf(point.x)) return false;
  return StrictlyInside(Along(point.x, point.z, a.start.x, a.start.z, a.end.x, a.end.z)) &&
         StrictlyInside(Along(point.x, point.z, b.start.x, b.start.z, b.end.x, b.end.z));
}

// ---- triangles ----

float GeoUtils::TriangleArea2D(Vector2 p1, Vector2 p2, Vector2 p3) {
  const Vector2 a = p1 - p2, b = p1 - p3;
  return std::fabs(a.x * b.y - a.y * b.x);
}

float GeoUtils::TriangleArea3D(Vector3 p1, Vector3 p2, Vector3 p3) {
  return Vector3::Cross(p2 - p1, p3 - p1).magnitude() * 0.5f;
}

bool GeoUtils::IsInsideTriangle2D(Vector2 point, Vector2 p1, Vector2 p2, Vector2 p3) {
  const float parts = TriangleArea2D(point, p1, p2) + TriangleArea2D(point, p2, p3) + TriangleArea2D(point, p3, p1);
  return parts - TriangleArea2D(p1, p2, p3) < AREA_ERROR;
}

bool GeoUtils::IsInsideTriangle3D(Vector3 point, Vector3 p1, Vector3 p2, Vector3 p3) {
  const float parts = TriangleArea3D(point, p1, p2) + TriangleArea3D(point, p2, p3) + TriangleArea3D(point, p3, p1);
  return parts - TriangleArea3D(p1, p2, p3) < AREA_ERROR;
}

// ---- meshes from a polygon and a curve ----

void GeoUtils::GenerateMeshFromPoly(const std::vector<Vector3>& points, float gridSize, Mesh* mesh) {
  if (!mesh) return;
  mesh->Clear();
  if (points.size() < 3 || !(gridSize > 0.0f) || !std::isfinite(gridSize)) return;
  for (const Vector3& p : points)
    if (!Finite(p)) return;
  const Bounds box = GetPolyBounds(points);
  const Vector3 min = box.min() - Vector3(0.1f, 0.0f, 0.1f);
  const Vector3 max = box.max() + Vector3(0.1f, 0.0f, 0.1f);
  if (!Finite(min) || !Finite(max)) return;  // beyond the float range once widened
  const int columns = engine::Mathf::CeilToInt((max.x - min.x) / gridSize);
  const int rows = engine::Mathf::CeilToInt((max.z - min.z) / gridSize);
  if (columns <= 0 || rows <= 0 || static_cast<long long>(columns) * rows > kMaxPolyCells) return;

  std::vector<Edge> sides;
  const size_t n = points.size();
  sides.reserve(n);
  for (size_t i = 0; i < n; ++i) sides.emplace_back(points[i], points[(i + 1) % n]);

  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Vector3> cell, quads;
  auto add = [&cell](float x, float z) {
    const Vector3 p(x, 0.0f, z);
    for (const Vector3& q : cell)
      if (q == p) return;
    cell.push_back(p);
  };
  for (int c = 0; c < columns; ++c) {
    // Neighbouring cells share their sides exactly.
    const float x0 = min.x + static_cast<float>(c) * gridSize, x1 = min.x + static_cast<float>(c + 1) * gridSize;
    for (int r = 0; r < rows; ++r) {
      const float z0 = min.z + static_cast<float>(r) * gridSize, z1 = min.z + static_cast<float>(r + 1) * gridSize;
      const Vector3 corners[4] = {{x0, 0.0f, z0}, {x1, 0.0f, z0}, {x1, 0.0f, z1}, {x0, 0.0f, z1}};
      // The cell's piece of the polygon, its boundary included: a polygon vertex or edge
      // that lies exactly on a cell side still bounds the piece.
      cell.clear();
      for (const Vector3& corner : corners)
        if (IsInsidePolygon(corner, points) || OnBoundary(corner, sides)) add(corner.x, corner.z);
      for (int s = 0; s < 4; ++s) {
        const Vector3 a = corners[s], b = corners[(s + 1) % 4];
        for (const Edge& edge : sides) {
          const Vector3 p = IntersectXZ(a, b, edge.start, edge.end);
          if (std::isinf(p.x)) continue;
          if (Closed(Along(p.x, p.z, a.x, a.z, b.x, b.z)) &&
              Closed(Along(p.x, p.z, edge.start.x, edge.start.z, edge.end.x, edge.end.z)))
            add(p.x, p.z);
        }
      }
      for (const Vector3& p : points)
        if (p.x >= x0 && p.x <= x1 && p.z >= z0 && p.z <= z1) add(p.x, p.z);
      if (cell.size() < 3) continue;
      // Ascending angles run counter-clockwise seen from above. The fan covers a convex
      // piece exactly; where it does not cover the piece's area (a concave piece, or
      // two pieces in one cell), the piece is laid as trapezoids instead.
      RadialSort(cell);
      const size_t vertexMark = vertices.size(), triangleMark = triangles.size();
      const float fanArea = Fan(cell, 0, cell.size(), vertices, triangles);
      quads.clear();
      const float area = Trapezoids(sides, cell, x0, x1, z0, z1, quads);
      if (std::fabs(fanArea - area) <= 1e-4f * gridSize * gridSize) continue;
      vertices.resize(vertexMark);
      triangles.resize(triangleMark);
      for (size_t q = 0; q + 3 < quads.size(); q += 4) Fan(quads, q, 4, vertices, triangles);
    }
  }
  FillFlatMesh(*mesh, std::move(vertices), std::move(triangles));
}

Vector3 GeoUtils::GetTerrainPosition(Vector3 position, Vector3 reference) {
  const engine::Terrain* terrain = engine::Terrain::activeTerrain();
  if (!terrain) return position;
  Vector3 world = reference + position;
  world.y = terrain->GetPosition().y + terrain->SampleHeight(world);
  return world - reference;
}

std::vector<Vector3> GeoUtils::GetBezierSegments(const std::vector<Vector3>& points) {
  const size_t n = points.size();
  if (n < 2) return points;
  std::vector<Vector3> tangents(n);
  tangents[0] = (points[1] - points[0]).normalized();
  tangents[n - 1] = (points[n - 1] - points[n - 2]).normalized();
  for (size_t i = 1; i + 1 < n; ++i)
    tangents[i] = ((points[i + 1] - points[i]).normalized() + (points[i] - points[i - 1]).normalized()).normalized();
  std::vector<Vector3> out;
  out.reserve(3 * (n - 1) + 1);
  out.push_back(points[0]);
  for (size_t i = 0; i + 1 < n; ++i) {
    const float third = Vector3::Distance(points[i], points[i + 1]) / 3.0f;
    out.push_back(points[i] + tangents[i] * third);
    out.push_back(points[i + 1] - tangents[i + 1] * third);
    out.push_back(points[i + 1]);
  }
  return out;
}

std::vector<Vector3> GeoUtils::GetBezierPoints(const std::vector<Vector3>& controls, int steps) {
  std::vector<Vector3> out;
  if (controls.size() < 4 || steps <= 0) return out;
  if (steps == 1) return {controls[0]};
  out.reserve(static_cast<size_t>(steps));
  for (int i = 0; i < steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps - 1);
    const float u = 1.0f - t;
    out.push_back(controls[0] * (u * u * u) + controls[1] * (3.0f * u * u * t) + controls[2] * (3.0f * u * t * t) +
                  controls[3] * (t * t * t));
  }
  return out;
}

std::vector<Vector3> GeoUtils::GetWidthDirections(const std::vector<Vector3>& points) {
  const size_t n = points.size();
  std::vector<Vector3> out(n);
  if (n < 2) return out;
  std::vector<Vector3> perpendicular(n - 1);
  for (size_t k = 0; k + 1 < n; ++k) {
    const Vector3 d = points[k + 1] - points[k];
    perpendicular[k] = Vector3(-d.z, 0.0f, d.x).normalized();
  }
  out[0] = perpendicular[0];
  out[n - 1] = perpendicular[n - 2];
  for (size_t i = 1; i + 1 < n; ++i) out[i] = (perpendicular[i - 1] + perpendicular[i]).normalized();
  return out;
}

void GeoUtils::GetBezierPointsOnSegment(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3,
                                        std::vector<Vector3>& segments, const std::vector<Vector4>& factor) {
  const size_t n = segments.size() < factor.size() ? segments.size() : factor.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector4 f = factor[i];
    segments[i] = p0 * f.x + p1 * f.y + p2 * f.z + p3 * f.w;
  }
}

void GeoUtils::GenerateMeshFromCurve(const std::vector<Vector3>& path, const std::vector<float>& width,
                                     float gridSize, Mesh* mesh) {
  if (!mesh) return;
  mesh->Clear();
  const size_t n = path.size();
  if (n < 2) return;
  float mean = 0.0f;
  for (float w : width) mean += w;
  if (!width.empty()) mean /= static_cast<float>(width.size());
  int rows = 2;
  const float across = mean / gridSize;
  if (std::isfinite(across)) {
    const int ceiled = engine::Mathf::CeilToInt(across);
    rows = ceiled >= kMaxCurveRows ? kMaxCurveRows : engine::Mathf::Max(2, ceiled + 1);
  }

  const std::vector<Vector3> directions = GetWidthDirections(path);
  std::vector<Vector3> vertices;
  size_t columns = 0;
  std::vector<Vector3> offset(n);
  for (int r = 0; r < rows; ++r) {
    const float share = static_cast<float>(r) / static_cast<float>(rows - 1) - 0.5f;
    for (size_t i = 0; i < n; ++i) {
      const float w = i < width.size() ? width[i] : 0.0f;
      offset[i] = path[i] + directions[i] * (w * share);
    }
    const std::vector<Vector3> chain = GetBezierSegments(offset);
    columns = chain.size();
    vertices.insert(vertices.end(), chain.begin(), chain.end());
  }

  // Row 0 lies on the path's right; a quad (a, b ahead of a, c left of a, d) is wound
  // (a, c, b) and (c, d, b) to face up.
  std::vector<int> triangles;
  const int cols = static_cast<int>(columns);
  triangles.reserve(static_cast<size_t>(rows - 1) * (columns - 1) * 6);
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < cols; ++c) {
      const int a = r * cols + c, b = a + 1, left = a + cols, d = left + 1;
      triangles.insert(triangles.end(), {a, left, b, left, d, b});
    }
  }
  FillFlatMesh(*mesh, std::move(vertices), std::move(triangles));
}

// ---- mesh measures ----

float GeoUtils::CalculateVolume(const engine::MeshRenderer* meshRenderer) {
  std::vector<Vector3> v;
  const Mesh* mesh = WorldMesh(meshRenderer, v);
  if (!mesh) return 0.0f;
  float sum = 0.0f;
  for (const Triangle& t : TrianglesOf(*mesh)) sum += Vector3::Dot(FaceNormal(v, t), v[static_cast<size_t>(t.p1)]);
  return std::fabs(sum) / 6.0f;
}

float GeoUtils::CalculateSurfArea(const engine::MeshRenderer* meshRenderer) {
  std::vector<Vector3> v;
  const Mesh* mesh = WorldMesh(meshRenderer, v);
  if (!mesh) return 0.0f;
  float sum = 0.0f;
  for (const Triangle& t : TrianglesOf(*mesh)) sum += FaceNormal(v, t).magnitude() * 0.5f;
  return sum;
}

float GeoUtils::CalculateComplexity(const engine::MeshRenderer* meshRenderer) {
  std::vector<Vector3> v;
  const Mesh* mesh = WorldMesh(meshRenderer, v);
  if (!mesh) return 0.0f;
  const std::vector<Triangle> list = TrianglesOf(*mesh);
  float sum = 0.0f;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    const Triangle& t = list[static_cast<size_t>(i)];
    for (int j : HasSharedEdge(t, i, list)) {
      if (j < i) continue;  // counted from the other side
      const Triangle& o = list[static_cast<size_t>(j)];
      int e1, e2;
      SharedEdge{t, o}.GetEdge(e1, e2);
      if (e1 < 0 || e2 < 0) continue;
      const float length = Vector3::Distance(v[static_cast<size_t>(e1)], v[static_cast<size_t>(e2)]);
      sum += Vector3::Angle(FaceNormal(v, t), FaceNormal(v, o)) * engine::Mathf::Deg2Rad * length;
    }
  }
  return sum;
}

std::vector<int> GeoUtils::HasSharedEdge(const Triangle& triangle, int index, const std::vector<Triangle>& list) {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    if (i == index) continue;
    const Triangle& o = list[static_cast<size_t>(i)];
    const int shared = int{Holds(o, triangle.p1)} + int{Holds(o, triangle.p2)} + int{Holds(o, triangle.p3)};
    if (shared >= 2) out.push_back(i);
  }
  return out;
}

Vector3 GeoUtils::ProjectPointToPlane(Vector3 p, const engine::Plane& plane) {
  return p - plane.normal * plane.GetDistanceToPoint(p);
}

void GeoUtils::ResetStatics() { AREA_ERROR = 0.001f; }

}  // namespace world
