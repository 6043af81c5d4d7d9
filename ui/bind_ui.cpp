// The ui subsystem's script surface and start-up registration. One wrapper per class;
// each converts arguments and forwards.

#include "ui/bind_ui.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Utf.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/engine/ui/WidgetFields.h"
#include "platform/lua/Lua.h"
#include "platform/tween/Tween.h"
#include "ui/EmojiAsset.h"
#include "ui/EmojiAssetInfo.h"
#include "ui/EmojiGroupInfo.h"
#include "ui/EmojiImage.h"
#include "ui/EmojiInfo.h"
#include "ui/EmojiPanel.h"
#include "ui/EmojiProfiler.h"
#include "ui/EmojiReplaceInfo.h"
#include "ui/EmojiUtils.h"
#include "ui/RichText.h"
#include "ui/TextExtend.h"
#include "ui/TweenParamsApplier.h"
#include "ui/Z5TweenParams.h"
#include "ui/VerticalTextLayout.h"
#include "ui/Z5UIButtonEffect.h"
#include "ui/Z5UIButtonExtend.h"
#include "ui/Z5UIButtonExtendCS.h"
#include "ui/Z5UIEvent.h"
#include "ui/Z5UIEventTrigger.h"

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
      .Property("sortingOrder", [](const Canvas& c) { return c.sortingOrder; }, [](Canvas& c, int v) { c.sortingOrder = v; })
      .Property("overrideSorting", [](const Canvas& c) { return c.overrideSorting; },
                [](Canvas& c, bool on) { c.overrideSorting = on; })
      .Property("worldCamera", [](const Canvas& c) { return c.worldCamera.get(); },
                [](Canvas& c, Camera* cam) { c.worldCamera = cam; })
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

