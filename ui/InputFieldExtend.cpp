#include "ui/InputFieldExtend.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Utf.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace ui {

using engine::Event;
using engine::EventType;
using engine::KeyCode;
using engine::PointerEventData;
using engine::TextGenerator;
using engine::TouchScreenKeyboard;
using engine::UIVertex;
using engine::VertexHelper;

namespace {

// The engine's hide flag of objects that are never saved with the scene.
constexpr int kHideFlagsDontSave = 52;

bool IsHigh(char16_t c) { return core::IsHighSurrogate(c); }
bool IsLow(char16_t c) { return core::IsLowSurrogate(c); }
bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A surrogate pair starts at i.
bool PairAt(std::u16string_view s, int i) {
  return i >= 0 && i + 1 < static_cast<int>(s.size()) && IsHigh(s[static_cast<size_t>(i)]) &&
         IsLow(s[static_cast<size_t>(i + 1)]);
}

// i falls between the two halves of a pair.
bool Inside(std::u16string_view s, int i) { return PairAt(s, i - 1); }

bool HasLoneSurrogate(std::u16string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (PairAt(s, static_cast<int>(i))) {
      ++i;
      continue;
    }
    if (IsSurrogate(s[i])) return true;
  }
  return false;
}

bool IsPhonePlatform() {
  const std::string& p = engine::Application::platform();
  return p == "Android" || p == "IPhonePlayer" || p == "TizenPlayer" || p == "tvOS";
}

bool IsMacPlatform() {
  const std::string& p = engine::Application::platform();
  return p == "OSXPlayer" || p == "OSXEditor";
}

std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

const engine::UILineInfo& LineAt(const TextGenerator& gen, int line) {
  return gen.lines()[static_cast<size_t>(ClampInt(line, 0, gen.lineCount() - 1))];
}

const engine::UICharInfo& CharAt(const TextGenerator& gen, int i) {
  return gen.characters()[static_cast<size_t>(ClampInt(i, 0, gen.characterCount() - 1))];
}

int GetLineStartPosition(const TextGenerator& gen, int line) { return LineAt(gen, line).startCharIdx; }

int GetLineEndPosition(const TextGenerator& gen, int line) {
  line = std::max(line, 0);
  if (line + 1 < gen.lineCount()) return gen.lines()[static_cast<size_t>(line + 1)].startCharIdx - 1;
  return gen.characterCountVisible();
}

int DetermineCharacterLine(int charPos, const TextGenerator& gen) {
  for (int i = 0; i < gen.lineCount() - 1; ++i)
    if (gen.lines()[static_cast<size_t>(i + 1)].startCharIdx > charPos) return i;
  return gen.lineCount() - 1;
}

