#pragma once
// Geometry routines: the conversion between a direction and a pair of angles in degrees
// (a horizontal angle from +z towards +x and a vertical angle upward from the horizontal
// plane, as lighting settings store a light's direction), and, for authoring scene
// content, polygon and triangle tests, line intersections on the horizontal (x/z) and
// the y/z plane, radial sorting, meshes cut from a polygon or swept along a curve, Bezier
// helpers, mesh volume, area and complexity, terrain snapping and plane projection.
//
// The authoring routines give a defined result for degenerate input (too few points,
// zero-length segments, parallel lines, empty or missing meshes, NaN): nothing divides by
// zero and no NaN or out-of-range float is cast to an integer; the notes on each routine
// say what comes out.

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Plane.h"
#include "platform/engine/Ray.h"
#include "platform/engine/render/Mesh.h"
#include "world/Edge.h"
#include "world/RadialCoord.h"

namespace engine {
class MeshRenderer;
}

namespace world {

class GeoUtils {
 public:
  // The unit direction of the angles: the horizontal part (sin h, 0, cos h) plus the
  // vertical part (0, L tan v, 0), L the horizontal part's length, normalised. Worked in
  // double precision, so 90 degrees is straight up (a float tan of the float angle
  // comes out negative there). Non-finite angles count as 0.
  static engine::Vector3 ConvertAnglesToDirection(float hAngle, float vAngle);

  // The angles of a direction: hAngle between its horizontal part and +z, negative when
  // x is negative; vAngle between the direction and its horizontal part, negative when
  // y is negative (a zero component counts as positive). A vertical, zero or non-finite
  // direction has no horizontal part: its angles are what the engine's angle gives
  // (0 against a zero vector).
  static void ConvertDirectionToAngles(engine::Vector3 direction, float& hAngle, float& vAngle);

  // Tolerance of the inside-triangle tests.
  static inline float AREA_ERROR = 0.001f;

  // Three vertex ids of a mesh triangle.
  struct Triangle {
    int p1 = 0, p2 = 0, p3 = 0;
    // Each of this triangle's ids occurs among the other's (the same vertex set).
    bool IsSame(const Triangle& other) const;
  };

  // Two triangles that share an edge.
  struct SharedEdge {
    Triangle t1, t2;
    // The ids of t1 that t2 also holds, the first two in t1's order p1, p2, p3; an out
    // value stays -1 when there is no such id.
    void GetEdge(int& e1, int& e2) const;
  };

  // b1's centre when the boxes do not intersect (touching counts as intersecting);
  // otherwise the centre of the smaller, by squared size, of the boxes min(b1)..max(b2)
  // and min(b2)..max(b1) (the second on a tie).
  static engine::Vector3 GetBoundsIntersectPoint(const engine::Bounds& b1, const engine::Bounds& b2);
  // The box of the points' smallest and largest x, y and z; a zero box for no points.
  static engine::Bounds GetPolyBounds(const std::vector<engine::Vector3>& points);
  // Strictly between min and max on x and z (on x and y for the 2D form).
  static bool IsInsideGrid(engine::Vector3 point, engine::Vector3 min, engine::Vector3 max);
  static bool IsInsideGrid2D(engine::Vector2 point, engine::Vector2 min, engine::Vector2 max);

  // Reorders the points by ascending GetRadialCoord angle around the centre of their
  // bounds. A point whose angle is taken is keyed 0.1 degrees further (again, until the
  // key is free), so equal angles keep their order and no point is lost; a NaN angle
  // counts as 0.
  static void RadialSort(std::vector<engine::Vector3>& points);
  // The angle between +x and point - center (degrees; negated when its z is negative,
  // then 360 added to a negative angle) and the distance. A point at the centre has
  // angle 0.
  static RadialCoord GetRadialCoord(engine::Vector3 point, engine::Vector3 center);

  // Even-odd test on the x/z plane: a ray from the point along +x crosses the polygon's
  // edges (vertex i to i + 1, the last to the first) an odd number of times. An edge
  // counts when one of its ends lies above the ray's z and the other at or below it, so
  // a ray through a vertex counts the crossing once (and a ray touching a vertex from
  // one side twice or not at all). Fewer than three vertices hold no point.
  static bool IsInsidePolygon(engine::Vector3 point, const std::vector<engine::Vector3>& vertices);
  // The x/z intersection of the ray's line with the edge's line lies ahead of the ray's
  // origin and strictly between the edge's ends. False for parallel lines, a zero
  // direction or a zero-length edge.
  static bool IntersectRaySegment(const engine::Ray& ray, const Edge& edge);

  // Twice the triangle's area: |cross(p1 - p2, p1 - p3)|.
  static float TriangleArea2D(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3);
  // Half the length of cross(p2 - p1, p3 - p1).
  static float TriangleArea3D(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3);
  // The three triangles through the point exceed the triangle's area by less than
  // AREA_ERROR. False for NaN.
  static bool IsInsideTriangle2D(engine::Vector2 point, engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3);
  static bool IsInsideTriangle3D(engine::Vector3 point, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3);

