#include "host/Z5ShareManager.h"

namespace host {

namespace {
engine::Ref<Z5ShareManager>& instance() {
  static engine::Ref<Z5ShareManager> r;
  return r;
}
lua::Function& handle() {
  static lua::Function f;
  return f;
}
}  // namespace

Z5ShareManager* Z5ShareManager::Instance() { return instance().get(); }
void Z5ShareManager::set_Instance(Z5ShareManager* manager) { instance() = engine::Ref<Z5ShareManager>(manager); }
void Z5ShareManager::SetShareResultHandle(lua::Function fn) { handle() = std::move(fn); }
const lua::Function& Z5ShareManager::shareResultHandle() { return handle(); }

void Z5ShareManager::ResetStatics() {
  instance() = engine::Ref<Z5ShareManager>();
  handle() = lua::Function();
}

}  // namespace host
