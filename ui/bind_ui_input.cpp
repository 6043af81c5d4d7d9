// The input field's script surface and scene fields, and the engine's text input that
// it works on (the on-screen keyboard, key events, the copy buffer), which scripts and
// tests drive as the phone's user would.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Utf.h"
#include "platform/engine/GUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TextInput.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/lua/Lua.h"
#include "ui/InputFieldExtend.h"
#include "ui/bind_ui.h"

namespace ui {

namespace {

using engine::Event;
using engine::TouchScreenKeyboard;
using F = InputFieldExtend;

// One UTF-16 code unit from a script value: an integer 0..65535, or the first unit of
// a text ("" gives 0). Other values give 0.
char16_t CharOf(const lua::Value& v) {
  if (v.IsInteger() || (v.IsNumber() && v.AsNumber() == static_cast<lua_Number>(static_cast<long long>(v.AsNumber())))) {
    const lua_Number n = v.AsNumber();
    return n >= 0 && n <= 0xFFFF ? static_cast<char16_t>(static_cast<int>(n)) : char16_t(0);
  }
  if (v.IsString()) {
    const std::u16string u = core::ToUtf16(v.AsString());
    return u.empty() ? char16_t(0) : u[0];
  }
  return 0;
}

char16_t CheckedChar(const lua::Value& v, const char* what) {
  if (v.IsString()) return CharOf(v);
  if (!v.IsNumber()) lua::RaiseError(std::string(what) + ": a character (a code unit or a one-character text) expected");
  const lua_Number n = v.AsNumber();
  if (!(n >= 0 && n <= 0xFFFF) || n != static_cast<lua_Number>(static_cast<long long>(n)))
    lua::RaiseError(std::string(what) + ": a code unit from 0 to 65535 expected");
  return static_cast<char16_t>(static_cast<int>(n));
}

// ---- listeners added directly to the field's events ----

struct DirectListener {
  engine::Ref<engine::UIEventBase> event;
  lua::Function func;
  engine::ListenerId id = 0;
};

std::vector<DirectListener>& directListeners() {
  static std::vector<DirectListener> list;
  return list;
}

template <class E>
void AddDirect(E& event, lua::Function f) {
  if (!f) return;
  auto& list = directListeners();
  std::erase_if(list, [](const DirectListener& l) { return !l.event || !l.event->HasListener(l.id); });
  lua::Function call = f;
  const engine::ListenerId id = event.AddListener([call](std::string text) { call.Call(text); });
  list.push_back({engine::Ref<engine::UIEventBase>(&event), std::move(f), id});
}

template <class E>
void RemoveDirect(E& event, const lua::Function& f) {
  auto& list = directListeners();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->event.get() != &event || !(it->func == f)) continue;
    event.RemoveListener(it->id);
    list.erase(it);
    return;
  }
}

template <class E>
void BindStringEvent(lua::Registrar& r, const char* name) {
  r.Class<E>(name)
      .template Base<engine::UIEventBase>()
      .Constructor([] { return std::make_shared<E>(); })
      .Method("AddListener", [](E& e, lua::Function f) { AddDirect(e, std::move(f)); })
      .Method("RemoveListener", [](E& e, lua::Function f) { RemoveDirect(e, f); })
      .Method("Invoke", [](E& e, std::optional<std::string> text) { e.Invoke(text.value_or(std::string())); });
}

// ---- the engine's text input ----