bool SameColor(const engine::Color& a, const engine::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

// Whether the text so far holds a full stop, an at sign or an apostrophe: kept as the
// text grows, so validating a long text stays linear.
struct InputFieldExtend::TextFacts {
  bool dot = false, at = false, apostrophe = false;
  void Add(char16_t c) {
    dot = dot || c == u'.';
    at = at || c == u'@';
    apostrophe = apostrophe || c == u'\'';
  }
  static TextFacts Of(std::u16string_view text) {
    TextFacts f;
    for (char16_t c : text) f.Add(c);
    return f;
  }
};

InputFieldExtend::InputFieldExtend()
    : m_OnEndEdit(std::make_shared<SubmitEvent>()), m_OnValueChanged(std::make_shared<OnChangeEvent>()) {
  m_OnEndEdit->SetOwner(this);
  m_OnValueChanged->SetOwner(this);
}

InputFieldExtend::~InputFieldExtend() = default;

// ---- positions ----

int InputFieldExtend::compositionLength() const { return static_cast<int>(compositionString().size()); }

std::u16string InputFieldExtend::compositionString() const {
  // The input method composes for the field being edited only.
  if (!m_AllowInput) return {};
  return core::ToUtf16(engine::Input::compositionString());
}

int InputFieldExtend::ClampPos(int pos) const {
  pos = ClampInt(pos, 0, TextLength());
  return Inside(m_Text, pos) ? pos - 1 : pos;
}

void InputFieldExtend::set_caretPositionInternal(int pos) { m_CaretPosition = ClampPos(pos); }
void InputFieldExtend::set_caretSelectPositionInternal(int pos) { m_CaretSelectPosition = ClampPos(pos); }

void InputFieldExtend::set_caretPosition(int pos) {
  set_selectionAnchorPosition(pos);
  set_selectionFocusPosition(pos);
}

void InputFieldExtend::set_selectionAnchorPosition(int pos) {
  if (compositionLength() != 0) return;
  set_caretPositionInternal(pos);
}

void InputFieldExtend::set_selectionFocusPosition(int pos) {
  if (compositionLength() != 0) return;
  set_caretSelectPositionInternal(pos);
}

// ---- settings ----

std::string InputFieldExtend::text() const { return core::ToUtf8(m_Text); }

void InputFieldExtend::set_text(std::optional<std::string> value) {
  set_text16(core::ToUtf16(value.value_or(std::string())));
}

void InputFieldExtend::set_text16(std::u16string value) {
  if (value == m_Text) return;
  if (HasLoneSurrogate(value)) value = core::ToUtf16(core::ToUtf8(value));
  if (m_LineType == LineType::SingleLine) std::erase_if(value, [](char16_t c) { return c == u'\n' || c == u'\t'; });
  if (HasValidator()) {
    std::u16string built;
    TextFacts facts;
    m_CaretPosition = m_CaretSelectPosition = static_cast<int>(value.size());
    const size_t limit = m_CharacterLimit > 0 ? static_cast<size_t>(m_CharacterLimit) : value.size();
    const size_t count = std::min(limit, value.size());
    for (size_t i = 0; i < count;) {
      if (PairAt(value, static_cast<int>(i)) && i + 1 >= count) break;  // the limit cuts the pair
      i += static_cast<size_t>(AppendValidated(built, facts, value, i, false));
    }
    m_Text = std::move(built);
  } else {
    if (m_CharacterLimit > 0 && value.size() > static_cast<size_t>(m_CharacterLimit))
      value = core::SafeUtf16Cut(value, static_cast<size_t>(m_CharacterLimit));
    m_Text = std::move(value);
  }
  if (m_Keyboard) m_Keyboard->set_text(core::ToUtf8(m_Text));
  if (m_CaretPosition > TextLength()) {
    m_CaretPosition = m_CaretSelectPosition = TextLength();
  } else if (m_CaretSelectPosition > TextLength()) {
    m_CaretSelectPosition = TextLength();
  }
  m_CaretPosition = ClampPos(m_CaretPosition);
  m_CaretSelectPosition = ClampPos(m_CaretSelectPosition);
  SendOnValueChangedAndUpdateLabel();
}

void InputFieldExtend::set_textComponent(TextExtend* label) {
  if (label == m_TextComponent.get()) return;
  m_TextComponent = label;
}

void InputFieldExtend::set_placeholder(engine::Graphic* graphic) {
  if (graphic == m_Placeholder.get()) return;
  m_Placeholder = graphic;
}

void InputFieldExtend::set_contentType(ContentType type) {
  if (type == m_ContentType) return;
  m_ContentType = type;
  EnforceContentType();
}

void InputFieldExtend::set_lineType(LineType type) {
  if (type == m_LineType) return;
  m_LineType = type;
  SetToCustomIfContentTypeIsNot({ContentType::Standard, ContentType::Autocorrected});
}

void InputFieldExtend::set_inputType(InputType type) {
  if (type == m_InputType) return;
  m_InputType = type;
  SetToCustom();
}

void InputFieldExtend::set_keyboardType(engine::TouchScreenKeyboardType type) {
  if (type == m_KeyboardType) return;
  m_KeyboardType = type;
  SetToCustom();
}

void InputFieldExtend::set_characterValidation(CharacterValidation validation) {
  if (validation == m_CharacterValidation) return;
  m_CharacterValidation = validation;
  SetToCustom();
}

void InputFieldExtend::set_characterLimit(int limit) {
  limit = std::max(0, limit);
  if (limit == m_CharacterLimit) return;
  m_CharacterLimit = limit;
  UpdateLabel();
}

void InputFieldExtend::set_asteriskChar(char16_t c) {
  if (c == m_AsteriskChar) return;
  m_AsteriskChar = c;
  UpdateLabel();
}

void InputFieldExtend::set_caretBlinkRate(float rate) {
  if (rate == m_CaretBlinkRate) return;
  m_CaretBlinkRate = rate;
  if (m_AllowInput) SetCaretActive();
}

void InputFieldExtend::set_caretWidth(int width) {
  if (width == m_CaretWidth) return;
  m_CaretWidth = width;
  MarkGeometryAsDirty();
}

InputFieldExtend::Color InputFieldExtend::caretColor() const {
  if (m_CustomCaretColor) return m_CaretColor;
  TextExtend* label = m_TextComponent.get();
  return label ? label->color() : m_CaretColor;
}

void InputFieldExtend::set_caretColor(Color c) {
  if (SameColor(c, m_CaretColor)) return;
  m_CaretColor = c;
  MarkGeometryAsDirty();
}

void InputFieldExtend::set_customCaretColor(bool on) {
  if (on == m_CustomCaretColor) return;
  m_CustomCaretColor = on;
  MarkGeometryAsDirty();
}

void InputFieldExtend::set_selectionColor(Color c) {
  if (SameColor(c, m_SelectionColor)) return;
  m_SelectionColor = c;
  MarkGeometryAsDirty();
}

bool InputFieldExtend::shouldHideMobileInput() const { return IsPhonePlatform() ? m_HideMobileInput : true; }

bool InputFieldExtend::shouldActivateOnSelect() const { return engine::Application::platform() != "tvOS"; }

bool InputFieldExtend::InPlaceEditing() { return !TouchScreenKeyboard::isSupported(); }

void InputFieldExtend::EnforceContentType() {
  using K = engine::TouchScreenKeyboardType;
  auto set = [this](std::optional<LineType> line, InputType input, K keyboard, CharacterValidation validation) {
    if (line) m_LineType = *line;
    m_InputType = input;
    m_KeyboardType = keyboard;
    m_CharacterValidation = validation;
  };
  const LineType single = LineType::SingleLine;
  switch (m_ContentType) {
    case ContentType::Standard: set(std::nullopt, InputType::Standard, K::Default, CharacterValidation::None); break;
    case ContentType::Autocorrected:
      set(std::nullopt, InputType::AutoCorrect, K::Default, CharacterValidation::None);
      break;
    case ContentType::IntegerNumber: set(single, InputType::Standard, K::NumberPad, CharacterValidation::Integer); break;
    case ContentType::DecimalNumber:
      set(single, InputType::Standard, K::NumbersAndPunctuation, CharacterValidation::Decimal);
      break;
    case ContentType::Alphanumeric:
      set(single, InputType::Standard, K::ASCIICapable, CharacterValidation::Alphanumeric);
      break;
    case ContentType::Name: set(single, InputType::Standard, K::Default, CharacterValidation::Name); break;
    case ContentType::EmailAddress:
      set(single, InputType::Standard, K::EmailAddress, CharacterValidation::EmailAddress);
      break;
    case ContentType::Password: set(single, InputType::Password, K::Default, CharacterValidation::None); break;
    case ContentType::Pin: set(single, InputType::Password, K::NumberPad, CharacterValidation::Integer); break;
    case ContentType::Custom: break;
  }
}

void InputFieldExtend::SetToCustom() {
  if (m_ContentType == ContentType::Custom) return;
  m_ContentType = ContentType::Custom;
}

void InputFieldExtend::SetToCustomIfContentTypeIsNot(std::initializer_list<ContentType> allowed) {
  if (m_ContentType == ContentType::Custom) return;
  for (ContentType t : allowed)
    if (m_ContentType == t) return;
  SetToCustom();
}

// ---- validation ----

bool InputFieldExtend::HasValidator() const {
  return static_cast<bool>(m_OnValidateInput) || m_CharacterValidation != CharacterValidation::None;
}

char16_t InputFieldExtend::Validate(std::u16string_view text, int pos, char16_t ch) const {
  return ValidateWith(text, pos, ch, TextFacts::Of(text));
}

char16_t InputFieldExtend::ValidateWith(std::u16string_view text, int pos, char16_t ch, const TextFacts& facts) const {
  if (m_CharacterValidation == CharacterValidation::None || !enabled()) return ch;
  const int n = static_cast<int>(text.size());
  auto charAt = [&](long long i) {
    return text[static_cast<size_t>(i < 0 ? 0 : (i > n - 1 ? n - 1 : i))];
  };
  switch (m_CharacterValidation) {
    case CharacterValidation::Integer:
    case CharacterValidation::Decimal: {
      if (pos == 0 && n > 0 && text[0] == u'-') return 0;
      if (ch >= u'0' && ch <= u'9') return ch;
      if (ch == u'-' && (pos == 0 || caretPositionInternal() == 0 || caretSelectPositionInternal() == 0)) return ch;
      if (ch == u'.' && m_CharacterValidation == CharacterValidation::Decimal && !facts.dot) return ch;
      return 0;
    }
    case CharacterValidation::Alphanumeric:
      if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')) return ch;
      return 0;
    case CharacterValidation::Name: {
      const char16_t before = n > 0 ? charAt(pos) : u' ';
      const char16_t after = n > 0 ? charAt(static_cast<long long>(pos) + 1) : u'\n';
      if (!IsSurrogate(ch) && u_isalpha(ch)) {
        if (u_islower(ch) && before == u' ') {
          const UChar32 up = u_toupper(ch);
          return up <= 0xFFFF && !IsSurrogate(static_cast<char16_t>(up)) ? static_cast<char16_t>(up) : ch;
        }
        if (u_isupper(ch) && before != u' ' && before != u'\'') {
          const UChar32 low = u_tolower(ch);
          return low <= 0xFFFF && !IsSurrogate(static_cast<char16_t>(low)) ? static_cast<char16_t>(low) : ch;
        }
        return ch;
      }
      if (ch == u'\'') {
        if (before != u' ' && before != u'\'' && after != u'\'' && !facts.apostrophe) return ch;
        return 0;
      }
      if (ch == u' ') {
        if (before != u' ' && before != u'\'' && after != u' ' && after != u'\'') return ch;
        return 0;
      }
      return 0;
    }
    case CharacterValidation::EmailAddress: {
      if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')) return ch;
      if (ch == u'@') return facts.at ? 0 : ch;
      if (kEmailSpecialCharacters.find(ch) != std::u16string_view::npos) return ch;
      if (ch == u'.') {
        if (n == 0) return ch;
        if (charAt(pos) != u'.' && charAt(static_cast<long long>(pos) + 1) != u'.') return ch;
        return 0;
      }
      return 0;
    }
    case CharacterValidation::None: return ch;
  }
  return 0;
}

char16_t InputFieldExtend::RunValidator(std::u16string_view text, int pos, char16_t ch, const TextFacts* facts) const {
  if (m_OnValidateInput) return m_OnValidateInput(text, pos, ch);
  if (m_CharacterValidation != CharacterValidation::None)
    return facts ? ValidateWith(text, pos, ch, *facts) : Validate(text, pos, ch);
  return ch;
}

int InputFieldExtend::AppendValidated(std::u16string& built, TextFacts& facts, std::u16string_view src, size_t i,
                                      bool keyboardLineFeeds) const {
  const bool validate = HasValidator();
  if (PairAt(src, static_cast<int>(i))) {
    // A pair is kept only when both halves come back as a pair.
    const char16_t hi = validate ? RunValidator(built, static_cast<int>(built.size()), src[i], &facts) : src[i];
    if (!IsHigh(hi)) return 2;
    built.push_back(hi);
    const char16_t lo = validate ? RunValidator(built, static_cast<int>(built.size()), src[i + 1], &facts) : src[i + 1];
    if (IsLow(lo))
      built.push_back(lo);
    else
      built.pop_back();
    return 2;
  }
  char16_t c = src[i];
  if (keyboardLineFeeds && (c == u'\r' || c == 3)) c = u'\n';
  if (validate) c = RunValidator(built, static_cast<int>(built.size()), c, &facts);
  if (c != 0 && !IsSurrogate(c)) {
    built.push_back(c);
    facts.Add(c);
  }
  return 1;
}

bool InputFieldExtend::IsValidChar(char16_t c) const {
  if (c == 127) return false;
  if (c == u'\t' || c == u'\n') return true;
  TextExtend* label = m_TextComponent.get();
  engine::Font* font = label ? label->font() : nullptr;
  return font && !IsSurrogate(c) && font->HasCharacter(c);
}

// ---- editing ----

std::u16string InputFieldExtend::GetSelectedString() const {
  if (!hasSelection()) return {};
  int a = ClampInt(caretPositionInternal(), 0, TextLength());
  int b = ClampInt(caretSelectPositionInternal(), 0, TextLength());
  if (a > b) std::swap(a, b);
  return m_Text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

void InputFieldExtend::Delete() {
  if (m_ReadOnly) return;
  if (caretPositionInternal() == caretSelectPositionInternal()) return;
  int a = ClampInt(caretPositionInternal(), 0, TextLength());
  int b = ClampInt(caretSelectPositionInternal(), 0, TextLength());
  if (a > b) std::swap(a, b);
  m_Text.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
  set_caretPositionInternal(a);
  set_caretSelectPositionInternal(a);
}

void InputFieldExtend::Insert(std::u16string_view units) {
  if (m_ReadOnly || units.empty()) return;
  Delete();
  if (m_CharacterLimit > 0 && TextLength() + static_cast<int>(units.size()) > m_CharacterLimit) return;
  const int at = ClampPos(m_CaretPosition);
  m_Text.insert(static_cast<size_t>(at), units);
  const int next = caretPositionInternal() + static_cast<int>(units.size());
  set_caretPositionInternal(next);
  set_caretSelectPositionInternal(next);
  SendOnValueChanged();
}

void InputFieldExtend::Backspace() {
  if (m_ReadOnly) return;
  if (hasSelection()) {
    Delete();
  } else {
    const int at = ClampInt(caretPositionInternal(), 0, TextLength());
    if (at <= 0) return;
    const int from = Inside(m_Text, at - 1) ? at - 2 : at - 1;
    m_Text.erase(static_cast<size_t>(from), static_cast<size_t>(at - from));
    set_caretPositionInternal(from);
    set_caretSelectPositionInternal(from);
  }
  SendOnValueChangedAndUpdateLabel();
}

void InputFieldExtend::ForwardSpace() {
  if (m_ReadOnly) return;
  if (hasSelection()) {
    Delete();
  } else {
    const int at = ClampPos(caretPositionInternal());
    if (at >= TextLength()) return;
    m_Text.erase(static_cast<size_t>(at), PairAt(m_Text, at) ? 2u : 1u);
  }
  SendOnValueChangedAndUpdateLabel();
}

void InputFieldExtend::Append(std::u16string_view input) {
  if (m_ReadOnly || !InPlaceEditing()) return;
  for (size_t i = 0; i < input.size(); ++i) {
    if (PairAt(input, static_cast<int>(i))) {
      AppendUnits(input.substr(i, 2));
      ++i;
      continue;
    }
    const char16_t c = input[i];
    if (c >= u' ' || c == u'\t' || c == u'\r' || c == u'\n') Append(c);
  }
}

void InputFieldExtend::Append(char16_t input) {
  if (m_ReadOnly || !InPlaceEditing()) return;
  if (IsSurrogate(input)) return;  // half a pair is never inserted alone
  AppendUnits(std::u16string_view(&input, 1));
}

void InputFieldExtend::AppendUnits(std::u16string_view units) {
  // A copy: a script validator may change the field meanwhile.
  const std::u16string seen = m_Text;
  std::u16string out;
  for (char16_t u : units) {
    const char16_t r = RunValidator(seen, caretPositionInternal(), u, nullptr);
    if (r == 0) return;
    out.push_back(r);
  }
  const bool whole = out.size() == 1 ? !IsSurrogate(out[0]) : IsHigh(out[0]) && IsLow(out[1]);
  if (whole) Insert(out);
}

void InputFieldExtend::SendOnValueChanged() {
  if (m_OnValueChanged) {
    std::shared_ptr<OnChangeEvent> keep = m_OnValueChanged;
    keep->Invoke(text());
  }
}

void InputFieldExtend::SendOnSubmit() {
  if (m_OnEndEdit) {
    std::shared_ptr<SubmitEvent> keep = m_OnEndEdit;
    keep->Invoke(text());
  }
}

void InputFieldExtend::SendOnValueChangedAndUpdateLabel() {
  SendOnValueChanged();
  UpdateLabel();
}

// ---- keys ----

void InputFieldExtend::ProcessEvent(const Event& e) {
  if (!m_TextComponent) return;
  KeyPressed(e);
}

InputFieldExtend::EditState InputFieldExtend::KeyPressed(const Event& e) {
  if (!m_TextComponent) return EditState::Continue;
  const bool ctrl = IsMacPlatform() ? e.command() : e.control();
  const bool shift = e.shift();
  const bool alt = e.alt();
  const bool ctrlOnly = ctrl && !alt && !shift;
  switch (e.keyCode) {
    case KeyCode::Backspace: Backspace(); return EditState::Continue;
    case KeyCode::Delete: ForwardSpace(); return EditState::Continue;
    case KeyCode::Home: MoveTextStart(shift); return EditState::Continue;
    case KeyCode::End: MoveTextEnd(shift); return EditState::Continue;
    case KeyCode::A:
      if (ctrlOnly) {
        SelectAll();
        return EditState::Continue;
      }
      break;
    case KeyCode::C:
      if (ctrlOnly) {
        engine::GUIUtility::set_systemCopyBuffer(m_InputType != InputType::Password ? core::ToUtf8(GetSelectedString())
                                                                                   : std::string());
        return EditState::Continue;
      }
      break;
    case KeyCode::V:
      if (ctrlOnly) {
        Append(core::ToUtf16(engine::GUIUtility::systemCopyBuffer()));
        return EditState::Continue;
      }
      break;
    case KeyCode::X:
      if (ctrlOnly) {
        engine::GUIUtility::set_systemCopyBuffer(m_InputType != InputType::Password ? core::ToUtf8(GetSelectedString())
                                                                                   : std::string());
        Delete();
        SendOnValueChangedAndUpdateLabel();
        return EditState::Continue;
      }
      break;
    case KeyCode::LeftArrow: MoveLeft(shift, ctrl); return EditState::Continue;
    case KeyCode::RightArrow: MoveRight(shift, ctrl); return EditState::Continue;
    case KeyCode::UpArrow: MoveUp(shift); return EditState::Continue;
    case KeyCode::DownArrow: MoveDown(shift); return EditState::Continue;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      if (m_LineType != LineType::MultiLineNewline) return EditState::Finish;
      break;
    case KeyCode::Escape: m_WasCanceled = true; return EditState::Finish;
    default: break;
  }
  char16_t c = e.character;
  if (!multiLine() && (c == u'\t' || c == u'\r' || c == u'\n')) return EditState::Continue;
  if (c == u'\r' || c == 3) c = u'\n';
  if (IsValidChar(c)) Append(c);
  if (c == 0 && compositionLength() > 0) UpdateLabel();
  return EditState::Continue;
}

void InputFieldExtend::OnUpdateSelected(engine::BaseEventData& eventData) {
  if (!isFocused()) return;
  bool consumed = false;
  while (Event::PopEvent(m_ProcessingEvent)) {
    if (m_ProcessingEvent.type == EventType::KeyDown) {
      consumed = true;
      if (KeyPressed(m_ProcessingEvent) == EditState::Finish) {
        DeactivateInputField();
        break;
      }
    }
    if ((m_ProcessingEvent.type == EventType::ValidateCommand || m_ProcessingEvent.type == EventType::ExecuteCommand) &&
        m_ProcessingEvent.commandName == "SelectAll") {
      SelectAll();
      consumed = true;
    }
  }
  if (consumed) UpdateLabel();
  eventData.Use();
}

// ---- caret moves ----

void InputFieldExtend::SelectAll() {
  set_caretPositionInternal(TextLength());
  set_caretSelectPositionInternal(0);
}

void InputFieldExtend::MoveTextStart(bool shift) {
  if (shift) {
    set_caretSelectPositionInternal(0);
  } else {
    set_caretPositionInternal(0);
    set_caretSelectPositionInternal(caretPositionInternal());
  }
  UpdateLabel();
}

void InputFieldExtend::MoveTextEnd(bool shift) {
  const int position = TextLength();
  if (shift) {
    set_caretSelectPositionInternal(position);
  } else {
    set_caretPositionInternal(position);
    set_caretSelectPositionInternal(caretPositionInternal());
  }
  UpdateLabel();
}

int InputFieldExtend::FindNextWordBegin() const {
  const int from = caretSelectPositionInternal() + 1;
  if (from >= TextLength()) return TextLength();
  const size_t at = m_Text.find_first_of(kSeparators, static_cast<size_t>(from));
  return at == std::u16string::npos ? TextLength() : static_cast<int>(at) + 1;
}

int InputFieldExtend::FindPrevWordBegin() const {
  const int from = caretSelectPositionInternal() - 2;
  if (from < 0 || m_Text.empty()) return 0;
  const size_t at = m_Text.find_last_of(kSeparators, static_cast<size_t>(std::min(from, TextLength() - 1)));
  return at == std::u16string::npos ? 0 : static_cast<int>(at) + 1;
}

void InputFieldExtend::MoveLeft(bool shift, bool ctrl) {
  if (hasSelection() && !shift) {
    const int p = std::min(caretPositionInternal(), caretSelectPositionInternal());
    set_caretPositionInternal(p);
    set_caretSelectPositionInternal(p);
    return;
  }
  int position;
  if (ctrl) {
    position = FindPrevWordBegin();
  } else {
    const int from = ClampInt(caretSelectPositionInternal(), 0, TextLength());
    position = Inside(m_Text, from - 1) ? from - 2 : from - 1;
  }
  if (shift) {
    set_caretSelectPositionInternal(position);
  } else {
    set_caretSelectPositionInternal(position);
    set_caretPositionInternal(position);
  }
}

void InputFieldExtend::MoveRight(bool shift, bool ctrl) {
  if (hasSelection() && !shift) {
    const int p = std::max(caretPositionInternal(), caretSelectPositionInternal());
    set_caretPositionInternal(p);
    set_caretSelectPositionInternal(p);
    return;
  }
  int position;
  if (ctrl) {
    position = FindNextWordBegin();
  } else {
    const int from = caretSelectPositionInternal();
    position = PairAt(m_Text, from) ? from + 2 : from + 1;
  }
  if (shift) {
    set_caretSelectPositionInternal(position);
  } else {
    set_caretSelectPositionInternal(position);
    set_caretPositionInternal(position);
  }
}

int InputFieldExtend::LineUpCharacterPosition(int originalPos, bool goToFirstChar) {
  TextGenerator& gen = cachedInputTextGenerator();
  if (originalPos < 0 || originalPos >= gen.characterCount() || gen.lineCount() == 0) return 0;
  const engine::UICharInfo& origin = gen.characters()[static_cast<size_t>(originalPos)];
  const int originLine = DetermineCharacterLine(originalPos, gen);
  if (originLine <= 0) return goToFirstChar ? 0 : originalPos;
  const int endCharIdx = gen.lines()[static_cast<size_t>(originLine)].startCharIdx - 1;
  for (int i = gen.lines()[static_cast<size_t>(originLine - 1)].startCharIdx; i < endCharIdx && i < gen.characterCount();
       ++i)
    if (gen.characters()[static_cast<size_t>(i)].cursorPos.x >= origin.cursorPos.x) return i;
  return endCharIdx;
}

int InputFieldExtend::LineDownCharacterPosition(int originalPos, bool goToLastChar) {
  TextGenerator& gen = cachedInputTextGenerator();
  if (originalPos < 0 || originalPos >= gen.characterCountVisible() || gen.lineCount() == 0) return TextLength();
  const engine::UICharInfo& origin = gen.characters()[static_cast<size_t>(originalPos)];
  const int originLine = DetermineCharacterLine(originalPos, gen);
  if (originLine + 1 >= gen.lineCount()) return goToLastChar ? TextLength() : originalPos;
  const int endCharIdx = GetLineEndPosition(gen, originLine + 1);
  for (int i = gen.lines()[static_cast<size_t>(originLine + 1)].startCharIdx; i < endCharIdx && i < gen.characterCount();
       ++i)
    if (gen.characters()[static_cast<size_t>(i)].cursorPos.x >= origin.cursorPos.x) return i;
  return endCharIdx;
}

void InputFieldExtend::MoveUp(bool shift, bool goToFirstChar) {
  if (hasSelection() && !shift) {
    const int p = std::min(caretPositionInternal(), caretSelectPositionInternal());
    set_caretPositionInternal(p);
    set_caretSelectPositionInternal(p);
  }
  const int position = multiLine() ? LineUpCharacterPosition(caretSelectPositionInternal(), goToFirstChar) : 0;
  if (shift) {
    set_caretSelectPositionInternal(position);
  } else {
    set_caretPositionInternal(position);
    set_caretSelectPositionInternal(position);
  }
}

void InputFieldExtend::MoveDown(bool shift, bool goToLastChar) {
  if (hasSelection() && !shift) {
    const int p = std::max(caretPositionInternal(), caretSelectPositionInternal());
    set_caretPositionInternal(p);
    set_caretSelectPositionInternal(p);
  }
  const int position =
      multiLine() ? LineDownCharacterPosition(caretSelectPositionInternal(), goToLastChar) : TextLength();
  if (shift) {
    set_caretSelectPositionInternal(position);
  } else {
    set_caretPositionInternal(position);
    set_caretSelectPositionInternal(position);
  }
}

// ---- focus ----

void InputFieldExtend::ActivateInputField() {
  TextExtend* label = m_TextComponent.get();
  if (!label || !label->font() || !IsActive() || !IsInteractable()) return;
  if (isFocused() && m_Keyboard && !m_Keyboard->active()) {
    m_Keyboard->set_active(true);
    m_Keyboard->set_text(text());
  }
  m_ShouldActivateNextUpdate = true;
}

void InputFieldExtend::ActivateInputFieldInternal() {
  engine::EventSystem* es = engine::EventSystem::current();
  if (!es) return;
  if (es->currentSelectedGameObject() != gameObject()) es->SetSelectedGameObject(gameObject());
  // The selection ran other objects' handlers: this field may be gone meanwhile.
  if (IsDestroyed() || !IsActive()) return;
  if (TouchScreenKeyboard::isSupported()) {
    if (engine::Input::touchSupported()) TouchScreenKeyboard::set_hideInput(shouldHideMobileInput());
    if (m_InputType == InputType::Password)
      m_Keyboard = TouchScreenKeyboard::Open(text(), m_KeyboardType, false, multiLine(), true);
    else
      m_Keyboard = TouchScreenKeyboard::Open(text(), m_KeyboardType, m_InputType == InputType::AutoCorrect, multiLine());
    MoveTextEnd(false);
  } else {
    engine::Input::set_imeCompositionMode(engine::IMECompositionMode::On);
    OnFocus();
  }
  m_AllowInput = true;
  m_OriginalText = m_Text;
  m_WasCanceled = false;
  SetCaretVisible();
  UpdateLabel();
}

void InputFieldExtend::DeactivateInputField() {
  if (!m_AllowInput) return;
  m_HasDoneFocusTransition = false;
  m_AllowInput = false;
  if (engine::Graphic* p = m_Placeholder.get()) p->set_enabled(m_Text.empty());
  if (m_TextComponent && IsInteractable()) {
    if (m_WasCanceled) set_text16(m_OriginalText);
    if (m_Keyboard) {
      std::shared_ptr<TouchScreenKeyboard> k = std::move(m_Keyboard);
      m_Keyboard.reset();
      k->set_active(false);
    }
    m_CaretPosition = m_CaretSelectPosition = 0;
    SendOnSubmit();
    engine::Input::set_imeCompositionMode(engine::IMECompositionMode::Auto);
  }
  MarkGeometryAsDirty();
}

void InputFieldExtend::DeselectSelf() {
  auto data = std::make_shared<engine::BaseEventData>();
  OnDeselect(*data);
}

void InputFieldExtend::OnSelect(engine::BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  EvaluateAndTransition();
  if (shouldActivateOnSelect()) ActivateInputField();
}

void InputFieldExtend::OnDeselect(engine::BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
  EvaluateAndTransition();
}

void InputFieldExtend::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  ActivateInputField();
}

void InputFieldExtend::OnSubmit(engine::BaseEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  if (!isFocused()) m_ShouldActivateNextUpdate = true;
}

void InputFieldExtend::LateUpdate() {
  if (m_ShouldActivateNextUpdate) {
    if (!isFocused()) {
      ActivateInputFieldInternal();
      m_ShouldActivateNextUpdate = false;
      return;
    }
    m_ShouldActivateNextUpdate = false;
  }
  if (InPlaceEditing() || !isFocused()) return;
  AssignPositioningIfNeeded();

  std::shared_ptr<TouchScreenKeyboard> keyboard = m_Keyboard;
  if (!keyboard || keyboard->done()) {
    if (keyboard) {
      if (!m_ReadOnly) set_text16(keyboard->text16());
      if (keyboard->wasCanceled()) m_WasCanceled = true;
    }
    DeselectSelf();
    return;
  }

  const std::u16string typed = keyboard->text16();
  if (m_Text != typed) {
    if (m_ReadOnly) {
      keyboard->set_text(text());
    } else {
      std::u16string built;
      TextFacts facts;
      for (size_t i = 0; i < typed.size();) {
        const bool lineFeed = !PairAt(typed, static_cast<int>(i)) &&
                              (typed[i] == u'\n' || typed[i] == u'\r' || typed[i] == 3);
        // A line feed that the validator keeps submits a multi-line submit field.
        if (lineFeed && m_LineType == LineType::MultiLineSubmit) {
          const char16_t c = HasValidator() ? RunValidator(built, static_cast<int>(built.size()), u'\n', &facts) : u'\n';
          if (c == u'\n') {
            if (m_CharacterLimit > 0 && built.size() > static_cast<size_t>(m_CharacterLimit))
              built = core::SafeUtf16Cut(built, static_cast<size_t>(m_CharacterLimit));
            const bool changed = built != m_Text;
            m_Text = std::move(built);
            keyboard->set_text(text());
            if (changed) {
              set_caretPositionInternal(TextLength());
              set_caretSelectPositionInternal(TextLength());
              SendOnValueChangedAndUpdateLabel();
            }
            DeselectSelf();
            return;
          }
          if (c != 0 && !IsSurrogate(c)) {
            built.push_back(c);
            facts.Add(c);
          }
          ++i;
          continue;
        }
        i += static_cast<size_t>(AppendValidated(built, facts, typed, i, true));
      }
      if (m_CharacterLimit > 0 && built.size() > static_cast<size_t>(m_CharacterLimit))
        built = core::SafeUtf16Cut(built, static_cast<size_t>(m_CharacterLimit));
      m_Text = std::move(built);
      set_caretPositionInternal(TextLength());
      set_caretSelectPositionInternal(TextLength());
      if (m_Text != typed) keyboard->set_text(text());
      SendOnValueChangedAndUpdateLabel();
    }
  }
  if (keyboard->done()) {
    if (keyboard->wasCanceled()) m_WasCanceled = true;
    DeselectSelf();
  }
}

// ---- pointer ----

bool InputFieldExtend::MayDrag(const PointerEventData& e) const {
  return IsActive() && IsInteractable() && e.button == PointerEventData::InputButton::Left && m_TextComponent &&
         !m_Keyboard;
}

engine::Camera* InputFieldExtend::PressCamera(const PointerEventData& e) const {
  engine::BaseRaycaster* m = e.pointerPressRaycast.module.get();
  return m ? m->eventCamera() : nullptr;
}

void InputFieldExtend::OnPointerDown(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  if (engine::EventSystem* es = engine::EventSystem::current()) es->SetSelectedGameObject(gameObject(), &eventData);
  const bool hadFocusBefore = m_AllowInput;
  Selectable::OnPointerDown(eventData);
  EvaluateAndTransition();
  if (!InPlaceEditing()) {
    if (!m_Keyboard || !m_Keyboard->active()) {
      OnSelect(eventData);
      return;
    }
  }
  TextExtend* label = m_TextComponent.get();
  if (hadFocusBefore && label) {
    Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(label->rectTransform(), eventData.position,
                                                                     PressCamera(eventData), local);
    int pos = GetCharacterIndexFromPosition(local) + m_DrawStart;
    pos = ClampInt(pos, 0, TextLength());
    if (Inside(m_Text, pos)) ++pos;
    set_caretSelectPositionInternal(pos);
    set_caretPositionInternal(pos);
  }
  UpdateLabel();
  eventData.Use();
}

void InputFieldExtend::OnPointerUp(PointerEventData& eventData) {
  Selectable::OnPointerUp(eventData);
  EvaluateAndTransition();
}

void InputFieldExtend::OnPointerEnter(PointerEventData& eventData) {
  Selectable::OnPointerEnter(eventData);
  EvaluateAndTransition();
}

void InputFieldExtend::OnPointerExit(PointerEventData& eventData) {
  Selectable::OnPointerExit(eventData);
  EvaluateAndTransition();
}

void InputFieldExtend::OnBeginDrag(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  m_UpdateDrag = true;
}

void InputFieldExtend::OnEndDrag(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  m_UpdateDrag = false;
}

void InputFieldExtend::OnDrag(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  TextExtend* label = m_TextComponent.get();
  engine::Camera* camera = PressCamera(eventData);
  Vector2 local;
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(label->rectTransform(), eventData.position, camera,
                                                                   local);
  int pos = ClampInt(GetCharacterIndexFromPosition(local) + m_DrawStart, 0, TextLength());
  if (Inside(m_Text, pos)) ++pos;
  set_caretSelectPositionInternal(pos);
  MarkGeometryAsDirty();
  m_DragPositionOutOfBounds =
      !engine::RectTransformUtility::RectangleContainsScreenPoint(label->rectTransform(), eventData.position, camera);
  if (m_DragPositionOutOfBounds && !m_DragRoutine.running())
    m_DragRoutine = StartCoroutine(MouseDragOutsideRect(engine::EventDataHandle<PointerEventData>(&eventData)));
  eventData.Use();
}

engine::Routine InputFieldExtend::MouseDragOutsideRect(engine::EventDataHandle<PointerEventData> data) {
  while (m_UpdateDrag && m_DragPositionOutOfBounds) {
    TextExtend* label = m_TextComponent.get();
    PointerEventData* e = data.get();
    if (!label || !e) break;
    Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(label->rectTransform(), e->position, PressCamera(*e),
                                                                     local);
    const engine::Rect rect = label->rectTransform() ? label->rectTransform()->rect() : engine::Rect();
    if (multiLine()) {
      if (local.y > rect.yMax())
        MoveUp(true, true);
      else if (local.y < rect.yMin())
        MoveDown(true, true);
    } else {
      if (local.x < rect.xMin())
        MoveLeft(true, false);
      else if (local.x > rect.xMax())
        MoveRight(true, false);
    }
    UpdateLabel();
    co_await engine::WaitForSecondsRealtime{multiLine() ? kVScrollSpeed : kHScrollSpeed};
  }
  m_DragRoutine = engine::RoutineHandle();
}

// ---- visual state ----

void InputFieldExtend::EvaluateAndTransition() {
  SelectionState state = SelectionState::Normal;
  if (!IsInteractable())
    state = SelectionState::Disabled;
  else if (isPointerDown())
    state = SelectionState::Pressed;
  else if (Selectable::hasSelection() || isPointerInside())
    state = SelectionState::Highlighted;
  DoStateTransition(state, false);
}

void InputFieldExtend::DoStateTransition(SelectionState state, bool) {
  if (m_AllowInput) {
    if (m_HasDoneFocusTransition)
      state = SelectionState::Highlighted;
    else if (state == SelectionState::Pressed)
      m_HasDoneFocusTransition = true;
  }
  m_ShownState = state;
}

// ---- life ----

void InputFieldExtend::Awake() {
  Selectable::Awake();
  auto find = [this](const std::string& path) -> engine::GameObject* {
    if (path.empty()) return nullptr;
    if (engine::Transform* t = transform()->Find(path)) return t->gameObject();
    return engine::GameObject::Find(path);
  };
  if (!m_TextComponent)
    if (engine::GameObject* go = find(m_TextComponentPath)) m_TextComponent = go->GetComponent<TextExtend>();
  if (!m_Placeholder)
    if (engine::GameObject* go = find(m_PlaceholderPath)) m_Placeholder = go->GetComponent<engine::Graphic>();
}

void InputFieldExtend::OnEnable() {
  Selectable::OnEnable();
  m_DrawStart = 0;
  m_DrawEnd = TextLength();
  if (engine::CanvasRenderer* r = m_CachedInputRenderer.get()) {
    r->set_materialCount(std::max(1, r->materialCount()));
    r->SetMaterial(engine::Graphic::defaultGraphicMaterial(), 0);
    r->SetTexture(engine::Graphic::whiteTexture());
  }
  TextExtend* label = m_TextComponent.get();
  if (!label) {
    engine::Debug::LogWarning(kNoLabelWarning);
    return;
  }
  m_CallbackLabel = label;
  m_GeometryCallbackId = label->RegisterDirtyVerticesCallback([this] { MarkGeometryAsDirty(); });
  m_LabelCallbackId = label->RegisterDirtyVerticesCallback([this] { UpdateLabel(); });
  label->set_alpha(1.0f);
  UpdateLabel();
}

void InputFieldExtend::OnDisable() {
  m_BlinkRoutine = engine::RoutineHandle();
  DeactivateInputField();
  if (TextExtend* label = m_CallbackLabel.get()) {
    label->UnregisterDirtyVerticesCallback(m_GeometryCallbackId);
    label->UnregisterDirtyVerticesCallback(m_LabelCallbackId);
  } else if (!m_TextComponent) {
    engine::Debug::LogWarning(kNoLabelWarning);
  }
  m_CallbackLabel.reset();
  m_GeometryCallbackId = m_LabelCallbackId = 0;
  engine::CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
  if (engine::CanvasRenderer* r = m_CachedInputRenderer.get()) r->Clear();
  if (engine::Mesh* mesh = m_Mesh.get()) engine::Object::DestroyImmediate(mesh);
  m_Mesh.reset();
  Selectable::OnDisable();
}

void InputFieldExtend::OnDestroy() {
  for (engine::UIEventBase* e : {static_cast<engine::UIEventBase*>(m_OnEndEdit.get()),
                                 static_cast<engine::UIEventBase*>(m_OnValueChanged.get())})
    if (e && e->owner() == this) e->OwnerDestroyed();
  Selectable::OnDestroy();
}

// ---- label ----

engine::TextGenerator& InputFieldExtend::cachedInputTextGenerator() {
  if (!m_InputTextCache) m_InputTextCache = std::make_unique<TextGenerator>();
  return *m_InputTextCache;
}

float InputFieldExtend::LayoutScale() const {
  TextExtend* label = m_TextComponent.get();
  if (!label) return 1.0f;
  const float s = label->pixelsPerUnit() * label->UpScale();
  return s > 0.0f ? s : 1.0f;
}

void InputFieldExtend::UpdateLabel() {
  TextExtend* label = m_TextComponent.get();
  if (!label || !label->font() || m_PreventFontCallback) return;
  m_PreventFontCallback = true;
  const std::u16string composition = compositionString();
  std::u16string fullText;
  if (!composition.empty()) {
    const size_t at = static_cast<size_t>(ClampPos(m_CaretPosition));
    fullText = m_Text.substr(0, at) + composition + m_Text.substr(at);
  } else {
    fullText = m_Text;
  }
  std::u16string processed =
      m_InputType == InputType::Password ? Repeat(m_AsteriskChar, fullText.size()) : fullText;
  const bool isEmpty = fullText.empty();
  if (engine::Graphic* p = m_Placeholder.get()) p->set_enabled(isEmpty);
  if (!m_AllowInput) {
    m_DrawStart = 0;
    m_DrawEnd = TextLength();
  }
  if (!isEmpty) {
    engine::RectTransform* rt = label->rectTransform();
    const Vector2 extents = rt ? rt->rect().size() : Vector2::zero;
    engine::TextGenerationSettings settings = label->GetGenerationSettings(extents);
    settings.generateOutOfBounds = true;
    // The window fits the rectangle the text is laid out in (the toolkit's generator
    // reports the text's own bounds as its extents).
    const float scale = settings.scaleFactor > 0.0f && std::isfinite(settings.scaleFactor) ? settings.scaleFactor : 1.0f;
    m_CacheExtents = settings.generationExtents * scale;
    cachedInputTextGenerator().PopulateWithErrors(core::ToUtf8(processed), settings, gameObject());
    SetDrawRangeToContainCaretPosition(caretSelectPositionInternal());
    const int n = static_cast<int>(processed.size());
    int start = ClampInt(m_DrawStart, 0, n);
    int end = ClampInt(std::min(m_DrawEnd, n), start, n);
    // The window's edges fall between characters.
    if (Inside(processed, start)) ++start;
    if (Inside(processed, end)) --end;
    if (end < start) end = start;
    processed = processed.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    SetCaretVisible();
  }
  label->set_text(core::ToUtf8(processed));
  MarkGeometryAsDirty();
  m_PreventFontCallback = false;
}

void InputFieldExtend::SetDrawRangeToContainCaretPosition(int caretPos) {
  TextGenerator& gen = cachedInputTextGenerator();
  if (gen.lineCount() <= 0) return;
  const Vector2 extents = m_CacheExtents;
  if (multiLine()) {
    const auto& lines = gen.lines();
    const int last = gen.lineCount() - 1;
    const int caretLine = ClampInt(DetermineCharacterLine(caretPos, gen), 0, last);
    if (caretPos > m_DrawEnd) {
      m_DrawEnd = GetLineEndPosition(gen, caretLine);
      const float bottomY = lines[static_cast<size_t>(caretLine)].topY - lines[static_cast<size_t>(caretLine)].height;
      int startLine = caretLine;
      while (startLine > 0) {
        const float topY = lines[static_cast<size_t>(startLine - 1)].topY;
        if (topY - bottomY > extents.y) break;
        --startLine;
      }
      m_DrawStart = GetLineStartPosition(gen, startLine);
    } else {
      if (caretPos < m_DrawStart) m_DrawStart = GetLineStartPosition(gen, caretLine);
      int startLine = ClampInt(DetermineCharacterLine(m_DrawStart, gen), 0, last);
      int endLine = startLine;
      float topY = lines[static_cast<size_t>(startLine)].topY;
      float bottomY = lines[static_cast<size_t>(endLine)].topY - lines[static_cast<size_t>(endLine)].height;
      while (endLine < last) {
        bottomY = lines[static_cast<size_t>(endLine + 1)].topY - lines[static_cast<size_t>(endLine + 1)].height;
        if (topY - bottomY > extents.y) break;
        ++endLine;
      }
      m_DrawEnd = GetLineEndPosition(gen, endLine);
      while (startLine > 0) {
        topY = lines[static_cast<size_t>(startLine - 1)].topY;
        if (topY - bottomY > extents.y) break;
        --startLine;
      }
      m_DrawStart = GetLineStartPosition(gen, startLine);
    }
  } else {
    const auto& chars = gen.characters();
    const int visible = gen.characterCountVisible();
    auto width = [&](int i) {
      return i >= 0 && i < static_cast<int>(chars.size()) ? chars[static_cast<size_t>(i)].charWidth : 0.0f;
    };
    if (m_DrawEnd > visible) m_DrawEnd = visible;
    float sum = 0.0f;
    if (caretPos > m_DrawEnd || (caretPos == m_DrawEnd && m_DrawStart > 0)) {
      m_DrawEnd = caretPos;
      for (m_DrawStart = m_DrawEnd - 1; m_DrawStart >= 0; --m_DrawStart) {
        if (sum + width(m_DrawStart) > extents.x) break;
        sum += width(m_DrawStart);
      }
      ++m_DrawStart;
    } else {
      if (caretPos < m_DrawStart) m_DrawStart = caretPos;
      m_DrawEnd = m_DrawStart;
    }
    while (m_DrawEnd < visible) {
      sum += width(m_DrawEnd);
      if (sum > extents.x) break;
      ++m_DrawEnd;
    }
  }
}

bool InputFieldExtend::IsSelectionVisible() const {
  if (m_DrawStart > caretPositionInternal() || m_DrawStart > caretSelectPositionInternal()) return false;
  if (m_DrawEnd < caretPositionInternal() || m_DrawEnd < caretSelectPositionInternal()) return false;
  return true;
}

InputFieldExtend::Vector2 InputFieldExtend::ScreenToLocal(Vector2 screen) const {
  TextExtend* label = m_TextComponent.get();
  engine::Canvas* canvas = label ? label->canvas() : nullptr;
  if (!canvas) return screen;
  glm::vec3 pos(0.0f);
  if (canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay) {
    pos = label->transform()->InverseTransformPoint(glm::vec3(screen.x, screen.y, 0.0f));
  } else if (engine::Camera* cam = canvas->worldCamera.get()) {
    Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(label->rectTransform(), screen, cam, local))
      return Vector2::zero;
    return local;
  }
  return {pos.x, pos.y};
}

