// The ui subsystem's script surface and start-up registration. One wrapper per class;
// each converts arguments and forwards.

#include "ui/bind_ui.h"

#include <optional>
#include <string>

#include "platform/core/Utf.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/engine/ui/WidgetFields.h"
#include "platform/lua/Lua.h"
#include "platform/tween/Tween.h"
#include "ui/TextExtend.h"
#include "ui/TweenParamsApplier.h"
#include "ui/Z5TweenParams.h"
#include "ui/VerticalTextLayout.h"

namespace ui {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

Vector2 V2(const glm::vec2& v) { return {v.x, v.y}; }
glm::vec2 G2(const Vector2& v) { return {v.x, v.y}; }

// The toolkit types that the labels hand to scripts or work on.
void BindToolkit(lua::Registrar& r) {
  using namespace engine;
  r.Enum("FontStyle", {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
  r.Enum("TextAnchor", {{"UpperLeft", 0},
                        {"UpperCenter", 1},
                        {"UpperRight", 2},
                        {"MiddleLeft", 3},
                        {"MiddleCenter", 4},
                        {"MiddleRight", 5},
                        {"LowerLeft", 6},
                        {"LowerCenter", 7},
                        {"LowerRight", 8}});
  r.Enum("HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}});
  r.Enum("VerticalWrapMode", {{"Truncate", 0}, {"Overflow", 1}});
  r.Enum("RenderMode", {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});

  r.Class<Rect>("Rect")
      .Constructor<>()
      .Constructor<float, float, float, float>()
      .Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height);
  r.Class<Color32>("Color32")
      .Constructor<>()
      .Constructor<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>()
      .Field("r", &Color32::r)
      .Field("g", &Color32::g)
      .Field("b", &Color32::b)
      .Field("a", &Color32::a);
  r.Class<UIVertex>("UIVertex")
      .Constructor<>()
      .Field("position", &UIVertex::position)
      .Field("normal", &UIVertex::normal)
      .Field("color", &UIVertex::color)
      .Field("uv0", &UIVertex::uv0)
      .Field("uv1", &UIVertex::uv1)
      .Field("uv2", &UIVertex::uv2)
      .Field("uv3", &UIVertex::uv3);

  r.Class<RectTransform>("RectTransform")
      .Base<Transform>()
      .Property("sizeDelta", [](const RectTransform& t) { return V2(t.sizeDelta); },
                [](RectTransform& t, const Vector2& v) { t.sizeDelta = G2(v); })
      .Property("anchoredPosition", [](const RectTransform& t) { return V2(t.anchoredPosition); },
                [](RectTransform& t, const Vector2& v) { t.anchoredPosition = G2(v); })
      .Property("pivot", [](const RectTransform& t) { return V2(t.pivot); },
                [](RectTransform& t, const Vector2& v) { t.pivot = G2(v); })
      .Property("anchorMin", [](const RectTransform& t) { return V2(t.anchorMin); },
                [](RectTransform& t, const Vector2& v) { t.anchorMin = G2(v); })
      .Property("anchorMax", [](const RectTransform& t) { return V2(t.anchorMax); },
                [](RectTransform& t, const Vector2& v) { t.anchorMax = G2(v); })
      .Property("rect", [](const RectTransform& t) { return t.rect(); });

  r.Class<UIBehaviour>("UIBehaviour").Base<MonoBehaviour>().Method("IsActive", [](const UIBehaviour& b) {
    return b.IsActive();
  });
  r.Class<Canvas>("Canvas")
      .Base<UIBehaviour>()
      .Property("scaleFactor", [](const Canvas& c) { return c.scaleFactor; }, [](Canvas& c, float s) { c.scaleFactor = s; })
      .Property("renderMode", [](const Canvas& c) { return c.renderMode; },
                [](Canvas& c, RenderMode m) { c.renderMode = m; })
      .Property("pixelPerfect", [](const Canvas& c) { return c.pixelPerfect; },
                [](Canvas& c, bool on) { c.pixelPerfect = on; })
      .Property("isRootCanvas", [](const Canvas& c) { return c.isRootCanvas(); })
      .StaticMethod("ForceUpdateCanvases", [] { CanvasUpdateRegistry::PerformUpdate(); });
  r.Class<CanvasRenderer>("CanvasRenderer")
      .Base<Component>()
      .Property("vertexCount", [](const CanvasRenderer& c) { return c.vertexCount(); })
      .Property("indexCount", [](const CanvasRenderer& c) { return static_cast<int>(c.triangles().size()); })
      .Property("materialCount", [](const CanvasRenderer& c) { return c.materialCount(); })
      .Method("GetVertex",
              [](const CanvasRenderer& c, int i) -> std::optional<UIVertex> {
                if (i < 0 || i >= c.vertexCount()) return std::nullopt;
                return c.vertices()[static_cast<size_t>(i)];
              })
      .Method("GetIndex",
              [](const CanvasRenderer& c, int i) -> std::optional<int> {
                if (i < 0 || i >= static_cast<int>(c.triangles().size())) return std::nullopt;
                return c.triangles()[static_cast<size_t>(i)];
              })
      .Method("Clear", [](CanvasRenderer& c) { c.Clear(); });

  r.Class<Graphic>("Graphic")
      .Base<UIBehaviour>()
      .Property("color", [](const Graphic& g) { return g.color(); }, [](Graphic& g, const Color& c) { g.set_color(c); })
      .Property("raycastTarget", [](const Graphic& g) { return g.raycastTarget; },
                [](Graphic& g, bool on) { g.raycastTarget = on; })
      .Property("canvas", [](const Graphic& g) { return g.canvas(); })
      .Property("rectTransform", [](const Graphic& g) { return g.rectTransform(); })
      .Property("canvasRenderer", [](Graphic& g) { return g.canvasRenderer(); })
      .Method("SetAllDirty", [](Graphic& g) { g.SetAllDirty(); })
      .Method("SetLayoutDirty", [](Graphic& g) { g.SetLayoutDirty(); })
      .Method("SetVerticesDirty", [](Graphic& g) { g.SetVerticesDirty(); })
      .Method("SetMaterialDirty", [](Graphic& g) { g.SetMaterialDirty(); });
  r.Class<MaskableGraphic>("MaskableGraphic")
      .Base<Graphic>()
      .Property("maskable", [](const MaskableGraphic& g) { return g.maskable(); },
                [](MaskableGraphic& g, bool on) { g.set_maskable(on); });

  r.Class<Font>("Font")
      .Base<Object>()
      .Property("fontSize", [](const Font& f) { return f.fontSize(); })
      .Property("dynamic", [](const Font& f) { return f.dynamic(); })
      .Method("HasCharacter", [](const Font& f, std::string ch) {
        std::u16string u = core::ToUtf16(ch);
        if (u.empty()) return false;
        char32_t c = u[0];
        if (core::IsHighSurrogate(u[0]) && u.size() > 1 && core::IsLowSurrogate(u[1]))
          c = 0x10000 + ((static_cast<char32_t>(u[0]) - 0xD800) << 10) + (static_cast<char32_t>(u[1]) - 0xDC00);
        return f.HasCharacter(c);
      })
      .StaticMethod("CreateDynamicFontFromOSFont",
                    [](std::string name, int size) { return Font::CreateDynamicFontFromOSFont(name, size); });

  r.Class<TextGenerationSettings>("TextGenerationSettings")
      .Constructor<>()
      .Property("font", [](const TextGenerationSettings& s) { return s.font.get(); },
                [](TextGenerationSettings& s, Font* f) { s.font = f; })
      .Field("color", &TextGenerationSettings::color)
      .Field("fontSize", &TextGenerationSettings::fontSize)
      .Field("lineSpacing", &TextGenerationSettings::lineSpacing)
      .Field("richText", &TextGenerationSettings::richText)
      .Field("scaleFactor", &TextGenerationSettings::scaleFactor)
      .Field("fontStyle", &TextGenerationSettings::fontStyle)
      .Field("textAnchor", &TextGenerationSettings::textAnchor)
      .Field("alignByGeometry", &TextGenerationSettings::alignByGeometry)
      .Field("resizeTextForBestFit", &TextGenerationSettings::resizeTextForBestFit)
      .Field("resizeTextMinSize", &TextGenerationSettings::resizeTextMinSize)
      .Field("resizeTextMaxSize", &TextGenerationSettings::resizeTextMaxSize)
      .Field("updateBounds", &TextGenerationSettings::updateBounds)
      .Field("verticalOverflow", &TextGenerationSettings::verticalOverflow)
      .Field("horizontalOverflow", &TextGenerationSettings::horizontalOverflow)
      .Field("generationExtents", &TextGenerationSettings::generationExtents)
      .Field("pivot", &TextGenerationSettings::pivot)
      .Field("generateOutOfBounds", &TextGenerationSettings::generateOutOfBounds);

  r.Class<Text>("Text")
      .Base<MaskableGraphic>()
      .Property("text", [](const Text& t) { return t.text(); },
                [](Text& t, std::optional<std::string> s) { t.set_text(s.value_or(std::string())); })
      .Property("font", [](const Text& t) { return t.font(); }, [](Text& t, Font* f) { t.set_font(f); })
      .Property("fontSize", [](const Text& t) { return t.fontSize(); }, [](Text& t, int v) { t.set_fontSize(v); })
      .Property("fontStyle", [](const Text& t) { return t.fontStyle(); }, [](Text& t, FontStyle v) { t.set_fontStyle(v); })
      .Property("alignment", [](const Text& t) { return t.alignment(); }, [](Text& t, TextAnchor v) { t.set_alignment(v); })
      .Property("alignByGeometry", [](const Text& t) { return t.alignByGeometry(); },
                [](Text& t, bool v) { t.set_alignByGeometry(v); })
      .Property("supportRichText", [](const Text& t) { return t.supportRichText(); },
                [](Text& t, bool v) { t.set_supportRichText(v); })
      .Property("resizeTextForBestFit", [](const Text& t) { return t.resizeTextForBestFit(); },
                [](Text& t, bool v) { t.set_resizeTextForBestFit(v); })
      .Property("resizeTextMinSize", [](const Text& t) { return t.resizeTextMinSize(); },
                [](Text& t, int v) { t.set_resizeTextMinSize(v); })
      .Property("resizeTextMaxSize", [](const Text& t) { return t.resizeTextMaxSize(); },
                [](Text& t, int v) { t.set_resizeTextMaxSize(v); })
      .Property("horizontalOverflow", [](const Text& t) { return t.horizontalOverflow(); },
                [](Text& t, HorizontalWrapMode v) { t.set_horizontalOverflow(v); })
      .Property("verticalOverflow", [](const Text& t) { return t.verticalOverflow(); },
                [](Text& t, VerticalWrapMode v) { t.set_verticalOverflow(v); })
      .Property("lineSpacing", [](const Text& t) { return t.lineSpacing(); }, [](Text& t, float v) { t.set_lineSpacing(v); })
      .Property("pixelsPerUnit", [](const Text& t) { return t.pixelsPerUnit(); })
      .Property("preferredWidth", [](Text& t) { return t.preferredWidth(); })
      .Property("preferredHeight", [](Text& t) { return t.preferredHeight(); })
      .Method("GetGenerationSettings", [](const Text& t, const Vector2& e) { return t.GetGenerationSettings(e); });

  r.Class<BaseMeshEffect>("BaseMeshEffect").Base<UIBehaviour>();
  r.Class<Shadow>("Shadow")
      .Base<BaseMeshEffect>()
      .Property("effectColor", [](const Shadow& s) { return s.effectColor(); },
                [](Shadow& s, const Color& c) { s.set_effectColor(c); })
      .Property("effectDistance", [](const Shadow& s) { return s.effectDistance(); },
                [](Shadow& s, const Vector2& d) { s.set_effectDistance(d); })
      .Property("useGraphicAlpha", [](const Shadow& s) { return s.useGraphicAlpha(); },
                [](Shadow& s, bool on) { s.set_useGraphicAlpha(on); });
  r.Class<Outline>("Outline").Base<Shadow>();
}

void BindTextExtend(lua::Registrar& r) {
  using T = TextExtend;
  std::initializer_list<std::pair<const char*, lua_Integer>> showModes = {{"ShowMode_Normal", 0}, {"ShowMode_Vertical", 1}};
  std::initializer_list<std::pair<const char*, lua_Integer>> sizeTypes = {
      {"FontSize_Origin", 0}, {"FontSize_32", 1}, {"FontSize_48", 2}, {"FontSize_64", 3}, {"FontSize_Default", 4}};
  r.Enum("TextShowMode", showModes);
  r.Enum("FontSizeType", sizeTypes);

  r.Class<VerticalTextLayout>("VerticalTextLayout")
      .Constructor<>()
      .Constructor<Vector2, float, Vector2, float, float>()
      .Field("extents", &VerticalTextLayout::extents)
      .Field("gridSize", &VerticalTextLayout::gridSize)
      .Field("pivot", &VerticalTextLayout::pivot)
      .Field("horizontalSpace", &VerticalTextLayout::horizontalSpace)
      .Field("verticalSpace", &VerticalTextLayout::verticalSpace)
      .Field("horizontalGridCount", &VerticalTextLayout::horizontalGridCount)
      .Method("UpdateLayout", [](VerticalTextLayout& l) { l.UpdateLayout(); })
      .Method("UpdateLayout", [](VerticalTextLayout& l, const Vector2& e, float g, const Vector2& p, float hs, float vs) {
        l.UpdateLayout(e, g, p, hs, vs);
      })
      .Method("GetPreferredWidth", [](const VerticalTextLayout& l) { return l.GetPreferredWidth(); })
      .Method("GetPreferredHeight", [](const VerticalTextLayout& l) { return l.GetPreferredHeight(); })
      .Method("CheckChangeLine", [](const VerticalTextLayout& l, int y) { return l.CheckChangeLine(y); })
      .StaticMethod("IsChineseCharacter", [](std::string ch) {
        std::u16string u = core::ToUtf16(ch);
        return !u.empty() && VerticalTextLayout::IsChineseCharacter(u[0]);
      })
      .StaticMethod("IsChineseInterpunction", [](std::string ch) {
        std::u16string u = core::ToUtf16(ch);
        return !u.empty() && VerticalTextLayout::IsChineseInterpunction(u[0]);
      });

  r.Class<T>("TextExtend")
      .Base<engine::Text>()
      .Enum("TextShowMode", showModes)
      .Enum("FontSizeType", sizeTypes)
      .Constructor([] {
        engine::GameObject* go = engine::GameObject::Create("TextExtend", true);
        return go->AddComponent<T>();
      })
      .Method("SetText", [](T& t, std::optional<std::string> s) { t.SetText(std::move(s)); })
      .Method("GetText", [](const T& t) { return t.GetText(); })
      .Method("SetGradientColor", [](T& t, const Color& tl, const Color& tr, const Color& bl,
                                     const Color& br) { t.SetGradientColor(tl, tr, bl, br); })
      .Method("SetGradientColor",
              [](T& t, std::optional<std::string> tl, std::optional<std::string> tr, std::optional<std::string> bl,
                 std::optional<std::string> br) { t.SetGradientColor(tl, tr, bl, br); })
      .Method("GetGenerationSettings", [](T& t, const Vector2& e) { return t.GetGenerationSettings(e); })
      .Method("GetGenerationSettings", [](T& t, float x, float y) { return t.GetGenerationSettings({x, y}); })
      .Method("VerticalModeUpdateLayout", [](T& t) { t.VerticalModeUpdateLayout(); })
      .Method("SetShadowParam", [](T& t, const Color& c, const Vector2& d, bool a) { t.SetShadowParam(c, d, a); })
      .Method("SetShadowParam",
              [](T& t, const Color& c, float x, float y, bool a) { t.SetShadowParam(c, {x, y}, a); })
      .Method("SetOutlineParam", [](T& t, const Color& c, const Vector2& d, bool a) { t.SetOutlineParam(c, d, a); })
      .Method("SetOutlineParam",
              [](T& t, const Color& c, float x, float y, bool a) { t.SetOutlineParam(c, {x, y}, a); })
      .Method("SetShadowComponent", [](T& t, engine::Shadow* s) { t.SetShadowComponent(s); })
      .Method("SetOutlineComponent", [](T& t, engine::Outline* o) { t.SetOutlineComponent(o); })
      .StaticMethod("SetDefaultUpFontSize", [](int size) { T::SetDefaultUpFontSize(size); })
      .StaticMethod("SetActualLineSpace", [](float f) { T::SetActualLineSpace(f); })
      .StaticField("s_DefaultFontSize", &T::s_DefaultFontSize)
      .StaticField("s_ActualLineSpace", &T::s_ActualLineSpace)
      .StaticField("s_CustomBoldOffset", &T::s_CustomBoldOffset)
      .StaticField("s_NoBreakingSpace", &T::s_NoBreakingSpace)
      .Field("m_TopLeftColor", &T::m_TopLeftColor)
      .Field("m_TopRightColor", &T::m_TopRightColor)
      .Field("m_BottomLeftColor", &T::m_BottomLeftColor)
      .Field("m_BottomRightColor", &T::m_BottomRightColor)
      .Property("fontSizeType", [](const T& t) { return t.fontSizeType(); },
                [](T& t, FontSizeType v) { t.set_fontSizeType(v); })
      .Property("realFontSize", [](const T& t) { return t.realFontSize(); }, [](T& t, int v) { t.set_realFontSize(v); })
      .Property("enableGradientColor", [](const T& t) { return t.enableGradientColor(); },
                [](T& t, bool v) { t.set_enableGradientColor(v); })
      .Property("enableReverseTriangle", [](const T& t) { return t.enableReverseTriangle(); },
                [](T& t, bool v) { t.set_enableReverseTriangle(v); })
      .Property("enableCustomBold", [](const T& t) { return t.enableCustomBold(); },
                [](T& t, bool v) { t.set_enableCustomBold(v); })
      .Property("supportShadow", [](const T& t) { return t.supportShadow(); }, [](T& t, bool v) { t.set_supportShadow(v); })
      .Property("supportOutline", [](const T& t) { return t.supportOutline(); },
                [](T& t, bool v) { t.set_supportOutline(v); })
      .Property("preferredWidth", [](T& t) { return t.preferredWidth(); })
      .Property("preferredHeight", [](T& t) { return t.preferredHeight(); })
      .Property("text", [](const T& t) { return t.text(); },
                [](T& t, std::optional<std::string> s) { t.set_text(s.value_or(std::string())); })
      .Property("alpha", [](const T& t) { return t.alpha(); }, [](T& t, float a) { t.set_alpha(a); })
      .Property("UpScale", [](const T& t) { return t.UpScale(); });
}

void BindTweenParams(lua::Registrar& r) {
  using P = Z5TweenParams;
  using C = P::Z5TweenClosure;
  using Self = std::shared_ptr<P>;
  r.Class<C>("Z5TweenClosure")
      .Property("lua_func", [](const C& c) { return c.lua_func; })
      .Method("Dispose", [](C& c) { c.Dispose(); });
  r.Class<P>("Z5TweenParams")
      .Base<tween::TweenParams>()
      .Constructor<>()
      .Method("OnComplete", [](Self self, lua::Function f) { return self->OnComplete(std::move(f)), self; })
      .Method("OnKill", [](Self self, lua::Function f) { return self->OnKill(std::move(f)), self; })
      .Method("OnPlay", [](Self self, lua::Function f) { return self->OnPlay(std::move(f)), self; })
      .Method("OnRewind", [](Self self, lua::Function f) { return self->OnRewind(std::move(f)), self; })
      .Method("OnStart", [](Self self, lua::Function f) { return self->OnStart(std::move(f)), self; })
      .Method("OnStepComplete", [](Self self, lua::Function f) { return self->OnStepComplete(std::move(f)), self; })
      .Method("OnUpdate", [](Self self, lua::Function f) { return self->OnUpdate(std::move(f)), self; })
      .Method("OnWaypointChange", [](Self self, lua::Function f) { return self->OnWaypointChange(std::move(f)), self; })
      .Method("RemoveAllCallbacks", [](P& p) { p.RemoveAllCallbacks(); })
      .Property("cs_closures", [](const P& p) { return p.cs_closures; });

  // The set stays alive while a tween it was applied to is active.
  auto apply = [](tween::Tween& t, const std::shared_ptr<tween::TweenParams>& params) {
    if (!params) lua::RaiseError("TweenParamsApplier.SetAs: no tween parameters");
    TweenParamsApplier::SetAs(t, *params);
    t.KeepAlive(params);
  };
  r.Class<TweenParamsApplier>("TweenParamsApplier")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("SetAs",
                    [apply](tween::Sequence& s, std::shared_ptr<tween::TweenParams> params) { apply(s, params); })
      .StaticMethod("SetAs", [apply](tween::Tween& t, std::shared_ptr<tween::TweenParams> params) { apply(t, params); });
}

void RegisterComponents() {
  using R = engine::ComponentRegistry;
  using T = TextExtend;
  namespace f = engine::fields;
  auto b = R::Register<T>("TextExtend");
  f::TextFields(b);
  b.Field("m_ShowMode", [](T& t, const nlohmann::json& v) { t.m_ShowMode = f::EnumValue<TextShowMode>(v, "m_ShowMode"); })
      .Field("m_GradientColor", &T::m_GradientColor)
      .Field("m_ReverseTriangle", &T::m_ReverseTriangle)
      .Field("m_CustomBold", &T::m_CustomBold)
      .Field("m_FontSizeType",
             [](T& t, const nlohmann::json& v) { t.m_FontSizeType = f::EnumValue<FontSizeType>(v, "m_FontSizeType"); })
      .Field("m_TopLeftColor", [](T& t, const nlohmann::json& v) { t.m_TopLeftColor = f::ColorValue(v, "m_TopLeftColor"); })
      .Field("m_TopRightColor",
             [](T& t, const nlohmann::json& v) { t.m_TopRightColor = f::ColorValue(v, "m_TopRightColor"); })
      .Field("m_BottomLeftColor",
             [](T& t, const nlohmann::json& v) { t.m_BottomLeftColor = f::ColorValue(v, "m_BottomLeftColor"); })
      .Field("m_BottomRightColor",
             [](T& t, const nlohmann::json& v) { t.m_BottomRightColor = f::ColorValue(v, "m_BottomRightColor"); })
      .Field("m_VerticalSpace", &T::m_VerticalSpace)
      .Field("m_HorizontalSpace", &T::m_HorizontalSpace)
      .Field("m_RealFontSize", &T::m_RealFontSize)
      .Field("m_SupportShadow", &T::m_SupportShadow)
      .Field("m_SupportOutline", &T::m_SupportOutline);
}

}  // namespace

void Bind(lua::Registrar& r) {
  BindToolkit(r);
  BindTweenLibrary(r);
  BindTextExtend(r);
  BindTweenParams(r);
}

void Register() {
  RegisterComponents();
  engine::ComponentRegistry::Register<TweenParamsApplier>("TweenParamsApplier");
  lua::Bindings::Add("ui", [](lua::Registrar& r) { Bind(r); });
}

void ResetStatics() {
  TextExtend::ResetStatics();
  tween::Manager::Clear();
}

}  // namespace ui
