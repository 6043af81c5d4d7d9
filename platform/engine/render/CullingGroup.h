#pragma once
// CullingGroup: visibility and distance bands of a set of bounding spheres, computed
// when the group's target camera culls (after the camera's before-cull notification,
// before its before-render one) and read back until the next cull. A sphere is visible
// when it reaches into the camera's view frustum; its distance band is the first band
// whose bound is at or beyond the distance from the reference point to the sphere's
// nearest edge, or the number of bounds when it lies beyond all of them.
//
// The group copies the spheres it is given; only the first boundingSphereCount of them
// take part. Queries write at most as many indices as their output holds.

#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class Camera;
class Transform;

struct BoundingSphere {
  Vector3 position;
  float radius = 0;
  BoundingSphere() = default;
  BoundingSphere(Vector3 p, float r) : position(p), radius(r) {}
  // x, y, z centre and w radius.
  explicit BoundingSphere(Vector4 packed) : position(packed.x, packed.y, packed.z), radius(packed.w) {}
};

class CullingGroup {
 public:
  CullingGroup();
  ~CullingGroup();
  CullingGroup(const CullingGroup&) = delete;
  CullingGroup& operator=(const CullingGroup&) = delete;

  bool enabled = true;

  Camera* targetCamera() const;
  void set_targetCamera(Camera* camera);

  // Copies the spheres; the count becomes their number.
  void SetBoundingSpheres(std::vector<BoundingSphere> spheres);
  // Clamped to 0..the number of spheres given.
  void SetBoundingSphereCount(int count);
  int boundingSphereCount() const { return count_; }
  const std::vector<BoundingSphere>& boundingSpheres() const { return spheres_; }

  // Band bounds in increasing order (non-finite bounds are dropped).
  void SetBoundingDistances(std::vector<float> distances);
  const std::vector<float>& boundingDistances() const { return distances_; }
  void SetDistanceReferencePoint(Vector3 point);
  // Measured from the transform's position at every cull (a destroyed one: the last point).
  void SetDistanceReferencePoint(Transform* transform);

  // State of the last cull; false and the last band for indices outside the spheres.
  bool IsVisible(int index) const;
  int GetDistance(int index) const;
  // Indices from firstIndex on of the spheres whose visibility is `visible` and whose
  // band is `distanceIndex`, written into `result` up to its size; returns how many.
  int QueryIndices(bool visible, int distanceIndex, std::span<int> result, int firstIndex = 0) const;
  int QueryIndices(bool visible, std::span<int> result, int firstIndex = 0) const;
  int QueryIndices(int distanceIndex, std::span<int> result, int firstIndex = 0) const;
  // Culls counted since made (tests).
  int cullCount() const { return cullCount_; }

  // Stops taking part in culls; the state stays readable.
  void Dispose();
  bool disposed() const { return disposed_; }

  // Computes the state for the camera now (the render step calls this).
  void Cull(const Camera& camera);

 private:
  template <class Pred>
  int Query(Pred pred, std::span<int> result, int firstIndex) const;

  Ref<Camera> camera_;
  std::vector<BoundingSphere> spheres_;
  int count_ = 0;
  std::vector<float> distances_;
  Vector3 referencePoint_;
  Ref<Transform> referenceTransform_;
  std::vector<bool> visible_;
  std::vector<int> band_;
  int cullCount_ = 0;
  bool disposed_ = false;
};

namespace detail {
// Culls every live, enabled group that targets the camera (the render step).
void CullGroupsFor(const Camera& camera);
}  // namespace detail

}  // namespace engine
