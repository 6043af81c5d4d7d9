// The SDF text's script surface and scene fields: the renderer's label (SdfText, what
// scripts read of its layout) and the rich-text label on it (SdfRichText).

#include <optional>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/WidgetFields.h"
#include "platform/lua/Lua.h"
#include "platform/sdf/SdfSpriteAsset.h"
#include "platform/sdf/SdfText.h"
#include "ui/SdfRichText.h"
#include "ui/SdfSpriteAssetExtend.h"
#include "ui/bind_ui.h"

namespace ui {

namespace {

using sdf::SdfText;

const sdf::SdfLinkInfo* Link(SdfText& t, int i) {
  const auto& links = t.textInfo().linkInfo;
  if (i < 0 || static_cast<size_t>(i) >= links.size()) return nullptr;
  return &links[static_cast<size_t>(i)];
}

// The i-th drawn sprite of the layout.
const sdf::SdfCharacterInfo* Sprite(SdfText& t, int i) {
  if (i < 0) return nullptr;
  for (const sdf::SdfCharacterInfo& c : t.textInfo().characterInfo)
    if (c.elementType == sdf::SdfElementType::Sprite && c.isVisible && i-- == 0) return &c;
  return nullptr;
}

void BindSdfText(lua::Registrar& r) {
  r.Class<SdfText>("SdfText")
      .Base<engine::MaskableGraphic>()
      .Constructor([] {
        engine::GameObject* go = engine::GameObject::Create("SdfText", true);
        return go->AddComponent<SdfText>();
      })
      .Property("text", [](const SdfText& t) { return t.text(); },
                [](SdfText& t, std::optional<std::string> s) { t.set_text(s.value_or(std::string())); })
      .Method("SetText", [](SdfText& t, std::optional<std::string> s) { t.SetText(s.value_or(std::string())); })
      .Property("fontSize", [](const SdfText& t) { return t.fontSize(); }, [](SdfText& t, float v) { t.set_fontSize(v); })
      .Property("enableWordWrapping", [](const SdfText& t) { return t.enableWordWrapping(); },
                [](SdfText& t, bool on) { t.set_enableWordWrapping(on); })
      .Method("ForceMeshUpdate", [](SdfText& t) { t.ForceMeshUpdate(); })
      .Property("characterCount", [](SdfText& t) { return static_cast<int>(t.textInfo().characterInfo.size()); })
      .Property("lineCount", [](SdfText& t) { return static_cast<int>(t.textInfo().lineInfo.size()); })
      .Property("linkCount", [](SdfText& t) { return static_cast<int>(t.textInfo().linkInfo.size()); })
      .Property("spriteCount", [](SdfText& t) { return t.textInfo().spriteCount; })
      .Method("GetLinkID",
              [](SdfText& t, int i) -> std::optional<std::string> {
                const sdf::SdfLinkInfo* l = Link(t, i);
                return l ? std::optional<std::string>(l->linkID) : std::nullopt;
              })
      // The link's first character's box (local units): x, y, width, height.
      .Method("GetLinkRect",
              [](SdfText& t, int i) -> std::optional<std::tuple<float, float, float, float>> {
                const sdf::SdfLinkInfo* l = Link(t, i);
                const auto& chars = t.textInfo().characterInfo;
                if (!l || l->linkTextLength <= 0 || static_cast<size_t>(l->linkTextfirstCharacterIndex) >= chars.size())
                  return std::nullopt;
                const sdf::SdfCharacterInfo& c = chars[static_cast<size_t>(l->linkTextfirstCharacterIndex)];
                return std::tuple{c.bottomLeft.x, c.bottomLeft.y, c.topRight.x - c.bottomLeft.x,
                                  c.topRight.y - c.bottomLeft.y};
              })
      // The i-th drawn sprite (from 0): its sprite asset's name and its index.
      .Method("GetSpriteInfo", [](SdfText& t, int i) -> std::optional<std::tuple<std::string, int>> {
        const sdf::SdfCharacterInfo* c = Sprite(t, i);
        if (!c || !c->spriteAsset) return std::nullopt;
        return std::tuple{c->spriteAsset->name(), c->spriteIndex};
      });
}

void BindSdfRichText(lua::Registrar& r) {
  using T = SdfRichText;
  r.Class<T::HrefInfo>("SdfHrefInfo")
      .Constructor<>()
      .Field("m_Id", &T::HrefInfo::m_Id)
      .Field("m_HrefInfo", &T::HrefInfo::m_HrefInfo)
      .Field("m_HrefName", &T::HrefInfo::m_HrefName);
  r.Class<T::HrefCLickEvent>("HrefCLickEvent").Base<engine::UIEventBase>();

  r.Class<T>("SdfRichText")
      .Base<SdfText>()
      .Constructor([] {
        engine::GameObject* go = engine::GameObject::Create("SdfRichText", true);
        return go->AddComponent<T>();
      })
      .Property("text", [](const T& t) { return t.text(); },
                [](T& t, std::optional<std::string> s) { t.SetText(std::move(s)); })
      .Method("SetText", [](T& t, std::optional<std::string> s) { t.SetText(std::move(s)); })
      .Method("RegisterClickFunc", [](T& t, lua::Function f) { t.RegisterClickFunc(std::move(f)); })
      .Method("OnPointerClick", [](T& t, engine::PointerEventData& e) { t.OnPointerClick(e); })
      .StaticMethod("ResetSpriteAssets", [] { T::ResetSpriteAssets(); })
      .Property("m_HrefInfoList", [](const T& t) { return t.m_HrefInfoList; })
      .Property("m_OnHrefClick", [](T& t) -> engine::UIEventBase* { return &t.m_OnHrefClick; })
      .Property("m_TextComponent", [](const T& t) { return t.m_TextComponent.get(); })
      .Property("m_Canvas", [](const T& t) { return t.m_Canvas.get(); })
      .Property("fontAssetSize", [](const T& t) { return t.fontAssetSize; })
      .Property("halfFontAssetSize", [](const T& t) { return t.halfFontAssetSize; })
      .Property("m_RectWidth", [](const T& t) { return t.m_RectWidth; });
}

// The label's scene fields: the graphic's, "text" (shown as written), "fontSize",
// "enableWordWrapping".
template <class T>
void SdfTextFields(engine::ComponentRegistry::Builder<T>& b) {
  using R = engine::ComponentRegistry;
  engine::fields::GraphicFields(b);
  b.Field("text", [](T& t, const nlohmann::json& v) { t.SdfText::set_text(R::Convert<std::string>(v, "text")); })
      .Field("fontSize", [](T& t, const nlohmann::json& v) { t.set_fontSize(R::Convert<float>(v, "fontSize")); })
      .Field("enableWordWrapping", [](T& t, const nlohmann::json& v) {
        t.set_enableWordWrapping(R::Convert<bool>(v, "enableWordWrapping"));
      });
}

// Scene data's calls of a link click: [{"target": object name, "method": name}], each
// sent the clicked link's href.
void AddHrefCalls(SdfRichText::HrefCLickEvent& event, const nlohmann::json& v) {
  if (!v.is_array()) throw engine::FieldError("field 'm_OnHrefClick' expects a list of calls, got " + v.dump());
  for (const nlohmann::json& call : v) {
    if (!call.is_object() || !call.contains("target") || !call["target"].is_string() || !call.contains("method") ||
        !call["method"].is_string())
      throw engine::FieldError("field 'm_OnHrefClick': each call needs a \"target\" and a \"method\" text");
    std::string target = call["target"].get<std::string>();
    std::string method = call["method"].get<std::string>();
    event.AddListener([target, method](std::string href) {
      if (engine::GameObject* go = engine::GameObject::Find(target)) go->SendMessage(method, href);
    });
  }
}

}  // namespace

void BindSdf(lua::Registrar& r) {
  BindSdfText(r);
  BindSdfRichText(r);
}

void RegisterSdf() {
  using R = engine::ComponentRegistry;
  sdf::SdfSpriteAsset::RegisterDataType();
  auto text = R::Register<SdfText>("SdfText");
  SdfTextFields(text);
  auto rich = R::Register<SdfRichText>("SdfRichText");
  SdfTextFields(rich);
  rich.Field("m_OnHrefClick", [](SdfRichText& t, const nlohmann::json& v) { AddHrefCalls(t.m_OnHrefClick, v); });
}

void ResetSdfStatics() { SdfRichText::ResetStatics(); }

}  // namespace ui
