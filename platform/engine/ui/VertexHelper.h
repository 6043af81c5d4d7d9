#pragma once
// UI vertices and the vertex helper through which graphics build their meshes.
//
// A UIVertex carries a position, a normal, a tangent, a colour as four bytes (RGBA) and
// four texture-coordinate pairs. The helper collects vertices and triangles; a quad
// added from four vertices v0..v3 becomes the triangles v0-v1-v2 and v2-v3-v0.

#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Mesh;

struct UIVertex {
  Vector3 position;
  Vector3 normal{0.0f, 0.0f, -1.0f};
  Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
  Color32 color{255, 255, 255, 255};
  Vector2 uv0, uv1, uv2, uv3;

  // A vertex at the origin, white, facing the viewer, with zero texture coordinates.
  static const UIVertex simpleVert;
};

class VertexHelper {
 public:
  VertexHelper() = default;
  // Starts from the vertices and triangles of a mesh.
  explicit VertexHelper(const Mesh& mesh);

  // Drops every vertex and triangle (the capacity stays).
  void Clear();
  int currentVertCount() const { return static_cast<int>(verts_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }

  // Vertex i, read and written in place; out-of-range indices are ignored.
  void PopulateUIVertex(UIVertex& vertex, int i) const;
  void SetUIVertex(const UIVertex& vertex, int i);

  void AddVert(const Vector3& position, Color32 color, Vector2 uv0);
  void AddVert(const Vector3& position, Color32 color, Vector2 uv0, Vector2 uv1, Vector3 normal, Vector4 tangent);
  void AddVert(const UIVertex& vertex) { verts_.push_back(vertex); }
  // Indices into the vertices added so far.
  void AddTriangle(int idx0, int idx1, int idx2);
  // The four vertices and the triangles 0-1-2 and 2-3-0 over them.
  void AddUIVertexQuad(const UIVertex* verts);
  // Vertices with their own triangle indices (relative to the first vertex added).
  void AddUIVertexStream(const std::vector<UIVertex>& verts, const std::vector<int>& indices);
  // Every three vertices one triangle.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& verts);
  // The mesh expanded to one vertex per triangle corner, in triangle order.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;

  // Writes the vertices and triangles into the mesh, replacing what it held.
  void FillMesh(Mesh& mesh) const;

  const std::vector<UIVertex>& vertices() const { return verts_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> verts_;
  std::vector<int> indices_;
};

}  // namespace engine