void BindTextInput(lua::Registrar& r) {
  using K = TouchScreenKeyboard;
  using T = engine::TouchScreenKeyboardType;
  r.Enum("TouchScreenKeyboardType", {{"Default", 0},
                                     {"ASCIICapable", 1},
                                     {"NumbersAndPunctuation", 2},
                                     {"URL", 3},
                                     {"NumberPad", 4},
                                     {"PhonePad", 5},
                                     {"NamePhonePad", 6},
                                     {"EmailAddress", 7},
                                     {"NintendoNetworkAccount", 8},
                                     {"Social", 9},
                                     {"Search", 10}});
  r.Class<K>("TouchScreenKeyboard")
      .Enum("Status", {{"Visible", 0}, {"Done", 1}, {"Canceled", 2}, {"LostFocus", 3}})
      .StaticProperty("isSupported", [] { return K::isSupported(); },
                      [](std::optional<bool> on) { K::set_isSupported(on); })
      .StaticProperty("hideInput", [] { return K::hideInput(); }, [](bool on) { K::set_hideInput(on); })
      .StaticProperty("visible", [] { return K::visible(); })
      .StaticProperty("current", [] { return K::current(); })
      .StaticProperty("openCount", [] { return K::openCount(); })
      .StaticMethod("Open", [](std::string text) { return K::Open(text); })
      .StaticMethod("Open", [](std::string text, T type) { return K::Open(text, type); })
      .StaticMethod("Open", [](std::string text, T type, bool ac) { return K::Open(text, type, ac); })
      .StaticMethod("Open", [](std::string text, T type, bool ac, bool ml) { return K::Open(text, type, ac, ml); })
      .StaticMethod("Open",
                    [](std::string text, T type, bool ac, bool ml, bool s) { return K::Open(text, type, ac, ml, s); })
      .StaticMethod("Open", [](std::string text, T type, bool ac, bool ml, bool s, bool alert) {
        return K::Open(text, type, ac, ml, s, alert);
      })
      .StaticMethod("Open", [](std::string text, T type, bool ac, bool ml, bool s, bool alert, std::string ph) {
        return K::Open(text, type, ac, ml, s, alert, ph);
      })
      .Property("text", [](const K& k) { return k.text(); },
                [](K& k, std::optional<std::string> t) { k.set_text(t.value_or(std::string())); })
      .Property("active", [](const K& k) { return k.active(); }, [](K& k, bool on) { k.set_active(on); })
      .Property("status", [](const K& k) { return k.status(); })
      .Property("done", [](const K& k) { return k.done(); })
      .Property("wasCanceled", [](const K& k) { return k.wasCanceled(); })
      .Property("type", [](const K& k) { return k.type(); })
      .Property("autocorrection", [](const K& k) { return k.autocorrection(); })
      .Property("multiline", [](const K& k) { return k.multiline(); })
      .Property("secure", [](const K& k) { return k.secure(); })
      .Property("alert", [](const K& k) { return k.alert(); })
      .Property("textPlaceholder", [](const K& k) { return k.textPlaceholder(); })
      .Property("canGetSelection", [](const K& k) { return k.canGetSelection(); })
      .Property("canSetSelection", [](const K& k) { return k.canSetSelection(); })
      // The selection as two results: start and length.
      .Method("GetSelection", [](const K& k) { return std::make_tuple(k.selection().start, k.selection().length); })
      .Method("SetSelection", [](K& k, int start, int length) { k.set_selection({start, length}); })
      .Method("Type", [](K& k, std::optional<std::string> t) { k.Type(t.value_or(std::string())); })
      .Method("Backspace", [](K& k) { k.Backspace(); })
      .Method("Done", [](K& k) { k.Done(); })
      .Method("Cancel", [](K& k) { k.Cancel(); });

  r.Enum("IMECompositionMode", {{"Auto", 0}, {"On", 1}, {"Off", 2}});
  r.Enum("EventType", {{"MouseDown", 0},
                       {"MouseUp", 1},
                       {"MouseMove", 2},
                       {"MouseDrag", 3},
                       {"KeyDown", 4},
                       {"KeyUp", 5},
                       {"ScrollWheel", 6},
                       {"Repaint", 7},
                       {"Layout", 8},
                       {"DragUpdated", 9},
                       {"DragPerform", 10},
                       {"Ignore", 11},
                       {"Used", 12},
                       {"ValidateCommand", 13},
                       {"ExecuteCommand", 14},
                       {"DragExited", 15},
                       {"ContextClick", 16}});
  r.Enum("EventModifiers", {{"None", 0},
                            {"Shift", 1},
                            {"Control", 2},
                            {"Alt", 4},
                            {"Command", 8},
                            {"Numeric", 16},
                            {"CapsLock", 32},
                            {"FunctionKey", 64}});
  r.Enum("KeyCode", {{"None", 0},         {"Backspace", 8},    {"Tab", 9},          {"Clear", 12},
                     {"Return", 13},      {"Pause", 19},       {"Escape", 27},      {"Space", 32},
                     {"Alpha0", 48},      {"Alpha1", 49},      {"Alpha2", 50},      {"Alpha3", 51},
                     {"Alpha4", 52},      {"Alpha5", 53},      {"Alpha6", 54},      {"Alpha7", 55},
                     {"Alpha8", 56},      {"Alpha9", 57},      {"A", 97},           {"B", 98},
                     {"C", 99},           {"D", 100},          {"E", 101},          {"F", 102},
                     {"G", 103},          {"H", 104},          {"I", 105},          {"J", 106},
                     {"K", 107},          {"L", 108},          {"M", 109},          {"N", 110},
                     {"O", 111},          {"P", 112},          {"Q", 113},          {"R", 114},
                     {"S", 115},          {"T", 116},          {"U", 117},          {"V", 118},
                     {"W", 119},          {"X", 120},          {"Y", 121},          {"Z", 122},
                     {"Delete", 127},     {"Keypad0", 256},    {"KeypadEnter", 271}, {"UpArrow", 273},
                     {"DownArrow", 274},  {"RightArrow", 275}, {"LeftArrow", 276},  {"Insert", 277},
                     {"Home", 278},       {"End", 279},        {"PageUp", 280},     {"PageDown", 281},
                     {"F1", 282},         {"RightShift", 303}, {"LeftShift", 304},  {"RightControl", 305},
                     {"LeftControl", 306}, {"RightAlt", 307},  {"LeftAlt", 308}});

  r.Class<Event>("Event")
      .Constructor<>()
      .Field("type", &Event::type)
      .Field("keyCode", &Event::keyCode)
      .Field("modifiers", &Event::modifiers)
      .Field("commandName", &Event::commandName)
      .Property("character", [](const Event& e) { return static_cast<int>(e.character); },
                [](Event& e, lua::Value v) { e.character = CheckedChar(v, "Event.character"); })
      .Property("shift", [](const Event& e) { return e.shift(); })
      .Property("control", [](const Event& e) { return e.control(); })
      .Property("alt", [](const Event& e) { return e.alt(); })
      .Property("command", [](const Event& e) { return e.command(); })
      // The fake's keys: the event is queued for the next frame.
      .StaticMethod("Feed", [](const Event& e) { Event::Feed(e); })
      .StaticMethod("PopEvent", [](Event& out) { return Event::PopEvent(out); });

  r.StaticClass("GUIUtility")
      .StaticProperty("systemCopyBuffer", [] { return engine::GUIUtility::systemCopyBuffer(); },
                      [](std::optional<std::string> t) { engine::GUIUtility::set_systemCopyBuffer(t.value_or("")); });
}