  // The intersection of lines p1p2 and p3p4 on the x/z plane, with y = 0. Parallel
  // lines (a determinant below 0.00001 in size, or not finite) give (+infinity, 0, 0).
  static engine::Vector3 IntersectXZ(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, engine::Vector3 p4);
  // The same on the y/z plane, with x = 0; parallel lines give (+infinity, 0, 0).
  static engine::Vector3 IntersectYZ(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, engine::Vector3 p4);
  static bool IntersectRaySegmentYZ(const engine::Ray& ray, engine::Vector3 start, engine::Vector3 end);
  // The x/z intersection of the edges' lines, always written to point; true when it
  // lies strictly inside both edges.
  static bool IntersectSegments(const Edge& a, const Edge& b, engine::Vector3& point);

  // Fills the mesh (cleared first) with a flat triangulation (y = 0) of the polygon on
  // the x/z plane, cut into square cells of gridSize over its bounds widened by 0.1 on
  // each side. Per cell: the cell's corners inside the polygon, the crossings of the
  // cell's sides with the polygon's edges and the polygon's vertices inside the cell,
  // radially sorted and fanned from the first into triangles facing up; normals up,
  // tangents (1, 0, 0, 1), texture coordinates (x, z) * 0.1.
  // A cell's piece includes its boundary: polygon vertices and edges lying exactly on a
  // cell side still bound it (near-equal points are taken once, fan triangles without
  // area are left out). A fan only covers a convex piece: a cell whose fan does not
  // cover the piece's area (a reflex vertex in it, or two parts of the polygon) is laid
  // as trapezoids between the polygon's edges instead. The mesh stays empty for fewer
  // than three points, a non-finite point, a gridSize that is not a positive number, or
  // more than kMaxPolyCells cells.
  static constexpr long long kMaxPolyCells = 1 << 20;
  static void GenerateMeshFromPoly(const std::vector<engine::Vector3>& points, float gridSize, engine::Mesh* mesh);

  // With an active terrain: reference + position put on the terrain (its y plus the
  // sampled height), returned relative to reference; without one: position unchanged.
  static engine::Vector3 GetTerrainPosition(engine::Vector3 position, engine::Vector3 reference);

  // The control points of a smooth cubic Bezier chain through the points: the first
  // point, then per segment a handle one third of the segment's length from its start
  // along the start's tangent, one third from its end back along the end's tangent, and
  // the segment's end. The tangent of an inner point bisects the directions of its two
  // segments; an end point's is its segment's direction; a zero tangent (coincident
  // points, a path that doubles back) puts the handle on the point. Fewer than two
  // points come back unchanged.
  static std::vector<engine::Vector3> GetBezierSegments(const std::vector<engine::Vector3>& points);
  // steps points of the cubic Bezier of the first four controls, at t = i / (steps - 1);
  // one step gives the first control; no points for fewer than four controls or steps.
  static std::vector<engine::Vector3> GetBezierPoints(const std::vector<engine::Vector3>& controls, int steps);
  // Per point, the unit horizontal perpendicular (-dz, 0, dx) of the path's direction
  // (to its left), averaged over the point's two segments inside the path. Zero where
  // it has no horizontal direction; all zero for a single point.
  static std::vector<engine::Vector3> GetWidthDirections(const std::vector<engine::Vector3>& points);
  // segments[i] = factor[i].x p0 + factor[i].y p1 + factor[i].z p2 + factor[i].w p3, for
  // the indices both lists have.
  static void GetBezierPointsOnSegment(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                       engine::Vector3 p3, std::vector<engine::Vector3>& segments,
                                       const std::vector<engine::Vector4>& factor);
  // Fills the mesh (cleared first) with a ribbon along the path: rows =
  // max(2, ceil(mean width / gridSize) + 1) rows across the width (at most
  // kMaxCurveRows; 2 when the quotient is not a finite number), each the path offset
  // along GetWidthDirections by a share of the point's width from -1/2 to +1/2 (a point
  // without a width has width 0) and smoothed into its GetBezierSegments chain; the
  // rows' chains are joined into quads facing up. Normals up, tangents (1, 0, 0, 1),
  // texture coordinates (x, z) * 0.1. Empty for fewer than two path points.
  static constexpr int kMaxCurveRows = 1024;
  static void GenerateMeshFromCurve(const std::vector<engine::Vector3>& path, const std::vector<float>& width,
                                    float gridSize, engine::Mesh* mesh);

  // Measures of the renderer's mesh (its MeshFilter's) in world space; 0 without a
  // renderer, a filter or a mesh. Volume: |sum of dot(cross(b - a, c - a), a)| / 6 over
  // the triangles (a, b, c), for a closed mesh. Area: the sum of the triangles' areas.
  // Complexity: over every pair of triangles sharing an edge (HasSharedEdge; each pair
  // once), the angle between their face normals in radians times the shared edge's
  // length (a degenerate triangle has no normal and adds 0).
  static float CalculateVolume(const engine::MeshRenderer* meshRenderer);
  static float CalculateSurfArea(const engine::MeshRenderer* meshRenderer);
  static float CalculateComplexity(const engine::MeshRenderer* meshRenderer);
  // Indices of the list's triangles, other than the one at index, that hold at least two
  // of the triangle's vertex ids.
  static std::vector<int> HasSharedEdge(const Triangle& triangle, int index, const std::vector<Triangle>& list);

  // The point moved along the plane's normal onto the plane (unchanged for a plane
  // without a normal).
  static engine::Vector3 ProjectPointToPlane(engine::Vector3 p, const engine::Plane& plane);

  // Restores AREA_ERROR.
  static void ResetStatics();
};

}  // namespace world
