#include "host/Z5UILuaScriptLoadingProgress.h"

#include "host/Hooks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/UIWidgets.h"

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

void Z5UILuaScriptLoadingProgress::Awake() {
  instance() = engine::Ref<Z5UILuaScriptLoadingProgress>(this);
  slider_ = engine::Ref<engine::Slider>(gameObject()->GetComponentInChildren<engine::Slider>(true));
  text_ = engine::Ref<engine::Text>(gameObject()->GetComponentInChildren<engine::Text>(true));
}

void Z5UILuaScriptLoadingProgress::SetText(const std::string& text) {
  if (engine::Text* t = text_.get()) t->set_text(text);
}

void Z5UILuaScriptLoadingProgress::SetProgress(float value) {
  if (engine::Slider* s = slider_.get()) s->set_value(value);
}

}  // namespace host
