#include "platform/engine/ui/VertexHelper.h"

#include "platform/engine/render/Mesh.h"

namespace engine {

const UIVertex UIVertex::simpleVert{};

VertexHelper::VertexHelper(const Mesh& mesh) {
  const size_t n = mesh.vertices().size();
  verts_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    UIVertex& v = verts_[i];
    v.position = mesh.vertices()[i];
    if (i < mesh.normals.size()) v.normal = mesh.normals[i];
    if (i < mesh.tangents.size()) v.tangent = mesh.tangents[i];
    if (i < mesh.colors32.size()) v.color = mesh.colors32[i];
    if (i < mesh.uv0.size()) v.uv0 = mesh.uv0[i];
    if (i < mesh.uv1.size()) v.uv1 = mesh.uv1[i];
    if (i < mesh.uv2.size()) v.uv2 = mesh.uv2[i];
    if (i < mesh.uv3.size()) v.uv3 = mesh.uv3[i];
  }
  indices_ = mesh.triangles();
}

void VertexHelper::Clear() {
  verts_.clear();
  indices_.clear();
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const {
  if (i < 0 || i >= currentVertCount()) return;
  vertex = verts_[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
  if (i < 0 || i >= currentVertCount()) return;
  verts_[static_cast<size_t>(i)] = vertex;
}

void VertexHelper::AddVert(const Vector3& position, Color32 color, Vector2 uv0) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  verts_.push_back(v);
}

void VertexHelper::AddVert(const Vector3& position, Color32 color, Vector2 uv0, Vector2 uv1, Vector3 normal,
                           Vector4 tangent) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  v.uv1 = uv1;
  v.normal = normal;
  v.tangent = tangent;
  verts_.push_back(v);
}

void VertexHelper::AddTriangle(int idx0, int idx1, int idx2) {
  indices_.push_back(idx0);
  indices_.push_back(idx1);
  indices_.push_back(idx2);
}

void VertexHelper::AddUIVertexQuad(const UIVertex* verts) {
  const int start = currentVertCount();
  for (int i = 0; i < 4; ++i) verts_.push_back(verts[i]);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& verts, const std::vector<int>& indices) {
  const int start = currentVertCount();
  verts_.insert(verts_.end(), verts.begin(), verts.end());
  for (int i : indices) indices_.push_back(start + i);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& verts) {
  const int start = currentVertCount();
  verts_.insert(verts_.end(), verts.begin(), verts.end());
  const int n = static_cast<int>(verts.size()) / 3 * 3;
  for (int i = 0; i < n; ++i) indices_.push_back(start + i);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(indices_.size());
  for (int i : indices_)
    if (i >= 0 && i < currentVertCount()) stream.push_back(verts_[static_cast<size_t>(i)]);
}

void VertexHelper::FillMesh(Mesh& mesh) const {
  mesh.Clear();
  const size_t n = verts_.size();
  std::vector<Vector3> positions;
  positions.reserve(n);
  mesh.normals.reserve(n);
  mesh.tangents.reserve(n);
  mesh.colors32.reserve(n);
  mesh.uv0.reserve(n);
  mesh.uv1.reserve(n);
  mesh.uv2.reserve(n);
  mesh.uv3.reserve(n);
  for (const UIVertex& v : verts_) {
    positions.push_back(v.position);
    mesh.normals.push_back(v.normal);
    mesh.tangents.push_back(v.tangent);
    mesh.colors32.push_back(v.color);
    mesh.uv0.push_back(v.uv0);
    mesh.uv1.push_back(v.uv1);
    mesh.uv2.push_back(v.uv2);
    mesh.uv3.push_back(v.uv3);
  }
  mesh.set_vertices(std::move(positions));
  mesh.set_triangles(indices_);
}

}  // namespace engine
