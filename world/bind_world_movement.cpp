// The movement probes for scripts: Z5MoveHelper's rays, shape tests and controller
// steps. An out vector of the engine's form comes back as an extra result.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Numbers.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/lua/Lua.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Scene.h"
#include "world/Z5MoveHelper.h"
#include "world/Z5NavRunnerTest.h"
#include "world/Z5PathFind.h"
#include "world/bind_world.h"

namespace world {

namespace {

void BindPathFinding(lua::Registrar& r);

using engine::Transform;
using engine::Vector3;
using M = Z5MoveHelper;

engine::CharacterController* Controller(engine::Component* c) {
  return dynamic_cast<engine::CharacterController*>(c);
}

// The height offsets: entries 1 up to the table's length, each turned into text and read
// as a number; an entry that does not read as one is an error to the script.
std::vector<float> Offsets(const lua::Table& offsets) {
  std::vector<float> out;
  if (offsets.IsNil()) return out;
  const lua_Integer n = offsets.Length();
  for (lua_Integer i = 1; i <= n; ++i) {
    const lua::Value v = offsets.Get<lua::Value>(i);
    std::optional<float> h;
    if (v.IsNumber())
      h = static_cast<float>(v.AsNumber());
    else if (v.IsString())
      h = core::ParseFloat(v.AsString());
    if (!h) throw lua::Error("Z5MoveHelper.WallDetection: offset " + std::to_string(i) + " is not a number");
    out.push_back(*h);
  }
  return out;
}

std::tuple<bool, engine::NavMeshPath> PathOf(const Vector3& from, const Vector3& to, int mask) {
  engine::NavMeshPath path;
  const bool found = Z5PathFind::GetPath(from, to, mask, path);
  return {found, path};
}

std::tuple<float, Vector3> HeightToGround(Transform* t, float castLen, int mask) {
  Vector3 normal;
  const float h = M::GetHeightToGround(t, castLen, mask, normal);
  return {h, normal};
}

}  // namespace

void BindMovement(lua::Registrar& r) {
  r.Class<Z5MoveHelper>("Z5MoveHelper")
      .Constructor<>()
      .StaticProperty("Raycast2_pos", [] { return M::Raycast2_pos; }, [](const Vector3& v) { M::Raycast2_pos = v; })
      .StaticProperty("Raycast2_dir", [] { return M::Raycast2_dir; }, [](const Vector3& v) { M::Raycast2_dir = v; })
      .StaticMethod("Raycast", [](Transform* t, float dx, float dy, float dz, float castLen, int mask) {
        return M::Raycast(t, dx, dy, dz, castLen, mask);
      })
      .StaticMethod("Raycast2", [](float x, float y, float z, float dx, float dy, float dz, float castLen, int mask) {
        return M::Raycast2(x, y, z, dx, dy, dz, castLen, mask);
      })
      .StaticMethod("Raycast3", [](float x, float y, float z, float tx, float ty, float tz, int mask) {
        return M::Raycast3(x, y, z, tx, ty, tz, mask);
      })
      .StaticMethod("WallDetection",
                    [](Transform* t, float x, float y, float z, float castLen, int mask, lua::Table offsets) {
                      return M::WallDetection(t, x, y, z, castLen, mask, Offsets(offsets));
                    })
      .StaticMethod("GetHeightToGround",
                    [](Transform* t, float castLen, int mask) { return HeightToGround(t, castLen, mask); })
      .StaticMethod("GetHeightToGround", [](Transform* t, float castLen, int mask, lua::Value) {
        return HeightToGround(t, castLen, mask);
      })
      .StaticMethod("LinkDetection", [](Transform* t, float castLen, float radius, int mask) {
        return M::LinkDetection(t, castLen, radius, mask);
      })
      .StaticMethod("LinkDetection2", [](float x, float y, float z, float castLen, float radius, int mask) {
        return M::LinkDetection2(x, y, z, castLen, radius, mask);
      })
      .StaticMethod("LinkDetection3", [](Transform* t, float castLen, float radius, int mask) {
        return M::LinkDetection3(t, castLen, radius, mask);
      })
      .StaticMethod("EdgeDetection",
                    [](Transform* t, const Vector3& nextPos, float offsetY, float castLen, float radius, int mask) {
                      return M::EdgeDetection(t, nextPos, offsetY, castLen, radius, mask);
                    })
      .StaticMethod("GroundedDetection", [](Transform* t, float offsetY, float radius, int mask) {
        return M::GroundedDetection(t, offsetY, radius, mask);
      })
      .StaticMethod("CheckPointUnderCeil",
                    [](float x, float y, float z, int mask) { return M::CheckPointUnderCeil(x, y, z, mask); })
      .StaticMethod("GenFollowPosition", [](Transform* t, float dis, float rot, float ranRot, float ranDis) {
        return M::GenFollowPosition(t, dis, rot, ranRot, ranDis);
      })
      .StaticMethod("SimpleStep",
                    [](Transform* t, float speed, float gravity, const Vector3& input, engine::Component* controller) {
                      M::SimpleStep(t, speed, gravity, input, Controller(controller));
                    })
      .StaticMethod("HeroStep", [](Transform* t, const Vector3& deltaMove, float speed, float gravity,
                                   bool needCalGravity, const Vector3& input, engine::Component* controller) {
        return M::HeroStep(t, deltaMove, speed, gravity, needCalGravity, input, Controller(controller));
      })
      .StaticMethod("FixedStep", [](Transform* t, const Vector3& nextPos, float speed, float rotateSpeed,
                                    engine::Component* controller) {
        M::FixedStep(t, nextPos, speed, rotateSpeed, Controller(controller));
      })
      .StaticMethod("AutoRotate", [](Transform* t, float dx, float dy, float dz, float speed) {
        return M::AutoRotate(t, dx, dy, dz, speed);
      });
  BindPathFinding(r);
}

namespace {
void BindPathFinding(lua::Registrar& r) {
  using engine::NavMeshPath;
  r.Enum("NavMeshPathStatus", {{"PathComplete", 0}, {"PathPartial", 1}, {"PathInvalid", 2}});
  r.Class<NavMeshPath>("NavMeshPath")
      .Constructor<>()
      .Property("corners", [](const NavMeshPath& p) { return p.corners; })
      .Property("status", [](const NavMeshPath& p) { return static_cast<int>(p.status); })
      .Method("ClearCorners", [](NavMeshPath& p) { p.ClearCorners(); });
  // The path comes back as a second result (an out argument given is not read).
  r.Class<Z5PathFind>("Z5PathFind")
      .Constructor<>()
      .StaticMethod("GetPath", [](const Vector3& from, const Vector3& to, int mask) { return PathOf(from, to, mask); })
      .StaticMethod("GetPath", [](const Vector3& from, const Vector3& to, int mask, lua::Value) {
        return PathOf(from, to, mask);
      });
  using engine::NavMeshAgent;
  r.Class<NavMeshAgent>("NavMeshAgent")
      .Base<engine::Behaviour>()
      .Field("speed", &NavMeshAgent::speed)
      .Field("areaMask", &NavMeshAgent::areaMask)
      .Property("destination", [](const NavMeshAgent& a) { return a.destination(); })
      .Property("hasPath", [](const NavMeshAgent& a) { return a.hasPath(); })
      .Property("isOnNavMesh", [](const NavMeshAgent& a) { return a.isOnNavMesh(); })
      .Property("path", [](const NavMeshAgent& a) { return a.path(); })
      .Method("SetDestination", [](NavMeshAgent& a, const Vector3& target) { return a.SetDestination(target); });
  using engine::NavMeshSurface;
  r.Class<NavMeshSurface>("NavMeshSurface")
      .Base<engine::Behaviour>()
      .Field("defaultArea", &NavMeshSurface::defaultArea)
      .Method("BuildNavMesh", [](NavMeshSurface& s) { s.BuildNavMesh(); });
  r.Class<Z5NavRunnerTest>("Z5NavRunnerTest").Base<engine::MonoBehaviour>();
}
}  // namespace

void RegisterMovement() {
  engine::RegisterNavigationComponents();
  engine::ComponentRegistry::Register<Z5NavRunnerTest>("Z5NavRunnerTest");
}

void ResetMovementStatics() { Z5MoveHelper::ResetStatics(); }

}  // namespace world
