#include "platform/engine/render/CullingGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"

namespace engine {

namespace {

std::vector<CullingGroup*>& liveGroups() {
  static std::vector<CullingGroup*> list;
  return list;
}

// The six frustum planes (a, b, c, d with a·x + b·y + c·z + d >= 0 inside) of a
// world-to-clip matrix whose clip z runs from -1 to 1.
void FrustumPlanes(const Matrix4x4& m, Vector4 (&planes)[6]) {
  const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
}

bool SphereInFrustum(const Vector4 (&planes)[6], const BoundingSphere& s) {
  for (const Vector4& p : planes) {
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (!(len > 0.0f)) continue;
    const float d = (p.x * s.position.x + p.y * s.position.y + p.z * s.position.z + p.w) / len;
    if (d < -std::fabs(s.radius)) return false;
  }
  return true;
}

}  // namespace

CullingGroup::CullingGroup() { liveGroups().push_back(this); }

CullingGroup::~CullingGroup() { std::erase(liveGroups(), this); }

Camera* CullingGroup::targetCamera() const { return camera_.get(); }
void CullingGroup::set_targetCamera(Camera* camera) { camera_ = camera; }

void CullingGroup::SetBoundingSpheres(std::vector<BoundingSphere> spheres) {
  spheres_ = std::move(spheres);
  count_ = static_cast<int>(spheres_.size());
  visible_.assign(spheres_.size(), false);
  band_.assign(spheres_.size(), static_cast<int>(distances_.size()));
}

void CullingGroup::SetBoundingSphereCount(int count) {
  const int n = static_cast<int>(spheres_.size());
  count_ = count < 0 ? 0 : count > n ? n : count;
}

void CullingGroup::SetBoundingDistances(std::vector<float> distances) {
  std::erase_if(distances, [](float d) { return !std::isfinite(d); });
  distances_ = std::move(distances);
}

void CullingGroup::SetDistanceReferencePoint(Vector3 point) {
  referencePoint_ = point;
  referenceTransform_.reset();
}

void CullingGroup::SetDistanceReferencePoint(Transform* transform) { referenceTransform_ = transform; }

bool CullingGroup::IsVisible(int index) const {
  return index >= 0 && index < count_ && static_cast<size_t>(index) < visible_.size() && visible_[index];
}

int CullingGroup::GetDistance(int index) const {
  if (index < 0 || index >= count_ || static_cast<size_t>(index) >= band_.size())
    return static_cast<int>(distances_.size());
  return band_[index];
}

template <class Pred>
int CullingGroup::Query(Pred pred, std::span<int> result, int firstIndex) const {
  int written = 0;
  const int n = std::min(count_, static_cast<int>(visible_.size()));
  for (int i = firstIndex < 0 ? 0 : firstIndex; i < n && static_cast<size_t>(written) < result.size(); ++i)
    if (pred(i)) result[static_cast<size_t>(written++)] = i;
  return written;
}

int CullingGroup::QueryIndices(bool visible, int distanceIndex, std::span<int> result, int firstIndex) const {
  return Query([&](int i) { return visible_[i] == visible && band_[i] == distanceIndex; }, result, firstIndex);
}

int CullingGroup::QueryIndices(bool visible, std::span<int> result, int firstIndex) const {
  return Query([&](int i) { return visible_[i] == visible; }, result, firstIndex);
}

int CullingGroup::QueryIndices(int distanceIndex, std::span<int> result, int firstIndex) const {
  return Query([&](int i) { return band_[i] == distanceIndex; }, result, firstIndex);
}

void CullingGroup::Dispose() {
  disposed_ = true;
  std::erase(liveGroups(), this);
}

void CullingGroup::Cull(const Camera& camera) {
  ++cullCount_;
  if (Transform* t = referenceTransform_.get()) {
    const glm::vec3 p = t->position();
    referencePoint_ = {p.x, p.y, p.z};
  }
  Vector4 planes[6];
  FrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix(), planes);
  visible_.assign(spheres_.size(), false);
  band_.assign(spheres_.size(), static_cast<int>(distances_.size()));
  for (int i = 0; i < count_; ++i) {
    const BoundingSphere& s = spheres_[static_cast<size_t>(i)];
    visible_[static_cast<size_t>(i)] = SphereInFrustum(planes, s);
    const float d = std::max(Vector3::Distance(referencePoint_, s.position) - std::fabs(s.radius), 0.0f);
    int band = static_cast<int>(distances_.size());
    for (size_t b = 0; b < distances_.size(); ++b)
      if (d <= distances_[b]) {
        band = static_cast<int>(b);
        break;
      }
    band_[static_cast<size_t>(i)] = band;
  }
}

namespace detail {
void CullGroupsFor(const Camera& camera) {
  // A group may be made or disposed of while others cull: walk a snapshot, checking each.
  std::vector<CullingGroup*> groups = liveGroups();
  for (CullingGroup* g : groups) {
    auto& live = liveGroups();
    if (std::find(live.begin(), live.end(), g) == live.end()) continue;
    if (g->enabled && g->targetCamera() == &camera) g->Cull(camera);
  }
}
}  // namespace detail

}  // namespace engine