// ---- the field ----

// The script validator: (text, charIndex, addedChar as a code unit) -> a code unit or a
// one-character text; anything else (nil, an error) drops the character.
F::OnValidateInput ScriptValidator(lua::Function f) {
  if (!f) return {};
  return [f](std::u16string_view text, int index, char16_t ch) -> char16_t {
    std::optional<std::vector<lua::Value>> out = f.CallValues(core::ToUtf8(text), index, static_cast<int>(ch));
    if (!out || out->empty()) return 0;
    return CharOf((*out)[0]);
  };
}

void BindField(lua::Registrar& r) {
  BindStringEvent<F::SubmitEvent>(r, "SubmitEvent");
  BindStringEvent<F::OnChangeEvent>(r, "OnChangeEvent");
  using SE = std::shared_ptr<F::SubmitEvent>;
  using CE = std::shared_ptr<F::OnChangeEvent>;
  using PD = engine::PointerEventData;
  using BD = engine::BaseEventData;
  r.Enum("CanvasUpdate",
         {{"Prelayout", 0}, {"Layout", 1}, {"PostLayout", 2}, {"PreRender", 3}, {"LatePreRender", 4}, {"MaxUpdateValue", 5}});
  r.Class<F>("InputFieldExtend")
      .Base<engine::Selectable>()
      .Enum("ContentType", {{"Standard", 0},
                            {"Autocorrected", 1},
                            {"IntegerNumber", 2},
                            {"DecimalNumber", 3},
                            {"Alphanumeric", 4},
                            {"Name", 5},
                            {"EmailAddress", 6},
                            {"Password", 7},
                            {"Pin", 8},
                            {"Custom", 9}})
      .Enum("InputType", {{"Standard", 0}, {"AutoCorrect", 1}, {"Password", 2}})
      .Enum("CharacterValidation",
            {{"None", 0}, {"Integer", 1}, {"Decimal", 2}, {"Alphanumeric", 3}, {"Name", 4}, {"EmailAddress", 5}})
      .Enum("LineType", {{"SingleLine", 0}, {"MultiLineSubmit", 1}, {"MultiLineNewline", 2}})
      .Enum("EditState", {{"Continue", 0}, {"Finish", 1}})
      .Constructor([] {
        engine::GameObject* go = engine::GameObject::Create("InputFieldExtend", true);
        return go->AddComponent<F>();
      })
      .Property("text", [](const F& f) { return f.text(); },
                [](F& f, std::optional<std::string> t) { f.set_text(std::move(t)); })
      .Property("textComponent", [](const F& f) { return f.textComponent(); },
                [](F& f, TextExtend* t) { f.set_textComponent(t); })
      .Property("placeholder", [](const F& f) { return f.placeholder(); },
                [](F& f, engine::Graphic* g) { f.set_placeholder(g); })
      .Property("contentType", [](const F& f) { return f.contentType(); },
                [](F& f, F::ContentType t) { f.set_contentType(t); })
      .Property("lineType", [](const F& f) { return f.lineType(); }, [](F& f, F::LineType t) { f.set_lineType(t); })
      .Property("inputType", [](const F& f) { return f.inputType(); }, [](F& f, F::InputType t) { f.set_inputType(t); })
      .Property("keyboardType", [](const F& f) { return f.keyboardType(); },
                [](F& f, engine::TouchScreenKeyboardType t) { f.set_keyboardType(t); })
      .Property("characterValidation", [](const F& f) { return f.characterValidation(); },
                [](F& f, F::CharacterValidation v) { f.set_characterValidation(v); })
      .Property("characterLimit", [](const F& f) { return f.characterLimit(); },
                [](F& f, int n) { f.set_characterLimit(n); })
      .Property("readOnly", [](const F& f) { return f.readOnly(); }, [](F& f, bool on) { f.set_readOnly(on); })
      .Property("asteriskChar", [](const F& f) { return static_cast<int>(f.asteriskChar()); },
                [](F& f, lua::Value v) { f.set_asteriskChar(CheckedChar(v, "asteriskChar")); })
      .Property("caretBlinkRate", [](const F& f) { return f.caretBlinkRate(); },
                [](F& f, float rate) { f.set_caretBlinkRate(rate); })
      .Property("caretWidth", [](const F& f) { return f.caretWidth(); }, [](F& f, int w) { f.set_caretWidth(w); })
      .Property("caretColor", [](const F& f) { return f.caretColor(); },
                [](F& f, const engine::Color& c) { f.set_caretColor(c); })
      .Property("customCaretColor", [](const F& f) { return f.customCaretColor(); },
                [](F& f, bool on) { f.set_customCaretColor(on); })
      .Property("selectionColor", [](const F& f) { return f.selectionColor(); },
                [](F& f, const engine::Color& c) { f.set_selectionColor(c); })
      .Property("shouldHideMobileInput", [](const F& f) { return f.shouldHideMobileInput(); },
                [](F& f, bool on) { f.set_shouldHideMobileInput(on); })
      .Property("onEndEdit", [](const F& f) { return f.m_OnEndEdit; }, [](F& f, SE e) { f.set_onEndEdit(std::move(e)); })
      .Property("onValueChanged", [](const F& f) { return f.m_OnValueChanged; },
                [](F& f, CE e) { f.set_onValueChanged(std::move(e)); })
      .WriteOnly("onValidateInput", [](F& f, lua::Function fn) { f.set_onValidateInput(ScriptValidator(std::move(fn))); })
      .Property("caretPosition", [](const F& f) { return f.caretPosition(); }, [](F& f, int p) { f.set_caretPosition(p); })
      .Property("selectionAnchorPosition", [](const F& f) { return f.selectionAnchorPosition(); },
                [](F& f, int p) { f.set_selectionAnchorPosition(p); })
      .Property("selectionFocusPosition", [](const F& f) { return f.selectionFocusPosition(); },
                [](F& f, int p) { f.set_selectionFocusPosition(p); })
      .Property("isFocused", [](const F& f) { return f.isFocused(); })
      .Property("multiLine", [](const F& f) { return f.multiLine(); })
      .Property("wasCanceled", [](const F& f) { return f.wasCanceled(); })
      .Method("ActivateInputField", [](F& f) { f.ActivateInputField(); })
      .Method("DeactivateInputField", [](F& f) { f.DeactivateInputField(); })
      .Method("ForceLabelUpdate", [](F& f) { f.ForceLabelUpdate(); })
      .Method("MoveTextStart", [](F& f, bool shift) { f.MoveTextStart(shift); })
      .Method("MoveTextEnd", [](F& f, bool shift) { f.MoveTextEnd(shift); })
      .Method("ProcessEvent", [](F& f, const Event& e) { f.ProcessEvent(e); })
      .Method("OnPointerDown", [](F& f, PD& d) { f.OnPointerDown(d); })
      .Method("OnPointerClick", [](F& f, PD& d) { f.OnPointerClick(d); })
      .Method("OnSelect", [](F& f, BD& d) { f.OnSelect(d); })
      .Method("OnDeselect", [](F& f, BD& d) { f.OnDeselect(d); })
      .Method("OnSubmit", [](F& f, BD& d) { f.OnSubmit(d); })
      .Method("OnUpdateSelected", [](F& f, BD& d) { f.OnUpdateSelected(d); })
      .Method("OnBeginDrag", [](F& f, PD& d) { f.OnBeginDrag(d); })
      .Method("OnDrag", [](F& f, PD& d) { f.OnDrag(d); })
      .Method("OnEndDrag", [](F& f, PD& d) { f.OnEndDrag(d); })
      .Method("Rebuild", [](F& f, engine::CanvasUpdate u) { f.Rebuild(u); })
      .Method("LayoutComplete", [](F& f) { f.LayoutComplete(); })
      .Method("GraphicUpdateComplete", [](F& f) { f.GraphicUpdateComplete(); })
      .Method("CalculateLayoutInputHorizontal", [](F& f) { f.CalculateLayoutInputHorizontal(); })
      .Method("CalculateLayoutInputVertical", [](F& f) { f.CalculateLayoutInputVertical(); })
      .Property("minWidth", [](F& f) { return f.minWidth(); })
      .Property("preferredWidth", [](F& f) { return f.preferredWidth(); })
      .Property("flexibleWidth", [](F& f) { return f.flexibleWidth(); })
      .Property("minHeight", [](F& f) { return f.minHeight(); })
      .Property("preferredHeight", [](F& f) { return f.preferredHeight(); })
      .Property("flexibleHeight", [](F& f) { return f.flexibleHeight(); })
      .Property("layoutPriority", [](F& f) { return f.layoutPriority(); });
}

