#include "host/Z5InitialScene.h"

#include "host/CallLuaFunc.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/lua/Stack.h"

namespace host {

namespace {

// The position as a script value, made in the state of the registered dispatcher;
// nil without one (the event is dropped then anyway).
lua::Value ScriptVector(const engine::Vector3& v) {
  const lua::Function& fn = CallLuaFunc::onCommonCallBack();
  if (!fn.IsCallable()) return {};
  lua_State* L = fn.block()->Live();
  if (!L || !lua_checkstack(L, 2)) return {};
  lua::Stack<engine::Vector3>::Push(L, v);
  lua::Value value = lua::Value::FromStack(L, -1);
  lua_pop(L, 1);
  return value;
}

}  // namespace

void Z5InitialScene::Start() {
  locked = false;
  startPos = engine::Vector2::zero;
  for (size_t i = 0; i < kBeads && i < beadPaths.size(); ++i)
    if (!beadList[i] && !beadPaths[i].empty()) beadList[i] = engine::GameObject::Find(beadPaths[i]);
}

void Z5InitialScene::Update() {
  if (locked || engine::Input::touchCount() != 1) return;
  const engine::Touch& touch = engine::Input::GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) {
    startPos = touch.position;
  } else if (touch.phase == engine::TouchPhase::Ended) {
    const float dx = touch.position.x - startPos.x;
    const float dy = touch.position.y - startPos.y;
    if (dx * dx + dy * dy > kMaxTapSqrDistance) return;
    Pick(touch.position);
  }
}

void Z5InitialScene::Pick(engine::Vector2 position) {
  // Without a main camera there is nothing to cast from.
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vector3(position)), &hit)) return;
  engine::Transform* hitTransform = hit.transform();
  if (!hitTransform) return;
  for (size_t i = 0; i < kBeads; ++i) {
    engine::GameObject* bead = beadList[i].get();
    if (!bead || bead->transform() != hitTransform) continue;
    locked = true;
    const glm::vec3 p = hitTransform->position();
    CallLuaFunc::Call({lua::Value(kEvent), lua::Value(static_cast<int>(i) + 1), ScriptVector({p.x, p.y, p.z})});
    return;
  }
}

void Z5InitialScene::RegisterComponent() {
  engine::ComponentRegistry::Register<Z5InitialScene>("Z5InitialScene")
      .Field("beadList", [](Z5InitialScene& s, const nlohmann::json& v) {
        if (!v.is_array() || v.size() > kBeads)
          throw engine::FieldError("field 'beadList' expects an array of at most 8 object paths or nulls");
        std::vector<std::string> paths;
        for (const auto& e : v) {
          if (e.is_null()) {
            paths.emplace_back();
          } else if (e.is_string()) {
            paths.push_back(e.get<std::string>());
          } else {
            throw engine::FieldError("field 'beadList' expects object paths (strings) or nulls, got " + e.dump());
          }
        }
        s.beadPaths = std::move(paths);
      });
}

}  // namespace host