int InputFieldExtend::GetCharacterIndexFromPosition(Vector2 pos) const {
  TextExtend* label = m_TextComponent.get();
  if (!label) return 0;
  const TextGenerator& gen = label->cachedTextGenerator();
  if (gen.lineCount() == 0) return 0;
  const float scale = LayoutScale();
  int line = 0;
  if (multiLine()) {
    float lastBottom = 0.0f;
    line = gen.lineCount();
    for (int i = 0; i < gen.lineCount(); ++i) {
      const engine::UILineInfo& l = gen.lines()[static_cast<size_t>(i)];
      const float top = l.topY / scale;
      const float bottom = top - l.height / scale;
      if (pos.y > top) {
        line = pos.y > top - 0.5f * (top - lastBottom) ? i - 1 : i;
        break;
      }
      if (pos.y > bottom) {
        line = i;
        break;
      }
      lastBottom = bottom;
    }
  }
  if (line < 0) return 0;
  if (line >= gen.lineCount()) return gen.characterCountVisible();
  const int start = gen.lines()[static_cast<size_t>(line)].startCharIdx;
  const int end = GetLineEndPosition(gen, line);
  for (int i = start; i < end; ++i) {
    if (i >= gen.characterCountVisible() || i >= gen.characterCount()) break;
    const engine::UICharInfo& c = gen.characters()[static_cast<size_t>(i)];
    const float left = c.cursorPos.x / scale;
    const float right = left + c.charWidth / scale;
    if (pos.x - left < right - pos.x) return i;
  }
  return end;
}

