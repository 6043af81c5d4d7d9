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
#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/engine/ui/WidgetFields.h"
#include "platform/lua/Lua.h"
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

// ---- emoji ----

void BindEmoji(lua::Registrar& r) {
  using engine::UIVertex;
  std::initializer_list<std::pair<const char*, lua_Integer>> emojiTypes = {{"e_SingleStatic", 0},
                                                                          {"e_MultiDynamitic", 1}};
  std::initializer_list<std::pair<const char*, lua_Integer>> imageTypes = {{"eNormal", 0}, {"ePanel", 1}};
  r.Enum("EmojiType", emojiTypes);
  r.Enum("EmojiImageType", imageTypes);

  // Scripts reach the toolkit's engine types of a click; a pointer event of their own
  // drives a click by hand.
  r.Class<engine::PointerEventData>("PointerEventData")
      .Base<engine::BaseEventData>()
      .Constructor([] { return std::make_shared<engine::PointerEventData>(); })
      .Property("position", [](const engine::PointerEventData& e) { return e.position; },
                [](engine::PointerEventData& e, const Vector2& p) { e.position = p; });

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
  BindTextExtend(r);
  BindEmoji(r);
  BindRichText(r);
}

void Register() {
  RegisterComponents();
  lua::Bindings::Add("ui", [](lua::Registrar& r) { Bind(r); });
}

void ResetStatics() {
  TextExtend::ResetStatics();
  RichText::ResetStatics();
  EmojiUtils::ResetStatics();
}

}  // namespace ui
