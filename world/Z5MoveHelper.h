#pragma once
// Physics queries and character-controller steps for the scripts that move characters:
// rays and shape tests for walls, ledges, ground, ceilings and links (ground under a
// point), and per-frame move and turn steps. All static, run at once, no state kept
// between calls (the last Raycast2/Raycast3 ray is noted, nothing reads it). t is a
// transform and p its world position; masks are physics layer masks. A missing
// transform or controller is an error to the caller (lua::Error).

#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class CharacterController;
class Transform;
}  // namespace engine

namespace world {

class Z5MoveHelper {
 public:
  using Vector3 = engine::Vector3;

  // Origin and direction of the last Raycast2 or Raycast3 ray.
  static Vector3 Raycast2_pos;
  static Vector3 Raycast2_dir;
  static void ResetStatics();

  static bool Raycast(engine::Transform* t, float dx, float dy, float dz, float castLen, int mask);
  static bool Raycast2(float x, float y, float z, float dx, float dy, float dz, float castLen, int mask);
  static bool Raycast3(float x, float y, float z, float tx, float ty, float tz, int mask);
  // A wall before the target point (x, z; its height is not used): a ray along the
  // horizontal direction to it from each height offset hits a surface that is not a
  // slope (normal·up <= kSlopeDot) no farther than the target's horizontal distance.
  static constexpr float kSlopeDot = 0.5f;
  static bool WallDetection(engine::Transform* t, float x, float y, float z, float castLen, int mask,
                            const std::vector<float>& offsets);
  // p.y minus the ground's height under p (normal: the ground's), or -1 (normal zero).
  static float GetHeightToGround(engine::Transform* t, float castLen, int mask, Vector3& normal);
  static bool LinkDetection(engine::Transform* t, float castLen, float radius, int mask);
  static bool LinkDetection2(float x, float y, float z, float castLen, float r, int mask);
  static bool LinkDetection3(engine::Transform* t, float castLen, float r, int mask);
  static bool EdgeDetection(engine::Transform* t, Vector3 nextPos, float offsetY, float castLen, float r, int mask);
  static bool GroundedDetection(engine::Transform* t, float offsetY, float radius, int mask);
  static bool CheckPointUnderCeil(float x, float y, float z, int mask);
  static Vector3 GenFollowPosition(engine::Transform* t, float dis, float rot, float ranRot, float ranDis);

  static void SimpleStep(engine::Transform* t, float speed, float gravity, Vector3 movementInput,
                         engine::CharacterController* controller);
  // Returns the controller's collision flags (sides 1, above 2, below 4).
  static int HeroStep(engine::Transform* t, Vector3 deltaMove, float speed, float gravity, bool needCalGravity,
                      Vector3 movementInput, engine::CharacterController* controller);
  static void FixedStep(engine::Transform* t, Vector3 nextPos, float speed, float rotateSpeed,
                        engine::CharacterController* controller);
  static Vector3 AutoRotate(engine::Transform* t, float dx, float dy, float dz, float speed);
};

}  // namespace world
