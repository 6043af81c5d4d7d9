#include "host/Z5UILuaScriptLoadingProgress.h"

#include "host/Hooks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace host {

namespace {
engine::Ref<Z5UILuaScriptLoadingProgress>& instance() {
  static engine::Ref<Z5UILuaScriptLoadingProgress> r;
  return r;
}
}  // namespace

Z5UILuaScriptLoadingProgress* Z5UILuaScriptLoadingProgress::GetInstance() {
  if (Z5UILuaScriptLoadingProgress* live = instance().get()) return live;
  std::shared_ptr<const engine::ObjectTemplate> templ = hooks::LoadTemplate(kTemplatePath);
  if (!templ) {
    engine::Debug::LogError(std::string("Error : prefab load failed -> ") + kTemplatePath);
    return nullptr;
  }
  engine::GameObject* go = nullptr;
  try {
    go = engine::Instantiate(*templ);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("script loader template: ") + e.what());
  }
  if (!go) {
    engine::Debug::LogError("Error : script loader gameobject instantiate failed");
    return nullptr;
  }
  go->set_name(kObjectName);
  if (Z5UILuaScriptLoadingProgress* panel = go->GetComponentInChildren<Z5UILuaScriptLoadingProgress>(true))
    instance() = engine::Ref<Z5UILuaScriptLoadingProgress>(panel);
  return instance().get();
}

void Z5UILuaScriptLoadingProgress::DestroyInstance() {
  if (Z5UILuaScriptLoadingProgress* panel = instance().get()) engine::Object::Destroy(panel->gameObject());
  instance().reset();
}

void Z5UILuaScriptLoadingProgress::ResetStatics() { instance().reset(); }

void Z5UILuaScriptLoadingProgress::Awake() { instance() = engine::Ref<Z5UILuaScriptLoadingProgress>(this); }

void Z5UILuaScriptLoadingProgress::SetText(const std::string& text) {}

void Z5UILuaScriptLoadingProgress::SetProgress(float value) {}

}  // namespace host