// ---- caret drawing ----

void InputFieldExtend::MarkGeometryAsDirty() {
  if (IsDestroyed()) return;
  engine::CanvasUpdateRegistry::TryRegisterCanvasElementForGraphicRebuild(this);
}

void InputFieldExtend::SetCaretVisible() {
  if (!m_AllowInput) return;
  m_CaretVisible = true;
  m_BlinkStartTime = engine::Time::unscaledTime();
  SetCaretActive();
}

void InputFieldExtend::SetCaretActive() {
  if (!m_AllowInput) return;
  if (m_CaretBlinkRate > 0.0f) {
    if (!m_BlinkRoutine.running() && isActiveAndEnabled()) m_BlinkRoutine = StartCoroutine(CaretBlink());
  } else {
    m_CaretVisible = true;
  }
}

engine::Routine InputFieldExtend::CaretBlink() {
  m_CaretVisible = true;
  co_await engine::NextFrame{};
  while (isFocused() && m_CaretBlinkRate > 0.0f) {
    const float period = 1.0f / m_CaretBlinkRate;
    const bool visible = std::fmod(engine::Time::unscaledTime() - m_BlinkStartTime, period) < period * 0.5f;
    if (m_CaretVisible != visible) {
      m_CaretVisible = visible;
      if (!hasSelection()) MarkGeometryAsDirty();
    }
    co_await engine::NextFrame{};
  }
  m_BlinkRoutine = engine::RoutineHandle();
}

