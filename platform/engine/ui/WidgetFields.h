#pragma once
// Scene-file fields shared by the graphics, the text labels and the mesh effects, for
// the registrations of the toolkit and of labels derived from its text label.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/MeshEffects.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIFields.h"

namespace engine::fields {

// "color", "raycastTarget", "material" (an asset name among the open bundles; the name
// is kept when no such material is loaded).
template <class T>
void GraphicFields(ComponentRegistry::Builder<T>& b) {
  using R = ComponentRegistry;
  b.Field("color", [](T& g, const nlohmann::json& v) { g.set_color(ColorValue(v, "color")); })
      .Field("raycastTarget", [](T& g, const nlohmann::json& v) { g.raycastTarget = R::Convert<bool>(v, "raycastTarget"); })
      .Field("material", [](T& g, const nlohmann::json& v) {
        g.materialName = R::Convert<std::string>(v, "material");
        g.set_material(dynamic_cast<Material*>(AssetBundle::FindAsset(g.materialName)));
      });
}

// The graphic's fields and "text", "font" (a font name, see Font::Find; an unknown one
// keeps the font and logs a warning), "fontSize", "fontStyle", "alignment",
// "alignByGeometry", "supportRichText", "resizeTextForBestFit", "resizeTextMinSize",
// "resizeTextMaxSize", "horizontalOverflow", "verticalOverflow", "lineSpacing".
template <class T>
void TextFields(ComponentRegistry::Builder<T>& b) {
  using R = ComponentRegistry;
  GraphicFields(b);
  b.Field("text", [](T& t, const nlohmann::json& v) { t.set_text(R::Convert<std::string>(v, "text")); })
      .Field("font",
             [](T& t, const nlohmann::json& v) {
               std::string name = R::Convert<std::string>(v, "font");
               if (Font* f = Font::Find(name))
                 t.set_font(f);
               else
                 Debug::LogWarning("Font '" + name + "' not found; the label keeps its font");
             })
      .Field("fontSize", [](T& t, const nlohmann::json& v) { t.set_fontSize(R::Convert<int>(v, "fontSize")); })
      .Field("fontStyle", [](T& t, const nlohmann::json& v) { t.set_fontStyle(EnumValue<FontStyle>(v, "fontStyle")); })
      .Field("alignment", [](T& t, const nlohmann::json& v) { t.set_alignment(EnumValue<TextAnchor>(v, "alignment")); })
      .Field("alignByGeometry",
             [](T& t, const nlohmann::json& v) { t.set_alignByGeometry(R::Convert<bool>(v, "alignByGeometry")); })
      .Field("supportRichText",
             [](T& t, const nlohmann::json& v) { t.set_supportRichText(R::Convert<bool>(v, "supportRichText")); })
      .Field("resizeTextForBestFit",
             [](T& t, const nlohmann::json& v) { t.set_resizeTextForBestFit(R::Convert<bool>(v, "resizeTextForBestFit")); })
      .Field("resizeTextMinSize",
             [](T& t, const nlohmann::json& v) { t.set_resizeTextMinSize(R::Convert<int>(v, "resizeTextMinSize")); })
      .Field("resizeTextMaxSize",
             [](T& t, const nlohmann::json& v) { t.set_resizeTextMaxSize(R::Convert<int>(v, "resizeTextMaxSize")); })
      .Field("horizontalOverflow",
             [](T& t, const nlohmann::json& v) {
               t.set_horizontalOverflow(EnumValue<HorizontalWrapMode>(v, "horizontalOverflow"));
             })
      .Field("verticalOverflow",
             [](T& t, const nlohmann::json& v) { t.set_verticalOverflow(EnumValue<VerticalWrapMode>(v, "verticalOverflow")); })
      .Field("lineSpacing", [](T& t, const nlohmann::json& v) { t.set_lineSpacing(R::Convert<float>(v, "lineSpacing")); });
}

// "effectColor", "effectDistance", "useGraphicAlpha".
template <class T>
void ShadowFields(ComponentRegistry::Builder<T>& b) {
  using R = ComponentRegistry;
  b.Field("effectColor", [](T& s, const nlohmann::json& v) { s.set_effectColor(ColorValue(v, "effectColor")); })
      .Field("effectDistance", [](T& s, const nlohmann::json& v) { s.set_effectDistance(Vector2Value(v, "effectDistance")); })
      .Field("useGraphicAlpha",
             [](T& s, const nlohmann::json& v) { s.set_useGraphicAlpha(R::Convert<bool>(v, "useGraphicAlpha")); });
}

}  // namespace engine::fields
