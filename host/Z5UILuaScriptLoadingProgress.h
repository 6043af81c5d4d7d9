#pragma once
// The script-loading progress panel: made from the template
// "ui/programmer_test/lua_script_loader" on first use, with a slider and a text.

#include <string>

#include "platform/engine/Component.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace host {

class Z5UILuaScriptLoadingProgress : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5UILuaScriptLoadingProgress, engine::MonoBehaviour)
 public:
  static constexpr const char* kTemplatePath = "ui/programmer_test/lua_script_loader";
  static constexpr const char* kObjectName = "lua_script_loader";

  // The live panel; made from the template when there is none. Null (with the fixed
  // error) when the template cannot be loaded or instantiated.
  static Z5UILuaScriptLoadingProgress* GetInstance();
  static void DestroyInstance();
  static void ResetStatics();  // tests

  void SetText(const std::string& text);
  void SetProgress(float value);

  void Awake() override;

 private:
  engine::Ref<engine::Slider> slider_;
  engine::Ref<engine::Text> text_;
};

}  // namespace host