void InputFieldExtend::Rebuild(engine::CanvasUpdate update) {
  if (update == engine::CanvasUpdate::LatePreRender) UpdateGeometry();
}

void InputFieldExtend::UpdateGeometry() {
  if (!shouldHideMobileInput()) return;
  TextExtend* label = m_TextComponent.get();
  if (!m_CachedInputRenderer && label) {
    engine::GameObject* go = engine::GameObject::Create(gameObject()->name() + " Input Caret", true);
    go->set_hideFlags(kHideFlagsDontSave);
    go->transform()->SetParent(label->transform()->parent(), false);
    go->transform()->SetAsFirstSibling();
    go->set_layer(gameObject()->layer());
    caretRectTrans = static_cast<engine::RectTransform*>(go->transform());
    engine::CanvasRenderer* r = go->AddComponent<engine::CanvasRenderer>();
    r->set_materialCount(1);
    r->SetMaterial(engine::Graphic::defaultGraphicMaterial(), 0);
    r->SetTexture(engine::Graphic::whiteTexture());
    m_CachedInputRenderer = r;
    go->AddComponent<engine::LayoutElement>()->set_ignoreLayout(true);
    AssignPositioningIfNeeded();
  }
  engine::CanvasRenderer* renderer = m_CachedInputRenderer.get();
  if (!renderer) return;
  if (!m_Mesh) m_Mesh = engine::Mesh::Create(gameObject()->name() + " Input Caret");
  engine::Mesh* mesh = m_Mesh.get();
  OnFillVBO(*mesh);
  renderer->SetMesh(mesh);
}