// The event system's surface: event data, raycasts, the selection, and the widgets' events
// (which scripts bind through the host's listener adapter).
void BindEventSystem(lua::Registrar& r) {
  using namespace engine;
  using GO = GameObject;
  r.Enum("EventTriggerType", {{"PointerEnter", 0},
                              {"PointerExit", 1},
                              {"PointerDown", 2},
                              {"PointerUp", 3},
                              {"PointerClick", 4},
                              {"Drag", 5},
                              {"Drop", 6},
                              {"Scroll", 7},
                              {"UpdateSelected", 8},
                              {"Select", 9},
                              {"Deselect", 10},
                              {"Move", 11},
                              {"InitializePotentialDrag", 12},
                              {"BeginDrag", 13},
                              {"EndDrag", 14},
                              {"Submit", 15},
                              {"Cancel", 16}});
  r.Enum("MoveDirection", {{"Left", 0}, {"Up", 1}, {"Right", 2}, {"Down", 3}, {"None", 4}});

  r.Class<RaycastResult>("RaycastResult")
      .Constructor<>()
      .Property("gameObject", [](const RaycastResult& h) { return h.gameObject.get(); },
                [](RaycastResult& h, GO* go) { h.gameObject = go; })
      .Property("module", [](const RaycastResult& h) { return h.module.get(); })
      .Field("distance", &RaycastResult::distance)
      .Field("index", &RaycastResult::index)
      .Field("depth", &RaycastResult::depth)
      .Field("sortingLayer", &RaycastResult::sortingLayer)
      .Field("sortingOrder", &RaycastResult::sortingOrder)
      .Field("worldPosition", &RaycastResult::worldPosition)
      .Field("worldNormal", &RaycastResult::worldNormal)
      .Field("screenPosition", &RaycastResult::screenPosition)
      .Property("isValid", [](const RaycastResult& h) { return h.isValid(); })
      .Method("Clear", [](RaycastResult& h) { h.Clear(); });

  auto fresh = [](EventSystem* es, auto data) {
    if (es) {
      data->currentInputModule = es->currentInputModule();
      data->selectedObject = es->currentSelectedGameObject();
    }
    return data;
  };
  r.Class<BaseEventData>("BaseEventData")
      .Constructor([fresh] { return fresh(nullptr, std::make_shared<BaseEventData>()); })
      .Constructor([fresh](EventSystem* es) { return fresh(es, std::make_shared<BaseEventData>()); })
      .Property("used", [](const BaseEventData& d) { return d.used(); })
      .Method("Use", [](BaseEventData& d) { d.Use(); })
      .Method("Reset", [](BaseEventData& d) { d.Reset(); })
      .Property("selectedObject", [](const BaseEventData& d) { return d.selectedObject.get(); },
                [](BaseEventData& d, GO* go) { d.selectedObject = go; })
      .Property("currentInputModule", [](const BaseEventData& d) { return d.currentInputModule.get(); });
  r.Class<AxisEventData>("AxisEventData")
      .Base<BaseEventData>()
      .Constructor([fresh] { return fresh(nullptr, std::make_shared<AxisEventData>()); })
      .Constructor([fresh](EventSystem* es) { return fresh(es, std::make_shared<AxisEventData>()); })
      .Field("moveVector", &AxisEventData::moveVector)
      .Field("moveDir", &AxisEventData::moveDir);

  using P = PointerEventData;
  auto go = [](Ref<GO> P::*member) {
    return std::make_pair([member](const P& d) { return (d.*member).get(); },
                          [member](P& d, GO* g) { d.*member = g; });
  };
  auto b = r.Class<P>("PointerEventData");
  b.Base<BaseEventData>()
      .Enum("InputButton", {{"Left", 0}, {"Right", 1}, {"Middle", 2}})
      .Constructor([fresh] { return fresh(nullptr, std::make_shared<P>()); })
      .Constructor([fresh](EventSystem* es) { return fresh(es, std::make_shared<P>()); })
      .Field("pointerId", &P::pointerId)
      .Field("position", &P::position)
      .Field("delta", &P::delta)
      .Field("pressPosition", &P::pressPosition)
      .Field("scrollDelta", &P::scrollDelta)
      .Field("button", &P::button)
      .Field("clickCount", &P::clickCount)
      .Field("clickTime", &P::clickTime)
      .Field("eligibleForClick", &P::eligibleForClick)
      .Field("dragging", &P::dragging)
      .Field("useDragThreshold", &P::useDragThreshold)
      .Field("pointerCurrentRaycast", &P::pointerCurrentRaycast)
      .Field("pointerPressRaycast", &P::pointerPressRaycast)
      .Property("hovered",
                [](const P& d) {
                  std::vector<GO*> out;
                  for (auto& h : d.hovered)
                    if (GO* g = h.get()) out.push_back(g);
                  return out;
                })
      .Method("IsPointerMoving", [](const P& d) { return d.IsPointerMoving(); })
      .Method("IsScrolling", [](const P& d) { return d.IsScrolling(); });
  for (auto [name, member] : {std::pair{"pointerEnter", &P::pointerEnter}, std::pair{"pointerPress", &P::pointerPress},
                              std::pair{"rawPointerPress", &P::rawPointerPress}, std::pair{"lastPress", &P::lastPress},
                              std::pair{"pointerDrag", &P::pointerDrag}, std::pair{"pointerClick", &P::pointerClick}}) {
    auto [get, set] = go(member);
    b.Property(name, get, set);
  }

  r.Class<BaseRaycaster>("BaseRaycaster").Base<UIBehaviour>();
  r.Class<GraphicRaycaster>("GraphicRaycaster")
      .Base<BaseRaycaster>()
      .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
  r.Class<BaseInputModule>("BaseInputModule").Base<UIBehaviour>();
  r.Class<PointerInputModule>("PointerInputModule").Base<BaseInputModule>();
  using SIM = StandaloneInputModule;
  r.Class<SIM>("StandaloneInputModule")
      .Base<PointerInputModule>()
      .Field("horizontalAxis", &SIM::horizontalAxis)
      .Field("verticalAxis", &SIM::verticalAxis)
      .Field("submitButton", &SIM::submitButton)
      .Field("cancelButton", &SIM::cancelButton)
      .Field("inputActionsPerSecond", &SIM::inputActionsPerSecond)
      .Field("repeatDelay", &SIM::repeatDelay)
      .Field("forceModuleActive", &SIM::forceModuleActive);

  r.Class<EventSystem>("EventSystem")
      .Base<UIBehaviour>()
      .StaticProperty("current", [] { return EventSystem::current(); })
      .Property("currentSelectedGameObject", [](const EventSystem& e) { return e.currentSelectedGameObject(); })
      .Property("firstSelectedGameObject", [](const EventSystem& e) { return e.firstSelectedGameObject.get(); },
                [](EventSystem& e, GO* g) { e.firstSelectedGameObject = g; })
      .Property("alreadySelecting", [](const EventSystem& e) { return e.alreadySelecting(); })
      .Property("currentInputModule", [](const EventSystem& e) { return e.currentInputModule(); })
      .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents)
      .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
      .Method("SetSelectedGameObject", [](EventSystem& e, GO* g) { e.SetSelectedGameObject(g); })
      .Method("SetSelectedGameObject", [](EventSystem& e, GO* g, BaseEventData* d) { e.SetSelectedGameObject(g, d); })
      .Method("IsPointerOverGameObject", [](const EventSystem& e) { return e.IsPointerOverGameObject(); })
      .Method("IsPointerOverGameObject", [](const EventSystem& e, int id) { return e.IsPointerOverGameObject(id); })
      // The hits at the data's position, front first, as a table.
      .Method("RaycastAll", [](EventSystem& e, P& d) {
        std::vector<RaycastResult> out;
        e.RaycastAll(d, out);
        return out;
      });

  // The widgets' events: the listener adapter binds them; scripts may also fire them.
  r.Class<UIEventBase>("UnityEvent")
      .Method("GetListenerCount", [](const UIEventBase& e) { return e.GetListenerCount(); })
      .Method("RemoveAllListeners", [](UIEventBase& e) { e.RemoveAllListeners(); });
  r.Class<ButtonClickedEvent>("ButtonClickedEvent").Base<UIEventBase>().Method("Invoke", [](ButtonClickedEvent& e) {
    e.Invoke();
  });
  r.Class<ToggleEvent>("ToggleEvent").Base<UIEventBase>().Method("Invoke", [](ToggleEvent& e, bool v) { e.Invoke(v); });
  r.Class<SliderEvent>("SliderEvent").Base<UIEventBase>().Method("Invoke", [](SliderEvent& e, float v) { e.Invoke(v); });
  r.Class<DropdownEvent>("DropdownEvent").Base<UIEventBase>().Method("Invoke", [](DropdownEvent& e, int v) {
    e.Invoke(v);
  });
  r.Class<ScrollRectEvent>("ScrollRectEvent").Base<UIEventBase>().Method("Invoke", [](ScrollRectEvent& e, const Vector2& v) {
    e.Invoke(v);
  });
  r.Class<TriggerEvent>("TriggerEvent").Base<UIEventBase>().Method("Invoke", [](TriggerEvent& e, BaseEventData* d) {
    e.Invoke(d);
  });

  std::initializer_list<std::pair<const char*, lua_Integer>> transitions = {
      {"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2}, {"Animation", 3}};
  r.Class<Selectable>("Selectable")
      .Base<UIBehaviour>()
      .Enum("Transition", transitions)
      .Property("interactable", [](const Selectable& s) { return s.interactable(); },
                [](Selectable& s, bool on) { s.set_interactable(on); })
      .Property("transition", [](const Selectable& s) { return s.transition; },
                [](Selectable& s, Selectable::Transition t) { s.transition = t; })
      .Property("targetGraphic", [](const Selectable& s) { return s.targetGraphic.get(); },
                [](Selectable& s, Graphic* g) { s.targetGraphic = g; })
      .Method("IsInteractable", [](const Selectable& s) { return s.IsInteractable(); })
      .Method("Select", [](Selectable& s) { s.Select(); });
  r.Class<Button>("Button").Base<Selectable>().Property("onClick", [](Button& b) { return &b.onClick; });
  r.Class<Toggle>("Toggle")
      .Base<Selectable>()
      .Property("isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, bool on) { t.set_isOn(on); })
      .Property("onValueChanged", [](Toggle& t) { return &t.onValueChanged; })
      .Method("SetIsOnWithoutNotify", [](Toggle& t, bool on) { t.SetIsOnWithoutNotify(on); });
  r.Class<Slider>("Slider")
      .Base<Selectable>()
      .Property("value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.set_value(v); })
      .Property("minValue", [](const Slider& s) { return s.minValue(); }, [](Slider& s, float v) { s.set_minValue(v); })
      .Property("maxValue", [](const Slider& s) { return s.maxValue(); }, [](Slider& s, float v) { s.set_maxValue(v); })
      .Property("wholeNumbers", [](const Slider& s) { return s.wholeNumbers(); },
                [](Slider& s, bool on) { s.set_wholeNumbers(on); })
      .Property("normalizedValue", [](const Slider& s) { return s.normalizedValue(); },
                [](Slider& s, float v) { s.set_normalizedValue(v); })
      .Property("direction", [](const Slider& s) { return s.direction; },
                [](Slider& s, Slider::Direction d) { s.direction = d; })
      .Property("fillRect", [](const Slider& s) { return s.fillRect.get(); },
                [](Slider& s, RectTransform* t) { s.fillRect = t; })
      .Property("handleRect", [](const Slider& s) { return s.handleRect.get(); },
                [](Slider& s, RectTransform* t) { s.handleRect = t; })
      .Property("onValueChanged", [](Slider& s) { return &s.onValueChanged; })
      .Method("SetValueWithoutNotify", [](Slider& s, float v) { s.SetValueWithoutNotify(v); });
  r.Class<Dropdown>("Dropdown")
      .Base<Selectable>()
      .Property("value", [](const Dropdown& d) { return d.value(); }, [](Dropdown& d, int v) { d.set_value(v); })
      .Property("onValueChanged", [](Dropdown& d) { return &d.onValueChanged; })
      .Property("optionCount", [](const Dropdown& d) { return static_cast<int>(d.options.size()); })
      .Property("captionText", [](const Dropdown& d) { return d.captionText.get(); },
                [](Dropdown& d, Text* t) { d.captionText = t; })
      .Method("AddOptions", [](Dropdown& d, std::vector<std::string> texts) { d.AddOptions(texts); })
      .Method("ClearOptions", [](Dropdown& d) { d.ClearOptions(); })
      .Method("RefreshShownValue", [](Dropdown& d) { d.RefreshShownValue(); })
      .Method("SetValueWithoutNotify", [](Dropdown& d, int v) { d.SetValueWithoutNotify(v); })
      .Method("Show", [](Dropdown& d) { d.Show(); })
      .Method("Hide", [](Dropdown& d) { d.Hide(); });
  r.Class<ScrollRect>("ScrollRect")
      .Base<UIBehaviour>()
      .Property("normalizedPosition", [](const ScrollRect& s) { return s.normalizedPosition(); },
                [](ScrollRect& s, const Vector2& p) { s.set_normalizedPosition(p); })
      .Property("horizontalNormalizedPosition", [](const ScrollRect& s) { return s.horizontalNormalizedPosition(); },
                [](ScrollRect& s, float x) { s.set_horizontalNormalizedPosition(x); })
      .Property("verticalNormalizedPosition", [](const ScrollRect& s) { return s.verticalNormalizedPosition(); },
                [](ScrollRect& s, float y) { s.set_verticalNormalizedPosition(y); })
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("velocity", &ScrollRect::velocity)
      .Property("content", [](const ScrollRect& s) { return s.content.get(); },
                [](ScrollRect& s, RectTransform* t) { s.content = t; })
      .Property("viewport", [](const ScrollRect& s) { return s.viewport.get(); },
                [](ScrollRect& s, RectTransform* t) { s.viewport = t; })
      .Property("dragging", [](const ScrollRect& s) { return s.dragging(); })
      .Property("onValueChanged", [](ScrollRect& s) { return &s.onValueChanged; })
      .Method("StopMovement", [](ScrollRect& s) { s.StopMovement(); });
  r.Class<EventTrigger>("EventTrigger")
      .Base<UIBehaviour>()
      // A new entry of that kind; its event (base event data) is what listeners bind to.
      .Method("AddEntry", [](EventTrigger& t, EventTriggerType id) { return &t.AddEntry(id).callback; })
      .Method("ClearEntries", [](EventTrigger& t) { t.ClearEntries(); })
      .Property("entryCount", [](const EventTrigger& t) { return static_cast<int>(t.triggers().size()); });

  r.Class<Image>("Image")
      .Base<MaskableGraphic>()
      .Property("sprite", [](const Image& i) { return i.sprite.get(); }, [](Image& i, Sprite* s) { i.sprite = s; })
      .Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold)
      .Field("preserveAspect", &Image::preserveAspect)
      .Property("fillAmount", [](const Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.set_fillAmount(v); })
      .Method("SetNativeSize", [](Image& i) { i.SetNativeSize(); });
  r.Class<CanvasGroup>("CanvasGroup")
      .Base<Behaviour>()
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void BindGestures(lua::Registrar& r) {
  using engine::PointerEventData;
  using E = Z5UIEvent;
  r.Class<E>("Z5UIEvent")
      .Constructor<>()
      .Constructor<std::string>()
      .Method("AddListener", [](E& e, lua::Function f) { e.AddListener(std::move(f)); })
      .Method("AddListener", [](E& e, lua::Function f, std::string key) { e.AddListener(std::move(f), key); })
      .Method("AddUniqueListener", [](E& e, lua::Function f, std::string key) { e.AddUniqueListener(std::move(f), key); })
      .Method("HasListener", [](const E& e, std::string key) { return e.HasListener(key); })
      .Method("GetListener", [](const E& e, std::string key) { return e.GetListener(key); })
      .Method("GetRegistedFuncKey", [](const E& e, lua::Function f) { return e.GetRegistedFuncKey(f); })
      .Method("RemoveListener", [](E& e, std::string key) { e.RemoveListener(key); })
      .Method("RemoveListener", [](E& e, lua::Function f) { e.RemoveListener(f); })
      .Method("RemoveAllListeners", [](E& e) { e.RemoveAllListeners(); })
      .Method("Invoke", [](E& e, engine::BaseEventData* d, engine::Component* sender) { e.Invoke(d, sender); })
      .Method("Invoke", [](E& e, engine::BaseEventData* d, engine::Component* sender, std::optional<std::string> tag) {
        e.Invoke(d, sender, tag);
      });

  using B = Z5UIButtonExtend;
  using Ev = std::shared_ptr<Z5UIEvent>;
  auto b = r.Class<B>("Z5UIButtonExtend");
  b.Base<engine::MonoBehaviour>()
      .StaticMethod("SetLongTouchIntervel", [](float s) { B::SetLongTouchIntervel(s); })
      .StaticField("long_touch_intervel", &B::long_touch_intervel)
      .Constant("DOUBLE_CLICK", B::DOUBLE_CLICK)
      .Constant("ON_CLICK", std::string(B::ON_CLICK))
      .Constant("ON_DOUBLE_CLICK", std::string(B::ON_DOUBLE_CLICK))
      .Constant("ON_TOUCH_BEGIN", std::string(B::ON_TOUCH_BEGIN))
      .Constant("ON_TOUCH_END", std::string(B::ON_TOUCH_END))
      .Constant("ON_TOUCH_ENTER", std::string(B::ON_TOUCH_ENTER))
      .Constant("ON_TOUCH_EXIT", std::string(B::ON_TOUCH_EXIT))
      .Constant("ON_LONG_TOUCH", std::string(B::ON_LONG_TOUCH))
      .Constant("ON_DISABLED_INTERACTION", std::string(B::ON_DISABLED_INTERACTION))
      .Property("button", [](B& x) { return x.button(); })
      .Property("interactable", [](B& x) { return x.interactable(); }, [](B& x, bool on) { x.set_interactable(on); })
      .Property("transition", [](B& x) { return x.transition(); },
                [](B& x, engine::Selectable::Transition t) { x.set_transition(t); })
      .Method("Select", [](B& x) { x.Select(); })
      .Method("SetAlphaTest", [](B& x, bool active, float threshold) { x.SetAlphaTest(active, threshold); })
      .Property("IsAlphaTest", [](const B& x) { return x.IsAlphaTest(); })
      .Property("AlphaThreshold", [](const B& x) { return x.AlphaThreshold(); })
      .Property("IsTouchDown", [](const B& x) { return x.IsTouchDown(); })
      .Property("IsTouchExit", [](const B& x) { return x.IsTouchExit(); })
      .Field("isScale", &B::isScale)
      .Field("enableDoubleClick", &B::enableDoubleClick)
      .Field("clickSpan", &B::clickSpan)
      .Property("DOUBLE_CLICK", [](const B&) { return B::DOUBLE_CLICK; })
      .Property("onClick", [](B& x) { return x.onClick(); }, [](B& x, Ev e) { x.set_onClick(std::move(e)); })
      .Property("onDoubleClick", [](B& x) { return x.onDoubleClick(); },
                [](B& x, Ev e) { x.set_onDoubleClick(std::move(e)); })
      .Property("onTouchBegin", [](B& x) { return x.onTouchBegin(); }, [](B& x, Ev e) { x.set_onTouchBegin(std::move(e)); })
      .Property("onTouchEnd", [](B& x) { return x.onTouchEnd(); }, [](B& x, Ev e) { x.set_onTouchEnd(std::move(e)); })
      .Property("onTouchEnter", [](B& x) { return x.onTouchEnter(); },
                [](B& x, Ev e) { x.set_onTouchEnter(std::move(e)); })
      .Property("onTouchExit", [](B& x) { return x.onTouchExit(); }, [](B& x, Ev e) { x.set_onTouchExit(std::move(e)); })
      .Property("onLongTouch", [](B& x) { return x.onLongTouch(); }, [](B& x, Ev e) { x.set_onLongTouch(std::move(e)); })
      .Property("onDisabled", [](B& x) { return x.onDisabled(); }, [](B& x, Ev e) { x.set_onDisabled(std::move(e)); })
      .Method("SetDragJudgement", [](B& x, float px) { x.SetDragJudgement(px); })
      .Method("IsMoving", [](const B& x) { return x.IsMoving(); })
      .Method("IsQuick", [](const B& x) { return x.IsQuick(); })
      .Method("IsHitButton", [](const B& x, PointerEventData* d) { return x.IsHitButton(d); })
      .Method("ForceClick", [](B& x, PointerEventData* d) { x.ForceClick(d); })
      .Method("OnPointerDown", [](B& x, PointerEventData& d) { x.OnPointerDown(d); })
      .Method("OnPointerUp", [](B& x, PointerEventData& d) { x.OnPointerUp(d); })
      .Method("OnPointerEnter", [](B& x, PointerEventData& d) { x.OnPointerEnter(d); })
      .Method("OnPointerExit", [](B& x, PointerEventData& d) { x.OnPointerExit(d); })
      .Method("OnPointerClick", [](B& x, PointerEventData& d) { x.OnPointerClick(d); });

  using T = Z5UIEventTrigger;
  using K = engine::EventTriggerType;
  auto t = r.Class<T>("Z5UIEventTrigger");
  t.Base<engine::MonoBehaviour>()
      .Method("AddListener", [](T& x, K k, lua::Function f, std::string key) { x.AddListener(k, std::move(f), key); })
      .Method("AddListener", [](T& x, K k, lua::Function f) { x.AddListener(k, std::move(f)); })
      .Method("RemoveListener", [](T& x, K k, std::string key) { x.RemoveListener(k, key); })
      .Method("RemoveListener", [](T& x, K k, lua::Function f) { x.RemoveListener(k, f); })
      .Method("RemoveAllListeners", [](T& x, K k) { x.RemoveAllListeners(k); })
      .Method("OnPointerEnter", [](T& x, PointerEventData& d) { x.OnPointerEnter(d); })
      .Method("OnPointerExit", [](T& x, PointerEventData& d) { x.OnPointerExit(d); })
      .Method("OnPointerDown", [](T& x, PointerEventData& d) { x.OnPointerDown(d); })
      .Method("OnPointerUp", [](T& x, PointerEventData& d) { x.OnPointerUp(d); })
      .Method("OnPointerClick", [](T& x, PointerEventData& d) { x.OnPointerClick(d); })
      .Method("OnDrag", [](T& x, PointerEventData& d) { x.OnDrag(d); })
      .Method("OnDrop", [](T& x, PointerEventData& d) { x.OnDrop(d); })
      .Method("OnScroll", [](T& x, PointerEventData& d) { x.OnScroll(d); })
      .Method("OnUpdateSelected", [](T& x, engine::BaseEventData& d) { x.OnUpdateSelected(d); })
      .Method("OnSelect", [](T& x, engine::BaseEventData& d) { x.OnSelect(d); })
      .Method("OnDeselect", [](T& x, engine::BaseEventData& d) { x.OnDeselect(d); })
      .Method("OnMove", [](T& x, engine::AxisEventData& d) { x.OnMove(d); })
      .Method("OnInitializePotentialDrag", [](T& x, PointerEventData& d) { x.OnInitializePotentialDrag(d); })
      .Method("OnBeginDrag", [](T& x, PointerEventData& d) { x.OnBeginDrag(d); })
      .Method("OnEndDrag", [](T& x, PointerEventData& d) { x.OnEndDrag(d); })
      .Method("OnSubmit", [](T& x, engine::BaseEventData& d) { x.OnSubmit(d); })
      .Method("OnCancel", [](T& x, engine::BaseEventData& d) { x.OnCancel(d); });

  using F = Z5UIButtonEffect;
  r.Class<F>("Z5UIButtonEffect")
      .Base<engine::MonoBehaviour>()
      .Field("isScale", &F::isScale)
      .Field("isAlphaTest", &F::isAlphaTest)
      .Field("alphaThreshold", &F::alphaThreshold)
      .Field("enableDoubleClick", &F::enableDoubleClick)
      .Field("clickSpan", &F::clickSpan);
}

// Scene data's calls of the CS button's double click: {"target", "method"[, "argument"]}.
void AddSceneCalls(engine::ButtonClickedEvent& event, const nlohmann::json& v) {
  if (!v.is_array()) throw engine::FieldError("field 'onDoubleClick' expects a list of calls, got " + v.dump());
  for (const nlohmann::json& call : v) {
    if (!call.is_object() || !call.contains("target") || !call["target"].is_string() || !call.contains("method") ||
        !call["method"].is_string())
      throw engine::FieldError("field 'onDoubleClick': each call needs a \"target\" and a \"method\" text");
    std::string target = call["target"].get<std::string>();
    std::string method = call["method"].get<std::string>();
    std::string argument;
    if (call.contains("argument")) {
      if (!call["argument"].is_string()) throw engine::FieldError("field 'onDoubleClick': \"argument\" must be a text");
      argument = call["argument"].get<std::string>();
    }
    event.AddListener([target, method, argument] {
      if (engine::GameObject* go = engine::GameObject::Find(target)) go->SendMessage(method, argument);
    });
  }
}

void RegisterGestureComponents() {
  using R = engine::ComponentRegistry;
  R::Register<Z5UIButtonExtend>("Z5UIButtonExtend")
      .Field("isAlphaTest", &Z5UIButtonExtend::isAlphaTest)
      .Field("alphaThreshold", &Z5UIButtonExtend::alphaThreshold)
      .Field("isScale", &Z5UIButtonExtend::isScale)
      .Field("enableDoubleClick", &Z5UIButtonExtend::enableDoubleClick)
      .Field("clickSpan", &Z5UIButtonExtend::clickSpan)
      .Field("dragJudgement", &Z5UIButtonExtend::dragJudgement);
  R::Register<Z5UIEventTrigger>("Z5UIEventTrigger");
  R::Register<Z5UIButtonExtendCS>("Z5UIButtonExtendCS")
      .Field("interactable",
             [](Z5UIButtonExtendCS& b, const nlohmann::json& v) { b.set_interactable(R::Convert<bool>(v, "interactable")); })
      .Field("onDoubleClick", [](Z5UIButtonExtendCS& b, const nlohmann::json& v) { AddSceneCalls(b.onDoubleClick, v); });
  R::Register<Z5UIButtonEffect>("Z5UIButtonEffect")
      .Field("isScale", &Z5UIButtonEffect::isScale)
      .Field("isAlphaTest", &Z5UIButtonEffect::isAlphaTest)
      .Field("alphaThreshold", &Z5UIButtonEffect::alphaThreshold)
      .Field("enableDoubleClick", &Z5UIButtonEffect::enableDoubleClick)
      .Field("clickSpan", &Z5UIButtonEffect::clickSpan);
  Z5UIButtonExtend::RegisterMethods();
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

// ---- emoji ----

void BindEmoji(lua::Registrar& r) {
  using engine::UIVertex;
  std::initializer_list<std::pair<const char*, lua_Integer>> emojiTypes = {{"e_SingleStatic", 0},
                                                                          {"e_MultiDynamitic", 1}};
  std::initializer_list<std::pair<const char*, lua_Integer>> imageTypes = {{"eNormal", 0}, {"ePanel", 1}};
  r.Enum("EmojiType", emojiTypes);
  r.Enum("EmojiImageType", imageTypes);

  r.Class<EmojiInfo>("EmojiInfo")
      .Constructor<>()
      .Field("emojiIndex", &EmojiInfo::emojiIndex)
      .Field("emojiType", &EmojiInfo::emojiType)
      .Property("uv", [](const EmojiInfo& i) { return std::vector<Vector2>(i.uv.begin(), i.uv.end()); },
                [](EmojiInfo& i, const std::vector<Vector2>& uv) {
                  for (size_t c = 0; c < 4; ++c) i.uv[c] = c < uv.size() ? uv[c] : Vector2::zero;
                })
      .Field("size", &EmojiInfo::size)
      .Field("frameCount", &EmojiInfo::frameCount);

  r.Class<EmojiAssetInfo>("EmojiAssetInfo")
      .Constructor<>()
      .Field("indexStart", &EmojiAssetInfo::indexStart)
      .Field("emojiCount", &EmojiAssetInfo::emojiCount)
      .Field("assetName", &EmojiAssetInfo::assetName);

  r.Class<engine::ScriptableObject>("ScriptableObject").Base<engine::Object>();
  r.Class<EmojiProfiler>("EmojiProfiler")
      .Base<engine::ScriptableObject>()
      .Field("emojiAssetCount", &EmojiProfiler::emojiAssetCount)
      .Property("allEmojiAssetInfos", [](const EmojiProfiler& p) { return p.allEmojiAssetInfos; })
      .Method("GetEmojiAssetInfo", [](const EmojiProfiler& p, int index) { return p.GetEmojiAssetInfo(index); });

  r.Class<EmojiAsset>("EmojiAsset")
      .Base<engine::ScriptableObject>()
      .Field("assetName", &EmojiAsset::assetName)
      .Field("startIndex", &EmojiAsset::startIndex)
      .Field("emojiCount", &EmojiAsset::emojiCount)
      .Property("emojiTexture", [](const EmojiAsset& a) { return a.emojiTexture.get(); },
                [](EmojiAsset& a, engine::Texture2D* t) { a.emojiTexture = t; })
      .Property("emojiMat", [](const EmojiAsset& a) { return a.emojiMat.get(); },
                [](EmojiAsset& a, engine::Material* m) { a.emojiMat = m; })
      .Property("EmojiMaterial", [](const EmojiAsset& a) { return a.EmojiMaterial(); },
                [](EmojiAsset& a, engine::Material* m) { a.SetEmojiMaterial(m); })
      .Property("emojiInfoList", [](const EmojiAsset& a) { return a.emojiInfoList; })
      .Method("GetEmojiInfo", [](const EmojiAsset& a, int index) { return a.GetEmojiInfo(index); })
      .Method("GetLocalEmojiInfo", [](const EmojiAsset& a, int index) { return a.GetLocalEmojiInfo(index); })
      .Method("Release", [](EmojiAsset& a) { a.Release(); });

  r.Class<EmojiReplaceInfo>("EmojiReplaceInfo")
      .Constructor<>()
      .Property("emojiAsset", [](const EmojiReplaceInfo& e) { return e.emojiAsset.get(); },
                [](EmojiReplaceInfo& e, EmojiAsset* a) { e.emojiAsset = a; })
      .Field("emojiInfo", &EmojiReplaceInfo::emojiInfo)
      .Field("replaceStartIndex", &EmojiReplaceInfo::replaceStartIndex)
      .Field("replaceLength", &EmojiReplaceInfo::replaceLength)
      .Field("replaceVertices", &EmojiReplaceInfo::replaceVertices)
      .Field("emojiIndex", &EmojiReplaceInfo::emojiIndex);

  r.Class<EmojiGroupInfo>("EmojiGroupInfo")
      .Constructor<>()
      .Property("emojiAsset", [](const EmojiGroupInfo& g) { return g.emojiAsset.get(); },
                [](EmojiGroupInfo& g, EmojiAsset* a) { g.emojiAsset = a; })
      .Field("startIndex", &EmojiGroupInfo::startIndex)
      .Field("emojiCount", &EmojiGroupInfo::emojiCount)
      .Field("emojiVerts", &EmojiGroupInfo::emojiVerts)
      .Field("startGridIndex", &EmojiGroupInfo::startGridIndex)
      .Field("endGridIndex", &EmojiGroupInfo::endGridIndex);

  using U = EmojiUtils;
  r.StaticClass("EmojiUtils")
      .StaticField("s_EmojiResPath", &U::s_EmojiResPath)
      .StaticField("s_EmojiProfilerName", &U::s_EmojiProfilerName)
      .StaticField("s_EmojiShaderName", &U::s_EmojiShaderName)
      .StaticProperty("s_EmojiShader", [] { return U::s_EmojiShader.get(); })
      .StaticProperty("s_EmojiProfiler", [] { return U::s_EmojiProfiler.get(); })
      .StaticProperty("s_LoadEmojiAssetDic",
                      []() -> std::optional<core::OrderedMap<std::string, EmojiAsset*>> {
                        if (!U::s_LoadEmojiAssetDic) return std::nullopt;
                        core::OrderedMap<std::string, EmojiAsset*> out;
                        for (auto& [name, sheet] : *U::s_LoadEmojiAssetDic) out.insert_or_assign(name, sheet.get());
                        return out;
                      })
      .StaticField("s_FramePerSecond", &U::s_FramePerSecond)
      .StaticMethod("Init", [] { U::Init(); })
      .StaticMethod("Release", [] { U::Release(); })
      .StaticMethod("LoadEmojiAsset", [](std::string name) { return U::LoadEmojiAsset(name); })
      .StaticMethod("GetEmojiAsset", [](int index) {
        auto [sheet, info] = U::GetEmojiAsset(index);
        return std::make_tuple(sheet, info);
      })
      .StaticMethod("GetEmojiAsset", [](std::string name) { return U::GetEmojiAsset(name); })
      .StaticMethod("SetEmojiFramePerSecond", [](int fps) { U::SetEmojiFramePerSecond(fps); });

  // Material values the emoji service sets.
  r.Class<engine::Material>("Material")
      .Property("mainTexture", [](const engine::Material& m) -> engine::Object* { return m.mainTexture(); })
      .Method("GetFloat", [](const engine::Material& m, std::string p) { return m.GetFloat(p); })
      .Method("SetFloat", [](engine::Material& m, std::string p, float v) { m.SetFloat(p, v); });

  r.Class<EmojiImage>("EmojiImage")
      .Base<engine::MaskableGraphic>()
      .Constructor([] {
        engine::GameObject* go = engine::GameObject::Create("EmojiImage", true);
        return go->AddComponent<EmojiImage>();
      })
      .Property("imageType", [](const EmojiImage& i) { return i.imageType; },
                [](EmojiImage& i, EmojiImageType t) { i.imageType = t; })
      .Property("emojiAsset", [](const EmojiImage& i) { return i.emojiAsset.get(); })
      .Property("emojiMaterial", [](const EmojiImage& i) { return i.emojiMaterial.get(); })
      .Property("emojiReplaceInfos", [](const EmojiImage& i) { return i.emojiReplaceInfos; })
      .Property("emojiVerts", [](const EmojiImage& i) { return i.emojiVerts; })
      .Method("Init", [](EmojiImage& i, engine::RectTransform* parent, EmojiAsset* asset, EmojiImageType type) {
        i.Init(parent, asset, type);
      })
      .Method("AddEmoji", [](EmojiImage& i, std::shared_ptr<EmojiReplaceInfo> e) { i.AddEmoji(std::move(e)); })
      .Method("SetEmojisVerts", [](EmojiImage& i, std::vector<UIVertex> v) { i.SetEmojisVerts(v); })
      .Method("SetEmojiIndex", [](EmojiImage& i, int n) { i.SetEmojiIndex(n); })
      .Method("ClearEmojis", [](EmojiImage& i) { i.ClearEmojis(); })
      .Method("SetMaterialDirty", [](EmojiImage& i) { i.SetMaterialDirty(); });

  r.Class<EmojiPanel>("EmojiPanel")
      .Base<engine::MaskableGraphic>()
      .Constructor([] {
        engine::GameObject* go = engine::GameObject::Create("EmojiPanel", true);
        return go->AddComponent<EmojiPanel>();
      })
      .Method("AddEmojiGroup", [](EmojiPanel& p, std::string name, int start, int count) {
        p.AddEmojiGroup(name, start, count);
      })
      .Method("RemoveEmojiGroup", [](EmojiPanel& p, std::string name) { p.RemoveEmojiGroup(name); })
      .Method("ShowEmojiImage", [](EmojiPanel& p, std::shared_ptr<EmojiGroupInfo> g) { p.ShowEmojiImage(g); })
      .Method("SetLayoutParams", [](EmojiPanel& p, int xCount, int yCount, float xStart, float yStart, float xSpace,
                                    float ySpace, float sizeX, float sizeY) {
        p.SetLayoutParams(xCount, yCount, xStart, yStart, xSpace, ySpace, sizeX, sizeY);
      })
      .Method("SetClickCallback", [](EmojiPanel& p, lua::Function f) { p.SetClickCallback(std::move(f)); })
      .Method("UpdatePanel", [](EmojiPanel& p) { p.UpdatePanel(); })
      .Method("OnPointerClick", [](EmojiPanel& p, engine::PointerEventData& e) { p.OnPointerClick(e); })
      .Property("emojiGroups",
                [](const EmojiPanel& p) {
                  core::OrderedMap<std::string, std::shared_ptr<EmojiGroupInfo>> out;
                  for (auto& [name, g] : p.emojiGroups.Ordered()) out.insert_or_assign(name, g);
                  return out;
                })
      .Property("xGridCount", [](const EmojiPanel& p) { return p.xGridCount; })
      .Property("yGridCount", [](const EmojiPanel& p) { return p.yGridCount; });
}

// ---- rich text ----

void BindRichText(lua::Registrar& r) {
  using T = RichText;
  r.Class<T::HrefInfo>("HrefInfo")
      .Constructor<>()
      .Field("startIndex", &T::HrefInfo::startIndex)
      .Field("endIndex", &T::HrefInfo::endIndex)
      .Field("name", &T::HrefInfo::name)
      .Field("boxes", &T::HrefInfo::boxes);
  r.Class<T::HrefClickEvent>("HrefClickEvent").Base<engine::UIEventBase>();

  r.Class<T>("RichText")
      .Base<TextExtend>()
      .Constructor([] {
        engine::GameObject* go = engine::GameObject::Create("RichText", true);
        return go->AddComponent<T>();
      })
      .Property("text", [](const T& t) { return t.text(); },
                [](T& t, std::optional<std::string> s) { t.SetText(std::move(s)); })
      .Method("SetText", [](T& t, std::optional<std::string> s) { t.SetText(std::move(s)); })
      .Method("RegisterClickFunc", [](T& t, lua::Function f) { t.RegisterClickFunc(std::move(f)); })
      .Method("Clear", [](T& t) { t.Clear(); })
      .Method("OnPointerClick", [](T& t, engine::PointerEventData& e) { t.OnPointerClick(e); })
      .Method("SetVerticesDirty", [](T& t) { t.SetVerticesDirty(); })
      .Method("CreateEmojiImage", [](T& t, EmojiAsset* a) { return t.CreateEmojiImage(a); })
      .Method("GetLineHeight", [](T& t, int line) { return t.GetLineHeight(line); })
      .Method("OnHrefClick", [](T& t, std::string name) { t.OnHrefClick(name); })
      .Property("CanvasScaleFactor", [](const T& t) { return t.CanvasScaleFactor(); })
      .Property("m_OnHrefClick", [](T& t) -> engine::UIEventBase* { return &t.m_OnHrefClick; })
      .Property("m_HrefInfos", [](const T& t) { return t.m_HrefInfos; })
      .StaticField("S_ReplaceSpaceWithNoBreakingSpace", &T::S_ReplaceSpaceWithNoBreakingSpace)
      .StaticWriteOnly("IsEmojiOn", [](bool on) { T::s_IsEmojiOn = on; })
      .StaticWriteOnly("YOffset", [](float y) { T::s_YOffset = y; })
      .StaticWriteOnly("EmojiFormatStr", [](std::optional<std::string> f) { T::emojiFormatStr = f.value_or(""); });
}

// The extended label's scene fields, for it and for the labels derived from it.
template <class T>
void TextExtendFields(engine::ComponentRegistry::Builder<T>& b) {
  namespace f = engine::fields;
  using R = engine::ComponentRegistry;
  f::TextFields(b);
  auto flag = [](bool T::*member, const char* name) {
    return [member, name](T& t, const nlohmann::json& v) { t.*member = R::Convert<bool>(v, name); };
  };
  b.Field("m_ShowMode", [](T& t, const nlohmann::json& v) { t.m_ShowMode = f::EnumValue<TextShowMode>(v, "m_ShowMode"); })
      .Field("m_GradientColor", flag(&T::m_GradientColor, "m_GradientColor"))
      .Field("m_ReverseTriangle", flag(&T::m_ReverseTriangle, "m_ReverseTriangle"))
      .Field("m_CustomBold", flag(&T::m_CustomBold, "m_CustomBold"))
      .Field("m_FontSizeType",
             [](T& t, const nlohmann::json& v) { t.m_FontSizeType = f::EnumValue<FontSizeType>(v, "m_FontSizeType"); })
      .Field("m_TopLeftColor", [](T& t, const nlohmann::json& v) { t.m_TopLeftColor = f::ColorValue(v, "m_TopLeftColor"); })
      .Field("m_TopRightColor",
             [](T& t, const nlohmann::json& v) { t.m_TopRightColor = f::ColorValue(v, "m_TopRightColor"); })
      .Field("m_BottomLeftColor",
             [](T& t, const nlohmann::json& v) { t.m_BottomLeftColor = f::ColorValue(v, "m_BottomLeftColor"); })
      .Field("m_BottomRightColor",
             [](T& t, const nlohmann::json& v) { t.m_BottomRightColor = f::ColorValue(v, "m_BottomRightColor"); })
      .Field("m_VerticalSpace",
             [](T& t, const nlohmann::json& v) { t.m_VerticalSpace = R::Convert<float>(v, "m_VerticalSpace"); })
      .Field("m_HorizontalSpace",
             [](T& t, const nlohmann::json& v) { t.m_HorizontalSpace = R::Convert<float>(v, "m_HorizontalSpace"); })
      .Field("m_RealFontSize",
             [](T& t, const nlohmann::json& v) { t.m_RealFontSize = R::Convert<int>(v, "m_RealFontSize"); })
      .Field("m_SupportShadow", flag(&T::m_SupportShadow, "m_SupportShadow"))
      .Field("m_SupportOutline", flag(&T::m_SupportOutline, "m_SupportOutline"));
}

void RegisterComponents() {
  using R = engine::ComponentRegistry;
  namespace f = engine::fields;
  auto text = R::Register<TextExtend>("TextExtend");
  TextExtendFields(text);
  auto rich = R::Register<RichText>("RichText");
  TextExtendFields(rich);
  auto image = R::Register<EmojiImage>("EmojiImage");
  f::GraphicFields(image);
  auto panel = R::Register<EmojiPanel>("EmojiPanel");
  f::GraphicFields(panel);
  EmojiProfiler::RegisterDataType();
  EmojiAsset::RegisterDataType();
}

}  // namespace

void Bind(lua::Registrar& r) {
  BindToolkit(r);
  BindTweenLibrary(r);
  BindTextExtend(r);
  BindEventSystem(r);
  BindGestures(r);
  BindTweenParams(r);
  BindEmoji(r);
  BindRichText(r);
  BindUiBehaviours(r);
  BindSdf(r);
  BindInputField(r);
}

void Register() {
  RegisterComponents();
  RegisterGestureComponents();
  RegisterSdf();
  RegisterInputFieldComponents();
  engine::ComponentRegistry::Register<TweenParamsApplier>("TweenParamsApplier");
  RegisterUiBehaviours();
  lua::Bindings::Add("ui", [](lua::Registrar& r) { Bind(r); });
}

void ResetStatics() {
  TextExtend::ResetStatics();
  Z5UIButtonExtend::ResetStatics();
  tween::Manager::Clear();
  RichText::ResetStatics();
  EmojiUtils::ResetStatics();
  ResetUiBehaviours();
  ResetSdfStatics();
  ResetInputFieldStatics();
}

}  // namespace ui
