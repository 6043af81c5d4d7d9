// The authoring geometry routines: boxes and grids, radial order, polygon and triangle
// tests, line intersections, Bezier helpers, the polygon and curve meshes, mesh
// measures, terrain snapping and plane projection, each with its degenerate inputs.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/render/MeshRenderer.h"
#include "tests/world/world_fixture.h"
#include "world/GeoUtils.h"

namespace worldtest {
namespace {

using engine::Bounds;
using engine::Mesh;
using engine::Quaternion;
using engine::Ray;
using engine::Vector2;
using engine::Vector4;
using world::Edge;
using world::GeoUtils;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = 3.14159265358979f;

Bounds Box(Vector3 center, Vector3 extents) { return Bounds{center, extents}; }

// Sum of the triangles' areas, and whether every triangle faces up (clockwise seen from
// above, as the engine winds front faces) or has no area.
struct Cover {
  float area = 0;
  bool allUp = true;
};
Cover CoverOf(const Mesh& m) {
  Cover c;
  const auto& v = m.vertices();
  const auto& t = m.triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
    const Vector3 n = Vector3::Cross(b - a, d - a);
    c.area += n.magnitude() * 0.5f;
    if (n.y < -1e-6f) c.allUp = false;
  }
  return c;
}

// ---- records ----

TEST(GeoRecords, TriangleSameSetAndSharedEdge) {
  using T = GeoUtils::Triangle;
  struct Case {
    T a, b;
    bool same;
  } cases[] = {
      {{1, 2, 3}, {3, 1, 2}, true},
      {{1, 2, 3}, {1, 2, 4}, false},
      {{1, 1, 2}, {1, 2, 3}, true},   // each of a's ids is among b's
      {{1, 2, 3}, {1, 1, 2}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a.IsSame(c.b), c.same) << c.a.p1 << c.a.p2 << c.a.p3;

  struct EdgeCase {
    T t1, t2;
    int e1, e2;
  } edges[] = {
      {{1, 2, 3}, {3, 4, 1}, 1, 3},  // in t1's order
      {{3, 2, 1}, {3, 4, 1}, 3, 1},
      {{1, 2, 3}, {4, 5, 6}, -1, -1},
      {{1, 2, 3}, {2, 5, 6}, 2, -1},
  };
  for (const EdgeCase& c : edges) {
    int e1 = 99, e2 = 99;
    GeoUtils::SharedEdge{c.t1, c.t2}.GetEdge(e1, e2);
    EXPECT_EQ(e1, c.e1);
    EXPECT_EQ(e2, c.e2);
  }

  std::vector<T> list = {{0, 1, 2}, {2, 1, 3}, {4, 5, 6}, {0, 1, 2}, {0, 4, 9}};
  EXPECT_EQ(GeoUtils::HasSharedEdge(list[0], 0, list), (std::vector<int>{1, 3}));
  EXPECT_EQ(GeoUtils::HasSharedEdge(list[0], 3, list), (std::vector<int>{0, 1}));
  EXPECT_EQ(GeoUtils::HasSharedEdge(list[0], -1, list), (std::vector<int>{0, 1, 3}));
  EXPECT_TRUE(GeoUtils::HasSharedEdge(list[2], 2, list).empty());

  Edge e({1, 2, 3}, {4, 6, 3});
  ExpectNear(e.vector(), {3, 4, 0});
  EXPECT_EQ(e.startID, 0);
  EXPECT_EQ(e.endID, 0);
}

// ---- boxes and grids ----

TEST(GeoBoxes, PolyBoundsAndIntersectPoint) {
  const Bounds b = GeoUtils::GetPolyBounds({{1, 2, 3}, {-1, 5, 0}, {4, -2, 1}});
  ExpectNear(b.min(), {-1, -2, 0});
  ExpectNear(b.max(), {4, 5, 3});
  const Bounds none = GeoUtils::GetPolyBounds({});
  ExpectNear(none.center, {0, 0, 0});
  ExpectNear(none.extents, {0, 0, 0});

  struct Case {
    Bounds b1, b2;
    Vector3 want;
  } cases[] = {
      {Box({0, 0, 0}, {1, 1, 1}), Box({5, 0, 0}, {1, 1, 1}), {0, 0, 0}},           // apart: b1's centre
      {Box({0, 0, 0}, {1, 1, 1}), Box({1, 0, 0}, {.5f, .5f, .5f}), {.75f, .25f, .25f}},  // the smaller box
      {Box({1, 0, 0}, {.5f, .5f, .5f}), Box({0, 0, 0}, {1, 1, 1}), {.75f, .25f, .25f}},
      {Box({0, 0, 0}, {1, 1, 1}), Box({2, 0, 0}, {1, 1, 1}), {1, 0, 0}},           // touching faces
      {Box({kNaN, 0, 0}, {1, 1, 1}), Box({0, 0, 0}, {1, 1, 1}), {kNaN, 0, 0}},     // NaN never intersects
  };
  for (const Case& c : cases) {
    const Vector3 got = GeoUtils::GetBoundsIntersectPoint(c.b1, c.b2);
    if (std::isnan(c.want.x)) {
      EXPECT_TRUE(std::isnan(got.x));
      continue;
    }
    ExpectNear(got, c.want, 1e-5f);
  }
}

TEST(GeoBoxes, InsideGridIsStrict) {
  const Vector3 lo{0, 0, 0}, hi{2, 0, 2};
  struct Case {
    Vector3 p;
    bool in;
  } cases[] = {{{1, 50, 1}, true}, {{0, 0, 1}, false}, {{2, 0, 1}, false}, {{1, 0, 0}, false},
               {{1, 0, 2.5f}, false}, {{kNaN, 0, 1}, false}};
  for (const Case& c : cases) EXPECT_EQ(GeoUtils::IsInsideGrid(c.p, lo, hi), c.in) << c.p.ToString();
  EXPECT_TRUE(GeoUtils::IsInsideGrid2D({1, 1}, {0, 0}, {2, 2}));
  EXPECT_FALSE(GeoUtils::IsInsideGrid2D({1, 2}, {0, 0}, {2, 2}));
  EXPECT_FALSE(GeoUtils::IsInsideGrid2D({1, 1}, {2, 2}, {0, 0}));
}

// ---- radial order ----

TEST(GeoRadial, CoordinatesAroundACentre) {
  struct Case {
    Vector3 p;
    float angle, distance;
  } cases[] = {
      {{1, 0, 0}, 0, 1},    {{0, 0, 1}, 90, 1},     {{-1, 0, 0}, 180, 1}, {{0, 0, -1}, 270, 1},
      {{1, 0, -1}, 315, std::sqrt(2.0f)}, {{3, 0, 4}, 53.130102f, 5}, {{0, 0, 0}, 0, 0},  // at the centre
      {{0, 2, 0}, 90, 2},   // the angle is taken in 3D
  };
  for (const Case& c : cases) {
    const world::RadialCoord r = GeoUtils::GetRadialCoord(c.p + Vector3(10, 0, 10), {10, 0, 10});
    EXPECT_NEAR(r.angle, c.angle, 1e-3f) << c.p.ToString();
    EXPECT_NEAR(r.distance, c.distance, 1e-4f) << c.p.ToString();
  }
}

TEST(GeoRadial, SortKeepsEveryPoint) {
  std::vector<Vector3> square = {{1, 0, 1}, {-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}};
  GeoUtils::RadialSort(square);
  const std::vector<Vector3> want = {{1, 0, 1}, {-1, 0, 1}, {-1, 0, -1}, {1, 0, -1}};  // 45, 135, 225, 315
  ASSERT_EQ(square.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) ExpectNear(square[i], want[i], 0);

  // Equal angles are keyed 0.1 further and keep their order; a NaN point is keyed 0.
  std::vector<Vector3> ties = {{2, 0, 0}, {1, 0, 1}, {3, 0, 0}, {2, 0, 2}, {-2, 0, 0}};
  GeoUtils::RadialSort(ties);  // centre (0.5, 0, 1): (2,0,2) and (1,0,1) are not tied
  ASSERT_EQ(ties.size(), 5u);
  std::vector<Vector3> same = {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {0, 0, 0}, {kNaN, 0, 0}};
  GeoUtils::RadialSort(same);
  EXPECT_EQ(same.size(), 5u);
  std::vector<Vector3> empty;
  GeoUtils::RadialSort(empty);
  EXPECT_TRUE(empty.empty());
}

// ---- polygons ----

TEST(GeoPolygon, InsideByCrossings) {
  const std::vector<Vector3> square = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
  const std::vector<Vector3> diamond = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
  // A "V" notch cut down from the top edge to (3, 1).
  const std::vector<Vector3> notched = {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {3, 0, 1}, {2, 0, 3}, {0, 0, 3}};
  const std::vector<Vector3> ell = {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}};
  struct Case {
    const std::vector<Vector3>* poly;
    Vector3 p;
    bool in;
  } cases[] = {
      {&square, {1, 7, 1}, true},        {&square, {3, 0, 1}, false},   {&square, {-1, 0, 1}, false},
      {&square, {1, 0, 3}, false},       {&square, {1, 0, -0.5f}, false},
      {&diamond, {0, 0, 0}, true},       // the ray runs through the vertex (1, 0, 0): counted once
      {&diamond, {0.2f, 0, 0.2f}, true}, {&diamond, {0.9f, 0, 0.5f}, false}, {&diamond, {-2, 0, 0}, false},
      {&notched, {1, 0, 1}, true},       // the ray touches the notch's tip from above: twice
      {&notched, {3, 0, 2}, false},      {&notched, {3.5f, 0, 1}, true},
      {&ell, {1.5f, 0, 1.5f}, false},    {&ell, {0.5f, 0, 1.5f}, true},   {&ell, {1.5f, 0, 0.5f}, true},
      {&square, {kNaN, 0, 1}, false},    {&square, {1, 0, kNaN}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(GeoUtils::IsInsidePolygon(c.p, *c.poly), c.in) << c.p.ToString();

  EXPECT_FALSE(GeoUtils::IsInsidePolygon({0, 0, 0}, {}));
  EXPECT_FALSE(GeoUtils::IsInsidePolygon({0.5f, 0, 0}, {{0, 0, -1}, {1, 0, 1}}));
  EXPECT_FALSE(GeoUtils::IsInsidePolygon({1, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));  // collinear
  EXPECT_FALSE(GeoUtils::IsInsidePolygon({1, 0, 1}, {{0, 0, 0}, {kNaN, 0, 0}, {2, 0, 2}, {0, 0, 2}}));
}

// ---- intersections ----

TEST(GeoIntersect, LinesOnThePlanes) {
  struct Case {
    Vector3 p1, p2, p3, p4;
    Vector3 xz;  // x infinite when parallel
  } cases[] = {
      {{0, 5, 0}, {2, 5, 2}, {0, -1, 2}, {2, -1, 0}, {1, 0, 1}},
      {{0, 0, 0}, {1, 0, 0}, {5, 0, -3}, {5, 0, 4}, {5, 0, 0}},  // beyond both segments: lines
      {{0, 0, 0}, {1, 0, 1}, {0, 0, 1}, {1, 0, 2}, {INFINITY, 0, 0}},  // parallel
      {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {INFINITY, 0, 0}},  // collinear
      {{1, 0, 1}, {1, 0, 1}, {0, 0, 1}, {1, 0, 0}, {INFINITY, 0, 0}},  // zero-length
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0.000009f}, {INFINITY, 0, 0}},  // below 0.00001
      {{kNaN, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}, {INFINITY, 0, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 got = GeoUtils::IntersectXZ(c.p1, c.p2, c.p3, c.p4);
    if (std::isinf(c.xz.x)) {
      EXPECT_TRUE(std::isinf(got.x) && got.x > 0) << got.ToString();
      EXPECT_EQ(got.y, 0.0f);
      EXPECT_EQ(got.z, 0.0f);
    } else {
      ExpectNear(got, c.xz, 1e-5f);
    }
    // The same lines turned onto the y/z plane.
    auto yz = [](Vector3 v) { return Vector3(7, v.x, v.z); };
    const Vector3 onYZ = GeoUtils::IntersectYZ(yz(c.p1), yz(c.p2), yz(c.p3), yz(c.p4));
    if (std::isinf(c.xz.x))
      EXPECT_TRUE(std::isinf(onYZ.x));
    else
      ExpectNear(onYZ, {0, c.xz.x, c.xz.z}, 1e-5f);
  }
}

TEST(GeoIntersect, RaysAndSegments) {
  const Ray ray({0, 0, 0}, {1, 0, 0});
  struct Case {
    Vector3 a, b;
    bool hit;
  } cases[] = {
      {{2, 9, -1}, {2, 9, 1}, true},    {{-2, 0, -1}, {-2, 0, 1}, false},  // behind
      {{2, 0, 0}, {2, 0, 1}, false},    // ends on the ray's line: not strictly between
      {{2, 0, 1}, {2, 0, 3}, false},    {{1, 0, 0}, {5, 0, 0}, false},     // along the ray
      {{3, 0, 3}, {3, 0, 3}, false},    {{0, 0, -1}, {0, 0, 1}, false},     // zero-length; at the origin
      {{1, -1, 1}, {3, 1, -1}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GeoUtils::IntersectRaySegment(ray, Edge(c.a, c.b)), c.hit) << c.a.ToString() << c.b.ToString();
    auto yz = [](Vector3 v) { return Vector3(-4, v.x, v.z); };
    EXPECT_EQ(GeoUtils::IntersectRaySegmentYZ(Ray({0, 0, 0}, {0, 1, 0}), yz(c.a), yz(c.b)), c.hit);
  }
  EXPECT_FALSE(GeoUtils::IntersectRaySegment(Ray({0, 0, 0}, {0, 0, 0}), Edge({2, 0, -1}, {2, 0, 1})));
  EXPECT_FALSE(GeoUtils::IntersectRaySegment(Ray({0, 0, 0}, {0, 1, 0}), Edge({2, 0, -1}, {2, 0, 1})));

  Vector3 p;
  EXPECT_TRUE(GeoUtils::IntersectSegments(Edge({0, 0, 0}, {2, 0, 2}), Edge({0, 0, 2}, {2, 0, 0}), p));
  ExpectNear(p, {1, 0, 1}, 1e-6f);
  EXPECT_FALSE(GeoUtils::IntersectSegments(Edge({0, 0, 0}, {2, 0, 0}), Edge({1, 0, 0}, {1, 0, 2}), p));  // T
  ExpectNear(p, {1, 0, 0}, 1e-6f);
  EXPECT_FALSE(GeoUtils::IntersectSegments(Edge({0, 0, 0}, {1, 0, 0}), Edge({3, 0, -1}, {3, 0, 1}), p));
  ExpectNear(p, {3, 0, 0}, 1e-6f);  // the lines' point, outside the first edge
  EXPECT_FALSE(GeoUtils::IntersectSegments(Edge({0, 0, 0}, {1, 0, 0}), Edge({0, 0, 1}, {1, 0, 1}), p));
  EXPECT_TRUE(std::isinf(p.x));
}

// ---- triangles ----

TEST(GeoTriangles, AreasAndInsideTests) {
  EXPECT_FLOAT_EQ(GeoUtils::TriangleArea2D({0, 0}, {2, 0}, {0, 2}), 4.0f);  // twice the area
  EXPECT_FLOAT_EQ(GeoUtils::TriangleArea2D({0, 0}, {0, 2}, {2, 0}), 4.0f);
  EXPECT_FLOAT_EQ(GeoUtils::TriangleArea3D({0, 0, 0}, {2, 0, 0}, {0, 0, 2}), 2.0f);
  EXPECT_FLOAT_EQ(GeoUtils::TriangleArea3D({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), 0.0f);

  struct Case {
    Vector2 p;
    bool in;
  } cases[] = {{{0.5f, 0.5f}, true}, {{0, 0}, true}, {{1, 1}, true},  // a vertex, the hypotenuse
               {{2, 2}, false}, {{-0.01f, 0.5f}, false}, {{kNaN, 0}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(GeoUtils::IsInsideTriangle2D(c.p, {0, 0}, {2, 0}, {0, 2}), c.in) << c.p.ToString();
    EXPECT_EQ(GeoUtils::IsInsideTriangle3D({c.p.x, 3, c.p.y}, {0, 3, 0}, {2, 3, 0}, {0, 3, 2}), c.in);
  }
  // A degenerate triangle holds the points of its segment only.
  EXPECT_TRUE(GeoUtils::IsInsideTriangle2D({1, 1}, {0, 0}, {1, 1}, {2, 2}));
  EXPECT_FALSE(GeoUtils::IsInsideTriangle2D({1, 0}, {0, 0}, {1, 1}, {2, 2}));

  // The tolerance is a static the authoring code may widen; the reset restores it.
  GeoUtils::AREA_ERROR = 10.0f;
  EXPECT_TRUE(GeoUtils::IsInsideTriangle2D({2, 2}, {0, 0}, {2, 0}, {0, 2}));  // 12 - 4 < 10
  GeoUtils::ResetStatics();
  EXPECT_FLOAT_EQ(GeoUtils::AREA_ERROR, 0.001f);
  EXPECT_FALSE(GeoUtils::IsInsideTriangle2D({2, 2}, {0, 0}, {2, 0}, {0, 2}));
}

// ---- Bezier helpers ----

TEST(GeoBezier, SegmentsPointsAndWidthDirections) {
  const float s = std::sqrt(0.5f);
  const std::vector<Vector3> chain = GeoUtils::GetBezierSegments({{0, 0, 0}, {3, 0, 0}, {3, 0, 3}});
  const std::vector<Vector3> want = {{0, 0, 0}, {1, 0, 0},     {3 - s, 0, -s}, {3, 0, 0},
                                     {3 + s, 0, s}, {3, 0, 2}, {3, 0, 3}};
  ASSERT_EQ(chain.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) ExpectNear(chain[i], want[i], 1e-5f);
  // Coincident points and a path that doubles back put the handles on the points.
  const std::vector<Vector3> back = GeoUtils::GetBezierSegments({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}});
  ASSERT_EQ(back.size(), 7u);
  ExpectNear(back[2], {1, 0, 0}, 0);
  ExpectNear(back[4], {1, 0, 0}, 0);
  const std::vector<Vector3> twice = GeoUtils::GetBezierSegments({{2, 2, 2}, {2, 2, 2}});
  ASSERT_EQ(twice.size(), 4u);
  for (const Vector3& p : twice) ExpectNear(p, {2, 2, 2}, 0);
  EXPECT_EQ(GeoUtils::GetBezierSegments({{1, 2, 3}}).size(), 1u);
  EXPECT_TRUE(GeoUtils::GetBezierSegments({}).empty());

  const std::vector<Vector3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {99, 0, 0}};
  const std::vector<Vector3> pts = GeoUtils::GetBezierPoints(line, 4);
  ASSERT_EQ(pts.size(), 4u);
  for (int i = 0; i < 4; ++i) ExpectNear(pts[i], {static_cast<float>(i), 0, 0}, 1e-5f);
  const std::vector<Vector3> arch = GeoUtils::GetBezierPoints({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, 3);
  ASSERT_EQ(arch.size(), 3u);
  ExpectNear(arch[1], {0.5f, 0, 0.75f}, 1e-6f);
  ExpectNear(arch[2], {1, 0, 0}, 1e-6f);
  EXPECT_EQ(GeoUtils::GetBezierPoints(line, 1), (std::vector<Vector3>{{0, 0, 0}}));  // no 0 / 0
  EXPECT_TRUE(GeoUtils::GetBezierPoints(line, 0).empty());
  EXPECT_TRUE(GeoUtils::GetBezierPoints(line, -3).empty());
  EXPECT_TRUE(GeoUtils::GetBezierPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 5).empty());

  std::vector<Vector3> seg(3, Vector3(9, 9, 9));
  GeoUtils::GetBezierPointsOnSegment({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 2, 2}, seg,
                                     {{1, 0, 0, 0}, {0.125f, 0.375f, 0.375f, 0.125f}});
  ExpectNear(seg[0], {1, 0, 0}, 0);
  ExpectNear(seg[1], {0.375f, 0.625f, 0.625f}, 1e-6f);
  ExpectNear(seg[2], {9, 9, 9}, 0);  // no factor for it

  const std::vector<Vector3> dirs = GeoUtils::GetWidthDirections({{0, 0, 0}, {0, 5, 1}, {1, 0, 1}});
  ASSERT_EQ(dirs.size(), 3u);
  ExpectNear(dirs[0], {-1, 0, 0}, 1e-6f);  // left of +z
  ExpectNear(dirs[1], {-s, 0, s}, 1e-6f);
  ExpectNear(dirs[2], {0, 0, 1}, 1e-6f);
  const std::vector<Vector3> up = GeoUtils::GetWidthDirections({{0, 0, 0}, {0, 5, 0}});
  ExpectNear(up[0], {0, 0, 0}, 0);  // no horizontal direction
  EXPECT_EQ(GeoUtils::GetWidthDirections({{1, 1, 1}}), (std::vector<Vector3>{{0, 0, 0}}));
  EXPECT_TRUE(GeoUtils::GetWidthDirections({}).empty());
}

// ---- meshes ----

TEST_F(WorldTest, MeshFromPolygonCoversItFacingUp) {
  struct Case {
    std::vector<Vector3> poly;
    float grid;
    float area;
  } cases[] = {
      {{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, 1.0f, 4.0f},
      {{{0, 0, 2}, {0, 0, 0}, {2, 0, 0}, {2, 0, 2}}, 0.3f, 4.0f},  // the other winding
      {{{0, 0, 0}, {3, 0, 0.5f}, {1, 0, 2.5f}}, 0.7f, 3.5f},
      {{{-1, 4, 0}, {1, 4, 0}, {1.7f, 4, 1.2f}, {0, 4, 2.2f}, {-1.7f, 4, 1.2f}}, 0.45f, 4.94f},
      {{{0, 0, 0}, {5, 0, 0}, {5, 0, 1}, {0, 0, 1}}, 10.0f, 5.0f},  // one cell
      // Edges and vertices on the cell sides (-0.1 + k gridSize): they still bound the
      // cells' pieces.
      {{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, 0.1f, 4.0f},
      {{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, 0.7f, 4.0f},
      {{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, 0.55f, 4.0f},
      {{{1, 0, 0}, {2, 0, 1}, {1, 0, 2}, {0, 0, 1}}, 0.55f, 2.0f},
      // Concave polygons: cells whose piece the radial fan cannot cover (a reflex vertex,
      // two arms in one cell) are laid as trapezoids.
      {{{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}}, 1.0f, 3.0f},
      {{{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}}, 0.45f, 3.0f},
      {{{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {2, 0, 3}, {2, 0, 1}, {1, 0, 1}, {1, 0, 3}, {0, 0, 3}}, 3.0f, 7.0f},
      {{{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {3, 0, 1}, {2, 0, 3}, {0, 0, 3}}, 0.8f, 10.0f},
  };
  for (const Case& c : cases) {
    Mesh* m = Mesh::Create();
    GeoUtils::GenerateMeshFromPoly(c.poly, c.grid, m);
    const Cover cover = CoverOf(*m);
    EXPECT_NEAR(cover.area, c.area, 1e-3f) << c.poly.size() << " points, grid " << c.grid;
    EXPECT_TRUE(cover.allUp);
    ASSERT_GT(m->vertexCount(), 0);
    ASSERT_EQ(m->normals.size(), m->vertices().size());
    ASSERT_EQ(m->tangents.size(), m->vertices().size());
    ASSERT_EQ(m->uv0.size(), m->vertices().size());
    for (int i = 0; i < m->vertexCount(); ++i) {
      const Vector3 v = m->vertices()[i];
      EXPECT_EQ(v.y, 0.0f);
      const Bounds b = GeoUtils::GetPolyBounds(c.poly);
      EXPECT_TRUE(v.x >= b.min().x - 1e-5f && v.x <= b.max().x + 1e-5f && v.z >= b.min().z - 1e-5f &&
                  v.z <= b.max().z + 1e-5f)
          << v.ToString();
      EXPECT_EQ(m->normals[i], Vector3::up);
      EXPECT_EQ(m->tangents[i], Vector4(1, 0, 0, 1));
      EXPECT_FLOAT_EQ(m->uv0[i].x, v.x * 0.1f);
      EXPECT_FLOAT_EQ(m->uv0[i].y, v.z * 0.1f);
    }
  }

  // The square's first cell (-0.1..0.9 on both axes) holds one corner, two crossings
  // and the polygon's vertex: a 0.9 square.
  Mesh* m = Mesh::Create();
  GeoUtils::GenerateMeshFromPoly({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, 1.0f, m);
  ASSERT_GE(m->vertexCount(), 4);
  std::vector<Vector3> first(m->vertices().begin(), m->vertices().begin() + 4);
  const std::vector<Vector3> want = {{0.9f, 0, 0.9f}, {0, 0, 0.9f}, {0, 0, 0}, {0.9f, 0, 0}};  // radial order
  for (size_t i = 0; i < 4; ++i) ExpectNear(first[i], want[i], 1e-5f);

  // Degenerate input leaves an empty mesh.
  const std::vector<Vector3> square = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
  struct Bad {
    std::vector<Vector3> poly;
    float grid;
  } bad[] = {
      {square, 0.0f},        {square, -1.0f},     {square, kNaN},        {square, INFINITY},
      {square, 1e-6f},       // more cells than the limit
      {{{0, 0, 0}, {1, 0, 1}}, 0.5f},            {{}, 1.0f},
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0.5f},  // collinear: pieces without area
      {{{0, 0, 0}, {kNaN, 0, 0}, {0, 0, 1}}, 0.5f},
      {{{0, 0, 0}, {INFINITY, 0, 0}, {0, 0, 1}}, 0.5f},
  };
  for (const Bad& b : bad) {
    Mesh* out = Mesh::Create();
    out->set_vertices({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    GeoUtils::GenerateMeshFromPoly(b.poly, b.grid, out);
    EXPECT_EQ(CoverOf(*out).area, 0.0f) << b.poly.size() << " points, grid " << b.grid;
    EXPECT_TRUE(out->triangles().empty());
  }
  GeoUtils::GenerateMeshFromPoly(square, 1.0f, nullptr);
}

TEST_F(WorldTest, MeshFromCurveIsARibbon) {
  Mesh* m = Mesh::Create();
  GeoUtils::GenerateMeshFromCurve({{0, 0, 0}, {0, 0, 10}}, {2, 2}, 1.0f, m);
  // ceil(2 / 1) + 1 = 3 rows of the 4-point chain, from the path's right to its left.
  ASSERT_EQ(m->vertexCount(), 12);
  EXPECT_EQ(m->triangles().size(), 2u * 3 * 6);
  const float third = 10.0f / 3.0f;
  const float rowX[] = {1, 0, -1};
  const float chainZ[] = {0, third, 10 - third, 10};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) ExpectNear(m->vertices()[r * 4 + c], {rowX[r], 0, chainZ[c]}, 1e-5f);
  const Cover cover = CoverOf(*m);
  EXPECT_NEAR(cover.area, 20.0f, 1e-4f);
  EXPECT_TRUE(cover.allUp);
  EXPECT_EQ(m->normals, std::vector<Vector3>(12, Vector3::up));
  EXPECT_FLOAT_EQ(m->uv0[3].y, 1.0f);

  // Rows by the mean width; the middle row is the path's own chain, heights kept.
  struct Rows {
    std::vector<float> width;
    float grid;
    int rows;
  } rows[] = {{{1, 3}, 0.5f, 5},  {{1, 3}, 4.0f, 2}, {{2, 2}, 0.0f, 2},   {{2, 2}, -1.0f, 2},
              {{2, 2}, kNaN, 2},  {{}, 1.0f, 2},     {{kNaN, 1}, 1.0f, 2},
              {{5, 5}, 1e-9f, GeoUtils::kMaxCurveRows}};  // capped
  const std::vector<Vector3> path = {{0, 1, 0}, {0, 2, 5}, {5, 3, 5}};
  for (const Rows& c : rows) {
    Mesh* ribbon = Mesh::Create();
    GeoUtils::GenerateMeshFromCurve(path, c.width, c.grid, ribbon);
    EXPECT_EQ(ribbon->vertexCount(), c.rows * 7) << c.grid;
    EXPECT_EQ(static_cast<int>(ribbon->triangles().size()), (c.rows - 1) * 6 * 6);
  }
  Mesh* five = Mesh::Create();
  GeoUtils::GenerateMeshFromCurve(path, {1, 3, 2}, 1.0f, five);
  const std::vector<Vector3> middle = GeoUtils::GetBezierSegments(path);
  const int rowsOfFive = 3;  // ceil(2) + 1
  ASSERT_EQ(five->vertexCount(), rowsOfFive * 7);
  for (int c = 0; c < 7; ++c) ExpectNear(five->vertices()[7 + c], middle[c], 1e-5f);

  // A width list shorter than the path leaves the rest at width 0; fewer than two
  // points make nothing.
  Mesh* narrow = Mesh::Create();
  GeoUtils::GenerateMeshFromCurve({{0, 0, 0}, {0, 0, 4}}, {4}, 1.0f, narrow);
  ASSERT_EQ(narrow->vertexCount(), 5 * 4);
  ExpectNear(narrow->vertices()[3], {0, 0, 4}, 1e-6f);
  ExpectNear(narrow->vertices()[0], {2, 0, 0}, 1e-6f);
  Mesh* none = Mesh::Create();
  GeoUtils::GenerateMeshFromCurve({{0, 0, 0}}, {1}, 1.0f, none);
  EXPECT_EQ(none->vertexCount(), 0);
  GeoUtils::GenerateMeshFromCurve({}, {}, 1.0f, none);
  EXPECT_EQ(none->vertexCount(), 0);
  GeoUtils::GenerateMeshFromCurve(path, {1}, 1.0f, nullptr);
}

// An eight-vertex unit cube, front faces outward.
Mesh* Cube() {
  Mesh* m = Mesh::Create("cube");
  m->set_vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
  m->set_triangles({0, 3, 2, 0, 2, 1, 4, 5, 6, 4, 6, 7, 0, 4, 7, 0, 7, 3,
                    1, 2, 6, 1, 6, 5, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2});
  return m;
}

engine::MeshRenderer* Shown(Mesh* mesh, Vector3 position = {}, Quaternion rotation = Quaternion::identity,
                            float scale = 1) {
  engine::GameObject* go = engine::GameObject::Create("shape");
  go->transform()->set_position(world::ToGlm(position));
  go->transform()->set_rotation(world::ToGlm(rotation));
  go->transform()->set_localScale(glm::vec3(scale));
  go->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh);
  return go->AddComponent<engine::MeshRenderer>();
}

TEST_F(WorldTest, MeshMeasuresInWorldSpace) {
  struct Case {
    Vector3 position;
    Quaternion rotation;
    float scale;
    float volume, area, complexity;
  } cases[] = {
      {{0, 0, 0}, Quaternion::identity, 1, 1, 6, 6 * kPi},
      {{5, -2, 7}, Quaternion::Euler(10, 30, 50), 2, 8, 24, 12 * kPi},
  };
  for (const Case& c : cases) {
    engine::MeshRenderer* r = Shown(Cube(), c.position, c.rotation, c.scale);
    EXPECT_NEAR(GeoUtils::CalculateVolume(r), c.volume, 1e-3f);
    EXPECT_NEAR(GeoUtils::CalculateSurfArea(r), c.area, 1e-3f);
    EXPECT_NEAR(GeoUtils::CalculateComplexity(r), c.complexity, 1e-3f);
  }

  // Inside-out faces give the same volume.
  Mesh* inverted = Cube();
  std::vector<int> t = inverted->triangles();
  for (size_t i = 0; i < t.size(); i += 3) std::swap(t[i + 1], t[i + 2]);
  inverted->set_triangles(t);
  EXPECT_NEAR(GeoUtils::CalculateVolume(Shown(inverted)), 1.0f, 1e-5f);

  // A flat quad of two triangles has no complexity; a folded one (90 degrees along a
  // 2-long edge) has pi / 2 * 2.
  Mesh* quad = Mesh::Create();
  quad->set_vertices({{0, 0, 0}, {0, 0, 2}, {1, 0, 2}, {1, 0, 0}});
  quad->set_triangles({0, 1, 2, 0, 2, 3});
  EXPECT_NEAR(GeoUtils::CalculateComplexity(Shown(quad)), 0.0f, 1e-6f);
  EXPECT_NEAR(GeoUtils::CalculateSurfArea(Shown(quad)), 2.0f, 1e-6f);
  Mesh* fold = Mesh::Create();
  fold->set_vertices({{0, 0, 0}, {0, 0, 2}, {1, 0, 1}, {0, 1, 1}});
  fold->set_triangles({0, 1, 2, 1, 0, 3});
  EXPECT_NEAR(GeoUtils::CalculateComplexity(Shown(fold)), kPi, 1e-5f);

  // Nothing to measure: 0, and a degenerate triangle adds nothing.
  Mesh* dot = Mesh::Create();
  dot->set_vertices({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {2, 2, 2}});
  dot->set_triangles({0, 1, 2, 0, 1, 3});
  engine::GameObject* bare = engine::GameObject::Create("bare");
  engine::MeshRenderer* noFilter = bare->AddComponent<engine::MeshRenderer>();
  engine::MeshRenderer* noMesh = Shown(nullptr);
  for (const engine::MeshRenderer* r : {static_cast<engine::MeshRenderer*>(nullptr), noFilter, noMesh,
                                        Shown(Mesh::Create()), Shown(dot)}) {
    EXPECT_EQ(GeoUtils::CalculateVolume(r), 0.0f);
    EXPECT_EQ(GeoUtils::CalculateSurfArea(r), 0.0f);
    EXPECT_EQ(GeoUtils::CalculateComplexity(r), 0.0f);
  }
  // A destroyed mesh reads as none.
  Mesh* gone = Cube();
  engine::MeshRenderer* shown = Shown(gone);
  engine::Object::DestroyImmediate(gone);
  EXPECT_EQ(GeoUtils::CalculateVolume(shown), 0.0f);
}

// ---- terrain and planes ----

TEST_F(WorldTest, TerrainSnapsRelativeToTheReference) {
  EXPECT_EQ(GeoUtils::GetTerrainPosition({20, 99, 30}, {10, 0, 10}), Vector3(20, 99, 30));  // no terrain

  engine::GameObject* go = engine::GameObject::Create("Terrain");
  go->transform()->set_position({10, 5, 10});
  engine::Terrain* terrain = go->AddComponent<engine::Terrain>();
  terrain->size = {100, 50, 100};
  ASSERT_TRUE(terrain->SetHeights(2, {0, 1, 0, 1}));  // rising along x
  struct Case {
    Vector3 position, reference, want;
  } cases[] = {
      {{20, 99, 30}, {10, 0, 10}, {20, 15, 30}},   // world x 30: 20 into the terrain, height 10
      {{0, 0, 0}, {60, 7, 60}, {0, 5 + 25 - 7, 0}},
      {{500, 0, 0}, {0, 0, 0}, {500, 55, 0}},      // beyond the edge: the edge's height
      {{-500, 3, 0}, {0, 0, 0}, {-500, 5, 0}},
  };
  for (const Case& c : cases) ExpectNear(GeoUtils::GetTerrainPosition(c.position, c.reference), c.want, 1e-4f);
  const Vector3 odd = GeoUtils::GetTerrainPosition({kNaN, 0, 0}, {0, 0, 0});
  EXPECT_FLOAT_EQ(odd.y, 5.0f);  // a NaN point samples height 0

  terrain->set_enabled(false);
  EXPECT_EQ(GeoUtils::GetTerrainPosition({20, 99, 30}, {10, 0, 10}), Vector3(20, 99, 30));
}

TEST(GeoPlane, ProjectsAlongTheNormal) {
  const float s = std::sqrt(0.5f);
  struct Case {
    engine::Plane plane;
    Vector3 p, want;
  } cases[] = {
      {engine::Plane({0, 2, 0}, Vector3(0, 3, 0)), {1, 7, 2}, {1, 3, 2}},
      {engine::Plane({1, 1, 0}, Vector3(0, 0, 0)), {1, 0, 0}, {0.5f, -0.5f, 0}},
      {engine::Plane({0, 0, -1}, 4.0f), {1, 2, 3}, {1, 2, 4}},
      {engine::Plane({0, 0, 0}, Vector3(1, 1, 1)), {1, 2, 3}, {1, 2, 3}},  // no normal
  };
  for (const Case& c : cases) ExpectNear(GeoUtils::ProjectPointToPlane(c.p, c.plane), c.want, 1e-5f);
  EXPECT_NEAR(engine::Plane({1, 1, 0}, Vector3(0, 0, 0)).normal.x, s, 1e-6f);
}

}  // namespace
}  // namespace worldtest