void InputFieldExtend::AssignPositioningIfNeeded() {
  TextExtend* label = m_TextComponent.get();
  engine::RectTransform* caret = caretRectTrans.get();
  engine::RectTransform* rt = label ? label->rectTransform() : nullptr;
  if (!caret || !rt) return;
  if (caret->localPosition() != rt->localPosition() || caret->localRotation() != rt->localRotation() ||
      caret->localScale() != rt->localScale() || caret->anchorMin != rt->anchorMin || caret->anchorMax != rt->anchorMax ||
      caret->anchoredPosition != rt->anchoredPosition || caret->sizeDelta != rt->sizeDelta || caret->pivot != rt->pivot) {
    caret->set_localPosition(rt->localPosition());
    caret->set_localRotation(rt->localRotation());
    caret->set_localScale(rt->localScale());
    caret->anchorMin = rt->anchorMin;
    caret->anchorMax = rt->anchorMax;
    caret->anchoredPosition = rt->anchoredPosition;
    caret->sizeDelta = rt->sizeDelta;
    caret->pivot = rt->pivot;
  }
}

void InputFieldExtend::OnFillVBO(engine::Mesh& mesh) {
  VertexHelper helper;
  TextExtend* label = m_TextComponent.get();
  if (!isFocused() || !label) {
    helper.FillMesh(mesh);
    return;
  }
  const Vector2 roundingOffset = label->PixelAdjustPoint(Vector2::zero);
  if (!hasSelection())
    GenerateCaret(helper, roundingOffset);
  else
    GenerateHighlight(helper, roundingOffset);
  helper.FillMesh(mesh);
}