// Scene data's calls of an end-edit or value-change event: {"target", "method"[,
// "argument"]}; the text of the event is sent to the target's method, or the argument
// when one is given.
void AddSceneCalls(engine::UIEvent<std::string>& event, const nlohmann::json& v, const std::string& field) {
  if (!v.is_array()) throw engine::FieldError("field '" + field + "' expects a list of calls, got " + v.dump());
  for (const nlohmann::json& call : v) {
    if (!call.is_object() || !call.contains("target") || !call["target"].is_string() || !call.contains("method") ||
        !call["method"].is_string())
      throw engine::FieldError("field '" + field + "': each call needs a \"target\" and a \"method\" text");
    std::string target = call["target"].get<std::string>();
    std::string method = call["method"].get<std::string>();
    std::optional<std::string> argument;
    if (call.contains("argument")) {
      if (!call["argument"].is_string()) throw engine::FieldError("field '" + field + "': \"argument\" must be a text");
      argument = call["argument"].get<std::string>();
    }
    event.AddListener([target, method, argument](std::string text) {
      if (engine::GameObject* go = engine::GameObject::Find(target)) go->SendMessage(method, argument.value_or(text));
    });
  }
}

char16_t SceneChar(const nlohmann::json& v, const std::string& field) {
  if (v.is_string()) {
    const std::u16string u = core::ToUtf16(v.get<std::string>());
    if (u.size() == 1) return u[0];
    throw engine::FieldError("field '" + field + "' expects one character, got " + v.dump());
  }
  return static_cast<char16_t>(engine::ComponentRegistry::Convert<std::uint16_t>(v, field));
}

}  // namespace

