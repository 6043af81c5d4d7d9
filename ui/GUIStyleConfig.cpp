#include "ui/GUIStyleConfig.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/ui/UIFields.h"

namespace ui {

GUIStyleConfig* GUIStyleConfig::Create() { return engine::Assets::Make<GUIStyleConfig>(); }

void GUIStyleConfig::RegisterDataType() {
  engine::DataAssetRegistry::Register(kTypeName, [](const nlohmann::json& f, std::string& error) -> engine::ScriptableObject* {
    using R = engine::ComponentRegistry;
    namespace ef = engine::fields;
    engine::GUIStyle style;
    try {
      if (auto s = f.find("style"); s != f.end()) {
        if (!s->is_object()) throw engine::FieldError("field 'style' expects an object, got " + s->dump());
        if (auto v = s->find("fontSize"); v != s->end()) style.fontSize = R::Convert<int>(*v, "style.fontSize");
        if (auto v = s->find("alignment"); v != s->end())
          style.alignment = ef::EnumValue<engine::TextAnchor>(*v, "style.alignment");
        if (auto v = s->find("wordWrap"); v != s->end()) style.wordWrap = R::Convert<bool>(*v, "style.wordWrap");
        if (auto v = s->find("richText"); v != s->end()) style.richText = R::Convert<bool>(*v, "style.richText");
        if (auto n = s->find("normal"); n != s->end() && n->is_object())
          if (auto v = n->find("textColor"); v != n->end()) style.normal.textColor = ef::ColorValue(*v, "style.normal.textColor");
      }
    } catch (const engine::FieldError& e) {
      error = e.what();
      return nullptr;
    }
    GUIStyleConfig* c = Create();
    c->style = style;
    return c;
  });
}

}  // namespace ui