void InputFieldExtend::GenerateCaret(VertexHelper& vbo, Vector2 roundingOffset) {
  if (!m_CaretVisible) return;
  TextExtend* label = m_TextComponent.get();
  if (!label) return;
  if (!m_HasCursorVerts) {
    for (UIVertex& v : m_CursorVerts) {
      v = UIVertex::simpleVert;
      v.uv0 = Vector2::zero;
    }
    m_HasCursorVerts = true;
  }
  const TextGenerator& gen = label->cachedTextGenerator();
  if (gen.lineCount() == 0) return;
  const float scale = LayoutScale();
  const float width = static_cast<float>(m_CaretWidth);
  const int adjustedPos = std::max(0, caretPositionInternal() - m_DrawStart);
  float x = adjustedPos < gen.characterCount() ? gen.characters()[static_cast<size_t>(adjustedPos)].cursorPos.x : 0.0f;
  x /= scale;
  if (engine::RectTransform* rt = label->rectTransform())
    if (x > rt->rect().xMax()) x = rt->rect().xMax();
  const engine::UILineInfo& line = LineAt(gen, DetermineCharacterLine(adjustedPos, gen));
  const float top = line.topY / scale;
  const float height = line.height / scale;
  const engine::Color32 color = caretColor();
  const Vector2 corners[4] = {{x, top - height}, {x + width, top - height}, {x + width, top}, {x, top}};
  for (int i = 0; i < 4; ++i) {
    UIVertex& v = m_CursorVerts[static_cast<size_t>(i)];
    v.color = color;
    v.position = engine::Vector3(corners[i].x + roundingOffset.x, corners[i].y + roundingOffset.y, 0.0f);
  }
  vbo.AddUIVertexQuad(m_CursorVerts.data());
  engine::Input::set_compositionCursorPos({x, static_cast<float>(engine::Screen::height) - top});
}

