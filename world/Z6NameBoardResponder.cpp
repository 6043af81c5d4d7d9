#include "world/Z6NameBoardResponder.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/lua/Stack.h"

namespace world {
namespace {
// The raycast's objects, pushed to a script call one value each.
struct HitObjects {
  std::vector<engine::GameObject*> objects;
};
}  // namespace
}  // namespace world

namespace lua {
template <>
struct Stack<world::HitObjects> {
  static int Push(lua_State* L, const world::HitObjects& hits) {
    luaL_checkstack(L, static_cast<int>(hits.objects.size()) + 1, "too many raycast results");
    int n = 0;
    for (engine::GameObject* go : hits.objects) n += detail::PushArg(L, go);
    return n;
  }
};
}  // namespace lua

namespace world {

void Z6NameBoardResponder::OnPointerDown(engine::PointerEventData& eventData) {
  if (!m_onClick) return;
  engine::EventSystem* system = engine::EventSystem::current();
  if (!system) return;
  std::vector<engine::RaycastResult> results;
  system->RaycastAll(eventData, results);
  HitObjects hits;
  hits.objects.reserve(results.size());
  for (const engine::RaycastResult& r : results) hits.objects.push_back(r.gameObject.get());
  // A copy: the function may set another one while it runs.
  lua::Function func = m_onClick;
  func.Call(hits);
}

}  // namespace world