void BindInputField(lua::Registrar& r) {
  BindTextInput(r);
  BindField(r);
}

void RegisterInputFieldComponents() {
  using R = engine::ComponentRegistry;
  using J = nlohmann::json;
  namespace f = engine::fields;
  R::Register<F>("InputFieldExtend")
      .Field("interactable", [](F& x, const J& v) { x.set_interactable(R::Convert<bool>(v, "interactable")); })
      .Field("m_TextComponent", &F::m_TextComponentPath)
      .Field("m_Placeholder", &F::m_PlaceholderPath)
      .Field("m_ContentType", [](F& x, const J& v) { x.m_ContentType = f::EnumValue<F::ContentType>(v, "m_ContentType"); })
      .Field("m_InputType", [](F& x, const J& v) { x.m_InputType = f::EnumValue<F::InputType>(v, "m_InputType"); })
      .Field("m_AsteriskChar", [](F& x, const J& v) { x.m_AsteriskChar = SceneChar(v, "m_AsteriskChar"); })
      .Field("m_KeyboardType",
             [](F& x, const J& v) { x.m_KeyboardType = f::EnumValue<engine::TouchScreenKeyboardType>(v, "m_KeyboardType"); })
      .Field("m_LineType", [](F& x, const J& v) { x.m_LineType = f::EnumValue<F::LineType>(v, "m_LineType"); })
      .Field("m_HideMobileInput", &F::m_HideMobileInput)
      .Field("m_CharacterValidation",
             [](F& x, const J& v) {
               x.m_CharacterValidation = f::EnumValue<F::CharacterValidation>(v, "m_CharacterValidation");
             })
      .Field("m_CharacterLimit",
             [](F& x, const J& v) { x.m_CharacterLimit = std::max(0, R::Convert<int>(v, "m_CharacterLimit")); })
      .Field("m_OnEndEdit", [](F& x, const J& v) { AddSceneCalls(*x.m_OnEndEdit, v, "m_OnEndEdit"); })
      .Field("m_OnValueChanged", [](F& x, const J& v) { AddSceneCalls(*x.m_OnValueChanged, v, "m_OnValueChanged"); })
      .Field("m_CaretColor", [](F& x, const J& v) { x.m_CaretColor = f::ColorValue(v, "m_CaretColor"); })
      .Field("m_CustomCaretColor", &F::m_CustomCaretColor)
      .Field("m_SelectionColor", [](F& x, const J& v) { x.m_SelectionColor = f::ColorValue(v, "m_SelectionColor"); })
      .Field("m_Text", [](F& x, const J& v) { x.m_Text = core::ToUtf16(R::Convert<std::string>(v, "m_Text")); })
      .Field("m_CaretBlinkRate", &F::m_CaretBlinkRate)
      .Field("m_CaretWidth", &F::m_CaretWidth)
      .Field("m_ReadOnly", &F::m_ReadOnly);
}

void ResetInputFieldStatics() { directListeners().clear(); }

}  // namespace ui