void InputFieldExtend::GenerateHighlight(VertexHelper& vbo, Vector2 roundingOffset) {
  TextExtend* label = m_TextComponent.get();
  if (!label) return;
  int startChar = std::max(0, caretPositionInternal() - m_DrawStart);
  int endChar = std::max(0, caretSelectPositionInternal() - m_DrawStart);
  if (startChar > endChar) std::swap(startChar, endChar);
  if (startChar == endChar) return;
  endChar -= 1;
  const TextGenerator& gen = label->cachedTextGenerator();
  if (gen.lineCount() <= 0) return;
  const float scale = LayoutScale();
  const engine::Rect rect = label->rectTransform() ? label->rectTransform()->rect() : engine::Rect();
  int currentLine = DetermineCharacterLine(startChar, gen);
  int lastCharInLine = GetLineEndPosition(gen, currentLine);
  UIVertex vert = UIVertex::simpleVert;
  vert.uv0 = Vector2::zero;
  vert.color = m_SelectionColor;
  for (int current = startChar; current <= endChar && current < gen.characterCount(); ++current) {
    if (current != lastCharInLine && current != endChar) continue;
    const engine::UICharInfo& first = CharAt(gen, startChar);
    const engine::UICharInfo& last = CharAt(gen, current);
    const engine::UILineInfo& line = LineAt(gen, currentLine);
    const float left = first.cursorPos.x / scale;
    const float top = line.topY / scale;
    float right = (last.cursorPos.x + last.charWidth) / scale;
    const float bottom = top - line.height / scale;
    if (right > rect.xMax() || right < rect.xMin()) right = rect.xMax();
    const int base = vbo.currentVertCount();
    const float ox = roundingOffset.x, oy = roundingOffset.y;
    vert.position = engine::Vector3(left + ox, bottom + oy, 0.0f);
    vbo.AddVert(vert);
    vert.position = engine::Vector3(right + ox, bottom + oy, 0.0f);
    vbo.AddVert(vert);
    vert.position = engine::Vector3(right + ox, top + oy, 0.0f);
    vbo.AddVert(vert);
    vert.position = engine::Vector3(left + ox, top + oy, 0.0f);
    vbo.AddVert(vert);
    vbo.AddTriangle(base, base + 1, base + 2);
    vbo.AddTriangle(base + 2, base + 3, base);
    startChar = current + 1;
    ++currentLine;
    lastCharInLine = GetLineEndPosition(gen, currentLine);
  }
}

// ---- layout ----

float InputFieldExtend::preferredWidth() {
  TextExtend* label = m_TextComponent.get();
  if (!label) return 0.0f;
  engine::TextGenerationSettings settings = label->GetGenerationSettings(Vector2::zero);
  return label->cachedTextGeneratorForLayout().GetPreferredWidth(text(), settings) / LayoutScale();
}

float InputFieldExtend::preferredHeight() {
  TextExtend* label = m_TextComponent.get();
  if (!label) return 0.0f;
  engine::RectTransform* rt = label->rectTransform();
  engine::TextGenerationSettings settings =
      label->GetGenerationSettings({rt ? rt->rect().width : 0.0f, 0.0f});
  return label->cachedTextGeneratorForLayout().GetPreferredHeight(text(), settings) / LayoutScale();
}

}  // namespace ui
